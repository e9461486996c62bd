// Whatever fails on the way, the live data.dnk stays byte for byte as it was, an earlier backup
// and safety copy survive, no working file is left behind, and the user is told.
#include "SafeDataSupport.h"

#include "core/Backup.h"
#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/Dialogs.h"
#include "toolkit/FProgressWindow.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/Restore.h"
#include "core/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using namespace SafeData;

namespace {
// The first four faults spoil the chosen backup file, the two disk faults set a file size limit
// around the restore, and the last uses a readable backup with one value the live table refuses.
// Each enumerator is handled in one of the two switches of the test below, so a new one needs a
// branch there and a RestoreCase in the suite.
enum class Fault {
    MissingTable,
    OtherPassword,
    NotADatabase,
    MissingFile,
    DiskFullAtStart,
    DiskFullWhileWriting,
    RefusedRowMidCopy,
};

struct RestoreCase {
    const char* name;
    Fault fault;
    const char* inMessage; // words of the message that say what went wrong
    int systemError;       // the "(number)" that ends the message: the failed call's errno, or 0
};
// GoogleTest finds this overload through the argument's type and prints the case name in its
// reports; without it the parameter would appear as raw bytes.
void PrintTo(const RestoreCase& c, std::ostream* os)
{
    *os << c.name;
}

class RestoreFault : public ProgramFolderFixture, public ::testing::WithParamInterface<RestoreCase> {
protected:
    // The base fixture comes first because startCore() works on what it prepares. The test bodies
    // dereference Spojeni() at once, so the database has to be open when this returns.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
    }
};

// A backup file of another make: no CHECK constraints, so it can hold a value the live file refuses.
void writeForeignBackup(const QString& file, int recipes, int badRow)
{
    auto db = Create(file, Schema(false));
    ASSERT_TRUE(db);
    InsertRecipes(*db, {.count = recipes, .seed = 11, .idPrefix = QStringLiteral("F")});
    // SQLite stores the text in the column because this schema has no check against it. With 2000
    // recipes and badRow 1000 the value sits in the middle of the table, so good rows come before
    // the refusal.
    Exec(*db, QStringLiteral("UPDATE Recepty SET Kategorie = 'abc' WHERE rowid = %1").arg(badRow));
    Exec(*db, QStringLiteral("INSERT INTO Nastaveni (NameN, ValueN) VALUES ('DatoveCislo', '1')"));
}
}

