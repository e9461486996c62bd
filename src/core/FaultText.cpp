#include "core/FaultText.h"

#include "core/Language.h"
#include "core/SqlConnection.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <sys/statvfs.h>

namespace {
// The texts come from the language file; before it is read the system's own text stands in.
QString text(const char* key, int code)
{
    const QString t = JazykNacten() ? TextLokalizace(QLatin1String(key)) : QString();
    if (!t.isEmpty())
        return t.contains(QLatin1String("%1")) ? t.arg(code) : t;
    return QString::fromLocal8Bit(std::strerror(code));
}
}

QString DuvodChybySystemu(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return text("CZ001", code);
    case EROFS:
        return text("CZ002", code);
    case EACCES:
    case EPERM:
        return text("CZ003", code);
    case EIO:
        return text("CZ004", code);
    case ENOENT:
    case ENOTDIR:
        return text("CZ005", code);
    case EFBIG:
        return text("CZ006", code);
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return text("CZ007", code);
    case ENAMETOOLONG:
        return text("CZ008", code);
    default:
        return text("CZ009", code);
    }
}

QString DuvodChybySouboru(int code, const QString& folder)
{
    if (code != 0)
        return DuvodChybySystemu(code);
    struct statvfs fs { };
    if (!folder.isEmpty() && ::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 && fs.f_bavail == 0)
        return DuvodChybySystemu(ENOSPC);
    return JazykNacten() ? TextLokalizace(QStringLiteral("CZ013")) : QStringLiteral("?");
}

QString NelzeZapsat(const QString& path, int code)
{
    const QFileInfo info(path);
    return QStringLiteral("Soubor „%1“ nelze zapsat: %2").arg(info.fileName(), DuvodChybySouboru(code, info.absolutePath()));
}

bool JePlnyDisk(const SqlFailure& failure)
{
    return (failure.code & 0xff) == SQLITE_FULL || failure.systemError == ENOSPC || failure.systemError == EDQUOT;
}

QString RadaKChybeDatabaze(const SqlFailure& failure)
{
    return JePlnyDisk(failure) && JazykNacten() ? TextLokalizace(QStringLiteral("CZ022")) : QString();
}

QString TextNeulozenychZmen(const SqlFailure& failure)
{
    const QString rada = RadaKChybeDatabaze(failure);
    return TextLokalizace(QStringLiteral("CZ020")).arg(DuvodChybyDatabaze(failure))
           + (rada.isEmpty() ? QString() : QLatin1Char(' ') + rada);
}

QString DuvodChybyDatabaze(const SqlFailure& failure)
{
    // A full disk is told as such whatever error number the engine last kept.
    if ((failure.code & 0xff) == SQLITE_FULL)
        return DuvodChybySystemu(failure.systemError == EDQUOT ? EDQUOT : ENOSPC);
    if (failure.systemError != 0)
        return DuvodChybySystemu(failure.systemError);
    switch (failure.code & 0xff) {
    case SQLITE_IOERR:
        return DuvodChybySystemu(EIO);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return DuvodChybySystemu(EACCES);
    case SQLITE_NOMEM:
        return DuvodChybySystemu(ENOMEM);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return text("CZ010", failure.code);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return text("CZ011", failure.code);
    default:
        return text("CZ012", failure.code)
               + (failure.message.isEmpty() ? QString() : QStringLiteral(": ") + failure.message);
    }
}
