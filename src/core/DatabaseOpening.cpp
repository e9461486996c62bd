#include "core/DatabaseOpening.h"
#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/DatabaseDamage.h"
#include "core/DatabaseFiles.h"
#include "core/DatabaseInstall.h"
#include "core/DatabaseSchema.h"
#include "core/Dialogs.h"
#include "core/PageSizeConversion.h"
#include "core/ProgramFolder.h"
#include "core/RecipeChanges.h"
#include "core/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {
QString damagedDatabase(const QString& name, const QStringList& missing)
{
    if (missing.size() == DatabaseFiles::Tabulky().size())
        return QStringLiteral("Databázi „%1“ nelze otevřít: soubor je prázdný nebo poškozen, nejsou v něm tabulky programu.")
            .arg(name);
    return QStringLiteral("Databázi „%1“ nelze otevřít: soubor je poškozen, chybí v něm %2 %3.")
        .arg(name, missing.size() == 1 ? QStringLiteral("tabulka") : QStringLiteral("tabulky"),
             missing.join(QStringLiteral(", ")));
}
}

void OtevreniDatabaze()
{
    ChybaDatabaze() = false;
    NastavSpojeni(nullptr);
    std::unique_ptr<SqlConnection> opened; // the main connection once it is checked
    DatabaseDamage::Forget();

    const QString pictures = ProgramPath(QStringLiteral("Pictures"));
    if (!QFileInfo(pictures).isDir())
        QDir().mkpath(pictures);

    QString error;
    if (!InstalaceDodaneDatabaze(&error)) {
        Dialogs::message(error, Msg::OkOnly);
        ChybaDatabaze() = true;
        return;
    }

    const QString live = ProgramPath(QStringLiteral("data.dnk"));
    if (!QFileInfo(live).isFile()) {
        // Fixed in the program: the language file is named inside the database.
        Dialogs::message(QStringLiteral("Nebyla nalezena databáze receptů %1.\r\nVraťte soubor data.dnk na jeho místo. "
                                        "Prázdnou databázi vytvoří znovu příkaz scripts/run (program ze složky "
                                        "sestavení) nebo nová instalace balíčku (nainstalovaný program).")
                             .arg(QDir::toNativeSeparators(live)),
                         Msg::Critical, QStringLiteral("Chyba"));
        ChybaDatabaze() = true;
        return;
    }
    opened = SqlConnection::open(live, AppConfig::databasePassword(), &error);
    if (!opened) {
        Dialogs::message(error, Msg::OkOnly);
        ChybaDatabaze() = true;
        return;
    }
    // An empty file opens as an empty database: without the nine tables it is no database of
    // ours, and it stays as it is for the user to deal with.
    const QStringList missing = DatabaseFiles::MissingTables(*opened);
    if (!missing.isEmpty()) {
        opened.reset();
        Dialogs::message(damagedDatabase(QFileInfo(live).fileName(), missing), Msg::OkOnly);
        ChybaDatabaze() = true;
        return;
    }
    // Files of earlier builds get the current rules for whole-number columns; when that cannot
    // be written (a read-only file) the program works on with the rules the file has.
    bool changed = false;
    const bool updated = DatabaseSchema::UpdateWholeNumberChecks(*opened, &changed, nullptr);
    if (!updated)
        SystemError::note(0); // nothing to tell: no later message may take this failure's number
    if (updated && changed) {
        opened = SqlConnection::open(live, AppConfig::databasePassword(), &error);
        if (!opened) {
            Dialogs::message(error, Msg::OkOnly);
            ChybaDatabaze() = true;
            return;
        }
    }
    // A file of an earlier build gets the table of recipe changes; a read-only one works on without.
    if (QString why; !RecipeStore::EnsureChangeTable(*opened, &why)) {
        SystemError::note(0);
        qWarning("data.dnk has no table of recipe changes: %s", qUtf8Printable(why));
    }
    // A file of an earlier build is rewritten once with the current page size. When that cannot
    // be done, the program works on with the file as it is and tries again at the next start.
    if (opened->pageSize() != SqlConnection::kPageSize) {
        QString why;
        const bool converted = PageSizeConversion::Convert(
            *opened, [&opened] { opened.reset(); }, &why);
        if (!opened) {
            opened = SqlConnection::open(live, AppConfig::databasePassword(), &error);
            if (!opened) {
                Dialogs::message(error, Msg::OkOnly);
                ChybaDatabaze() = true;
                return;
            }
        }
        if (!converted) {
            SystemError::note(0);
            qWarning("data.dnk keeps its old page size: %s", qUtf8Printable(why));
        }
    }
    NastavSpojeni(std::move(opened));
}
