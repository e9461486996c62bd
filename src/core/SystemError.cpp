#include "core/SystemError.h"

#include <atomic>
#include <cerrno>

namespace SystemError {
namespace {
// Lists load on worker threads too; whichever failure came last is the one told.
std::atomic<int>& slot()
{
    static std::atomic<int> code{0};
    return code;
}
}

void note(int code)
{
    slot() = code;
}

int noteErrno()
{
    const int code = errno;
    slot() = code;
    return code;
}

int last()
{
    return slot();
}
}
