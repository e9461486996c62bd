#pragma once
#include <QString>
#include <QStringList>

class SqlConnection;
struct SqlFailure;

// File work around whole database files: private working copies, the safety copy and the final
// swap. A database is replaced only by renaming a complete, synced file over it, so the old
// file stays intact until the new one is whole.
namespace DatabaseFiles {

// The nine tables in the order every copy handles them.
inline const QStringList& Tabulky()
{
    static const QStringList tables = {QStringLiteral("Konverze"),     QStringLiteral("Nastaveni"),
                                       QStringLiteral("NastaveniRoz"), QStringLiteral("Recepty"),
                                       QStringLiteral("Sestava"),      QStringLiteral("Web"),
                                       QStringLiteral("NetRecept"),    QStringLiteral("Ecka"),
                                       QStringLiteral("Jednotky")};
    return tables;
}

// The stems of our working files (TempFile, ReplaceKeepingPrevious): the new live file and its
// previous version, the new backup, the restore's private copy of the chosen backup.
inline const QStringList& WorkFileStems()
{
    static const QStringList stems = {QStringLiteral("data.dnk"), QStringLiteral("~data.dnk"),
                                      QStringLiteral("databackup.dnk"), QStringLiteral("obnova.dnk")};
    return stems;
}

// A file of our own beside the files it will replace, named "." + stem + "." + six letters;
// removed (with its journal) when the object goes, unless keep() was called.
class TempFile {
public:
    // Creates an empty file named after `stem` in `folder`. path() is empty when that failed.
    TempFile(const QString& folder, const QString& stem);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const QString& path() const { return m_path; }
    bool isValid() const { return !m_path.isEmpty(); }
    void keep() { m_keep = true; }
    void remove();

private:
    QString m_path;
    bool m_keep = false;
};

// Removes the working files that an operation killed half-way left in `folder`: only names that
// TempFile makes from `stems`, with their journals, and none that a process holds locked. Run
// while no other copy of the program can be working there.
void RemoveStaleWorkFiles(const QString& folder, const QStringList& stems);

// True when both name the same existing file or folder: the same canonical path (symbolic links,
// "./" and ".." resolved, case as it is) or the same file under another name (a hard link).
bool SameFile(const QString& a, const QString& b);

// Copies the database open on `source` into the file `target` (created or overwritten) through
// SQLite's backup API, keyed with the database password. `source` must have no open transaction.
bool CopyThroughSqlite(SqlConnection& source, const QString& target, QString* error);

// Tunes a connection on a private working file that is thrown away on failure: no journal,
// no syncs while it is filled. SyncFile() makes it durable before it replaces anything.
bool UseAsWorkFile(SqlConnection& connection, QString* error);

// A byte copy of a closed database file (and of its journal, when one is left beside it)
// into `target`, for reading only.
bool CopyClosedFile(const QString& source, const QString& target, QString* error);
// Copies the empty template to `workPath`, opens it as the second connection and begins the one
// transaction that fills it.
bool StartFromTemplate(const QString& templatePath, const QString& workPath, QString* error);

// Flushes a closed file to the disk.
bool SyncFile(const QString& path, QString* error);

// Renames the complete file `source` over `target` in the same folder and syncs the folder.
bool Replace(const QString& source, const QString& target, QString* error);

// Puts the complete, closed file `source` in place of the database `live`, whose file becomes
// `previous` (a hard link where the file system has them, else a copy). No connection may be
// open on `live`. At every moment `live` names a complete database.
bool ReplaceKeepingPrevious(const QString& source, const QString& live, const QString& previous, QString* error);

// What a failed database call means, in words for the user: disk troubles are named as such,
// anything else keeps the database's own description.
QString Describe(int code, const QString& message);
QString Describe(const SqlFailure& failure);

// A failure description as a sentence of a message: capital first letter, closing full stop.
QString Sentence(const QString& text);

// The names of the nine tables that the database lacks (letter case ignored).
QStringList MissingTables(SqlConnection& connection);

}
