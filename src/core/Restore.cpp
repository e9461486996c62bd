#include "core/Restore.h"
#include "core/AppConfig.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/DatabaseFiles.h"
#include "core/Dialogs.h"
#include "core/ProgressWindows.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/SystemError.h"

#include <QFileInfo>
#include <cerrno>
#include <climits>

int DatoveCislo(SqlConnection* connection)
{
    const QString sql = QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN='DatoveCislo'");
    QString text;
    if (connection) {
        SqlQuery q(*connection, sql);
        if (q.next())
            text = q.text(0);
    } else {
        const QVariant r = ProvedeniSQL(sql);
        if (JeSelhani(r) || JeOdmitnuto(r))
            return 0;
        text = VariantText(r);
    }
    bool ok = false;
    const int version = text.trimmed().toInt(&ok);
    return ok ? version : 0;
}

VolbyKopie PrevodKategoriiReceptu(int version)
{
    VolbyKopie volby;
    volby.upravovanySloupec = QStringLiteral("Kategorie");
    volby.uprava = [version](const QVariant& value) -> QVariant {
        if (value.isNull() || !value.isValid())
            return value;
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (!ok || number < INT_MIN || number > INT_MAX)
            return value; // not a category number: the target decides whether it takes it
        return QVariant(PrevodKategorie(version, static_cast<int>(number)).toLongLong());
    };
    return volby;
}

namespace {
bool isReplaced(const QString& table)
{
    return table == QLatin1String("Recepty") || table == QLatin1String("NetRecept");
}
}

bool ObnovaDat(QString& folder, bool show)
{
    SystemError::note(0); // a failure below tells its own system error, or none
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    const QString chosen = Dialogs::openFile(TextLokalizace(QStringLiteral("11418")), QStringLiteral("*.dnk"),
                                             folder + QStringLiteral("databackup.dnk"));
    if (chosen.isEmpty())
        return false;

    FProgressGuard progress;
    if (show && ProgressWindow::canShow()) {
        FProgress& p = FProgress::instance();
        p.setMinimumValue(0);
        p.setMaximum(DatabaseFiles::Tabulky().size());
        p.setPicture(QStringLiteral("Zaloha"));
        p.setCaption(TextLokalizace(QStringLiteral("M4420")));
        p.setInfo(TextLokalizace(QStringLiteral("M4420")) + QStringLiteral(" ..."));
        p.showModeless(nullptr);
        progress.shown = true;
    }

    bool closed = false; // the main connection is closed for the final swap
    auto fail = [&](const QString& why) {
        UzavreniZalohyDatabaze();
        if (closed)
            OtevreniDatabaze();
        if (progress.shown)
            FProgress::instance().hideProgress();
        Dialogs::unexpectedError(QStringLiteral("Obnova dat se nezdařila. ") + DatabaseFiles::Sentence(why)
                                 + QStringLiteral(" Databáze zůstala beze změny."));
        return false;
    };

    const QString live = ProgramPath(QStringLiteral("data.dnk"));
    const QString programFolder = QFileInfo(live).absolutePath();
    SqlConnection* current = Spojeni();
    if (!current || current->inTransaction())
        return fail(QStringLiteral("Databáze není otevřena."));

    // The backup's rows come from a private copy of the chosen file; the live file itself is read
    // through its own connection. Neither data.dnk nor ~data.dnk changes before all is read.
    QString why;
    DatabaseFiles::TempFile copy(programFolder, QStringLiteral("obnova.dnk"));
    std::unique_ptr<SqlConnection> privateCopy;
    SqlConnection* backup = current;
    if (!DatabaseFiles::SameFile(chosen, live)) {
        if (!QFileInfo(chosen).isFile()) {
            SystemError::note(ENOENT);
            return fail(QStringLiteral("Soubor „%1“ nebyl nalezen.").arg(QFileInfo(chosen).fileName()));
        }
        if (!copy.isValid() || !DatabaseFiles::CopyClosedFile(chosen, copy.path(), &why))
            return fail(why);
        privateCopy = SqlConnection::open(copy.path(), AppConfig::databasePassword(), &why);
        // Read once from start to end: a large page cache would only cost memory.
        if (privateCopy)
            privateCopy->exec(QStringLiteral("PRAGMA cache_size=-8192"));
        if (!privateCopy)
            return fail(why.replace(QFileInfo(copy.path()).fileName(), QFileInfo(chosen).fileName()));
        backup = privateCopy.get();
    }
    const QStringList missing = DatabaseFiles::MissingTables(*backup);
    if (!missing.isEmpty())
        return fail(QStringLiteral("Soubor „%1“ není záloha dat: chybí v něm %2 %3.")
                        .arg(QFileInfo(chosen).fileName(),
                             missing.size() == 1 ? QStringLiteral("tabulka") : QStringLiteral("tabulky"),
                             missing.join(QStringLiteral(", "))));
    const int version = DatoveCislo(backup);

    // The new live file grows from the empty template: the live rows of the merged tables, then
    // the backup's rows over them.
    DatabaseFiles::TempFile work(programFolder, QStringLiteral("data.dnk"));
    if (!work.isValid())
        return fail(QStringLiteral("Do složky programu nelze zapisovat."));
    if (!DatabaseFiles::StartFromTemplate(ResourcePath(QStringLiteral("bdf.ctf")), work.path(), &why))
        return fail(why);
    SqlFailure failure;
    int step = 0;
    for (const QString& table : DatabaseFiles::Tabulky()) {
        if (progress.shown)
            FProgress::instance().setValue(++step);
        if (isReplaced(table)) {
            const VolbyKopie volby = table == QLatin1String("Recepty") ? PrevodKategoriiReceptu(version) : VolbyKopie{};
            if (!KopieTabulky(*backup, table, volby, &why))
                return fail(why);
        } else {
            VolbyKopie merge;
            merge.slucovat = true;
            if (!KopieTabulky(*current, table, VolbyKopie{}, &why) || !KopieTabulky(*backup, table, merge, &why))
                return fail(why);
        }
    }
    if (JeSelhani(
            ProvedeniSQLZalohy(QStringLiteral("UPDATE Nastaveni SET ValueN = '1' WHERE NameN = 'DatoveCislo'"), &failure))
        || !SpojeniZalohy()->exec(QStringLiteral("COMMIT"), &failure))
        return fail(DatabaseFiles::Describe(failure));
    UzavreniZalohyDatabaze();
    privateCopy.reset();

    // The complete new file replaces the live one, which stays as ~data.dnk.
    UzavreniDatabaze();
    closed = true;
    if (!DatabaseFiles::SyncFile(work.path(), &why)
        || !DatabaseFiles::ReplaceKeepingPrevious(work.path(), live, ProgramPath(QStringLiteral("~data.dnk")), &why))
        return fail(why);
    work.keep();

    OtevreniDatabaze();
    if (progress.shown)
        FProgress::instance().hideProgress();
    return true;
}
