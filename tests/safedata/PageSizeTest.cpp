// Database files with 1 KB cipher pages, as earlier builds wrote them: they open, back up,
// restore and install; a live one is converted once to the current page size, keeping every row,
// and a kill during that leaves it whole.
#include "SafeDataSupport.h"

#include "core/AppConfig.h"
#include "core/Backup.h"
#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/DatabaseFiles.h"
#include "core/Dialogs.h"
#include "core/PageWarmUp.h"
#include "core/Restore.h"
#include "core/SqlConnection.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace SafeData;

namespace {
// Rewrites the database file `path` with cipher pages of `pageSize` bytes, as an earlier build
// wrote it; done with the engine alone, not through the program's code.
void RewriteWithPageSize(const QString& path, int pageSize)
{
    const QString old = path + QStringLiteral(".old");
    QFile::remove(old);
    {
        QFile empty(old); // connections may not create files
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    {
        auto db = Open(path);
        ASSERT_TRUE(db);
        Exec(*db, QStringLiteral("ATTACH DATABASE %1 AS alt").arg(LiteralSQL(old)));
        Exec(*db, QStringLiteral("PRAGMA alt.cipher_page_size=%1").arg(pageSize));
        Exec(*db, QStringLiteral("SELECT sqlcipher_export('alt')"));
        Exec(*db, QStringLiteral("DETACH DATABASE alt"));
    }
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(old, path));
}

// The page size a file opens with: read with the engine directly.
int PageSizeOf(const QString& path)
{
    for (int size : {SqlConnection::kPageSize, SqlConnection::kOldPageSize}) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        const QByteArray key = AppConfig::databasePassword().toUtf8();
        sqlite3_key(db, key.constData(), key.size());
        sqlite3_exec(db, "PRAGMA cipher_compatibility=3", nullptr, nullptr, nullptr);
        const QByteArray pragma = "PRAGMA cipher_page_size=" + QByteArray::number(size);
        sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
        const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        if (rc == SQLITE_OK)
            return size;
    }
    return 0;
}

QByteArray Digest(const QString& path)
{
    return QCryptographicHash::hash(Bytes(path), QCryptographicHash::Sha256);
}

class PageSize : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        Dialogs::clear();
        OtevreniDatabaze();
        ASSERT_TRUE(Spojeni());
    }
    void TearDown() override
    {
        UzavreniZalohyDatabaze();
        UzavreniDatabaze();
        ProgramFolderFixture::TearDown();
    }
    SqlConnection& live() { return *Spojeni(); }
    QString livePath() const { return path(QStringLiteral("data.dnk")); }
    // The live file with `count` recipes, rewritten with 1 KB pages and closed.
    Snapshot makeOldLiveFile(int count, int seed)
    {
        InsertRecipes(live(), {.count = count, .seed = seed, .longTextEvery = 211});
        const Snapshot rows = Take(live());
        UzavreniDatabaze();
        RewriteWithPageSize(livePath(), SqlConnection::kOldPageSize);
        EXPECT_EQ(PageSizeOf(livePath()), SqlConnection::kOldPageSize);
        return rows;
    }
};
}

TEST_F(PageSize, NewFilesHaveTheCurrentPageSize)
{
    EXPECT_EQ(live().pageSize(), SqlConnection::kPageSize);
    const QString created = path(QStringLiteral("nova.dnk"));
    ASSERT_TRUE(Create(created, Schema()));
    EXPECT_EQ(PageSizeOf(created), SqlConnection::kPageSize);
    EXPECT_EQ(PageSizeOf(path(QStringLiteral("bdf.ctf"))), SqlConnection::kPageSize);
}

TEST_F(PageSize, AnOldLiveFileIsConvertedOnceKeepingEveryRow)
{
    const Snapshot before = makeOldLiveFile(3000, 5);
    Dialogs::clear();
    OtevreniDatabaze();
    ASSERT_FALSE(ChybaDatabaze());
    ASSERT_TRUE(Spojeni());
    EXPECT_EQ(live().pageSize(), SqlConnection::kPageSize);
    EXPECT_EQ(PageSizeOf(livePath()), SqlConnection::kPageSize);
    const Snapshot after = Take(live());
    for (const QString& table : DatabaseFiles::Tabulky())
        EXPECT_EQ(Difference(before[table], after[table]), QString()) << table.toStdString();
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    EXPECT_TRUE(HiddenFiles(path(QString())).isEmpty()) << HiddenFiles(path(QString())).join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("~data.dnk"))));

    // The next start opens it as it is.
    const QByteArray converted = Digest(livePath());
    OtevreniDatabaze();
    ASSERT_TRUE(Spojeni());
    UzavreniDatabaze();
    EXPECT_EQ(Digest(livePath()), converted);
}

