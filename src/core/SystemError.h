#pragma once
#include <atomic>
#include <cerrno>

// The system's error number of the call that failed last, for the "(number)" of the common error
// message. It is taken at the moment of the failure: the calls that follow (cleaning up,
// reopening the database) change errno long before the message is shown. 0: the failure had no
// system error. Lists load on worker threads too; whichever failure came last is the one told.
namespace SystemError {
namespace detail {
inline std::atomic<int> last{0};
}

inline void note(int code)
{
    detail::last = code;
}

// Notes errno as it is now and returns it; call it right after the call that failed.
inline int noteErrno()
{
    const int code = errno;
    detail::last = code;
    return code;
}

inline int last()
{
    return detail::last;
}
}
