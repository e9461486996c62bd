#pragma once
// Helpers shared by the two classes of Velbrin.
#include "component/Dispatch.h"
#include "component/ServerModule.h"

#include <string_view>
#include <type_traits>

namespace velbrin {

// Rounds to `decimals` places with halves away from zero, as formatting a number with a
// fixed count of decimals and reading it back does.
double RoundHalfAway(double value, int decimals);
// Megabytes rounded to two places.
double BytesToMegaBytes(double bytes);

// Hands a text out through a member's out-parameter.
com::Status ReturnText(std::string_view utf8, com::BStr* result);
com::Status ReturnText(std::u16string_view text, com::BStr* result);

// Objects of this library offer no type information: callers use the dispatch ids.
com::Status NoTypeInfo(std::uint32_t* count);

// The object plumbing both classes share: reference counting that deletes the object,
// QueryInterface for IUnknown, IDispatch and the interface ids `Derived::Answers` accepts, and
// no type information. `Interface` is the class's dispatch interface.
template <class Derived, class Interface>
class DispatchObject : public Interface {
public:
    com::Status QueryInterface(const com::Guid& iid, void** object) override
    {
        if (!object)
            return com::kInvalidPointer;
        if (iid == com::kIidUnknown || iid == com::kIidDispatch || Derived::Answers(iid)) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
            return com::kOk;
        }
        *object = nullptr;
        return com::kNoInterface;
    }
    std::uint32_t AddRef() override { return m_refs.add(); }
    std::uint32_t Release() override
    {
        const std::uint32_t left = m_refs.drop();
        if (left == 0)
            delete static_cast<Derived*>(this);
        return left;
    }
    com::Status GetTypeInfoCount(std::uint32_t* count) override { return NoTypeInfo(count); }
    com::Status GetTypeInfo(std::uint32_t, std::uint32_t, void** typeInfo) override
    {
        if (typeInfo)
            *typeInfo = nullptr;
        return com::kNotImplemented;
    }

private:
    com::RefCount m_refs;
};

// Invoke support: reads a member with no arguments (or, for `ReadAt`, one argument slot)
// and stores its value in the result variant. A member that fails gives kException with the
// failure in `exception`.
template <class T>
void Store(com::Variant* result, T value)
{
    if constexpr (std::is_enum_v<T> && !std::is_same_v<T, com::VariantBool>)
        com::SetResult(result, static_cast<std::int32_t>(value));
    else
        com::SetResult(result, value);
}
inline void Store(com::Variant* result, com::BStr value)
{
    com::BString owned;
    *owned.put() = value;
    com::SetResult(result, std::move(owned));
}
inline void Store(com::Variant* result, com::Variant value)
{
    com::SetResult(result, value);
    com::VariantClear(value);
}

template <class Object, class Out>
com::Status Read(Object* object, com::Status (Object::*member)(Out*), com::Variant* result, com::ExceptionInfo* exception,
                 std::u16string_view source)
{
    Out value{};
    const com::Status status = (object->*member)(&value);
    if (com::Failed(status))
        return com::InvokeFailure(exception, status, source);
    Store(result, value);
    return com::kOk;
}

template <class Object, class Arg, class Out>
com::Status ReadWith(Object* object, com::Status (Object::*member)(Arg, Out*), Arg argument, com::Variant* result,
                     com::ExceptionInfo* exception, std::u16string_view source)
{
    Out value{};
    const com::Status status = (object->*member)(argument, &value);
    if (com::Failed(status))
        return com::InvokeFailure(exception, status, source);
    Store(result, value);
    return com::kOk;
}

}
