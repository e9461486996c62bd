#include "component/Status.h"

namespace com {

const char* StatusText(Status status)
{
    switch (status) {
    case kOk:
        return "Success";
    case kFalse:
        return "False";
    case kNotImplemented:
        return "Not implemented";
    case kNoInterface:
        return "No such interface supported";
    case kInvalidPointer:
        return "Invalid pointer";
    case kFail:
        return "Unspecified error";
    case kUnexpected:
        return "Catastrophic failure";
    case kOutOfMemory:
        return "Out of memory";
    case kInvalidArgument:
        return "Invalid argument";
    case kLibraryNotFound:
        return "The library could not be loaded";
    case kNoAggregation:
        return "Class does not support aggregation";
    case kClassNotAvailable:
        return "Class not available from this library";
    case kClassNotRegistered:
        return "Class not registered";
    case kRegistrationFailed:
        return "The classes could not be registered";
    case kErrorInLibrary:
        return "Error in the component library";
    case kMemberNotFound:
        return "Member not found";
    case kParamNotFound:
        return "Parameter not found";
    case kTypeMismatch:
        return "Type mismatch";
    case kUnknownName:
        return "Unknown name";
    case kNoNamedArgs:
        return "Named arguments are not supported";
    case kException:
        return "Exception occurred";
    case kOverflow:
        return "Overflow";
    case kBadParamCount:
        return "Invalid number of parameters";
    case kParamNotOptional:
        return "Argument not optional";
    case kDivisionByZero:
        return "Division by zero";
    default:
        return "";
    }
}

}