TEST_F(PageSize, OldFilesOpenAndAWrongKeyStillFails)
{
    const QString other = path(QStringLiteral("stara.dnk"));
    ASSERT_TRUE(QFile::copy(livePath(), other));
    RewriteWithPageSize(other, SqlConnection::kOldPageSize);
    for (int round = 0; round < 2; ++round) { // the second time the size is remembered
        auto db = Open(other);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->pageSize(), SqlConnection::kOldPageSize);
        EXPECT_TRUE(DatabaseFiles::MissingTables(*db).isEmpty());
    }
    for (const QString& file : {other, livePath()}) {
        QString error;
        int code = 0;
        EXPECT_FALSE(SqlConnection::open(file, QStringLiteral("jine heslo"), &error, false, &code));
        EXPECT_EQ(code, SQLITE_NOTADB);
        EXPECT_TRUE(error.contains(QStringLiteral("heslo databáze nesouhlasí"))) << error.toStdString();
    }
}

TEST_F(PageSize, BackupsOfEitherPageSizeRestore)
{
    // The restore asks the user in the program's texts.
    UzavreniDatabaze();
    startCore();
    for (int size : {SqlConnection::kPageSize, SqlConnection::kOldPageSize}) {
        SCOPED_TRACE(size);
        Exec(live(), QStringLiteral("DELETE FROM Recepty"));
        InsertRecipes(live(), {.count = 800, .seed = size});
        const Snapshot backedUp = Take(live());
        QString folder = path(QStringLiteral("zaloha"));
        QDir().mkpath(folder);
        ASSERT_TRUE(ZalohaDat(folder, false));
        const QString backup = folder + QStringLiteral("databackup.dnk");
        EXPECT_EQ(PageSizeOf(backup), SqlConnection::kPageSize);
        if (size != SqlConnection::kPageSize)
            RewriteWithPageSize(backup, size);
        ASSERT_EQ(PageSizeOf(backup), size);

        Exec(live(), QStringLiteral("DELETE FROM Recepty WHERE rowid % 3 = 0"));
        Dialogs::clear();
        Dialogs::setNextFileName(backup);
        Dialogs::setNextAnswer(Msg::Yes);
        ASSERT_TRUE(ObnovaDat(folder, false));
        ASSERT_TRUE(Spojeni());
        EXPECT_EQ(live().pageSize(), SqlConnection::kPageSize);
        EXPECT_EQ(Difference(backedUp[QStringLiteral("Recepty")], TakeTable(live(), QStringLiteral("Recepty"))), QString());
    }
}

TEST_F(PageSize, ADeliveredDatabaseOfEitherPageSizeInstalls)
{
    for (bool withLive : {false, true}) {
        for (int size : {SqlConnection::kPageSize, SqlConnection::kOldPageSize}) {
            SCOPED_TRACE(testing::Message() << size << (withLive ? " over a live file" : " alone"));
            UzavreniDatabaze();
            QDir().mkpath(path(QStringLiteral("Data")));
            const QString delivered = path(QStringLiteral("Data/data.dnk"));
            QFile::remove(delivered);
            ASSERT_TRUE(QFile::copy(path(QStringLiteral("bdf.ctf")), delivered));
            {
                auto db = Open(delivered);
                ASSERT_TRUE(db);
                Exec(*db, QStringLiteral("INSERT INTO Nastaveni (NameN, ValueN) VALUES ('Dodano', 'ano')"));
            }
            if (size != SqlConnection::kPageSize)
                RewriteWithPageSize(delivered, size);
            ASSERT_EQ(PageSizeOf(delivered), size);
            if (!withLive)
                QFile::remove(livePath());
            Dialogs::clear();
            OtevreniDatabaze();
            ASSERT_FALSE(ChybaDatabaze());
            ASSERT_TRUE(Spojeni());
            EXPECT_FALSE(QFileInfo::exists(delivered));
            EXPECT_EQ(live().pageSize(), SqlConnection::kPageSize);
            EXPECT_EQ(Value(live(), QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'Dodano'")),
                      QStringLiteral("ano"));
            EXPECT_TRUE(Dialogs::messages().isEmpty()) << Dialogs::messages().first().text.toStdString();
        }
    }
}

TEST_F(PageSize, TheCommandLineToolOpensNewFilesOnlyWithTheKey)
{
    InsertRecipes(live(), {.count = 50, .seed = 3});
    UzavreniDatabaze();
    auto run = [&](const QString& script) {
        QProcess tool;
        tool.start(QStringLiteral("sqlcipher"), {livePath()});
        tool.write(script.toUtf8());
        tool.closeWriteChannel();
        EXPECT_TRUE(tool.waitForFinished(30000));
        // SQLCipher 4's tool answers the key with "ok".
        QString out = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError()).trimmed();
        if (out.startsWith(QLatin1String("ok\n")))
            out.remove(0, 3);
        return out;
    };
    const QString count = QStringLiteral("SELECT count(*) FROM Recepty;\n");
    // The lines the README gives, which both Debian releases' tools take (SQLCipher 3's ignores
    // the compatibility line). The password goes to the tool's input, never onto its command line.
    const QString settings = QStringLiteral("PRAGMA cipher_compatibility = 3;\nPRAGMA cipher_page_size = 4096;\n");
    EXPECT_EQ(run(QStringLiteral("PRAGMA key = %1;\n").arg(LiteralSQL(AppConfig::databasePassword())) + settings + count),
              QStringLiteral("50"));
    EXPECT_TRUE(run(count).contains(QStringLiteral("not a database")));
    EXPECT_TRUE(
        run(QStringLiteral("PRAGMA key = 'jine heslo';\n") + settings + count).contains(QStringLiteral("not a database")));
}

