/*
 * Keeps the numbered record of recipe changes and carries it through a replacement of the whole
 * collection. ReplaceRecipes copies the recipes first and then has NoteReplacement compare the
 * previous collection with the one now in the target. No transaction is opened here, so after a
 * false result the rows already written are the caller's to roll back.
 */
#include "core/RecipeChanges.h"
#include "core/RecipeStatement.h"
#include "core/SqlConnection.h"

#include <QDateTime>

namespace RecipeStore {

QString ChangeTableSql()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ZmenyReceptu (Poradi INTEGER PRIMARY KEY AUTOINCREMENT, ID TEXT, "
                          "Druh INTEGER, Cas INTEGER)");
}

// Looks first, so a file that already has the table is not written to.
bool EnsureChangeTable(SqlConnection& connection, QString* error)
{
    {
        SqlQuery q(connection, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='ZmenyReceptu'"));
        if (q.next())
            return true;
    }
    SqlFailure failure;
    if (connection.exec(ChangeTableSql(), &failure))
        return true;
    if (error)
        *error = failure.message;
    return false;
}

QList<ChangeNote> ChangesSince(SqlConnection& connection, qint64 counter)
{
    QList<ChangeNote> notes;
    // Strictly greater: a reader passes the last Poradi it has handled and gets only what came
    // later.
    SqlQuery q(connection, QStringLiteral("SELECT Poradi,ID,Druh,Cas FROM ZmenyReceptu WHERE Poradi>")
                               + QString::number(counter) + QStringLiteral(" ORDER BY Poradi"));
    while (q.next())
        notes.append({q.integer(0), q.text(1), static_cast<Change>(q.integer(2)), q.integer(3)});
    return notes;
}

bool NoteReplacement(SqlConnection& previous, SqlConnection& target, QString* error)
{
    SqlFailure failure;
    // Passes the message on when the caller wants one and returns false, so each failing step can
    // end with it.
    auto fail = [&](const SqlFailure& f) {
        if (error)
            *error = f.message;
        return false;
    };
    if (!EnsureChangeTable(target, error))
        return false;
    // The history so far, then the replacement's own notes after it.
    Statement copy;
    // The old numbers are kept, and AUTOINCREMENT goes on above the highest: after a history
    // ending at 41 the replacement's first note is 42. A reader that stopped at 41 therefore finds
    // the new notes with ChangesSince. A number already used in the target makes the insert fail.
    if (!copy.prepare(target.handle(), "INSERT INTO ZmenyReceptu (Poradi,ID,Druh,Cas) VALUES (?1,?2,?3,?4)", &failure))
        return fail(failure);
    {
        SqlQuery old(previous, QStringLiteral("SELECT Poradi,ID,Druh,Cas FROM ZmenyReceptu ORDER BY Poradi"));
        while (old.next()) {
            copy.number(1, old.integer(0));
            copy.text(2, old.text(1));
            copy.number(3, old.integer(2));
            copy.number(4, old.integer(3));
            if (!copy.run(&failure))
                return fail(failure);
        }
        // A file without the table (an earlier build) has no history to bring.
    }
    // `previous` is another connection, so its IDs are carried into a temporary table that the
    // target's SQL can compare with. Rows left by an earlier run are cleared first.
    if (!target.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS PredchoziRecepty (ID TEXT PRIMARY KEY);"
                                    "DELETE FROM PredchoziRecepty"),
                     &failure))
        return fail(failure);
    Statement gone;
    if (!gone.prepare(target.handle(), "INSERT OR IGNORE INTO PredchoziRecepty (ID) VALUES (?1)", &failure))
        return fail(failure);
    {
        SqlQuery ids(previous, QStringLiteral("SELECT ID FROM Recepty"));
        while (ids.next()) {
            gone.text(1, ids.text(0));
            if (!gone.run(&failure))
                return fail(failure);
        }
        // A read that broke off would leave deleted recipes without a note, so here it fails the
        // whole step.
        if (ids.failed())
            return fail(ids.failure());
    }
    const QString now = QString::number(QDateTime::currentSecsSinceEpoch());
    // With A and B before and B and C now, A is noted as deleted, then B and C as changed, all
    // with one time. The IS NOT NULL test matters: a single NULL in the list would make NOT IN
    // true for no row, and no deletion would be noted.
    const bool ok = target.exec(QStringLiteral("INSERT INTO ZmenyReceptu (ID,Druh,Cas) SELECT ID,%1,%2 FROM "
                                               "PredchoziRecepty WHERE ID NOT IN (SELECT ID FROM Recepty WHERE ID IS NOT "
                                               "NULL);"
                                               "INSERT INTO ZmenyReceptu (ID,Druh,Cas) SELECT ID,%3,%2 FROM Recepty;"
                                               "DROP TABLE temp.PredchoziRecepty")
                                    .arg(int(Change::Delete))
                                    .arg(now)
                                    .arg(int(Change::Update)),
                                &failure);
    return ok || fail(failure);
}

bool ReplaceRecipes(SqlConnection& source, SqlConnection& previous, SqlConnection& target, const VolbyKopie& renumbering,
                    QString* error)
{
    // The order counts: the notes are read from the target's Recepty, so the copy must have
    // succeeded before.
    return KopieTabulky(source, QStringLiteral("Recepty"), renumbering, error) && NoteReplacement(previous, target, error);
}

}
