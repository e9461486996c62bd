#include "core/SafeFile.h"
#include "core/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace SafeFile {

static bool copyInto(QFile& in, QSaveFile& out, QString* error)
{
    QByteArray buf;
    buf.resize(1 << 20);
    qint64 total = 0;
    for (;;) {
        const qint64 n = in.read(buf.data(), buf.size());
        if (n < 0) {
            SystemError::noteErrno();
            if (error)
                *error = in.errorString();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buf.constData(), n) != n) {
            SystemError::noteErrno();
            if (error)
                *error = out.errorString();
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
        SystemError::noteErrno();
        if (error)
            *error = QStringLiteral("Soubor „%1“ nelze číst: %2").arg(QFileInfo(source).fileName(), in.errorString());
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        SystemError::noteErrno();
        if (error)
            *error = QStringLiteral("Soubor „%1“ nelze zapsat: %2").arg(QFileInfo(target).fileName(), out.errorString());
        return false;
    }
    QString why;
    if (!copyInto(in, out, &why) || !out.commit()) {
        if (why.isEmpty())
            SystemError::noteErrno(); // the commit failed: flushing, syncing or renaming
        out.cancelWriting();
        if (error)
            *error = QStringLiteral("Soubor „%1“ nelze zapsat: %2")
                         .arg(QFileInfo(target).fileName(), why.isEmpty() ? out.errorString() : why);
        return false;
    }
    return true;
}

bool write(const QString& target, const QByteArray& data, QString* error)
{
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        SystemError::noteErrno();
        if (error)
            *error = QStringLiteral("Soubor „%1“ nelze zapsat: %2").arg(QFileInfo(target).fileName(), out.errorString());
        out.cancelWriting();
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
