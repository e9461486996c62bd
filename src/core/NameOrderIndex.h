#pragma once
#include <QString>
#include <QStringList>

class SqlConnection;

// Indexes of the recipes in the list's orders by its text columns: the column in the CZECH
// collation, then ID (Nazev: the name order; Autor likewise). The whole list sorted by
// such a column is read from its index in order, with no sort at all and without reading the
// recipes' rows; rows of equal texts come by ID. An index's name carries the collation's version:
// an ICU that orders otherwise would leave the index out of order, and the program would then
// miss rows of it when it writes, so an index of another version is made again.
namespace NameOrderIndex {

// The list's columns that have an order index.
const QStringList& Columns();
// The index's name for this program's collation: of the names (Nazev), of another column of
// Columns() ("" for a column without one).
QString Name();
QString Name(const QString& column);
// Whether the connection's file has the index of this collation (of the names, of `column`).
bool Present(SqlConnection& connection);
bool Present(SqlConnection& connection, const QString& column);
// Makes the indexes the file lacks of this collation (dropping those of another). False with
// `error` when one cannot be made (a read-only file); the list then sorts by itself.
bool Ensure(SqlConnection& connection, QString* error);
// Ensure on the main connection's file once the check of the whole file has found it sound (a
// damaged file stays as it is): after start-up, between events. Until then the list sorts by
// itself.
void EnsureForMainConnection();

}
