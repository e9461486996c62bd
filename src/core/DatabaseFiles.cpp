#include "core/DatabaseFiles.h"
#include "core/AppConfig.h"
#include "core/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace DatabaseFiles {

namespace {
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool syncPath(const QString& path, int flags, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(QFileInfo(path).fileName(), systemError());
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok && error)
        *error = QStringLiteral("Soubor „%1“ nelze uložit na disk: %2").arg(QFileInfo(path).fileName(), systemError());
    ::close(fd);
    return ok;
}
}

TempFile::TempFile(const QString& folder, const QString& stem)
{
    QTemporaryFile file(folder + QStringLiteral("/.") + stem + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (file.open()) {
        m_path = file.fileName();
        file.close();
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
    QFile::remove(m_path + QStringLiteral("-journal"));
}

bool SameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool CopyThroughSqlite(SqlConnection& source, const QString& target, QString* error)
{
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
        if (error)
            *error = QStringLiteral("Kopii databáze nelze založit: %1").arg(QString::fromUtf8(sqlite3_errmsg(destination->handle())));
        return false;
    }
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE || finish != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("Kopii databáze nelze zapsat: %1")
                         .arg(QString::fromUtf8(sqlite3_errstr(step != SQLITE_DONE ? step : finish)));
        return false;
    }
    return true;
}

bool UseAsWorkFile(SqlConnection& connection, QString* error)
{
    SqlFailure failure;
    if (connection.exec(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"), &failure))
        return true;
    if (error)
        *error = failure.message;
    return false;
}

bool SyncFile(const QString& path, QString* error)
{
    return syncPath(path, O_RDONLY, error);
}

bool Replace(const QString& source, const QString& target, QString* error)
{
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = QStringLiteral("Soubor „%1“ nelze nahradit: %2").arg(QFileInfo(target).fileName(), systemError());
        return false;
    }
    // The rename itself must reach the disk as well; a folder that cannot be synced is no failure.
    syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY, nullptr);
    return true;
}

QString Sentence(const QString& text)
{
    QString s = text.trimmed();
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
