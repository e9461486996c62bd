/*
 * Implements a sync target on a directory of the local file system, with the same kinds of answers
 * a server would give. Names are relative to the root and turned into full paths by path(). Tags
 * made from file size and change time stand in for a server's version tags: list(), get() and
 * put() hand them out, and put() compares one to notice that a file has changed since. Failed
 * system calls become Fault values through systemFault().
 */
#include "sync/SyncTarget.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>

namespace Sync {
namespace {

// A file's tag: its size and its time of change to the nanosecond, as a sync client leaves them
// when it writes the file.
QString fileTag(const QString& path)
{
    // A file that can't be examined gets an empty tag; put() takes an empty tag to mean that the
    // file doesn't exist.
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    // A file of 1200 bytes changed at second 1700000000 and 5 ns gives "1200-1700000000.5". The
    // nanoseconds aren't padded, so tags are good for comparing as equal or not, not for ordering.
    return QStringLiteral("%1-%2.%3").arg(st.st_size).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
}

// Turns an errno value into the fault that picks the user's message; a full disk and an exceeded
// quota count as the same. The path goes along as the detail.
Outcome systemFault(int error, const QString& path)
{
    Outcome o;
    o.detail = path;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        o.fault = Fault::NoSpace;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        o.fault = Fault::Forbidden;
        break;
    case ENOENT:
    case ENOTDIR:
        o.fault = Fault::NotFound;
        break;
    default:
        o.fault = Fault::Other;
    }
    return o;
}

class Folder final : public Target {
public:
    // cleanPath drops a trailing slash, since path() puts one before each segment: "/data/sync/"
    // becomes "/data/sync".
    explicit Folder(const QString& root) : m_root(QDir::cleanPath(root)) { }

    Outcome list(const QString& folder, QList<Entry>& entries) override
    {
        entries.clear();
        const QString dir = path(folder);
        // A missing folder is reported as a fault, so that the caller can tell it from an existing
        // folder with nothing in it.
        if (!QFileInfo(dir).isDir())
            return {Fault::NotFound, 0, dir};
        QDirIterator it(dir, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            Entry e;
            e.name = info.fileName();
            e.folder = info.isDir();
            // A folder's tag follows what it holds: a sync client rewrites a file in place
            // without touching its folder.
            if (e.folder) {
                // Takes in the names and tags of the files directly inside, so adding, removing,
                // renaming or rewriting one changes the folder's tag. Deeper folders don't count.
                QStringList tags;
                QDirIterator inner(info.filePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
                while (inner.hasNext()) {
                    const QString file = inner.next();
                    tags << inner.fileName() + QLatin1Char(':') + fileTag(file);
                }
                // The iterator promises no order; without sorting, the same files could give a
                // different hash the next time.
                tags.sort();
                e.tag = QString::fromLatin1(
                    QCryptographicHash::hash(tags.join(QLatin1Char('/')).toUtf8(), QCryptographicHash::Md5).toHex());
            } else
                e.tag = fileTag(info.filePath());
            entries.append(e);
        }
        return {};
    }

    Outcome get(const QString& name, QByteArray& data, QString* tag) override
    {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return systemFault(errno ? errno : ENOENT, f.fileName());
        data = f.readAll();
        if (tag)
            *tag = fileTag(f.fileName());
        return {};
    }

    Outcome put(const QString& name, const QByteArray& data, const QString& ifMatch, bool createOnly, QString* tag) override
    {
        const QString file = path(name);
        // Empty when there is no file yet. createOnly then passes, while a given ifMatch fails
        // with Changed, because the file it speaks of is gone.
        const QString now = fileTag(file);
        if ((createOnly && !now.isEmpty()) || (!ifMatch.isEmpty() && PlainTag(ifMatch) != now))
            return {Fault::Changed, 0, file};
        // Missing parent folders aren't created here; makeFolder() has to come first.
        if (!QFileInfo(QFileInfo(file).absolutePath()).isDir())
            return {Fault::NotFound, 0, file};
        // Written beside, then renamed over: a sync client never sees half a file.
        QSaveFile f(file);
        // Cleared so that a failure that sets no errno, such as a short write, is reported as EIO
        // and not as some earlier error.
        errno = 0;
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
            return systemFault(errno ? errno : EIO, file);
        // Read after the commit, because the renamed file has a new size and time; the caller can
        // give this tag as the next ifMatch.
        if (tag)
            *tag = fileTag(file);
        return {};
    }

    Outcome move(const QString& from, const QString& to, bool overwrite) override
    {
        const QString a = path(from), b = path(to);
        if (!QFileInfo::exists(a))
            return {Fault::NotFound, 0, a};
        if (QFileInfo::exists(b)) {
            if (!overwrite)
                return {Fault::Changed, 0, b};
            // The target is removed first because rename() can't replace a folder that still holds
            // files, nor a file with a folder.
            if (QFileInfo(b).isDir() ? !QDir(b).removeRecursively() : !QFile::remove(b))
                return systemFault(errno ? errno : EIO, b);
        }
        if (::rename(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()) != 0)
            return systemFault(errno, b);
        return {};
    }

    Outcome remove(const QString& name) override
    {
        const QString p = path(name);
        const QFileInfo info(p);
        // Something already gone counts as removed, so a repeated removal succeeds.
        if (!info.exists())
            return {};
        if (info.isDir() ? !QDir(p).removeRecursively() : !QFile::remove(p))
            return systemFault(errno ? errno : EIO, p);
        return {};
    }

    Outcome makeFolder(const QString& name) override
    {
        const QString p = path(name);
        if (QFileInfo::exists(p))
            return {Fault::Changed, 0, p};
        // Only the owner gets access. mkdir makes a single level, so a missing parent comes back
        // as NotFound.
        if (::mkdir(QFile::encodeName(p).constData(), 0700) != 0)
            return systemFault(errno, p);
        return {};
    }

    QString where() const override { return m_root; }
    std::unique_ptr<Target> clone() const override { return std::make_unique<Folder>(m_root); }

private:
    // Only the names' own segments: nothing leads out of the folder.
    QString path(const QString& name) const
    {
        // Empty, "." and ".." segments are left out: "a/../b//c" gives root/a/b/c, and an empty
        // name gives the root itself.
        QString p = m_root;
        for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            if (part != QLatin1String("..") && part != QLatin1String("."))
                p += QLatin1Char('/') + part;
        return p;
    }

    QString m_root;
};

}

std::unique_ptr<Target> OpenFolder(const QString& folder)
{
    return std::make_unique<Folder>(folder);
}

}
