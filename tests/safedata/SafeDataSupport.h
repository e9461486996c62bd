#pragma once
// Shared helpers of the backup, restore and upgrade tests: generated recipes, table snapshots,
// database files made to order and a limit on file sizes that makes writes fail like a full disk.
#include "support/ProgramFolderFixture.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <ostream>
#include <sys/resource.h>

class SqlConnection;

namespace SafeData {

using Row = QVector<QVariant>;

struct Table {
    QStringList columns;
    QVector<Row> rows; // in a stable order (by every column)
};
using Snapshot = QMap<QString, Table>;

// Every row of the nine tables of `db`.
Snapshot Take(SqlConnection& db);
Table TakeTable(SqlConnection& db, const QString& table);
// Two values are equal when they have the same kind (NULL, whole number, real, text, Yes/No)
// and the same content.
bool SameValue(const QVariant& a, const QVariant& b);
// Describes the first difference, "" when the tables are equal.
QString Difference(const Table& expected, const Table& actual);

struct RecipeOptions {
    int count = 1000;
    int seed = 1;
    QString idPrefix = QStringLiteral("R");
    int longTextEvery = 0;    // every n-th recipe gets a procedure longer than 100,000 characters
    bool undatedSome = false; // some recipes get Datum 0
};
// Inserts generated recipes (apostrophes, Czech letters, NULLs, tricky texts) with bound values.
void InsertRecipes(SqlConnection& db, const RecipeOptions& options);
// The 19 recipe columns in schema order.
QStringList RecipeColumns();

std::unique_ptr<SqlConnection> Open(const QString& path, const QString& key = QString());
void Exec(SqlConnection& db, const QString& sql);
QString Value(SqlConnection& db, const QString& sql);
// A new database file with the given statements run in it.
std::unique_ptr<SqlConnection> Create(const QString& path, const QString& statements, const QString& key = QString());
// The shipped schema (data/schema.sql), optionally without its CHECK constraints, as an
// older or foreign file might have it.
QString Schema(bool withChecks = true);
// Changes the key of a database file.
void Rekey(const QString& path, const QString& newKey);

QByteArray Bytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// Files in `folder` whose names start with "." (the working files of the operations).
QStringList HiddenFiles(const QString& folder);

// While it lives, no file of this process can grow beyond `bytes`: writes fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();

private:
    rlimit m_old{};
};

}
