#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class SqlConnection;

// The table copy behind the backup, the restore and the upgrade: every row of one table is read
// on a source connection and inserted into the same table on the second connection. Rows stream
// through one at a time and their values are bound to one prepared statement, so no value read
// from a file ever becomes SQL text, texts of any length are copied whole, and the copy costs
// no more than the writing itself.

// Column kinds the copy tells apart, numbered as the data-access layer reports them.
namespace TypSloupce {
inline constexpr int Text = 12;
inline constexpr int LongText = -1;
inline constexpr int Bit = -7;
inline constexpr int SmallInt = 5;
inline constexpr int Integer = 4;
inline constexpr int Numeric = 2;
inline constexpr int Other = 0;
}

// The kind of a column from its declared type ("TEXT", "BIT", "INTEGER", ...).
int KodTypuSloupce(const QString& declaredType);

// An identifier between double quotes, as names read from a foreign file must be written.
QString IdentifikatorSQL(const QString& name);

struct VolbyKopie {
    // A merged table: before each row goes in, the target rows with the same value in the first
    // column go (compared as the database compares that column; a NULL key matches NULL keys).
    bool slucovat = false;
    // A column whose values are changed on the way (letter case ignored), and the change.
    QString upravovanySloupec;
    std::function<QVariant(const QVariant&)> uprava;
};

// Copies all rows of `table` from `source` into the same table on the second connection
// (SpojeniZalohy), which must be another connection. While the copy runs, `source` is read on a
// helper thread and must not be used elsewhere. Only the columns that the target table has are copied; Yes/No values go in
// as 1 or 0, every other value as it is stored. Returns false with `error` at the first failure.
bool KopieTabulky(SqlConnection& source, const QString& table, const VolbyKopie& volby, QString* error);