// The test makes the live data and the backup differ, spoils one thing, records the files with the
// database closed, runs the restore, and compares the message, the rows and the bytes.
TEST_P(RestoreFault, LeavesTheLiveDatabaseExactlyAsItWas)
{
    const RestoreCase& c = GetParam();
    // This reference is used only until UzavreniDatabaze() below; after the reopening the code
    // asks Spojeni() again.
    SqlConnection& live = *Spojeni();
    const QString chosen = path(QStringLiteral("zaloha/databackup.dnk"));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("zaloha"))));
    // Zero means no limit; only the two disk faults set another value.
    qint64 limit = 0;

    // This switch creates the backup and the live data. Two faults need special contents, the
    // others share the ordinary backup of 500 recipes in the default branch.
    switch (c.fault) {
    case Fault::DiskFullWhileWriting: {
        // The live file keeps many merged rows, the backup brings many recipes: the result is
        // larger than either file, so the writing itself runs out of room.
        QString folder = path(QStringLiteral("zaloha"));
        InsertRecipes(live, {.count = 3000, .seed = 21});
        ASSERT_TRUE(ZalohaDat(folder, false));
        Exec(live, QStringLiteral("DELETE FROM Recepty"));
        // The recursion counts i from 1 to 3000. hex(zeroblob(600)) gives 1200 characters, so the
        // names alone add about 3.6 million characters, and the number in each keeps them
        // distinct.
        Exec(live, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                  "INSERT INTO Konverze (Nazev, Kategorie) SELECT 'kategorie ' || i || ' ' || "
                                  "substr(hex(zeroblob(600)), 1, 1200), 1 FROM n"));
        // Deleted rows leave free pages in the file. Without the rebuild they would swell the size
        // measured next, and the merged result might then fit under the limit.
        Exec(live, QStringLiteral("VACUUM"));
        // Either file fits with 64 KB to spare, so copying one of them does not hit the limit;
        // only the merged result, with the recipes of one and the long names of the other,
        // outgrows it.
        limit = std::max(QFileInfo(chosen).size(), QFileInfo(path(QStringLiteral("data.dnk"))).size()) + 64 * 1024;
        break;
    }
    case Fault::RefusedRowMidCopy:
        InsertRecipes(live, {.count = 500, .seed = 22});
        writeForeignBackup(chosen, 2000, 1000);
        break;
    default: {
        InsertRecipes(live, {.count = 500, .seed = 23});
        QString folder = path(QStringLiteral("zaloha"));
        ASSERT_TRUE(ZalohaDat(folder, false));
        // Removing about half of the recipes makes the live table differ from the backup, so a
        // restore that went through would show up in the comparison of rows.
        Exec(live, QStringLiteral("DELETE FROM Recepty WHERE rowid % 2 = 0"));
        break;
    }
    }
    // These faults act on a backup that already exists, so this switch has to follow the first
    // one. The two faults with special contents are complete by now and fall to the default.
    switch (c.fault) {
    case Fault::MissingTable: {
        // The braces end the connection before the restore opens the same file.
        auto backup = Open(chosen);
        Exec(*backup, QStringLiteral("DROP TABLE Web"));
        break;
    }
    case Fault::OtherPassword:
        Rekey(chosen, QStringLiteral("jine-heslo"));
        break;
    case Fault::NotADatabase:
        // The 34 bytes of text repeated 100 times give 3400 bytes. The cipher cannot tell such
        // content from a wrong key, which is why the expected message names both causes.
        WriteBytes(chosen, QByteArray("Tohle není databáze, jen text.\r\n").repeated(100));
        break;
    case Fault::MissingFile:
        QFile::remove(chosen);
        break;
    case Fault::DiskFullAtStart:
        // The limit holds for each single file, not for their sum: a write beyond 16384 bytes in
        // one file is refused.
        limit = 16 * 1024;
        break;
    default:
        break;
    }

    // An earlier safety copy, which must survive as well.
    WriteBytes(path(QStringLiteral("~data.dnk")), QByteArray("dřívější pojistná kopie"));
    UzavreniDatabaze();
    // The bytes are read while the database is closed, so no open connection can still change the
    // file. The check at the end closes it again before reading, so like is compared with like.
    const QByteArray liveBytes = Bytes(path(QStringLiteral("data.dnk")));
    const QByteArray safetyBytes = Bytes(path(QStringLiteral("~data.dnk")));
    OtevreniDatabaze();
    ASSERT_TRUE(Spojeni());
    const Table recipes = TakeTable(*Spojeni(), QStringLiteral("Recepty"));
    Dialogs::clear();

    // The file choice and the answer are queued before the call, because the restore asks for them
    // while it runs and nobody is there to click.
    Dialogs::setNextFileName(chosen);
    Dialogs::setNextAnswer(Msg::Yes);
    QString folder = path(QStringLiteral("zaloha"));
    bool restored = true;
    {
        // The limit lasts only for this block. It has to be gone before the checks, which go on
        // using the database; with limit 0 the pointer stays empty.
        std::unique_ptr<FileSizeLimit> full;
        if (limit)
            full = std::make_unique<FileSizeLimit>(limit);
        restored = ObnovaDat(folder, true);
    }
    EXPECT_FALSE(restored);

    // The question, when the backup could be read, then the one failure.
    QList<Dialogs::Shown> shown = Dialogs::messages();
    if (!shown.isEmpty() && (shown.first().style & Msg::Question))
        shown.removeFirst();
    // Exactly one message may remain: silence would hide the failure, and a second box would
    // report it twice.
    ASSERT_EQ(shown.size(), 1);
    const Dialogs::Shown m = shown.first();
    EXPECT_EQ(m.title, QStringLiteral("Chyba programu"));
    EXPECT_EQ(m.style & Msg::Critical, Msg::Critical);
    EXPECT_TRUE(m.text.contains(QStringLiteral("Databáze zůstala beze změny."))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QString::fromUtf8(c.inMessage), Qt::CaseInsensitive)) << m.text.toStdString();
    // On Linux a write over the size limit ends the text with " (27)", a missing file with " (2)",
    // and a fault without a failed system call with " (0)".
    EXPECT_TRUE(m.text.endsWith(QStringLiteral(" (%1)").arg(c.systemError))) << m.text.toStdString();

    // The program works on with the same database.
    ASSERT_TRUE(Spojeni());
    // The open connection has to belong to data.dnk again, not to a working file or the backup.
    EXPECT_EQ(QFileInfo(Spojeni()->path()).fileName(), QStringLiteral("data.dnk"));
    EXPECT_EQ(Difference(recipes, TakeTable(*Spojeni(), QStringLiteral("Recepty"))), QString());
    EXPECT_FALSE(FProgressWindow::instance().isVisible());
    UzavreniDatabaze();
    // Comparing inside EXPECT_TRUE keeps a failure report short; EXPECT_EQ would print the
    // contents of both files.
    EXPECT_TRUE(Bytes(path(QStringLiteral("data.dnk"))) == liveBytes);
    EXPECT_TRUE(Bytes(path(QStringLiteral("~data.dnk"))) == safetyBytes);
    EXPECT_TRUE(HiddenFiles(path(QString())).isEmpty()) << HiddenFiles(path(QString())).join(QLatin1Char(' ')).toStdString();
}

