#include "core/DatabaseInstall.h"
#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/DatabaseFiles.h"
#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "core/SafeFile.h"
#include "core/SystemError.h"
#include "core/Upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Pictures that came with the delivered database join the user's; then Data goes.
// Failures here are skipped: the database itself is already in place.
void finishInstall()
{
    const QString data = ProgramPath(QStringLiteral("Data"));
    const QDir deliveredPictures(data + QStringLiteral("/Pictures"));
    const QString pictures = ProgramPath(QStringLiteral("Pictures"));
    if (deliveredPictures.exists()) {
        const auto files = deliveredPictures.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
        for (const QFileInfo& f : files)
            SafeFile::copy(f.absoluteFilePath(), pictures + QLatin1Char('/') + f.fileName(), nullptr);
    }
    QDir(data).removeRecursively();
}

// The user's data go into a working copy of the delivered file; only a complete result takes
// the place of data.dnk, whose previous content is kept as ~data.dnk.
bool upgradeInto(const QString& delivered, const QString& live, QString* why)
{
    DatabaseFiles::TempFile work(QFileInfo(live).absolutePath(), QStringLiteral("data.dnk"));
    if (!work.isValid()) {
        *why = QStringLiteral("do složky s vašimi daty nelze zapisovat");
        return false;
    }
    if (!DatabaseFiles::CopyClosedFile(delivered, work.path(), why))
        return false;

    auto old = SqlConnection::open(live, AppConfig::databasePassword(), why);
    if (!old)
        return false;
    NastavSpojeni(std::move(old));
    bool ok = OtevreniZalohyDatabaze(work.path(), why);
    if (!ok) // the message names the working copy; the user knows the delivered file
        why->replace(QFileInfo(work.path()).fileName(), QStringLiteral("Data/data.dnk"));
    ok = ok && DatabaseFiles::UseAsWorkFile(*SpojeniZalohy(), why) && AktualizaceDatabaze(why);
    UzavreniZalohyDatabaze();
    UzavreniDatabaze();
    if (!ok)
        return false;

    if (!DatabaseFiles::SyncFile(work.path(), why)
        || !DatabaseFiles::ReplaceKeepingPrevious(work.path(), live, ProgramPath(QStringLiteral("~data.dnk")), why))
        return false;
    work.keep();
    return true;
}
}

bool InstalaceDodaneDatabaze(QString* error)
{
    const QString delivered = ProgramPath(QStringLiteral("Data/data.dnk"));
    if (!QFileInfo(delivered).isFile())
        return true;
    SystemError::note(0); // a failure below tells its own system error, or none
    const QString live = ProgramPath(QStringLiteral("data.dnk"));
    if (!QFileInfo::exists(live)) {
        if (!SafeFile::copy(delivered, live, error))
            return false;
        finishInstall();
        return true;
    }
    if (DatabaseFiles::SameFile(delivered, live))
        return true; // nothing to move: never empty the user's file into itself

    QString why;
    if (!upgradeInto(delivered, live, &why)) {
        // The user keeps working with the database as it was; Data stays for the next start.
        Dialogs::unexpectedError(QStringLiteral("Aktualizace databáze se nezdařila. ") + DatabaseFiles::Sentence(why)
                                 + QStringLiteral(" Program pracuje dál s vaší dosavadní databází, která zůstala beze změny;"
                                                  " aktualizace proběhne znovu při příštím spuštění."));
        return true;
    }
    finishInstall();
    return true;
}
