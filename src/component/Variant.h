#pragma once
#include "component/AutomationString.h"
#include "component/Status.h"

#include <cstdint>

// Automation variants, as far as the members of our components need them.
namespace com {

// Automation's Boolean: all bits set for true.
enum class VariantBool : std::int16_t { False = 0, True = -1 };

enum VarType : std::uint16_t {
    kVtEmpty = 0,
    kVtNull = 1,
    kVtI2 = 2,
    kVtI4 = 3,
    kVtR8 = 5,
    kVtBStr = 8,
    kVtError = 10, // kParamNotFound in an error variant marks a left-out optional argument
    kVtBool = 11,
    kVtVariant = 12,
    kVtByRef = 0x4000,
};

struct Variant {
    std::uint16_t vt = kVtEmpty;
    std::uint16_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
    std::uint16_t reserved3 = 0;
    union {
        std::int16_t iVal;
        std::int32_t lVal;
        double dblVal;
        VariantBool boolVal;
        Status scode;
        BStr bstrVal;
        std::int16_t* piVal;
        std::int32_t* plVal;
        double* pdblVal;
        BStr* pbstrVal;
        Variant* pvarVal;
        void* byref;
        std::uint64_t raw = 0;
    };
};

// Frees what the variant owns (its string) and leaves it empty. By-reference variants own nothing.
void VariantClear(Variant& v) noexcept;
// A deep copy: strings are duplicated.
Status VariantCopy(Variant& target, const Variant& source);

// Owns one variant.
class ScopedVariant {
public:
    ScopedVariant() = default;
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;
    ~ScopedVariant() { VariantClear(m_v); }
    Variant* get() { return &m_v; }
    const Variant& operator*() const { return m_v; }
    const Variant* operator->() const { return &m_v; }
    // Empties the variant and hands it out for an out-parameter.
    Variant* put()
    {
        VariantClear(m_v);
        return &m_v;
    }

private:
    Variant m_v;
};

}