// The words for a foreign password are also the start of those for a file that is no database. The
// names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, RestoreFault,
    ::testing::Values(RestoreCase{"BackupLacksATable", Fault::MissingTable, "chybí v něm tabulka Web", 0},
                      RestoreCase{"KeyedWithAnotherPassword", Fault::OtherPassword, "heslo databáze nesouhlasí", 0},
                      RestoreCase{"NotADatabase", Fault::NotADatabase, "heslo databáze nesouhlasí nebo je soubor poškozen",
                                  0},
                      RestoreCase{"FileGone", Fault::MissingFile, "nebyl nalezen", ENOENT},
                      RestoreCase{"DiskFullAtStart", Fault::DiskFullAtStart, "zápis na disk se nezdařil", EFBIG},
                      RestoreCase{"DiskFullWhileWriting", Fault::DiskFullWhileWriting, "zápis na disk se nezdařil", EFBIG},
                      RestoreCase{"RefusedRowInTheMiddle", Fault::RefusedRowMidCopy, "Tabulku Recepty nelze zkopírovat", 0}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
// Two of these faults concern bdf.ctf in the program folder, one the room for the new file, and
// one the target folder.
enum class BackupFault { MissingTemplate, TemplateOtherPassword, DiskFull, MissingFolder };

struct BackupCase {
    const char* name;
    BackupFault fault;
};
void PrintTo(const BackupCase& c, std::ostream* os)
{
    *os << c.name;
}

class BackupFailure : public ProgramFolderFixture, public ::testing::WithParamInterface<BackupCase> {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
    }
};
}

