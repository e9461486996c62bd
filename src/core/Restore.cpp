#include "core/Restore.h"
#include "core/DataVersion.h"
#include "core/RecipeChanges.h"
#include "core/SearchIndex.h"
#include "core/AppConfig.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/DatabaseFiles.h"
#include "core/Dialogs.h"
#include "core/ProgressWindow.h"
#include "core/Language.h"
#include "core/NutritionStore.h"
#include "core/ProgramFolder.h"
#include "core/SystemError.h"
#include "core/DatabaseDamage.h"
#include "core/MainWindowServices.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <sqlite3.h>
#include <cerrno>
#include <climits>

namespace {
bool isReplaced(const QString& table)
{
    return table == QLatin1String("Recepty") || table == QLatin1String("NetRecept");
}

qint64 recipeCount(SqlConnection& db)
{
    SqlQuery q(db, QStringLiteral("SELECT count(*) FROM Recepty"));
    return q.next() ? q.integer(0) : -1;
}

// The live rows of a merged table go into the new file first; of a damaged live file, those that
// can still be read (the backup's rows come over them anyway).
bool copyLiveRows(SqlConnection& live, const QString& table, QString* why)
{
    if (KopieTabulky(live, table, VolbyKopie{}, why))
        return true;
    if (!DatabaseDamage::IsDamage(sqlite3_extended_errcode(live.handle())))
        return false;
    qWarning("restore: table %s of the damaged live file is read only in part", qUtf8Printable(table));
    return true;
}
}

QString PocetReceptuText(qint64 count)
{
    const QString word = count == 1                 ? TextLokalizace(QStringLiteral("OB010"))
                         : count >= 2 && count <= 4 ? TextLokalizace(QStringLiteral("OB011"))
                                                    : TextLokalizace(QStringLiteral("OB012"));
    return QLocale(QLocale::Czech).toString(count) + QLatin1Char(' ') + word;
}

bool ObnovaDat(QString& folder, bool show)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString chosen = Dialogs::openFile(TextLokalizace(QStringLiteral("11418")), QStringLiteral("*.dnk"),
                                             folder + QStringLiteral("databackup.dnk"));
    if (chosen.isEmpty())
        return false;
    return ObnovaZeZalohy(chosen, show);
}

