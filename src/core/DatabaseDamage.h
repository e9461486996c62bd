#pragma once
#include <QString>

struct SqlFailure;

// A database file with pages that cannot be read (a disk fault, a kill while a sector was written):
// the engine answers SQLITE_CORRUPT or SQLITE_NOTADB. The program never writes into such a file
// to "repair" it; the user hears in Czech what happened and how to get the recipes back.
namespace DatabaseDamage {

// True for the engine's codes (extended ones too) of a damaged file.
bool IsDamage(int code);
// True for a read that failed with the engine's plain error and no message of its own: the cipher
// refused a page that the b-tree did not read as such (the continuation of a long value), so the
// engine never saw it as damaged.
bool IsRefusedPage(int code, const char* message);

// Only what is wrong with the damaged `fileName`, put before the restore question, which offers the way out itself.
QString What(const QString& fileName);

// The message about the damaged `fileName`: what is wrong, that the file stays as it is, and the
// way out. `atStart`: the program cannot start with it and ends, so the way out is by hand.
QString Message(const QString& fileName, bool atStart);

// Damage of the live database seen by a failed statement in this session (since it was opened).
void Note();
bool Seen();
void Forget();

// While one exists, damage is only noted: start-up tells it in its own words, once.
class Quiet {
public:
    Quiet();
    ~Quiet();
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
};

// A failed statement on the live database, told to the user: a damaged database by its Czech
// message (once per session, however many statements fail), anything else as the common
// unexpected error.
void ReportFailure(const SqlFailure& failure);

}
