/*
 * Checks which folders the program picks for data, settings, resources and libraries, and how the
 * data folder is prepared at the first start. The fixture builds small folder trees under a
 * temporary root, points the XDG variables and the executable's folder into it, and undoes these
 * process-wide settings afterwards. The tests then place or remove marker files and compare the
 * chosen folders with the expected ones. PripravaDatoveSlozky is run on the same trees to see when
 * the shipped database is copied.
 */
#include "core/DataFolderSetup.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// Creates missing parent folders first and replaces the content of an existing file, which lets a
// test overwrite a database it has already set up.
void Touch(const QString& path, const QByteArray& bytes = QByteArray("x"))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives the same empty array as an empty one, so callers compare with
// text that is not empty.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An executable's folder `root/bin` beside an install's `root/share/morvelina` and
// `root/lib/morvelina`, with the user's folders under `root/home`.
class ProgramFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // The old values are read before the variables are overwritten, as TearDown() puts them
        // back.
        m_oldData = qgetenv("XDG_DATA_HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", path("home/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", path("home/config").toUtf8());
        QDir().mkpath(path("bin"));
        // A folder set here would override the choice by layout, so it is cleared before each
        // test.
        SetProgramFolder(QString());
        SetExecutableFolder(path("bin"));
    }
    void TearDown() override
    {
        // Entries of a folder without write permission cannot be deleted, so the permission
        // returns before m_root removes the tree.
        QFile::setPermissions(path("bin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetExecutableFolder(QString());
        qputenv("XDG_DATA_HOME", m_oldData);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    // Joins the text as it stands, so ".." in the argument reaches the tested code unresolved.
    QString path(const char* relative) const { return m_root.path() + QLatin1Char('/') + QLatin1String(relative); }
    void installLayout()
    {
        Touch(path("share/morvelina/bdf.ctf"));
        // Recognisable content lets a test tell a copy of this file from one it wrote itself.
        Touch(path("share/morvelina/data.dnk"), "shipped database");
        Touch(path("lib/morvelina/components.reg"));
    }

    QTemporaryDir m_root;
    QByteArray m_oldData;
    QByteArray m_oldConfig;
};

TEST_F(ProgramFolders, EachLayoutChoosesItsFolders)
{
    struct Case {
        const char* name;
        bool dataInExe;    // data.dnk beside the executable
        bool programInExe; // bdf.ctf and components.reg beside it
        bool install;      // ../share/morvelina and ../lib/morvelina
        bool readOnlyExe;  // the executable's folder cannot be written
        bool portable;
        const char* data; // expected folders, relative to the root
        const char* config;
        const char* resources;
        const char* libraries;
    };
    // Portable mode takes both data.dnk beside the executable and a writable folder: the first and
    // fourth rows have the same files, but the read-only one moves data and settings to the home
    // folders while resources stay in bin. In the last row data.dnk in bin wins over the complete
    // install.
    const Case cases[] = {
        {"staged build", true, true, false, false, true, "bin", "bin", "bin", "bin"},
        {"install", false, false, true, false, false, "home/data/morvelina", "home/config/morvelina", "share/morvelina",
         "lib/morvelina"},
        {"staged build without a database", false, true, false, false, false, "home/data/morvelina", "home/config/morvelina",
         "bin", "bin"},
        {"another user's staged build", true, true, false, true, false, "home/data/morvelina", "home/config/morvelina",
         "bin", "bin"},
        {"install that also holds data.dnk beside the executable", true, false, true, false, true, "bin", "bin", "bin",
         "bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readOnlyExe && ::geteuid() == 0)
            continue; // root writes everywhere
        // Markers left from the previous row would change the choice, so each row starts with an
        // empty bin and no install.
        QDir(path("bin")).removeRecursively();
        QDir(path("share")).removeRecursively();
        QDir(path("lib")).removeRecursively();
        QDir().mkpath(path("bin"));
        if (c.dataInExe)
            Touch(path("bin/data.dnk"));
        if (c.programInExe) {
            Touch(path("bin/bdf.ctf"));
            Touch(path("bin/components.reg"));
        }
        if (c.install)
            installLayout();
        // This comes after the files are placed, since nothing can be added to bin once it is
        // read-only.
        if (c.readOnlyExe)
            QFile::setPermissions(path("bin"), QFile::ReadOwner | QFile::ExeOwner);

        // SetExecutableFolder is not called again between rows, so these answers have to follow
        // what is on disk now.
        EXPECT_EQ(PortableMode(), c.portable);
        EXPECT_EQ(DataFolder(), path(c.data));
        EXPECT_EQ(ProgramFolder(), path(c.data));
        EXPECT_EQ(ConfigFolder(), path(c.config));
        EXPECT_EQ(ResourceFolder(), path(c.resources));
        EXPECT_EQ(LibraryFolder(), path(c.libraries));
        EXPECT_EQ(DataPath(QStringLiteral("Pictures/a.jpg")), path(c.data) + QStringLiteral("/Pictures/a.jpg"));
        EXPECT_EQ(ProgramPath(QStringLiteral("TmpZip")), path(c.data) + QStringLiteral("/TmpZip"));
        EXPECT_EQ(ResourcePath(QStringLiteral("Language/Cestina.lng")),
                  path(c.resources) + QStringLiteral("/Language/Cestina.lng"));
        EXPECT_EQ(LibraryPath(QStringLiteral("components.reg")), path(c.libraries) + QStringLiteral("/components.reg"));
        // The next row could not empty bin without write permission.
        QFile::setPermissions(path("bin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST_F(ProgramFolders, AFolderSetByTestsHoldsEverything)
{
    installLayout();
    // The ".." must be resolved: the expected folder is plain "tests", and "elsewhere" does not
    // exist.
    SetProgramFolder(path("elsewhere/../tests"));
    EXPECT_TRUE(PortableMode());
    for (const QString& folder : {DataFolder(), ConfigFolder(), ResourceFolder(), LibraryFolder()})
        EXPECT_EQ(folder, path("tests"));
    SetProgramFolder(QString());
    // Clearing the folder brings back the choice by layout, here the install's.
    EXPECT_EQ(DataFolder(), path("home/data/morvelina"));
}

TEST_F(ProgramFolders, TheFirstStartCopiesTheShippedDatabaseOnce)
{
    installLayout();
    // A copied file may inherit the permissions of its source, so a read-only source shows that
    // the live database is made writable.
    QFile::setPermissions(path("share/morvelina/data.dnk"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QString why;
    ASSERT_TRUE(PripravaDatoveSlozky(&why)) << why.toStdString();
    const QString live = path("home/data/morvelina/data.dnk");
    EXPECT_EQ(Bytes(live), QByteArray("shipped database"));
    EXPECT_TRUE(QFileInfo(live).permissions().testFlag(QFile::WriteOwner));
    EXPECT_FALSE(QFileInfo::exists(live + QStringLiteral(".part")));

    // The household's database is theirs from now on: a later start never copies over it.
    Touch(live, "the household's recipes");
    ASSERT_TRUE(PripravaDatoveSlozky(&why));
    EXPECT_EQ(Bytes(live), QByteArray("the household's recipes"));
}

TEST_F(ProgramFolders, APortableFolderGetsNoCopy)
{
    installLayout();
    Touch(path("bin/data.dnk"), "portable");
    QString why;
    ASSERT_TRUE(PripravaDatoveSlozky(&why));
    // Not even the folder is made, although a shipped database is there to copy.
    EXPECT_FALSE(QFileInfo::exists(path("home/data/morvelina")));
    EXPECT_EQ(Bytes(path("bin/data.dnk")), QByteArray("portable"));
}

TEST_F(ProgramFolders, ADataFolderThatCannotBeMadeIsReported)
{
    installLayout();
    // A plain file blocks the folder for root as well, which a permission would not.
    Touch(path("home/data"), "a file where the folder should be");
    QString why;
    EXPECT_FALSE(PripravaDatoveSlozky(&why));
    EXPECT_TRUE(why.contains(path("home/data/morvelina"))) << why.toStdString();
}
}
