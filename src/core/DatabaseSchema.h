#pragma once
#include <QString>

class SqlConnection;

// The schema rules our database files keep beyond what SQLite does by itself.
namespace DatabaseSchema {

// The CHECK of a whole-number column: a whole number, NULL, or a text that the column's INTEGER
// affinity turns into a whole number ('1', ' 16760767', '1e3'); any other text, and fractions,
// are refused. The engine runs a CHECK before it converts the value, hence the test on the text.
QString WholeNumberCheck(const QString& column);

// Files made by earlier builds refuse a whole number written as text ('1'): their whole-number
// columns check the stored type only. Rewrites those CHECKs in place (one transaction; the
// rows stay as they are). `changed` tells whether anything was rewritten: the connection must
// then be opened again to use the new rules. False with `error` when the file could not be changed.
bool UpdateWholeNumberChecks(SqlConnection& connection, bool* changed, QString* error);

}
