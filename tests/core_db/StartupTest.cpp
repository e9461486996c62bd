/*
 * Runs the program's start-up on a program folder on disk and checks the result, the recorded
 * messages, the callback and the files left behind. A test prepares the folder or the shared
 * state, then calls start(), which hands Main the program path, a callback and the slot for the
 * instance lock. The lock, the message list and the open connection outlive one call, so the loops
 * and the last test reset what they need before they start again. Edits to the encrypted database
 * go through a connection that is closed before start-up opens the file itself.
 */
#include "support/DamagedDatabase.h"
#include "support/ProgramFolderFixture.h"

#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/DatabaseDamage.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

class StartupTest : public ProgramFolderFixture {
protected:
    // Pass a pointer to learn whether the callback ran; with null the callback does nothing. The
    // flag is written through that pointer, so it must outlive the call.
    StartResult start(bool* shown = nullptr)
    {
        return Main(
            path("morvelina"),
            [shown] {
                if (shown)
                    *shown = true;
            },
            &m_lock);
    }
    // QLockFile unlocks when destroyed, so a lock kept here lasts until reset() or the end of the
    // test.
    std::unique_ptr<QLockFile> m_lock;
};

TEST_F(StartupTest, StartsWithShippedDatabase)
{
    bool shown = false;
    // Both values are set away from what is expected below, so start-up has to assign them itself
    // for the checks to hold.
    OkrajVlevo() = 3;
    TiskPoNahledu() = true;
    EXPECT_EQ(start(&shown), StartResult::Started);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    EXPECT_EQ(Konfigurace(0), "Cestina");
    EXPECT_FALSE(TextLokalizace("S1001").isEmpty());
    EXPECT_EQ(OkrajVlevo() + OkrajVpravo() + OkrajNahore() + OkrajDole(), 4);
    EXPECT_FALSE(TiskPoNahledu());
    EXPECT_FALSE(UkonceniProgramu());
    EXPECT_TRUE(QDir(path("Pictures")).exists());
}

TEST_F(StartupTest, SecondInstanceEndsSilently)
{
    // Kept in a local so that the lock is held until the test ends, and thus all through start().
    auto first = ZamekInstance(path("morvelina"));
    ASSERT_TRUE(first);
    bool shown = false;
    EXPECT_EQ(start(&shown), StartResult::AnotherInstance);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    // A refused start must not leave a connection behind.
    EXPECT_EQ(Spojeni(), nullptr);
}

TEST_F(StartupTest, MissingDatabase)
{
    QFile::remove(path("data.dnk"));
    EXPECT_EQ(start(), StartResult::DatabaseFailed);
    // ASSERT rather than EXPECT, since the lines below index the first message.
    ASSERT_EQ(Dialogs::messages().size(), 1);
    // In Czech, naming the file and how to get it back.
    const QString text = Dialogs::messages()[0].text;
    EXPECT_TRUE(text.startsWith("Nebyla nalezena databáze receptů " + path("data.dnk") + ".")) << text.toStdString();
    EXPECT_TRUE(text.contains("scripts/run")) << text.toStdString();
    EXPECT_EQ(Dialogs::messages()[0].title, "Chyba");
    EXPECT_TRUE(Dialogs::messages()[0].style & Msg::Critical);
}

TEST_F(StartupTest, MissingLanguageFile)
{
    // A language without a file and an empty setting must end in the same message.
    for (const char* langue : {"Klingonstina", ""}) {
        // Frees the lock of the previous round; while it is held, a new start would count as
        // another instance.
        m_lock.reset();
        Dialogs::clear();
        // The language is a row in the encrypted database, so it is changed through the program's
        // own connection, which is closed again before start-up.
        OtevreniDatabaze();
        ExecOrFail(QString("UPDATE Nastaveni SET ValueN = %1 WHERE NameN = 'Langue'").arg(HodnotaSQL(QString(langue))));
        UzavreniDatabaze();
        EXPECT_EQ(start(), StartResult::LanguageMissing);
        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(Dialogs::messages()[0].text, "Nebyl nalezen soubor lokalizace!\r\nAplikace bude ukončena.");
        EXPECT_EQ(Dialogs::messages()[0].title, "Chyba");
    }
}