bool ObnovaZeZalohy(const QString& chosen, bool show, const QString& why)
{
    SystemError::note(0); // a failure below tells its own system error, or none
    FProgressGuard progress;
    bool closed = false; // the main connection is closed for the final swap
    auto fail = [&](const QString& reason) {
        UzavreniZalohyDatabaze();
        if (closed)
            OtevreniDatabaze();
        if (progress.shown)
            FProgress::instance().hideProgress();
        Dialogs::unexpectedError(QStringLiteral("Obnova receptů ze zálohy se nezdařila. ") + DatabaseFiles::Sentence(reason)
                                 + QStringLiteral(" Databáze zůstala beze změny."));
        return false;
    };

    const QString live = ProgramPath(QStringLiteral("data.dnk"));
    const QString programFolder = QFileInfo(live).absolutePath();
    // The file the program works with is no backup: its rows would replace themselves.
    if (DatabaseFiles::SameFile(chosen, live)) {
        Dialogs::message(TextLokalizace(QStringLiteral("OB004")).arg(QFileInfo(chosen).fileName()), Msg::Exclamation,
                         TextLokalizace(QStringLiteral("M4420")));
        return false;
    }
    SqlConnection* current = Spojeni();
    if (!current || current->inTransaction())
        return fail(QStringLiteral("Databáze není otevřena."));
    if (!QFileInfo(chosen).isFile()) {
        SystemError::note(ENOENT);
        return fail(QStringLiteral("Soubor „%1“ nebyl nalezen.").arg(QFileInfo(chosen).fileName()));
    }

    // The backup's rows come from a private copy of the chosen file; the live file itself is read
    // through its own connection. Neither data.dnk nor ~data.dnk changes before all is read.
    QString reason;
    DatabaseFiles::TempFile copy(programFolder, QStringLiteral("obnova.dnk"));
    if (!copy.isValid() || !DatabaseFiles::CopyClosedFile(chosen, copy.path(), &reason))
        return fail(reason);
    std::unique_ptr<SqlConnection> backup = SqlConnection::open(copy.path(), AppConfig::databasePassword(), &reason);
    if (!backup)
        return fail(reason.replace(QFileInfo(copy.path()).fileName(), QFileInfo(chosen).fileName()));
    // Read once from start to end: a large page cache would only cost memory.
    backup->exec(QStringLiteral("PRAGMA cache_size=-8192"));
    const QStringList missing = DatabaseFiles::MissingTables(*backup);
    if (!missing.isEmpty())
        return fail(QStringLiteral("Soubor „%1“ není záloha dat: chybí v něm %2 %3.")
                        .arg(QFileInfo(chosen).fileName(),
                             missing.size() == 1 ? QStringLiteral("tabulka") : QStringLiteral("tabulky"),
                             missing.join(QStringLiteral(", "))));

    // Every recipe is replaced: the user agrees knowing which backup and how many recipes.
    const qint64 inBackup = recipeCount(*backup);
    const qint64 inCollection = recipeCount(*current);
    const QString date = QLocale(QLocale::Czech)
                             .toString(QFileInfo(chosen).lastModified(), QStringLiteral("d.M.yyyy (H:mm)"));
    QString question = TextLokalizace(QStringLiteral("OB001")).arg(QDir::toNativeSeparators(chosen), date)
                       + QStringLiteral("\n\n")
                       + TextLokalizace(QStringLiteral("OB002"))
                             .arg(inBackup < 0 ? QStringLiteral("?") : PocetReceptuText(inBackup),
                                  inCollection < 0 ? QStringLiteral("?") : PocetReceptuText(inCollection));
    if (!why.isEmpty())
        question = why + QStringLiteral("\n\n") + question;
    if (Dialogs::message(question, Msg::YesNo | Msg::Question | Msg::DefaultButton2, TextLokalizace(QStringLiteral("M4420")))
        != Msg::Yes)
        return false;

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
    const int version = DatoveCislo(backup.get());

    // The new live file grows from the empty template: the live rows of the merged tables, then
    // the backup's rows over them.
    DatabaseFiles::TempFile work(programFolder, QStringLiteral("data.dnk"));
    if (!work.isValid())
        return fail(QStringLiteral("Do složky s vašimi daty nelze zapisovat."));
    if (!DatabaseFiles::StartFromTemplate(ResourcePath(QStringLiteral("bdf.ctf")), work.path(), &reason))
        return fail(reason);
    SqlFailure failure;
    int step = 0;
    for (const QString& table : DatabaseFiles::Tabulky()) {
        if (progress.shown)
            FProgress::instance().setValue(++step);
        if (table == QLatin1String("Recepty")) {
            // Through the recipe store, which notes the replaced collection as changes.
            if (!RecipeStore::ReplaceRecipes(*backup, *current, *SpojeniZalohy(), PrevodKategoriiReceptu(version), &reason))
                return fail(reason);
        } else if (isReplaced(table)) {
            if (!KopieTabulky(*backup, table, VolbyKopie{}, &reason))
                return fail(reason);
        } else {
            VolbyKopie merge;
            merge.slucovat = true;
            if (!copyLiveRows(*current, table, &reason) || !KopieTabulky(*backup, table, merge, &reason))
                return fail(reason);
        }
    }
    // The food choices as the other merged tables: the live ones, the backup's over them.
    {
        const QString choices = QString::fromLatin1(Vyziva::kTabulkaVoleb);
        VolbyKopie merge;
        merge.slucovat = true;
        if ((Vyziva::MaTabulkuVoleb(*current) && !copyLiveRows(*current, choices, &reason))
            || (Vyziva::MaTabulkuVoleb(*backup) && !KopieTabulky(*backup, choices, merge, &reason)))
            return fail(reason);
    }
    if (JeSelhani(
            ProvedeniSQLZalohy(QStringLiteral("UPDATE Nastaveni SET ValueN = '1' WHERE NameN = 'DatoveCislo'"), &failure))
        || !SpojeniZalohy()->exec(QStringLiteral("COMMIT"), &failure))
        return fail(DatabaseFiles::Describe(failure));
    UzavreniZalohyDatabaze();
    backup.reset();

    // The complete new file replaces the live one, which stays as ~data.dnk.
    UzavreniDatabaze();
    closed = true;
    if (!DatabaseFiles::SyncFile(work.path(), &reason)
        || !DatabaseFiles::ReplaceKeepingPrevious(work.path(), live, ProgramPath(QStringLiteral("~data.dnk")), &reason))
        return fail(reason);
    work.keep();

    OtevreniDatabaze();
    if (progress.shown)
        FProgress::instance().hideProgress();
    SearchIndex::EnsureForMainConnection();
    // The list shows the restored collection before the user hears how large it is.
    if (MainWindowServices* main = MainWindow())
        main->RefresGridu();
    if (show && Spojeni())
        Dialogs::message(TextLokalizace(QStringLiteral("OB003")).arg(PocetReceptuText(recipeCount(*Spojeni()))),
                         Msg::Information, TextLokalizace(QStringLiteral("M4420")));
    return true;
}
