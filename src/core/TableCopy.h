#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

class SqlConnection;

// The table copy behind the backup, the restore and the upgrade: every row of one table is read
// on a source connection and written as an INSERT statement through ProvedeniSQLZalohy, so on
// the second connection. Rows stream through one at a time; texts are copied whole.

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

// The SQL literal of one stored value for a column of kind `typeCode`: NULL for Null; 1 or 0 for
// Yes/No; whole and decimal numbers bare in the C format; everything else quoted, apostrophes doubled.
QString LiteralSloupce(const QVariant& value, int typeCode);

// An identifier between double quotes, as names read from a foreign file must be written.
QString IdentifikatorSQL(const QString& name);

struct VolbyKopie {
    // A merged table: before each insert, the target rows with the same first-column value go.
    bool slucovat = false;
    // Changes a row before it is written; gets the column names in the row's order.
    std::function<void(const QStringList& columns, QVector<QVariant>& row)> uprava;
};

// Copies all rows of `table` from `source` into the second connection. Only columns that the
// target table has are copied. Returns false with `error` at the first failure.
bool KopieTabulky(SqlConnection& source, const QString& table, const VolbyKopie& volby, QString* error);
