#pragma once

// The system's error number of the call that failed last, for the "(number)" of the common error
// message. It is taken at the moment of the failure: the calls that follow (cleaning up,
// reopening the database) change errno long before the message is shown. 0: the failure had no
// system error.
namespace SystemError {
void note(int code);
// Notes errno as it is now and returns it; call it right after the call that failed.
int noteErrno();
int last();
}
