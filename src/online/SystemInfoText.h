#pragma once
#include "core/com/Status.h"

#include <QString>

// The system-information text that every error or idea report carries as `sysinfo.txt`:
// the computer and its regional settings, read from the classes of the library Velbrin, and
// the running processes. Velbrin is reached only by class identifier through the registry
// file in the program folder.

// The attachment's file name in the program folder.
inline constexpr char kSouborSysinfo[] = "sysinfo.txt";

// The text with CR LF line ends. When a class of the library cannot be created or one of
// its members fails, the result is a null text and `failure` (when given) holds the status.
QString InformaceOSystemu(com::Status* failure = nullptr);

// The executable names of the running processes in process-number order, joined by CR LF
// without a final one; "" when the process list cannot be read. Only processes that run a
// program are listed: kernel threads are left out.
QString BeziciProcesy();
// The same from a process folder laid out as /proc.
QString BeziciProcesy(const QString& procFolder);

// Writes `sysinfo.txt` in the program folder anew: the text and one CR LF, in Windows-1250.
// When the text cannot be made or written, no old file stays behind, the result is false and
// `chyba` (when given) says why.
bool ZapisSysinfo(QString* chyba = nullptr);
