/*
 * Makes, fills and swaps whole database files, so that a finished file takes the live one's place
 * in a single rename. A new file starts under a temporary name, is filled through SQLite's backup,
 * a byte copy or a transaction on a template, and must be synced and closed before it is renamed
 * over its target. Functions that can fail return false and put a Czech reason into the error text
 * when the caller passes one. System error numbers are noted right after the failing call, before
 * later calls can change errno.
 */
#include "core/DatabaseFiles.h"
#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/SafeFile.h"
#include "core/SqlConnection.h"
#include "core/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DatabaseFiles {

namespace {
// The error of the call that just failed, in words; its number is kept for the error message.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(SystemError::noteErrno()));
}

bool syncPath(const QString& path, int flags, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        // Taken even when the caller wants no text, because the call also notes the error number.
        // At the fsync below it must come before close(), which may overwrite errno.
        const QString why = systemError();
        if (error)
            *error = QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(QFileInfo(path).fileName(), why);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) {
        const QString why = systemError();
        if (error)
            *error = QStringLiteral("Soubor „%1“ nelze uložit na disk: %2").arg(QFileInfo(path).fileName(), why);
    }
    ::close(fd);
    return ok;
}
}

TempFile::TempFile(const QString& folder, const QString& stem)
{
    // Qt replaces the six X's with letters that make the name unique: the stem data.dnk gives
    // something like .data.dnk.aBcDeF. Auto-removal is off because the file must outlive this
    // local object; the destructor of TempFile takes over that duty.
    QTemporaryFile file(folder + QStringLiteral("/.") + stem + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (file.open()) {
        m_path = file.fileName();
        file.close();
    } else {
        SystemError::noteErrno();
    }
}

TempFile::~TempFile()
{
    if (!m_keep)
        remove();
}

void TempFile::remove()
{
    if (m_path.isEmpty())
        return;
    QFile::remove(m_path);
    // SQLite names the journal after its database, so one left by a killed or failed write would
    // otherwise stay behind without its file.
    QFile::remove(m_path + QStringLiteral("-journal"));
}

namespace {
// A process that writes a database holds a lock on it (as SQLite does); such a file is at work.
bool lockedByAnyone(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // The zeroed start and length cover the whole file. F_GETLK takes no lock: it asks whether a
    // write lock could be placed, and sets l_type to F_UNLCK when no other process stands in the
    // way. A file that cannot be opened counts as not locked.
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}
}

void RemoveStaleWorkFiles(const QString& folder, const QStringList& stems)
{
    QStringList alternatives;
    // Escaped, so that the dot in data.dnk matches only a dot and not any character.
    for (const QString& stem : stems)
        alternatives << QRegularExpression::escape(stem);
    const QRegularExpression ours(
        QStringLiteral("^\\.(?:%1)\\.[A-Za-z0-9]{6}(?:-journal)?$").arg(alternatives.join(QLatin1Char('|'))));
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& f : files) {
        if (!ours.match(f.fileName()).hasMatch())
            continue;
        // "-journal" has 8 characters, so .data.dnk.aBcDeF-journal leads to .data.dnk.aBcDeF. The
        // lock lies on the database, not on its journal; deleting the journal of a database at
        // work would take away its way to roll back.
        const QString database = f.fileName().endsWith(QLatin1String("-journal")) ? f.absoluteFilePath().chopped(8)
                                                                                  : f.absoluteFilePath();
        if (!lockedByAnyone(database) && !lockedByAnyone(f.absoluteFilePath()))
            QFile::remove(f.absoluteFilePath());
    }
}

