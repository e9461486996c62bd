/*
 * Rewrites the open database into a temporary file beside it and swaps that file in. The live
 * connection does the copying: it attaches the new file, exports into it and detaches it. A second
 * connection then opens the result on its own and compares row counts table by table. Only after
 * that does closeLive() run, followed by the sync and the rename, so an earlier failure leaves the
 * live connection open.
 */
#include "core/PageSizeConversion.h"
#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/DatabaseFiles.h"
#include "core/ProgressWindow.h"
#include "core/SqlConnection.h"

#include <QFileInfo>

namespace PageSizeConversion {

namespace {
bool rowCount(SqlConnection& db, const QString& table, qint64* count, QString* error)
{
    SqlQuery q(db, QStringLiteral("SELECT count(*) FROM ") + table);
    if (!q.next()) {
        if (error)
            *error = DatabaseFiles::Describe(q.failure());
        return false;
    }
    *count = q.integer(0);
    return true;
}
}

bool Convert(SqlConnection& live, const std::function<void()>& closeLive, QString* error)
{
    // closeLive() comes later, and closing a connection rolls back its open transaction.
    if (live.inTransaction()) {
        if (error)
            *error = QStringLiteral("Databázi nelze převést, dokud běží rozpracovaná změna.");
        return false;
    }
    // Taken now because the path is still needed after closeLive().
    const QString livePath = QFileInfo(live.path()).absoluteFilePath();
    const QStringList& tables = DatabaseFiles::Tabulky();
    FUpdateDatabaseGuard window;
    if (ProgressWindow::canShow()) {
        FUpdateDatabase& w = FUpdateDatabase::instance();
        w.setMinimumValue(0);
        w.setMaximum(tables.size() + 1);
        w.showModeless(nullptr);
        window.shown = true;
    }
    auto step = [&](int value) {
        if (window.shown)
            FUpdateDatabase::instance().setValue(value);
    };

    // The same folder keeps both files on one file system, which the final rename needs.
    DatabaseFiles::TempFile work(QFileInfo(livePath).absolutePath(), QStringLiteral("data.dnk"));
    if (!work.isValid()) {
        if (error)
            *error = QStringLiteral("do složky s vašimi daty nelze zapisovat");
        return false;
    }
    // The engine's own export copies the schema and every row; the attached file takes the main
    // file's key. Nothing of it needs a journal: the file is thrown away unless it completes.
    SqlFailure failure;
    const QString attach = QStringLiteral("ATTACH DATABASE %1 AS prevod").arg(LiteralSQL(work.path()));
    bool ok = live.exec(attach, &failure);
    if (ok) {
        // The cipher settings must come before the export, as they take effect when the first page
        // is written.
        ok = live.exec(QStringLiteral("PRAGMA prevod.cipher_compatibility=3; PRAGMA prevod.cipher_page_size=%1;"
                                      " PRAGMA prevod.journal_mode=OFF;"
                                      " PRAGMA prevod.synchronous=OFF; SELECT sqlcipher_export('prevod');")
                           .arg(SqlConnection::kPageSize),
                       &failure);
        // Detached after a failed export too; the export's own failure is then the one reported.
        SqlFailure detach;
        if (!live.exec(QStringLiteral("DETACH DATABASE prevod"), &detach) && ok) {
            ok = false;
            failure = detach;
        }
    }
    if (!ok) {
        if (error)
            *error = DatabaseFiles::Describe(failure);
        return false;
    }
    step(1);

    // The new file must open by itself with the current page size and hold every row.
    {
        QString why;
        auto copy = SqlConnection::open(work.path(), AppConfig::databasePassword(), &why);
        if (!copy || copy->pageSize() != SqlConnection::kPageSize) {
            if (error)
                *error = copy ? QStringLiteral("převedený soubor nemá správnou velikost stránky") : why;
            return false;
        }
        // The export counted as step 1 and each table adds one: with 8 tables the bar ends at 9,
        // its maximum.
        int done = 1;
        for (const QString& table : tables) {
            qint64 before = 0, after = 0;
            if (!rowCount(live, table, &before, error) || !rowCount(*copy, table, &after, error))
                return false;
            if (before != after) {
                if (error)
                    *error = QStringLiteral("v převedené tabulce %1 chybí řádky").arg(table);
                return false;
            }
            step(++done);
        }
    }

    closeLive();
    QString why;
    // Synced before the rename, so that the live name never points to data not yet on disk. The
    // live connection is already closed here, on failure as well.
    if (!DatabaseFiles::SyncFile(work.path(), &why) || !DatabaseFiles::Replace(work.path(), livePath, &why)) {
        if (error)
            *error = why;
        return false;
    }
    work.keep();
    return true;
}

}
