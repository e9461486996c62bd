#pragma once
#include "component/AutomationString.h"
#include "component/Unknown.h"
#include "component/Variant.h"

#include <cstdint>
#include <span>
#include <string_view>

// The automation interface: members reached by dispatch id as well as through the table of
// virtual functions (dual interfaces).
namespace com {

inline constexpr Guid kIidDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

using DispId = std::int32_t;
inline constexpr DispId kDispIdUnknown = -1;

enum DispatchFlags : std::uint16_t {
    kDispatchMethod = 1,
    kDispatchPropertyGet = 2,
    kDispatchPropertyPut = 4,
    kDispatchPropertyPutRef = 8,
};

// The arguments of an Invoke call, last argument first.
struct DispParams {
    Variant* args = nullptr;
    DispId* namedArgs = nullptr;
    std::uint32_t argCount = 0;
    std::uint32_t namedArgCount = 0;
};

// What a member that failed with kException reports; the caller frees it with ClearExceptionInfo.
struct ExceptionInfo {
    std::uint16_t code = 0;
    std::uint16_t reserved = 0;
    BStr source = nullptr;
    BStr description = nullptr;
    BStr helpFile = nullptr;
    std::uint32_t helpContext = 0;
    void* reserved2 = nullptr;
    void* deferredFill = nullptr;
    Status scode = kOk;
};
void ClearExceptionInfo(ExceptionInfo& info) noexcept;

class Dispatch : public Unknown {
public:
    virtual Status GetTypeInfoCount(std::uint32_t* count) = 0;
    virtual Status GetTypeInfo(std::uint32_t index, std::uint32_t localeId, void** typeInfo) = 0;
    virtual Status GetIDsOfNames(const Guid& reserved, const char16_t* const* names, std::uint32_t nameCount,
                                 std::uint32_t localeId, DispId* ids)
        = 0;
    virtual Status Invoke(DispId member, const Guid& reserved, std::uint32_t localeId, std::uint16_t flags,
                          DispParams* params, Variant* result, ExceptionInfo* exception, std::uint32_t* argError)
        = 0;

protected:
    ~Dispatch() = default;
};

// ---- Helpers for objects that answer Invoke from a table of their members.

struct Member {
    DispId id;
    std::u16string_view name;
};

// The first name is the member's; ids of names not found are kDispIdUnknown and the call
// answers kUnknownName. Names compare without regard to case.
Status NamesToIds(std::span<const Member> members, const char16_t* const* names, std::uint32_t count, DispId* ids);
bool HasMember(std::span<const Member> members, DispId id);

// The arguments of one Invoke call in the order the caller wrote them.
class InvokeArguments {
public:
    explicit InvokeArguments(const DispParams* params) : m_params(params) { }
    // kBadParamCount outside minimum..maximum; kNoNamedArgs when names are given.
    Status check(std::uint32_t minimum, std::uint32_t maximum) const;
    // The argument at `position` (0 is the first), a by-reference variant followed to its
    // target; nullptr when it is missing or left out.
    Variant* at(std::uint32_t position) const;

private:
    const DispParams* m_params;
};

// The text slot that a member taking a text by reference works on: the caller's own string
// when it passed one by reference, else `copy`, filled from the argument or with `fallback`
// when the argument is left out.
Status TextArgumentSlot(Variant* arg, std::u16string_view fallback, BString& copy, BStr*& slot);
// A signed 16-bit argument; other whole and floating types are converted when they fit.
Status ShortArgument(const Variant* arg, std::int16_t& value);

// Results of Invoke; a null result slot leaves the value unused.
void SetResult(Variant* result, double value);
void SetResult(Variant* result, std::int16_t value);
void SetResult(Variant* result, std::int32_t value);
void SetResult(Variant* result, VariantBool value);
void SetResult(Variant* result, BString&& value);
// Takes what `value` owns and leaves it empty.
void SetResult(Variant* result, Variant& value);

// Fills `exception` (when given) for a member that failed with `status` and answers kException.
Status InvokeFailure(ExceptionInfo* exception, Status status, std::u16string_view source);

}