bool SameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    // The canonical path is empty for a file that does not exist; without this test two missing
    // files would compare as equal.
    if (ca.isEmpty())
        return false;
    if (ca == QFileInfo(b).canonicalFilePath())
        return true;
    // Another name of the same file (a hard link, another mount of its folder).
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool CopyThroughSqlite(SqlConnection& source, const QString& target, QString* error)
{
    // The backup would read through this same connection and so take its uncommitted changes into
    // the copy.
    if (source.inTransaction()) {
        if (error)
            *error = QStringLiteral("Databázi nelze kopírovat, dokud běží rozpracovaná změna.");
        return false;
    }
    auto destination = SqlConnection::open(target, AppConfig::databasePassword(), error, true);
    if (!destination)
        return false;
    sqlite3_backup* backup = sqlite3_backup_init(destination->handle(), "main", source.handle(), "main");
    if (!backup) {
        SystemError::note(SqlSystemError(destination->handle(), sqlite3_errcode(destination->handle())));
        if (error)
            *error = QStringLiteral("Kopii databáze nelze založit: %1")
                         .arg(Describe(sqlite3_errcode(destination->handle()),
                                       QString::fromUtf8(sqlite3_errmsg(destination->handle()))));
        return false;
    }
    // -1 copies all pages in one step. The finish must follow whatever the step returned, since it
    // frees the backup object, and it has to come before the destination closes.
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    // The step's code goes first, as the cause: a step ending in SQLITE_FULL is told as a lack of
    // disk space. SQLITE_DONE, not SQLITE_OK, means that all pages were copied.
    if (step != SQLITE_DONE || finish != SQLITE_OK) {
        SystemError::note(SqlSystemError(destination->handle(), step != SQLITE_DONE ? step : finish));
        if (error)
            *error = QStringLiteral("Kopii databáze nelze zapsat: %1")
                         .arg(Describe(step != SQLITE_DONE ? step : finish,
                                       QString::fromUtf8(sqlite3_errstr(step != SQLITE_DONE ? step : finish))));
        return false;
    }
    return true;
}

bool UseAsWorkFile(SqlConnection& connection, QString* error)
{
    SqlFailure failure;
    // A negative cache size counts KiB, so this allows 32 MiB. With the journal off a rollback
    // cannot bring the old content back, so after a failure the file is fit only to be deleted.
    if (connection.exec(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-32768;"),
                        &failure))
        return true;
    if (error)
        *error = Describe(failure);
    return false;
}

bool SyncFile(const QString& path, QString* error)
{
    return syncPath(path, O_RDONLY, error);
}

bool Replace(const QString& source, const QString& target, QString* error)
{
    // rename() swaps the name in one step, so a reader finds either the old file or the new one.
    // It works only within one file system, hence the same folder for both.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString why = systemError();
        if (error)
            *error = QStringLiteral("Soubor „%1“ nelze nahradit: %2").arg(QFileInfo(target).fileName(), why);
        return false;
    }
    // The rename itself must reach the disk as well; a folder that cannot be synced is no failure.
    syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY, nullptr);
    return true;
}

bool ReplaceKeepingPrevious(const QString& source, const QString& live, const QString& previous, QString* error)
{
    const QString folder = QFileInfo(previous).absolutePath();
    QString link;
    {
        // link() refuses a name that exists, so it cannot replace an older previous version
        // directly. The link is made under a fresh name and then renamed over it, which keeps the
        // older version until the new link is there.
        QTemporaryFile name(folder + QStringLiteral("/.") + QFileInfo(previous).fileName() + QStringLiteral(".XXXXXX"));
        if (name.open())
            link = name.fileName(); // removed again when `name` goes, so that link() can create it
    }
    bool linked = !link.isEmpty() && ::link(QFile::encodeName(live).constData(), QFile::encodeName(link).constData()) == 0;
    if (linked && std::rename(QFile::encodeName(link).constData(), QFile::encodeName(previous).constData()) != 0) {
        QFile::remove(link);
        linked = false;
    }
    // Reached with linked false when the file system has no hard links or a step above failed. The
    // previous version must exist before the live file is replaced, so a failed copy ends here
    // with the live file untouched.
    if (!linked && !SafeFile::copy(live, previous, error))
        return false;
    if (!Replace(source, live, error)) {
        // A link left now would share the live file and change with it.
        if (linked)
            QFile::remove(previous);
        return false;
    }
    return true;
}

