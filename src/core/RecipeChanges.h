#pragma once
#include "core/TableCopy.h"

#include <QList>
#include <QString>

// The recipe store's record of changes (table ZmenyReceptu): what each write of the store notes,
// read by those that follow the collection (the nutrition values, keeping machines in step), and
// the note of a whole collection replaced by a restore or an upgrade. Below the store's writer
// (RecipeStore.h).
namespace RecipeStore {

enum class Change { Insert = 1, Update = 2, Delete = 3 };
inline constexpr char kChangeTable[] = "ZmenyReceptu";

// The change table's statement (data/schema.sql holds the same for new files).
QString ChangeTableSql();
// Gives a file of an earlier build its change table. Older programs read such a file as before.
bool EnsureChangeTable(SqlConnection& connection, QString* error = nullptr);

// Changes noted since `counter` (0 for all), oldest first.
struct ChangeNote {
    qint64 counter = 0;
    QString id;
    Change kind = Change::Insert;
    qint64 time = 0; // seconds since 1970 (UTC)
};
QList<ChangeNote> ChangesSince(SqlConnection& connection, qint64 counter);

// Notes a replacement of the whole collection in the file open on `target` (a restore or an
// upgrade copied table Recepty into it): each recipe of `previous` that is gone as deleted,
// each recipe now there as changed. The change notes of `previous` come over first.
bool NoteReplacement(SqlConnection& previous, SqlConnection& target, QString* error);
// The recipes of a restore or an upgrade: every row of table Recepty on `source` goes into the
// file open on `target` (inside its open transaction), its category renumbered by
// `renumbering`, and the replacement of `previous`'s collection is noted as above.
bool ReplaceRecipes(SqlConnection& source, SqlConnection& previous, SqlConnection& target, const VolbyKopie& renumbering,
                    QString* error);

}
