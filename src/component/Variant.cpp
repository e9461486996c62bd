#include "component/Variant.h"

namespace com {

void VariantClear(Variant& v) noexcept
{
    if (v.vt == kVtBStr)
        FreeString(v.bstrVal);
    v.vt = kVtEmpty;
    v.raw = 0;
}

Status VariantCopy(Variant& target, const Variant& source)
{
    if (&target == &source)
        return kOk;
    VariantClear(target);
    if (source.vt == kVtBStr) {
        BStr copy = nullptr;
        if (source.bstrVal) {
            copy = AllocString(StringView(source.bstrVal));
            if (!copy)
                return kOutOfMemory;
        }
        target.vt = kVtBStr;
        target.bstrVal = copy;
        return kOk;
    }
    target = source;
    return kOk;
}

}