namespace {
bool copyBytes(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    QFile out(target);
    enum Step { Reading, Creating, Writing };
    // Called right after the failing call, before anything else can change errno.
    auto failed = [&](Step step) {
        SystemError::noteErrno();
        if (error)
            *error = step == Reading
                         ? QStringLiteral("Soubor „%1“ nelze číst: %2").arg(QFileInfo(source).fileName(), in.errorString())
                     : step == Creating ? QStringLiteral("do složky s vašimi daty nelze zapisovat")
                                        : QStringLiteral("zápis na disk se nezdařil (disk je možná plný nebo nedostupný)");
        return false;
    };
    if (!in.open(QIODevice::ReadOnly))
        return failed(Reading);
    // Unbuffered, so that a full disk shows as a failed write() in the loop and not later, when
    // the file is closed and nobody looks at the result.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return failed(Creating);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        // Reads up to 1 MiB at a time: a file of 2.5 MiB takes three reads with data and a fourth
        // that returns 0 and ends the loop.
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            return failed(Reading);
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            return failed(Writing);
    }
    return true;
}
}

bool CopyClosedFile(const QString& source, const QString& target, QString* error)
{
    if (!copyBytes(source, target, error))
        return false;
    // A journal left beside a closed database may hold the pages needed to undo a broken write.
    // SQLite looks for it under the database's own name, so the copy is named after the target.
    const QString journal = source + QStringLiteral("-journal");
    if (QFileInfo(journal).isFile())
        return copyBytes(journal, target + QStringLiteral("-journal"), error);
    // An old journal under the target's name could be played back into the new copy when it is
    // opened, and spoil it.
    QFile::remove(target + QStringLiteral("-journal"));
    return true;
}

QString Describe(int code, const QString& message)
{
    // Extended codes keep the primary one in the low byte: SQLITE_IOERR_WRITE, 778, is 3 * 256 +
    // 10 and so falls under SQLITE_IOERR, 10.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("na disku není dost místa");
    case SQLITE_IOERR:
        return QStringLiteral("zápis na disk se nezdařil (disk je možná plný nebo nedostupný)");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return QStringLiteral("do souboru nelze zapisovat");
    default:
        return message;
    }
}

QString Describe(const SqlFailure& failure)
{
    return Describe(failure.code, failure.message);
}

QString Sentence(const QString& text)
{
    QString s = text.trimmed();
    // Must come before s[0], which an empty string does not have. Otherwise "na disku není dost
    // místa" becomes "Na disku není dost místa."
    if (s.isEmpty())
        return s;
    s[0] = s[0].toUpper();
    if (!s.endsWith(QLatin1Char('.')) && !s.endsWith(QLatin1Char('!')) && !s.endsWith(QLatin1Char('?')))
        s += QLatin1Char('.');
    return s;
}

QStringList MissingTables(SqlConnection& connection)
{
    QSet<QString> present;
    SqlQuery q(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    while (q.next())
        present.insert(q.text(0).toLower());
    QStringList missing;
    for (const QString& table : Tabulky())
        if (q.failed() || !present.contains(table.toLower()))
            missing << table;
    return missing;
}

}

namespace DatabaseFiles {
bool StartFromTemplate(const QString& templatePath, const QString& workPath, QString* error)
{
    if (!CopyClosedFile(templatePath, workPath, error))
        return false;
    // The settings come before BEGIN because SQLite does not change the journal mode or the
    // synchronous level inside a transaction. On success the transaction is left open for the
    // caller to fill and commit.
    if (!OtevreniZalohyDatabaze(workPath, error) || !UseAsWorkFile(*SpojeniZalohy(), error))
        return false;
    SqlFailure failure;
    if (!SpojeniZalohy()->exec(QStringLiteral("BEGIN"), &failure)) {
        if (error)
            *error = Describe(failure);
        return false;
    }
    return true;
}
}
