/*
 * Supports calls made by name: names become member ids, arguments are checked and unpacked, and
 * results or failures are written back. InvokeArguments::at yields null for an omitted argument,
 * which TextArgumentSlot replaces with a fallback and ShortArgument rejects. The SetResult
 * overloads and InvokeFailure accept a null destination, for a caller that does not want the value
 * or the details.
 */
#include "component/Dispatch.h"

#include <cmath>

namespace com {

void ClearExceptionInfo(ExceptionInfo& info) noexcept
{
    FreeString(info.source);
    FreeString(info.description);
    FreeString(info.helpFile);
    info = ExceptionInfo();
}

namespace {
char16_t FoldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameName(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}
}

Status NamesToIds(std::span<const Member> members, const char16_t* const* names, std::uint32_t count, DispId* ids)
{
    if (count == 0)
        return kOk;
    if (!names || !ids)
        return kInvalidPointer;
    // Members take no named arguments: only the first name can be found.
    Status status = kOk;
    // Set up front so that the slots are defined on failure too: of two names with the first one
    // known, ids[0] is valid and the status is still kUnknownName.
    for (std::uint32_t i = 0; i < count; ++i)
        ids[i] = kDispIdUnknown;
    if (names[0]) {
        const std::u16string_view name(names[0]);
        for (const Member& m : members)
            if (SameName(m.name, name)) {
                ids[0] = m.id;
                break;
            }
    }
    for (std::uint32_t i = 0; i < count; ++i)
        if (ids[i] == kDispIdUnknown)
            status = kUnknownName;
    return status;
}

bool HasMember(std::span<const Member> members, DispId id)
{
    for (const Member& m : members)
        if (m.id == id)
            return true;
    return false;
}

Status InvokeArguments::check(std::uint32_t minimum, std::uint32_t maximum) const
{
    // Null parameters count as no arguments, which passes when `minimum` is 0.
    const std::uint32_t count = m_params ? m_params->argCount : 0;
    if (count > 0 && !m_params->args)
        return kInvalidPointer;
    if (m_params && m_params->namedArgCount > 0)
        return kNoNamedArgs;
    if (count < minimum || count > maximum)
        return kBadParamCount;
    return kOk;
}

Variant* InvokeArguments::at(std::uint32_t position) const
{
    if (!m_params || !m_params->args || position >= m_params->argCount)
        return nullptr;
    // Arguments are stored last first: of three, position 0 is args[2] and position 2 is args[0].
    Variant* v = &m_params->args[m_params->argCount - 1 - position];
    if (v->vt == (kVtVariant | kVtByRef))
        v = v->pvarVal;
    // The null test covers a by-reference variant that points nowhere; kParamNotFound in an error
    // variant marks an optional argument left out.
    if (!v || (v->vt == kVtError && v->scode == kParamNotFound))
        return nullptr;
    return v;
}

// Gives the member a string it may rewrite. For a by-reference argument `slot` is the caller's own
// pointer, so a rewrite reaches the caller; otherwise it points into `copy`, which must outlive
// its use. On failure `slot` is not set.
Status TextArgumentSlot(Variant* arg, std::u16string_view fallback, BString& copy, BStr*& slot)
{
    if (!arg) {
        copy = BString(fallback);
        if (!copy.get())
            return kOutOfMemory;
        slot = copy.slot();
        return kOk;
    }
    if (arg->vt == (kVtBStr | kVtByRef)) {
        if (!arg->pbstrVal)
            return kInvalidPointer;
        slot = arg->pbstrVal;
        return kOk;
    }
    if (arg->vt == kVtBStr) {
        // Passed by value: the member may rewrite only its own copy.
        copy = BString(StringView(arg->bstrVal));
        if (!copy.get())
            return kOutOfMemory;
        slot = copy.slot();
        return kOk;
    }
    return kTypeMismatch;
}

Status ShortArgument(const Variant* arg, std::int16_t& value)
{
    if (!arg)
        return kParamNotOptional;
    double number = 0;
    switch (arg->vt) {
    case kVtI2:
        value = arg->iVal;
        return kOk;
    case kVtI2 | kVtByRef:
        if (!arg->piVal)
            return kInvalidPointer;
        value = *arg->piVal;
        return kOk;
    case kVtBool:
        value = static_cast<std::int16_t>(arg->boolVal);
        return kOk;
    case kVtI4:
        number = arg->lVal;
        break;
    case kVtI4 | kVtByRef:
        if (!arg->plVal)
            return kInvalidPointer;
        number = *arg->plVal;
        break;
    case kVtR8:
        number = arg->dblVal;
        break;
    case kVtR8 | kVtByRef:
        if (!arg->pdblVal)
            return kInvalidPointer;
        number = *arg->pdblVal;
        break;
    default:
        return kTypeMismatch;
    }
    // Automation converts to whole numbers with halves going to the even number.
    number = std::nearbyint(number);
    // Tested after rounding: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768 and overflows.
    // The negated form also turns away NaN, whose cast would be undefined.
    if (!(number >= -32768.0 && number <= 32767.0))
        return kOverflow;
    value = static_cast<std::int16_t>(number);
    return kOk;
}

namespace {
// Clears the old content before the overwrite, which would otherwise lose what it owned.
Variant* Fresh(Variant* result)
{
    if (result)
        VariantClear(*result);
    return result;
}
}

void SetResult(Variant* result, double value)
{
    if (Variant* r = Fresh(result)) {
        r->vt = kVtR8;
        r->dblVal = value;
    }
}

void SetResult(Variant* result, std::int16_t value)
{
    if (Variant* r = Fresh(result)) {
        r->vt = kVtI2;
        r->iVal = value;
    }
}

void SetResult(Variant* result, std::int32_t value)
{
    if (Variant* r = Fresh(result)) {
        r->vt = kVtI4;
        r->lVal = value;
    }
}

void SetResult(Variant* result, VariantBool value)
{
    if (Variant* r = Fresh(result)) {
        r->vt = kVtBool;
        r->boolVal = value;
    }
}

void SetResult(Variant* result, BString&& value)
{
    if (Variant* r = Fresh(result)) {
        r->vt = kVtBStr;
        // Ownership moves just here; with a null result the string stays in `value`, whose owner
        // frees it.
        r->bstrVal = value.detach();
    }
}

void SetResult(Variant* result, Variant& value)
{
    if (Variant* r = Fresh(result)) {
        *r = value;
        // Emptied so that the contents do not have two owners; with a null result `value` keeps
        // them.
        value = Variant();
    }
}

// Returns kException whatever went wrong, with the real status in scode. Old contents of
// `exception` are overwritten, not freed; the new strings are released with ClearExceptionInfo.
Status InvokeFailure(ExceptionInfo* exception, Status status, std::u16string_view source)
{
    if (exception) {
        *exception = ExceptionInfo();
        exception->scode = status;
        exception->source = AllocString(source);
        exception->description = AllocString(Utf16FromUtf8(StatusText(status)));
    }
    return kException;
}

}
