#include "core/DataFolderSetup.h"
#include "core/ProgramFolder.h"
#include "core/SafeFile.h"
#include "core/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString join(const QString& folder, const QString& relative)
{
    return QDir::cleanPath(folder + QLatin1Char('/') + relative);
}

// What earlier versions kept in OldUserConfigFolder().
const char* const kOldUserConfigFiles[] = {"secret.key", "registry.ini"};

bool readWhole(const QString& path, QByteArray* bytes, mode_t* mode)
{
    struct stat info { };
    QFile f(path);
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !f.open(QIODevice::ReadOnly))
        return false;
    *bytes = f.readAll();
    *mode = info.st_mode & 0777;
    return f.error() == QFile::NoError && bytes->size() == info.st_size;
}

// A whole copy of `bytes` at `target` with `mode` from the start (a key is never readable by
// others, not even for a moment), synced with its folder.
bool writeWhole(const QString& target, const QByteArray& bytes, mode_t mode)
{
    SafeFile::WorkFile out(target);
    int code = 0;
    if (!out.open(&code) || ::fchmod(out.handle(), mode) != 0)
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(out.handle(), bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    if (!out.commit(&code))
        return false;
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    const bool synced = ::fsync(dir) == 0;
    ::close(dir);
    return synced;
}
}

void TakeOverOldUserConfig(const QString& oldFolder)
{
    const QString folder = ConfigFolder();
    const QFileInfo old(oldFolder);
    // A file system that ignores case finds the configuration folder itself there.
    if (!old.isDir() || old.canonicalFilePath() == QFileInfo(folder).canonicalFilePath())
        return;
    const bool move = !PortableMode();
    // Work files of a start killed while copying.
    SafeFile::removeLeftovers(folder);
    for (const char* name : kOldUserConfigFiles) {
        const QString from = join(oldFolder, QLatin1String(name));
        const QString to = join(folder, QLatin1String(name));
        QByteArray bytes;
        mode_t mode = 0600;
        if (!QFileInfo(from).isFile() || !readWhole(from, &bytes, &mode))
            continue;
        bool inPlace = false;
        if (QFileInfo::exists(to)) {
            // Either the copy of a start that stopped before removing the old file, or a file of
            // its own: that one stays, and so does the old file, which may be the only key of
            // some stored secret.
            QByteArray present;
            mode_t presentMode = 0;
            inPlace = readWhole(to, &present, &presentMode) && present == bytes;
        } else {
            inPlace = writeWhole(to, bytes, mode);
        }
        if (inPlace && move)
            QFile::remove(from);
    }
    if (move)
        QDir().rmdir(oldFolder); // only when nothing else is left there
}

bool PripravaDatoveSlozky(QString* why)
{
    // The folder where the README and the manual page send the user to write morvelina.conf.
    // Without it the program works on with the settings' defaults.
    QDir().mkpath(ConfigFolder());
    TakeOverOldUserConfig(OldUserConfigFolder());
    const QString data = DataFolder();
    if (!QDir().mkpath(data)) {
        SystemError::noteErrno();
        *why = QStringLiteral("Složku pro vaše data %1 nelze vytvořit.").arg(QDir::toNativeSeparators(data));
        return false;
    }
    const QString live = join(data, QStringLiteral("data.dnk"));
    const QString shipped = ResourcePath(QStringLiteral("data.dnk"));
    if (QFileInfo::exists(live) || PortableMode() || !QFileInfo(shipped).isFile())
        return true;
    // Through a temporary name, so that a start killed half-way leaves no half database behind.
    // The copy is the household's to write, although the shipped file is read-only.
    QString error;
    if (!SafeFile::copy(shipped, live, &error)) {
        *why = QStringLiteral("Databázi %1 nelze zkopírovat do složky s vašimi daty %2.")
                   .arg(QDir::toNativeSeparators(shipped), QDir::toNativeSeparators(data));
        return false;
    }
    return true;
}