TEST_F(StartupTest, LanguageFileWithOnlyItsName)
{
    QFile f(path("Language/Cestina.lng"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has its name line but no keyed texts: start-up accepts it, and looking up a key
    // gives an empty text.
    f.write("Čeština\r\n");
    f.close();
    EXPECT_EQ(start(), StartResult::Started);
    EXPECT_EQ(TextLokalizace("S1001"), "");
}

TEST_F(StartupTest, UnreadableDatabaseIsLeftAlone)
{
    enum Kind { Garbage, Truncated, WrongKey, Empty, NoTables, TableMissing, DamagedSettingsPage };
    struct Case {
        const char* name;
        Kind kind;
        // UTF-8 fragment the message must contain, so that each kind of damage is told apart for
        // the user.
        const char* says;
    } cases[] = {
        {"garbage", Garbage, "poškozen"},
        {"truncated", Truncated, "poškozen"},
        {"wrong key", WrongKey, "heslo databáze nesouhlasí"},
        {"empty file", Empty, "prázdný nebo poškozen"},
        {"keyed database without tables", NoTables, "prázdný nebo poškozen"},
        {"database without table Web", TableMissing, "chybí v něm tabulka Web"},
        // One page of the settings, which start-up reads first, no longer passes the cipher's check.
        {"damaged page of the settings", DamagedSettingsPage, "je poškozená"},
    };
    // Each round deletes data.dnk. This copy keeps the original for the round that damages a
    // settings page.
    ASSERT_TRUE(QFile::copy(path("data.dnk"), path("puvodni.dnk")));
    for (const Case& c : cases) {
        m_lock.reset();
        Dialogs::clear();
        // QFile::copy does not overwrite an existing file, so the old one has to go before the
        // cases build theirs.
        QFile::remove(path("data.dnk"));
        QString error;
        switch (c.kind) {
        case Garbage: {
            QFile f(path("data.dnk"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
            break;
        }
        case Truncated: {
            QFile::copy(path("bdf.ctf"), path("data.dnk"));
            QFile f(path("data.dnk"));
            // 1000 bytes is less than one 4096-byte cipher page, so not even the first page is
            // whole.
            ASSERT_TRUE(f.resize(1000));
            break;
        }
        case WrongKey: {
            QFile::copy(path("bdf.ctf"), path("data.dnk"));
            // Opened with the right password and then rekeyed, the file is a sound database under
            // another key. The braces of the case close the connection before the digest is taken.
            auto db = SqlConnection::open(path("data.dnk"), "Qx7T40pLm9Rk52bWz31N", &error);
            ASSERT_TRUE(db) << error.toStdString();
            ASSERT_TRUE(db->exec("PRAGMA rekey = 'jine heslo'"));
            break;
        }
        case Empty: {
            QFile f(path("data.dnk"));
            // Opening for writing is enough to create a file of zero bytes.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            break;
        }
        case NoTables: {
            auto db = SqlConnection::open(path("data.dnk"), "Qx7T40pLm9Rk52bWz31N", &error, true);
            ASSERT_TRUE(db) << error.toStdString();
            // Creating and dropping a table makes the engine write pages, so the file has contents
            // but no table. The size check at the end of the round relies on this.
            ASSERT_TRUE(db->exec("CREATE TABLE Jine (A TEXT); DROP TABLE Jine;"));
            break;
        }
        case DamagedSettingsPage:
            ASSERT_TRUE(QFile::copy(path("puvodni.dnk"), path("data.dnk")));
            // A result above 0 is required so that the round cannot go on with an undamaged file.
            ASSERT_GT(DamagePageOf(path("data.dnk"), "Nastaveni"), 0);
            break;
        case TableMissing: {
            QFile::copy(path("bdf.ctf"), path("data.dnk"));
            auto db = SqlConnection::open(path("data.dnk"), "Qx7T40pLm9Rk52bWz31N", &error);
            ASSERT_TRUE(db) << error.toStdString();
            ASSERT_TRUE(db->exec("DROP TABLE Web"));
            break;
        }
        }
        // Taken once the case has closed its file; the same digest after start-up proves that the
        // failed start wrote nothing.
        const QByteArray before = FileDigest(path("data.dnk"));
        bool shown = false;
        EXPECT_EQ(start(&shown), StartResult::DatabaseFailed) << c.name;
        EXPECT_FALSE(shown) << c.name;
        // The database is named as the trouble: no word of the language file.
        ASSERT_EQ(Dialogs::messages().size(), 1) << c.name;
        const QString text = Dialogs::messages()[0].text;
        EXPECT_TRUE(text.contains("data.dnk")) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << c.name << ": " << text.toStdString();
        EXPECT_FALSE(text.contains("lokalizace")) << c.name;
        // The message must not give away the database password.
        EXPECT_FALSE(text.contains("Qx7T40pLm9Rk52bWz31N"));
        if (c.kind == DamagedSettingsPage) {
            // In Czech, with the file left alone and the way out named.
            EXPECT_EQ(text, DatabaseDamage::Message("data.dnk", true));
            EXPECT_TRUE(text.contains("zůstal beze změny")) << text.toStdString();
            EXPECT_TRUE(text.contains("databackup.dnk")) << text.toStdString();
            EXPECT_FALSE(text.contains("malformed")) << text.toStdString();
        }
        EXPECT_EQ(Spojeni(), nullptr) << c.name;
        EXPECT_EQ(FileDigest(path("data.dnk")), before) << c.name;
        // Also guards the preparation: the file has zero bytes in the Empty round and in no other.
        EXPECT_EQ(QFileInfo(path("data.dnk")).size() == 0, c.kind == Empty) << c.name;
    }
}

TEST_F(StartupTest, DeliveredDatabaseWithoutCurrentIsInstalled)
{
    QDir().mkpath(path("Data/Pictures"));
    // Moved, not copied, so the program folder has no current database and start-up must take the
    // one from Data.
    ASSERT_TRUE(QFile::rename(path("data.dnk"), path("Data/data.dnk")));
    QFile pic(path("Data/Pictures/novy.jpg"));
    ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
    pic.write("jpeg");
    pic.close();
    // A picture of the same name with other contents shows that the delivered one replaces it.
    QFile old(path("Pictures/novy.jpg"));
    QDir().mkpath(path("Pictures"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stary");
    old.close();

    EXPECT_EQ(start(), StartResult::Started);
    EXPECT_TRUE(QFile::exists(path("data.dnk")));
    // The whole delivery folder goes once its contents are installed.
    EXPECT_FALSE(QDir(path("Data")).exists());
    QFile replaced(path("Pictures/novy.jpg"));
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll(), "jpeg");
}

TEST_F(StartupTest, ConfiguredPasswordIsUsed)
{
    {
        QString error;
        // The enclosing block closes this connection before start-up opens the file.
        auto db = SqlConnection::open(path("data.dnk"), "Qx7T40pLm9Rk52bWz31N", &error);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec("PRAGMA rekey = 'nove-heslo'"));
    }
    QFile conf(path("morvelina.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // The file now opens only with this password, so a successful start shows that it was read
    // from the configuration.
    conf.write("[Database]\nPassword=nove-heslo\n");
    conf.close();
    EXPECT_EQ(start(), StartResult::Started);
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

namespace {
// A failed ASSERT here leaves only this helper; the calling test records the failure and goes on.
void touch(const QString& file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write("zbytek");
}

// Hidden files are included because the work files begin with a dot. Sorting by name lets two
// listings be compared directly.
QStringList filesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    return names;
}
}

TEST_F(StartupTest, WorkFilesOfAKilledBackupRestoreOrInstallAreRemoved)
{
    const QString backups = path("zalohy");
    ASSERT_TRUE(QDir().mkpath(backups));
    OtevreniDatabaze();
    // Start-up learns of the backup folder from this setting, so it has to be stored before the
    // first start.
    ExecOrFail("UPDATE Nastaveni SET ValueN = " + HodnotaSQL(backups) + " WHERE NameN = 'AdresarZalohyDat'");
    UzavreniDatabaze();

    // The folder is relative to the program folder, "" being that folder itself. The removed names
    // are a dot, a known file name, a dot and six letters, optionally with "-journal":
    // ".data.dnk.ZxCvBn" goes, while ".data.dnk.Zaloha12" has eight characters at the end and
    // stays.
    struct Case {
        const char* folder;
        const char* name;
        bool removed;
    } cases[] = {
        {"", ".databackup.dnk.AbCdEf", true},
        {"", ".obnova.dnk.qWeRtY", true},
        {"", ".data.dnk.ZxCvBn", true},
        {"", ".data.dnk.ZxCvBn-journal", true},
        {"", ".~data.dnk.PoIuYt", true},
        {"zalohy", ".databackup.dnk.LkJhGf", true},
        {"zalohy", ".databackup.dnk.LkJhGf-journal", true},
        // Not of our making, or not made in that folder: they stay.
        {"", "databackup.dnk", false},
        {"", "data.dnk.AbCdEf", false},
        {"", ".data.dnk", false},
        {"", ".data.dnk.stara-1", false},
        {"", ".data.dnk.Zaloha12", false},
        {"", ".recepty.dnk.AbCdEf", false},
        {"", ".data.dnkXAbCdEf", false},
        {"zalohy", ".obnova.dnk.AbCdEf", false},
        {"zalohy", ".data.dnk.AbCdEf", false},
        {"zalohy", "databackup.dnk", false},
    };
    for (const Case& c : cases)
        touch(path(QString::fromUtf8(c.folder) + "/" + QString::fromUtf8(c.name)));
    const QStringList programBefore = filesIn(path(""));
    const QStringList backupsBefore = filesIn(backups);

    // While another copy runs, its working files are in use: nothing goes.
    {
        // The block limits the life of this lock, so the start after it is no longer refused.
        auto other = ZamekInstance(path("morvelina"));
        ASSERT_TRUE(other);
        EXPECT_EQ(start(), StartResult::AnotherInstance);
        EXPECT_EQ(filesIn(path("")), programBefore);
        EXPECT_EQ(filesIn(backups), backupsBefore);
    }

    EXPECT_EQ(start(), StartResult::Started);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(path(QString::fromUtf8(c.folder) + "/" + QString::fromUtf8(c.name))), !c.removed)
            << c.folder << "/" << c.name;
    EXPECT_TRUE(QFileInfo::exists(path("data.dnk")));
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(StartupTest, AWorkFileAnotherProcessHoldsLockedStays)
{
    const QString work = path(".databackup.dnk.AbCdEf");
    touch(work);
    // Another process writes into it, holding a lock as the database engine does.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    // A separate process is needed because fcntl record locks belong to a process: a lock held by
    // the test itself would not conflict with its own start-up.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(work).constData(), O_RDWR);
        struct flock lock { };
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000000; // where the engine takes its locks
        lock.l_len = 1;
        const char ok = (fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0) ? 1 : 0;
        (void)!::write(ready[1], &ok, 1);
        // Blocks until the parent writes to the pipe, which keeps the lock held during the first
        // start.
        char c;
        (void)!::read(release[0], &c, 1);
        // Leaves without running the exit handlers and test framework code inherited from the
        // parent.
        _exit(0);
    }
    char locked = 0;
    // Waits for the child's report; without it start-up could run before the lock is taken.
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ASSERT_EQ(locked, 1);
    EXPECT_EQ(start(), StartResult::Started);
    EXPECT_TRUE(QFileInfo::exists(work));
    (void)!::write(release[1], "x", 1);
    int status = 0;
    // Once the child has ended, its lock is gone and the next start finds the file free.
    waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);

    // The first start succeeded, so its instance lock and connection are released before the
    // second.
    m_lock.reset();
    UzavreniDatabaze();
    EXPECT_EQ(start(), StartResult::Started);
    EXPECT_FALSE(QFileInfo::exists(work));
}
