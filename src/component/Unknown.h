#pragma once
#include "component/Guid.h"
#include "component/Status.h"

#include <cstdint>
#include <utility>

namespace com {

inline constexpr Guid kIidUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The reference-counting and query interface that every component interface begins with.
// Objects die through Release, never through delete by a client, so the destructor is not
// part of the interface (and takes no slot in the table of virtual functions).
class Unknown {
public:
    virtual Status QueryInterface(const Guid& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~Unknown() = default;
};

// Owns one reference to an interface pointer.
template <class T>
class Ptr {
public:
    Ptr() = default;
    // Takes over a reference the caller already holds.
    static Ptr adopt(T* p)
    {
        Ptr r;
        r.m_p = p;
        return r;
    }
    Ptr(const Ptr& o) : m_p(o.m_p)
    {
        if (m_p)
            m_p->AddRef();
    }
    Ptr(Ptr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) { }
    Ptr& operator=(Ptr o) noexcept
    {
        std::swap(m_p, o.m_p);
        return *this;
    }
    ~Ptr() { reset(); }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    void reset()
    {
        if (T* p = std::exchange(m_p, nullptr))
            p->Release();
    }
    // The slot for an out-parameter; whatever was held is released first.
    void** put()
    {
        reset();
        return reinterpret_cast<void**>(&m_p);
    }
    T* detach() { return std::exchange(m_p, nullptr); }

    // Asks the object for another of its interfaces.
    template <class U>
    Status query(const Guid& iid, Ptr<U>& out) const
    {
        if (!m_p)
            return kInvalidPointer;
        return m_p->QueryInterface(iid, out.put());
    }

private:
    T* m_p = nullptr;
};

}
