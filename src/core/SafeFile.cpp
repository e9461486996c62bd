#include "core/SafeFile.h"
#include "core/FaultText.h"
#include "core/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace SafeFile {

// The reason in the user's words: the error number taken right after the call that failed (Qt's
// own text is English, and "Unknown error" once the file is closed).
static QString reason(int code, const QString& target)
{
    return DuvodChybySouboru(code, QFileInfo(target).absolutePath());
}

static QString cannotWrite(int code, const QString& target)
{
    return NelzeZapsat(target, code);
}

static bool copyInto(QFile& in, QSaveFile& out, QString* error)
{
    QByteArray buf;
    buf.resize(1 << 20);
    qint64 total = 0;
    for (;;) {
        const qint64 n = in.read(buf.data(), buf.size());
        if (n < 0) {
            const int code = SystemError::noteErrno();
            if (error)
                *error = QStringLiteral("Soubor „%1“ nelze číst: %2")
                             .arg(QFileInfo(in.fileName()).fileName(), reason(code, in.fileName()));
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buf.constData(), n) != n) {
            const int code = SystemError::noteErrno();
            if (error)
                *error = cannotWrite(code, out.fileName());
            return false;
        }
        total += n;
    }
    if (total != in.size()) {
        SystemError::note(0);
        if (error)
            *error = QStringLiteral("soubor se změnil během kopírování");
        return false;
    }
    return true;
}

bool copy(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        const int code = SystemError::noteErrno();
        if (error)
            *error = QStringLiteral("Soubor „%1“ nelze číst: %2").arg(QFileInfo(source).fileName(), reason(code, source));
        return false;
    }
    // Unbuffered: a write that finds no room fails at once, with its error number.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int code = SystemError::noteErrno();
        if (error)
            *error = cannotWrite(code, target);
        return false;
    }
    QString why;
    if (!copyInto(in, out, &why)) {
        out.cancelWriting();
        if (error)
            *error = why;
        return false;
    }
    if (!out.commit()) {
        const int code = SystemError::noteErrno(); // flushing, syncing or renaming
        if (error)
            *error = cannotWrite(code, target);
        return false;
    }
    return true;
}

bool write(const QString& target, const QByteArray& data, QString* error)
{
    // Unbuffered: a write that finds no room fails at once, with its error number.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(data) != data.size() || !out.commit()) {
        const int code = SystemError::noteErrno();
        out.cancelWriting();
        if (error)
            *error = cannotWrite(code, target);
        return false;
    }
    return true;
}

bool move(const QString& source, const QString& target, QString* error)
{
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath() && QFileInfo::exists(target))
        return true;
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    if (!copy(source, target, error))
        return false;
    QFile::remove(source);
    return true;
}

}
