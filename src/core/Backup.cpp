#include "core/Backup.h"
#include "core/Database.h"
#include "core/DatabaseFiles.h"
#include "core/Dialogs.h"
#include "core/ProgressWindow.h"
#include "core/Language.h"
#include "core/NutritionStore.h"
#include "core/ProgramFolder.h"
#include "core/SystemError.h"
#include "core/TableCopy.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kBackupName = QStringLiteral("databackup.dnk");
}

bool ZalohaDat(QString& folder, bool show)
{
    SystemError::note(0); // a failure below tells its own system error, or none
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    FProgressGuard progress;
    if (show && ProgressWindow::canShow()) {
        FProgress& p = FProgress::instance();
        p.setMinimumValue(0);
        p.setMaximum(DatabaseFiles::Tabulky().size());
        p.setPicture(QStringLiteral("Zaloha"));
        p.setCaption(TextLokalizace(QStringLiteral("ZA000")));
        p.setInfo(TextLokalizace(QStringLiteral("M4410")) + QStringLiteral(" ..."));
        p.showModeless(nullptr);
        progress.shown = true;
    }

    auto fail = [&](const QString& why) {
        UzavreniZalohyDatabaze();
        if (progress.shown)
            FProgress::instance().hideProgress();
        Dialogs::message(TextLokalizace(QStringLiteral("11420")) + QStringLiteral(" '") + kBackupName + QStringLiteral("' ")
                             + TextLokalizace(QStringLiteral("11421")) + QStringLiteral(".\n")
                             + TextLokalizace(QStringLiteral("11422")) + QStringLiteral(".\n\n")
                             + DatabaseFiles::Sentence(why),
                         Msg::Critical, TextLokalizace(QStringLiteral("ZA000")));
        return false;
    };

    SqlConnection* live = Spojeni();
    if (!live)
        return fail(QStringLiteral("Databáze není otevřena."));
    if (live->inTransaction())
        return fail(QStringLiteral("Databázi právě mění jiná činnost programu."));
    const QString templatePath = ResourcePath(QStringLiteral("bdf.ctf"));
    if (!QFileInfo(templatePath).isFile())
        return fail(QStringLiteral("Chybí prázdná šablona databáze bdf.ctf."));
    const QString target = folder + kBackupName;
    if (!QFileInfo(folder).isDir())
        return fail(QStringLiteral("Složka „%1“ neexistuje.").arg(QDir::toNativeSeparators(folder)));

    // The backup grows in a file of its own beside its final place; an earlier backup stays
    // untouched until the new one is complete.
    DatabaseFiles::TempFile work(QFileInfo(folder).absoluteFilePath(), kBackupName);
    if (!work.isValid())
        return fail(QStringLiteral("Do složky „%1“ nelze zapisovat.").arg(QDir::toNativeSeparators(folder)));
    QString why;
    if (!DatabaseFiles::StartFromTemplate(templatePath, work.path(), &why))
        return fail(why);
    SqlFailure failure;
    int step = 0;
    for (const QString& table : DatabaseFiles::Tabulky()) {
        if (progress.shown)
            FProgress::instance().setValue(++step);
        if (!KopieTabulky(*live, table, VolbyKopie{}, &why))
            return fail(why);
    }
    // The user's food choices of the nutrition values go along.
    if (Vyziva::MaTabulkuVoleb(*live)
        && !KopieTabulky(*live, QString::fromLatin1(Vyziva::kTabulkaVoleb), VolbyKopie{}, &why))
        return fail(why);
    if (!SpojeniZalohy()->exec(QStringLiteral("COMMIT"), &failure))
        return fail(DatabaseFiles::Describe(failure));
    UzavreniZalohyDatabaze();
    VysledekDotazu().close();

    if (!DatabaseFiles::SyncFile(work.path(), &why) || !DatabaseFiles::Replace(work.path(), target, &why))
        return fail(why);
    work.keep();

    if (progress.shown)
        FProgress::instance().hideProgress();
    if (show)
        Dialogs::message(TextLokalizace(QStringLiteral("ZA002")) + QStringLiteral(".\n")
                             + TextLokalizace(QStringLiteral("ZA003")) + QStringLiteral(": '")
                             + QDir::toNativeSeparators(target) + QStringLiteral("'.\n\n")
                             + TextLokalizace(QStringLiteral("ZA004"))
                                   .arg(QDir::toNativeSeparators(DataPath(QStringLiteral("Pictures")))),
                         Msg::Information, TextLokalizace(QStringLiteral("ZA000")));
    return true;
}