// A first backup succeeds, then the live rows change and a second one is made to fail. The first
// file must keep its bytes, and so must the live one.
TEST_P(BackupFailure, KeepsTheEarlierBackupAndTellsTheUser)
{
    const BackupCase& c = GetParam();
    InsertRecipes(*Spojeni(), {.count = 2000, .seed = 31});
    QString folder = path(QStringLiteral("zaloha"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(ZalohaDat(folder, false));
    // The name is appended without a separator, so this relies on folder ending in one after the
    // ZalohaDat call; keep the line below that call.
    const QString earlier = folder + QStringLiteral("databackup.dnk");
    const QByteArray earlierBytes = Bytes(earlier);
    // About 1334 of the 2000 recipes remain, so a new backup would differ from the earlier one and
    // an overwritten file would be noticed.
    Exec(*Spojeni(), QStringLiteral("DELETE FROM Recepty WHERE rowid % 3 = 0"));

    qint64 limit = 0;
    switch (c.fault) {
    case BackupFault::MissingTemplate:
        QFile::remove(path(QStringLiteral("bdf.ctf")));
        break;
    case BackupFault::TemplateOtherPassword:
        Rekey(path(QStringLiteral("bdf.ctf")), QStringLiteral("jine-heslo"));
        break;
    case BackupFault::DiskFull:
        // The template itself fits, but 65536 further bytes leave only about 49 for each of the
        // 1334 recipes, so the file outgrows the limit while it is being filled.
        limit = QFileInfo(path(QStringLiteral("bdf.ctf"))).size() + 64 * 1024;
        break;
    case BackupFault::MissingFolder:
        // Only folder changes here; earlier still names the file in the first folder, which is
        // checked below.
        folder = path(QStringLiteral("není tu"));
        break;
    }
    UzavreniDatabaze();
    const QByteArray liveBytes = Bytes(path(QStringLiteral("data.dnk")));
    OtevreniDatabaze();
    Dialogs::clear();

    bool made = true;
    {
        std::unique_ptr<FileSizeLimit> full;
        if (limit)
            full = std::make_unique<FileSizeLimit>(limit);
        made = ZalohaDat(folder, true);
    }
    EXPECT_FALSE(made);
    ASSERT_EQ(Dialogs::messages().size(), 1);
    const Dialogs::Shown m = Dialogs::messages().first();
    EXPECT_EQ(m.title, TextLokalizace(QStringLiteral("ZA000")));
    EXPECT_EQ(m.style & Msg::Critical, Msg::Critical);
    // The expected text is put together from the same text keys the program uses, so it follows
    // the loaded language. What comes after this opening is left open.
    EXPECT_TRUE(m.text.startsWith(TextLokalizace(QStringLiteral("11420")) + QStringLiteral(" 'databackup.dnk' ")
                                  + TextLokalizace(QStringLiteral("11421")) + QStringLiteral(".\n")
                                  + TextLokalizace(QStringLiteral("11422")) + QStringLiteral(".")))
        << m.text.toStdString();
    EXPECT_FALSE(FProgressWindow::instance().isVisible());

    EXPECT_TRUE(Bytes(earlier) == earlierBytes);
    EXPECT_TRUE(HiddenFiles(path(QStringLiteral("zaloha"))).isEmpty());
    UzavreniDatabaze();
    EXPECT_TRUE(Bytes(path(QStringLiteral("data.dnk"))) == liveBytes);
}

INSTANTIATE_TEST_SUITE_P(Faults, BackupFailure,
                         ::testing::Values(BackupCase{"TemplateMissing", BackupFault::MissingTemplate},
                                           BackupCase{"TemplateKeyedWithAnotherPassword",
                                                      BackupFault::TemplateOtherPassword},
                                           BackupCase{"DiskFull", BackupFault::DiskFull},
                                           BackupCase{"FolderMissing", BackupFault::MissingFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
// A program folder on a file system of its own, small enough to fill up (its size in the
// parameter). Needs the right to mount; without it the test is skipped.
class FullDisk : public ProgramFolderFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // The mount comes before the copying, since a file system mounted later would hide files
    // already in the folder. GTEST_SKIP leaves SetUp at once, so the program folder is not
    // switched and the test body does not run.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        m_mount = path(QStringLiteral("maly-disk"));
        ASSERT_TRUE(QDir().mkpath(m_mount));
        const QByteArray options = QByteArray("size=") + GetParam();
        if (::mount("tmpfs", QFile::encodeName(m_mount).constData(), "tmpfs", 0, options.constData()) != 0)
            GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
        m_mounted = true;
        CopyStagedProgram(m_mount);
        SetProgramFolder(m_mount);
    }
    // This also runs after a skipped SetUp, hence the check of m_mounted. MNT_DETACH takes the
    // mount out of the tree even if something in it is still in use.
    void TearDown() override
    {
        ProgramFolderFixture::TearDown();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH);
    }
    QString m_mount;
    bool m_mounted = false;
};
}

TEST_P(FullDisk, RestoreTellsTheErrorOfTheWriteThatFailed)
{
    // A backup larger than the room left beside the program.
    {
        // The file lies in the fixture's own folder, outside the small disk: its more than 3 MB
        // would not fit on 4 MB beside the program's 3.1 MB.
        const QString big = path(QStringLiteral("velka.dnk"));
        auto db = Create(big, Schema());
        ASSERT_TRUE(db);
        InsertRecipes(*db, {.count = 2000, .seed = 51});
        ASSERT_GT(QFileInfo(big).size(), 3 * 1024 * 1024);
    }
    startCore();
    const Table recipes = TakeTable(*Spojeni(), QStringLiteral("Recepty"));
    Dialogs::clear();

    QString folder = path(QString());
    Dialogs::setNextFileName(path(QStringLiteral("velka.dnk")));
    Dialogs::setNextAnswer(Msg::Yes);
    EXPECT_FALSE(ObnovaDat(folder, false));
    // The question may come before the failure, so only the last message is examined.
    ASSERT_GE(Dialogs::messages().size(), 1);
    const QString text = Dialogs::messages().last().text;
    EXPECT_TRUE(text.contains(QStringLiteral("Databáze zůstala beze změny."))) << text.toStdString();
    // A truly full file system reports ENOSPC, 28 on Linux, where the size limit of the tests
    // above gives EFBIG.
    EXPECT_TRUE(text.endsWith(QStringLiteral(" (%1)").arg(ENOSPC))) << text.toStdString();
    ASSERT_TRUE(Spojeni());
    EXPECT_EQ(Difference(recipes, TakeTable(*Spojeni(), QStringLiteral("Recepty"))), QString());
    EXPECT_TRUE(HiddenFiles(m_mount).isEmpty()) << HiddenFiles(m_mount).join(QLatin1Char(' ')).toStdString();
}

// The program's files take about 3.1 MB (both databases hold the foods of the nutrition values).
// 4 MB: the copy of the chosen backup runs out of room; 8 MB: the database engine, writing the
// new live file.
INSTANTIATE_TEST_SUITE_P(Sizes, FullDisk, ::testing::Values("4m", "8m"),
                         [](const auto& info) { return std::string("Size") + info.param; });
