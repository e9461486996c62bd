#pragma once
#include <cstdint>
#include <new>

// Status codes returned by every component call: negative values are failures.
// The numbers are the ones component clients everywhere know, so that a status read from a
// log or a report means what it usually means.
namespace com {

using Status = std::int32_t;

constexpr bool Succeeded(Status s)
{
    return s >= 0;
}
constexpr bool Failed(Status s)
{
    return s < 0;
}

inline constexpr Status kOk = 0;
inline constexpr Status kFalse = 1;

inline constexpr Status kNotImplemented = static_cast<Status>(0x80004001u);
inline constexpr Status kNoInterface = static_cast<Status>(0x80004002u);
inline constexpr Status kInvalidPointer = static_cast<Status>(0x80004003u);
inline constexpr Status kFail = static_cast<Status>(0x80004005u);
inline constexpr Status kUnexpected = static_cast<Status>(0x8000FFFFu);
inline constexpr Status kOutOfMemory = static_cast<Status>(0x8007000Eu);
inline constexpr Status kInvalidArgument = static_cast<Status>(0x80070057u);
inline constexpr Status kLibraryNotFound = static_cast<Status>(0x8007007Eu);

inline constexpr Status kNoAggregation = static_cast<Status>(0x80040110u);
inline constexpr Status kClassNotAvailable = static_cast<Status>(0x80040111u);
inline constexpr Status kClassNotRegistered = static_cast<Status>(0x80040154u);
inline constexpr Status kRegistrationFailed = static_cast<Status>(0x80040201u);
inline constexpr Status kErrorInLibrary = static_cast<Status>(0x800401F9u);

// Automation.
inline constexpr Status kMemberNotFound = static_cast<Status>(0x80020003u);
inline constexpr Status kParamNotFound = static_cast<Status>(0x80020004u);
inline constexpr Status kTypeMismatch = static_cast<Status>(0x80020005u);
inline constexpr Status kUnknownName = static_cast<Status>(0x80020006u);
inline constexpr Status kNoNamedArgs = static_cast<Status>(0x80020007u);
inline constexpr Status kException = static_cast<Status>(0x80020009u);
inline constexpr Status kOverflow = static_cast<Status>(0x8002000Au);
inline constexpr Status kBadParamCount = static_cast<Status>(0x8002000Eu);
inline constexpr Status kParamNotOptional = static_cast<Status>(0x8002000Fu);
inline constexpr Status kDivisionByZero = static_cast<Status>(0x80020012u);

// Runs `body` (which returns a status) so that no exception leaves a component call:
// running out of memory gives kOutOfMemory, anything else kFail.
template <class F>
Status Guarded(F&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    } catch (...) {
        return kFail;
    }
}

// A short English description of `status`, for error reports ("" for an unknown code).
const char* StatusText(Status status);

}
