#include "core/SafeFile.h"
#include "core/FaultText.h"
#include "core/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

static bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(qMin<qint64>(size, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

static bool copyInto(QFile& in, WorkFile& out, QString* error)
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
        if (!writeAll(out.handle(), buf.constData(), n)) {
            const int code = SystemError::noteErrno();
            if (error)
                *error = cannotWrite(code, out.target());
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
    WorkFile out(target);
    int code = 0;
    if (!out.open(&code)) {
        SystemError::note(code);
        if (error)
            *error = cannotWrite(code, target);
        return false;
    }
    if (!copyInto(in, out, error))
        return false;
    if (!out.commit(&code)) {
        SystemError::note(code); // flushing, syncing or renaming
        if (error)
            *error = cannotWrite(code, target);
        return false;
    }
    return true;
}

bool write(const QString& target, const QByteArray& data, QString* error)
{
    WorkFile out(target);
    int code = 0;
    bool ok = out.open(&code);
    if (ok && !writeAll(out.handle(), data.constData(), data.size())) {
        code = errno;
        ok = false;
    }
    ok = ok && out.commit(&code);
    if (!ok) {
        SystemError::note(code);
        if (error)
            *error = cannotWrite(code, target);
    }
    return ok;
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

namespace {
constexpr char kWorkMark[] = ".morvelina-";
constexpr int kRandomLength = 6;

// The file a write to `target` replaces: a link is followed to the file it names.
QString resolvedTarget(const QString& target)
{
    QFileInfo info(target);
    int depth = 128;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : target;
}

QString randomPart()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString part;
    for (int i = 0; i < kRandomLength; ++i)
        part += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))]);
    return part;
}

// The work file's name for a target named `name`, within the 255 bytes a name may have.
QString workName(QString name, const QString& random)
{
    const QString tail = QLatin1String(kWorkMark) + random + QLatin1Char('~');
    while (!name.isEmpty() && QFile::encodeName(name + tail).size() > 255)
        name.chop(1);
    return name + tail;
}
}

WorkFile::WorkFile(const QString& target) : m_target(resolvedTarget(target)) { }

WorkFile::~WorkFile()
{
    discard();
}

bool WorkFile::open(int* code)
{
    discard();
    const QFileInfo target(m_target);
    struct stat existing { };
    const bool exists = ::stat(QFile::encodeName(m_target).constData(), &existing) == 0;
    if (exists && target.isDir()) {
        *code = EISDIR;
        return false;
    }
    if (exists && ::access(QFile::encodeName(m_target).constData(), W_OK) != 0) {
        *code = errno; // an existing file that may not be written is not replaced either
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = target.absoluteDir().filePath(workName(target.fileName(), randomPart()));
        const QByteArray name = QFile::encodeName(path);
        // Until the target's permissions are copied, nobody else may read it.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, exists ? 0600 : 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            *code = errno;
            return false;
        }
        // Held until the file is closed; a clean-up that took the lock first has removed the
        // file. Where the file system keeps no locks, the clean-up cannot take one either.
        ::flock(fd, LOCK_EX);
        struct stat own { };
        if (::fstat(fd, &own) != 0 || own.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
            *code = errno;
            ::close(fd);
            ::unlink(name.constData());
            return false;
        }
        m_fd = fd;
        m_path = path;
        return true;
    }
    *code = EEXIST;
    return false;
}

bool WorkFile::commit(int* code)
{
    if (m_fd < 0) {
        *code = EBADF;
        return false;
    }
    bool ok = ::fsync(m_fd) == 0;
    if (!ok)
        *code = errno;
    if (::close(m_fd) != 0 && ok) {
        *code = errno;
        ok = false;
    }
    m_fd = -1;
    if (ok && std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_target).constData()) != 0) {
        *code = errno;
        ok = false;
    }
    if (!ok)
        ::unlink(QFile::encodeName(m_path).constData());
    m_path.clear();
    return ok;
}

void WorkFile::discard()
{
    if (m_path.isEmpty())
        return;
    ::unlink(QFile::encodeName(m_path).constData());
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

bool isWorkFileName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^.*\\.morvelina-[A-Za-z0-9]{%1}~$").arg(kRandomLength),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(name).hasMatch();
}

int removeLeftovers(const QString& folder)
{
    const QDir dir(folder);
    int removed = 0;
    for (const QString& name :
         dir.entryList({QStringLiteral("*.morvelina-*~")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isWorkFileName(name))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        // A write that still runs holds its lock; the lock of a killed one went with it.
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::lstat(path.constData(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino
            && ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

}
