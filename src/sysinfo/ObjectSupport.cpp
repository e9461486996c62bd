#include "sysinfo/ObjectSupport.h"

#include <cmath>

namespace velbrin {

double RoundHalfAway(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

double BytesToMegaBytes(double bytes)
{
    return RoundHalfAway(bytes / 1024.0 / 1024.0, 2);
}

com::Status ReturnText(std::u16string_view text, com::BStr* result)
{
    if (!result)
        return com::kInvalidPointer;
    *result = com::AllocString(text);
    return *result ? com::kOk : com::kOutOfMemory;
}

com::Status ReturnText(std::string_view utf8, com::BStr* result)
{
    return ReturnText(com::Utf16FromUtf8(utf8), result);
}

com::Status NoTypeInfo(std::uint32_t* count)
{
    if (!count)
        return com::kInvalidPointer;
    *count = 0;
    return com::kOk;
}

}
