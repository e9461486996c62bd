// The first start of an installed program: it makes the household's folder with the shipped
// database and the folder of morvelina.conf, and a start that cannot do so says why, in Czech.
#include "support/ProgramFolderFixture.h"
#include "support/SmallDisk.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// An install under the test's folder: bin/ beside share/morvelina, the user's folders in home/.
class FirstStart : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // Kept so that TearDown can put the environment back for later tests in the same process.
        m_oldData = qgetenv("XDG_DATA_HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", path("home/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", path("home/config").toUtf8());
        CopyStagedProgram(path("share/morvelina"));
        QDir().mkpath(path("bin"));
        // With no program folder set, the start has to find its files from the executable's
        // folder.
        SetProgramFolder(QString());
        SetExecutableFolder(path("bin"));
    }
    void TearDown() override
    {
        // The lock is released while the test's folder still exists, before the base fixture tears
        // down.
        m_lock.reset();
        SetExecutableFolder(QString());
        qputenv("XDG_DATA_HOME", m_oldData);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
        ProgramFolderFixture::TearDown();
    }
    // Main hands its lock to m_lock, which holds it until TearDown.
    StartResult start() { return Main(path("bin/morvelina"), {}, &m_lock); }
    // The reason the message gives is one of the Czech reasons of the language file.
    static bool GivesACzechReason(const QString& text)
    {
        if (!JazykNacten())
            return false;
        for (int i = 1; i <= 9; ++i) {
            // The number is padded to three digits, so 1 looks up CZ001. A reason may hold a %1 to
            // be filled in, so only the part before it is compared.
            const QString reason = TextLokalizace(QStringLiteral("CZ%1").arg(i, 3, 10, QLatin1Char('0')))
                                       .section(QStringLiteral("%1"), 0, 0);
            // An empty reason would match any message that contains "Důvod: ".
            if (!reason.isEmpty() && text.contains(QStringLiteral("Důvod: ") + reason))
                return true;
        }
        return false;
    }

    std::unique_ptr<QLockFile> m_lock;
    QByteArray m_oldData;
    QByteArray m_oldConfig;
};
}

TEST_F(FirstStart, MakesTheDataAndTheConfigurationFolders)
{
    // The folders must be the work of the start itself, so nothing may be there beforehand.
    ASSERT_FALSE(QFileInfo::exists(path("home")));
    EXPECT_EQ(start(), StartResult::Started);
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    EXPECT_TRUE(QFileInfo(path("home/data/morvelina/data.dnk")).isFile());
    EXPECT_TRUE(QFileInfo(path("home/config/morvelina")).isDir());
    EXPECT_EQ(ConfigFolder(), path("home/config/morvelina"));
}

TEST_F(FirstStart, ADataFolderThatCannotBeMadeIsToldWithItsReason)
{
    QFile blocker(path("home/data"));
    // Opening a file for writing does not make its folder, so home/ comes first. The plain file at
    // home/data then stands where a folder is needed, and home/data/morvelina cannot be made.
    QDir().mkpath(path("home"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(start(), StartResult::DatabaseFailed);
    ASSERT_EQ(Dialogs::messages().size(), 1);
    const QString text = Dialogs::messages()[0].text;
    EXPECT_TRUE(text.startsWith("Složku pro vaše data " + path("home/data/morvelina") + " nelze vytvořit."))
        << text.toStdString();
    EXPECT_TRUE(GivesACzechReason(text)) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\r\nAplikace bude ukončena.")) << text.toStdString();
}

TEST_F(FirstStart, AFullDiskIsNamedAndLeavesNoHalfDatabase)
{
    SmallDisk disk(path("home"), QByteArrayLiteral("4m"));
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    // The data folder is made before the disk is filled, so the start gets past that step and
    // fails while copying the database.
    QDir().mkpath(path("home/data/morvelina"));
    ASSERT_TRUE(disk.fill());
    EXPECT_EQ(start(), StartResult::DatabaseFailed);
    ASSERT_EQ(Dialogs::messages().size(), 1);
    const QString text = Dialogs::messages()[0].text;
    EXPECT_TRUE(text.contains("nelze zkopírovat do složky s vašimi daty " + path("home/data/morvelina") + "."))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Důvod: " + TextLokalizace("CZ001") + ".")) << text.toStdString();
    // Hidden files are listed too, so a leftover under a temporary name would also show.
    EXPECT_EQ(QDir(path("home/data/morvelina")).entryList(QDir::Files | QDir::Hidden), QStringList());
    disk.freeUp();
}
