#pragma once
#include <QString>

class SqlConnection;

// An index of the recipes in the list's name order: Nazev in the CZECH collation, then ID. The
// whole list sorted by name is read from it in order, with no sort at all; rows of equal names
// come by ID, as the list orders them. Its name carries the collation's version: an ICU that
// orders otherwise would leave the index out of order, and the program would then miss rows of
// it when it writes, so an index of another version is made again.
namespace NameOrderIndex {

// The index's name for this program's collation.
QString Name();
// Whether the connection's file has the index of this collation.
bool Present(SqlConnection& connection);
// Makes the index when the file has none of this collation (dropping one of another). False with
// `error` when it cannot be made (a read-only file); the list then sorts by itself.
bool Ensure(SqlConnection& connection, QString* error);
// Ensure on the main connection's file once the check of the whole file has found it sound (a
// damaged file stays as it is): after start-up, between events. Until then the list sorts by
// itself.
void EnsureForMainConnection();

}
