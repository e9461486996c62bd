#include "core/Restore.h"
#include "core/AppConfig.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/DatabaseFiles.h"
#include "core/Dialogs.h"
#include "core/FProgress.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/SafeFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <climits>

int DatoveCislo()
{
    const QVariant r = ProvedeniSQL(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN='DatoveCislo'"));
    if (JeSelhani(r) || JeOdmitnuto(r))
        return 0;
    bool ok = false;
    const int version = VariantText(r).trimmed().toInt(&ok);
    return ok ? version : 0;
}

std::function<void(const QStringList&, QVector<QVariant>&)> PrevodKategoriiReceptu(int version)
{
    return [version](const QStringList& columns, QVector<QVariant>& row) {
        const int i = columns.indexOf(QRegularExpression(QStringLiteral("^Kategorie$"),
                                                         QRegularExpression::CaseInsensitiveOption));
        if (i < 0 || row[i].isNull())
            return;
        bool ok = false;
        const qint64 number = row[i].toString().trimmed().toLongLong(&ok);
        if (!ok || number < INT_MIN || number > INT_MAX)
            return; // not a category number: the target decides whether it takes the value
        row[i] = PrevodKategorie(version, static_cast<int>(number)).toLongLong();
    };
}

bool ObnovaDat(QString& folder, bool show)
{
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

    bool swapped = false; // the main connection is off the live file
    auto fail = [&](const QString& why) {
        if (swapped) {
            UzavreniZalohyDatabaze();
            UzavreniDatabaze();
            OtevreniDatabaze();
        }
        if (progress.shown)
            FProgress::instance().hideProgress();
        Dialogs::unexpectedError(QStringLiteral("Obnova dat se nezdařila. ") + DatabaseFiles::Sentence(why)
                                 + QStringLiteral(" Databáze zůstala beze změny."));
        return false;
    };

    const QString live = ProgramPath(QStringLiteral("data.dnk"));
    const QString folderOfLive = QFileInfo(live).absolutePath();
    if (!Spojeni())
        return fail(QStringLiteral("Databáze není otevřena."));

    // A private copy of the chosen file, checked before anything else happens.
    QString why;
    DatabaseFiles::TempFile copy(folderOfLive, QStringLiteral("obnova.dnk"));
    if (!copy.isValid())
        return fail(QStringLiteral("Do složky programu nelze zapisovat."));
    {
        std::unique_ptr<SqlConnection> original;
        if (DatabaseFiles::SameFile(chosen, live))
            original.reset(); // the live file is copied through its open connection
        else if (!(original = SqlConnection::open(chosen, AppConfig::databasePassword(), &why)))
            return fail(why);
        if (!DatabaseFiles::CopyThroughSqlite(original ? *original : *Spojeni(), copy.path(), &why))
            return fail(why);
    }
    std::unique_ptr<SqlConnection> source = SqlConnection::open(copy.path(), AppConfig::databasePassword(), &why);
    if (!source)
        return fail(why);
    const QStringList missing = DatabaseFiles::MissingTables(*source);
    if (!missing.isEmpty())
        return fail(QStringLiteral("Soubor „%1“ není záloha dat: chybí v něm %2 %3.")
                        .arg(QFileInfo(chosen).fileName(),
                             missing.size() == 1 ? QStringLiteral("tabulka") : QStringLiteral("tabulky"),
                             missing.join(QStringLiteral(", "))));

    // The new live file starts as a copy of the current one.
    DatabaseFiles::TempFile work(folderOfLive, QStringLiteral("data.dnk"));
    if (!work.isValid())
        return fail(QStringLiteral("Do složky programu nelze zapisovat."));
    if (!DatabaseFiles::CopyThroughSqlite(*Spojeni(), work.path(), &why))
        return fail(why);

    // From here the main connection reads the backup and the second one writes the new file.
    UzavreniDatabaze();
    NastavSpojeni(std::move(source));
    swapped = true;
    if (!OtevreniZalohyDatabaze(work.path(), &why) || !DatabaseFiles::UseAsWorkFile(*SpojeniZalohy(), &why))
        return fail(why);

    const int version = DatoveCislo();
    SqlFailure failure;
    if (!SpojeniZalohy()->exec(QStringLiteral("BEGIN"), &failure))
        return fail(failure.message);
    for (const char* table : {"Recepty", "NetRecept"})
        if (JeSelhani(ProvedeniSQLZalohy(QStringLiteral("DELETE FROM ") + QLatin1String(table), &failure)))
            return fail(failure.message);

    int step = 0;
    for (const QString& table : DatabaseFiles::Tabulky()) {
        if (progress.shown)
            FProgress::instance().setValue(++step);
        VolbyKopie volby;
        volby.slucovat = table != QLatin1String("Recepty") && table != QLatin1String("NetRecept");
        if (table == QLatin1String("Recepty"))
            volby.uprava = PrevodKategoriiReceptu(version);
        if (!KopieTabulky(*Spojeni(), table, volby, &why))
            return fail(why);
    }
    if (JeSelhani(ProvedeniSQLZalohy(QStringLiteral("UPDATE Nastaveni SET ValueN = '1' WHERE NameN = 'DatoveCislo'"), &failure))
        || !SpojeniZalohy()->exec(QStringLiteral("COMMIT"), &failure))
        return fail(failure.message);
    UzavreniZalohyDatabaze();
    UzavreniDatabaze();

    // The complete new file replaces the live one; the live one is kept as ~data.dnk first.
    if (!DatabaseFiles::SyncFile(work.path(), &why)
        || !SafeFile::copy(live, ProgramPath(QStringLiteral("~data.dnk")), &why)
        || !DatabaseFiles::Replace(work.path(), live, &why))
        return fail(why);
    work.keep();

    OtevreniDatabaze();
    if (progress.shown)
        FProgress::instance().hideProgress();
    return true;
}
