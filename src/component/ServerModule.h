#pragma once
#include "component/ClassFactory.h"

#include <atomic>
#include <cstdint>

// The server side of a component library: what keeps it loaded and how its objects are made.
// Every library compiles its own copy of this file, so each counts only its own objects.
namespace com {

// Live objects, outstanding factory references and server locks of this library.
class ServerModule {
public:
    static void acquire() noexcept;
    static void release() noexcept;
    static long count() noexcept;
    // What the library's DllCanUnloadNow answers: kOk when nothing is outstanding, else kFalse.
    static Status canUnloadNow() noexcept;
};

// The reference count of one heap object. It starts at one for its creator and keeps the
// library loaded while the object lives.
class RefCount {
public:
    RefCount() noexcept { ServerModule::acquire(); }
    RefCount(const RefCount&) = delete;
    RefCount& operator=(const RefCount&) = delete;
    ~RefCount() { ServerModule::release(); }
    std::uint32_t add() noexcept { return ++m_count; }
    std::uint32_t drop() noexcept { return --m_count; }

private:
    std::atomic<std::uint32_t> m_count{1};
};

// The class factory of `Object`, a class with a default constructor and reference counting
// that starts at one. The factory itself lives as long as the library; references to it
// count as outstanding.
template <class Object>
class Factory final : public ClassFactory {
public:
    Status QueryInterface(const Guid& iid, void** object) override
    {
        if (!object)
            return kInvalidPointer;
        if (iid == kIidUnknown || iid == kIidClassFactory) {
            *object = static_cast<ClassFactory*>(this);
            AddRef();
            return kOk;
        }
        *object = nullptr;
        return kNoInterface;
    }
    std::uint32_t AddRef() override
    {
        ServerModule::acquire();
        return 2;
    }
    std::uint32_t Release() override
    {
        ServerModule::release();
        return 1;
    }
    Status CreateInstance(Unknown* outer, const Guid& iid, void** object) override
    {
        if (!object)
            return kInvalidPointer;
        *object = nullptr;
        if (outer)
            return kNoAggregation;
        return Guarded([&] {
            Ptr<Object> created = Ptr<Object>::adopt(new Object());
            return created->QueryInterface(iid, object);
        });
    }
    Status LockServer(std::int32_t lock) override
    {
        if (lock)
            ServerModule::acquire();
        else
            ServerModule::release();
        return kOk;
    }
};

}
