#pragma once
#include <QString>

struct SqlFailure;

// Why a write failed, in the user's words: what the messages of saves, exports and copies name
// as the reason ("na disku není dost místa").

// The reason behind the system's error number `code` (errno).
QString DuvodChybySystemu(int code);
// The reason of a failed write into `folder` whose error number is `code`: when the system
// kept none (0), a folder without free room still names the full disk.
QString DuvodChybySouboru(int code, const QString& folder);
// "Soubor „name“ nelze zapsat: reason" for the file `path` whose write failed with `code`.
QString NelzeZapsat(const QString& path, int code);
// The reason of a failed database statement: its system error when the file system failed,
// else the kind of failure.
QString DuvodChybyDatabaze(const SqlFailure& failure);
// True when `failure` is the disk (or the user's quota) that is full.
bool JePlnyDisk(const SqlFailure& failure);
// What the user can do about `failure`, as a sentence to add after the reason ("" when there is
// nothing to advise): for a full disk, to free room and try again.
QString RadaKChybeDatabaze(const SqlFailure& failure);
// "Změny se nepodařilo uložit, nic z nich nebylo uloženo. Důvod: reason." and the advice.
QString TextNeulozenychZmen(const SqlFailure& failure);
