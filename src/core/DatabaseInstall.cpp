#include "core/DatabaseInstall.h"
#include "core/ProgramFolder.h"
#include "core/SafeFile.h"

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
}

bool InstalaceDodaneDatabaze(QString* error)
{
    const QString delivered = ProgramPath(QStringLiteral("Data/data.dnk"));
    if (!QFileInfo(delivered).isFile())
        return true;
    const QString live = ProgramPath(QStringLiteral("data.dnk"));
    if (QFileInfo::exists(live)) {
        // The user's data must first move into the delivered file; until that upgrade has run
        // both files stay exactly as they are.
        return true;
    }
    if (!SafeFile::copy(delivered, live, error))
        return false;
    finishInstall();
    return true;
}