// The conversion runs in a child process that is killed at several moments of it: the live file
// is afterwards either the old one, byte for byte, or the complete new one; the next start
// converts it and keeps every row.
TEST_F(PageSize, AKillDuringTheConversionLeavesTheOldFileWhole)
{
    const Snapshot before = makeOldLiveFile(4000, 11);
    const QByteArray oldFile = Digest(livePath());
    int killedMidway = 0;
    for (int delayMs : {0, 2, 10, 40}) {
        SCOPED_TRACE(delayMs);
        if (Digest(livePath()) != oldFile)
            break; // a run finished before its kill: the file is converted
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            OtevreniDatabaze();
            _exit(0);
        }
        // Wait for the working file of the conversion, then kill.
        bool started = false;
        for (int i = 0; i < 20000 && !started; ++i) {
            started = !HiddenFiles(path(QString())).isEmpty();
            if (!started)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const bool killed = WIFSIGNALED(status);
        const QByteArray now = Digest(livePath());
        if (now == oldFile) {
            killedMidway += killed ? 1 : 0;
        } else {
            EXPECT_EQ(PageSizeOf(livePath()), SqlConnection::kPageSize);
        }
        // Whatever the moment, data.dnk holds every row.
        auto db = Open(livePath());
        ASSERT_TRUE(db);
        EXPECT_EQ(Difference(before[QStringLiteral("Recepty")], TakeTable(*db, QStringLiteral("Recepty"))), QString());
    }
    EXPECT_GT(killedMidway, 0);

    // The next start removes what the killed conversion left and converts the file.
    DatabaseFiles::RemoveStaleWorkFiles(path(QString()), DatabaseFiles::WorkFileStems());
    EXPECT_TRUE(HiddenFiles(path(QString())).isEmpty());
    OtevreniDatabaze();
    ASSERT_TRUE(Spojeni());
    EXPECT_EQ(live().pageSize(), SqlConnection::kPageSize);
    const Snapshot after = Take(live());
    for (const QString& table : DatabaseFiles::Tabulky())
        EXPECT_EQ(Difference(before[table], after[table]), QString()) << table.toStdString();
}

namespace {
qint64 CacheUsed()
{
    int current = 0, highest = 0;
    sqlite3_db_status(Spojeni()->handle(), SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0);
    return current;
}

void WaitWhileWarmingUp()
{
    QElapsedTimer clock;
    clock.start();
    while (PageWarmUp::IsRunning() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
}

TEST_F(PageSize, TheRecipePagesAreReadIntoTheCacheBetweenEvents)
{
    // Small enough for the page cache to hold the whole file: larger files are not read ahead.
    InsertRecipes(live(), {.count = 1200, .seed = 9, .longTextEvery = 97});
    UzavreniDatabaze();
    OtevreniDatabaze(); // a fresh connection: only the schema is cached
    ASSERT_TRUE(Spojeni());
    const qint64 file = QFileInfo(livePath()).size();
    EXPECT_LT(CacheUsed(), file / 4);

    PageWarmUp::Start();
    EXPECT_TRUE(PageWarmUp::IsRunning());
    WaitWhileWarmingUp();
    EXPECT_FALSE(PageWarmUp::IsRunning());
    // A search over every text of every recipe then finds all its pages in the cache.
    const qint64 warm = CacheUsed();
    EXPECT_GT(warm, file / 2);
    EXPECT_EQ(Value(live(),
                    QStringLiteral(
                        "SELECT count(*) FROM Recepty WHERE Nazev || Suroviny || Postup || Poznamka LIKE '%nic takového%'")),
              QStringLiteral("0"));
    EXPECT_LT(CacheUsed(), warm + warm / 50);

    // Closing the database (as a restore does) ends it; the new connection starts cold.
    PageWarmUp::Start();
    UzavreniDatabaze();
    OtevreniDatabaze();
    WaitWhileWarmingUp();
    EXPECT_FALSE(PageWarmUp::IsRunning());
    EXPECT_LT(CacheUsed(), file / 4);
}
