// The version check: the version file downloaded from a local web server, the published version
// read from its first line and compared with the running program's (1.7), and the texts shown.
#include "OnlineTestSupport.h"

#include "core/AppConfig.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "online/VersionCheck.h"
#include "support/HttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Lets a test move the program to another web address between two calls, so one test can go from a
// working server to a wrong path and then to a stopped server.
class VersionCheckTest : public OnlineFixture {
protected:
    // The local QSettings writes its changes out when it is destroyed at the closing brace, so the
    // address is in the configuration file before the caller asks for anything.
    void PointWebAt(const QString& base)
    {
        QSettings conf(AppConfig::configPath(), QSettings::IniFormat);
        conf.setValue(QStringLiteral("Web/BaseUrl"), base);
    }
};

TEST_F(VersionCheckTest, ThePublishedVersionIsComparedWithTheProgramsOwn)
{
    struct Case {
        const char* name;
        QByteArray content; // nullptr-like: no file at all when "missing"
        // Decides the error text as well: chyba has to be empty exactly when this is true.
        bool read;
        const char* version;
        bool newer;
    };
    // The version is whatever follows the first eleven characters of the first line, the length of
    // "NovaVerze: ", whatever those characters are. Major and minor are compared as whole numbers:
    // 1.10 is newer than 1.7 because 10 > 7, and 0.99 is older because 0 < 1. Text that is no
    // version, such as "2" or "1.x", still comes back in verze, but as not read and not newer.
    // "Verze 1.8" has only nine characters, so nothing is left of it.
    const Case cases[] = {
        {"newer minor", "NovaVerze: 1.10\r\n", true, "1.10", true},
        {"newer major", "NovaVerze: 2.0\r\ndalsi radek\r\n", true, "2.0", true},
        {"same", "NovaVerze: 1.7", true, "1.7", false},
        {"older", "NovaVerze: 1.6\n", true, "1.6", false},
        {"older major", "NovaVerze: 0.99\r\n", true, "0.99", false},
        {"prefix not read", "xxxxxxxxxxx1.8\r\n", true, "1.8", true},
        {"no dot", "NovaVerze: 2\r\n", false, "2", false},
        {"not a number", "NovaVerze: 1.x\r\n", false, "1.x", false},
        {"exactly eleven", "NovaVerze: \r\n1.8\r\n", false, "", false},
        {"short line", "Verze 1.8\r\n", false, "", false},
        {"empty file", "", false, "", false},
    };
    for (const Case& c : cases) {
        // The cases share the same checks, so a failure has to carry the name of its case.
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("novaverze.dat"));
        ASSERT_TRUE(WriteBytes(file, c.content));
        const VerzeNaWebu v = CteniSouboruVerze(file);
        EXPECT_EQ(v.precteno, c.read);
        EXPECT_EQ(v.verze, QString::fromLatin1(c.version));
        EXPECT_EQ(v.novejsi, c.newer);
        EXPECT_EQ(v.chyba.isEmpty(), c.read) << v.chyba.toStdString();
    }
    const VerzeNaWebu missing = CteniSouboruVerze(path(QStringLiteral("neni.dat")));
    EXPECT_FALSE(missing.precteno);
    // Only the beginning is compared, which leaves the message free to go on after the VZ001 text.
    EXPECT_TRUE(missing.chyba.startsWith(TextLokalizace(QStringLiteral("VZ001"))));
}

TEST_F(VersionCheckTest, TheVersionFileIsDownloadedIntoTmpUpdate)
{
    HttpServer web;
    ASSERT_TRUE(web.start());
    ASSERT_TRUE(web.put(QStringLiteral("aktualizace/novaverze.dat"), "NovaVerze: 1.9\r\n"));
    // The setting ends with a slash here, and the address expected below still has a single one
    // before "aktualizace".
    PointWebAt(web.baseUrl() + QLatin1Char('/'));
    EXPECT_EQ(AdresaSouboruVerze(), web.baseUrl() + QStringLiteral("/aktualizace/novaverze.dat"));
    EXPECT_EQ(CestaSouboruVerze(), path(QStringLiteral("TmpUpdate/novaverze.dat")));

    // Without the start-up check nobody has made TmpUpdate yet.
    QDir(path(QStringLiteral("TmpUpdate"))).removeRecursively();
    // The download has to create the folder itself. The checks below read the downloaded file, so
    // the test stops here if there is none.
    ASSERT_TRUE(StazeniSouboruVerze());
    EXPECT_EQ(web.requests(QStringLiteral("aktualizace/novaverze.dat"), 1), 1);
    const VerzeNaWebu v = CteniSouboruVerze(CestaSouboruVerze());
    EXPECT_TRUE(v.precteno);
    EXPECT_TRUE(v.novejsi);
    // The address shown is baseUrl() without the slash that was put into the setting.
    EXPECT_EQ(TextNovaVerze(v.verze), TextLokalizace(QStringLiteral("AK031")) + QStringLiteral(": 1.9.\r\n")
                                          + TextLokalizace(QStringLiteral("AK032")) + QStringLiteral(": ") + web.baseUrl()
                                          + QStringLiteral(".\r\n\r\n") + TextLokalizace(QStringLiteral("AK033"))
                                          + QStringLiteral("?"));

    // A missing file on the site and no server at all: no download, the old copy stays.
    PointWebAt(web.baseUrl() + QStringLiteral("/jinde"));
    EXPECT_FALSE(StazeniSouboruVerze());
    web.stop();
    // The address is right again, so the stopped server is the only reason left for the second
    // failure.
    PointWebAt(web.baseUrl());
    EXPECT_FALSE(StazeniSouboruVerze());
    // Neither failed attempt may empty, replace or delete the file from the first download.
    EXPECT_EQ(ReadBytes(CestaSouboruVerze()), QByteArray("NovaVerze: 1.9\r\n"));
}

TEST_F(VersionCheckTest, Texts)
{
    EXPECT_EQ(TextBezPripojeni(), TextLokalizace(QStringLiteral("AK001")) + QStringLiteral("!"));
    EXPECT_EQ(TextNeniNovejsi(), TextLokalizace(QStringLiteral("AK017")) + QStringLiteral(".\r\n")
                                     + TextLokalizace(QStringLiteral("AK018")) + QStringLiteral("."));
    EXPECT_EQ(TextChybyAktualizace(), TextLokalizace(QStringLiteral("AK024")) + QStringLiteral("! ")
                                          + TextLokalizace(QStringLiteral("AK014")) + QStringLiteral("."));
    // The comparisons above look up the same keys on both sides and would also hold if the texts
    // were empty, so each key is checked for a text of its own.
    for (const char* key : {"AK001", "AK014", "AK017", "AK018", "AK024", "AK031", "AK032", "AK033"})
        EXPECT_FALSE(TextLokalizace(QLatin1String(key)).isEmpty()) << key;
}

TEST_F(VersionCheckTest, AnInstalledProgramIsToldToUpgradeThroughItsPackage)
{
    // Run from the test's own folder, the program does not mention the package. An empty AK051
    // would fail here too, since every string contains the empty one.
    EXPECT_FALSE(TextNovaVerze(QStringLiteral("1.9")).contains(TextLokalizace(QStringLiteral("AK051"))));

    // The same program run as an install: an executable's folder without the household's data,
    // the user's folders in the test's own.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", path(QStringLiteral("home/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("home/config")).toUtf8());
    const QString exe = path(QStringLiteral("usr/bin"));
    QDir().mkpath(exe);
    // The folder set for the test is cleared first, so that the executable's folder can count.
    SetProgramFolder(QString());
    SetExecutableFolder(exe);
    // Read while the install is still simulated, so that the expected text uses the address valid
    // in that state.
    const QString site = AppConfig::webBaseUrl();
    const QString installed = TextNovaVerze(QStringLiteral("1.9"));
    // Folders and environment belong to the whole process. They are put back before the first
    // ASSERT below, which would leave the test at once and skip the restoring.
    SetExecutableFolder(QString());
    SetProgramFolder(m_dir.path());
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);

    ASSERT_FALSE(TextLokalizace(QStringLiteral("AK051")).isEmpty());
    // The package sentence stands between the address and the question, one line break after the
    // address and an empty line before the question.
    EXPECT_EQ(installed, TextLokalizace(QStringLiteral("AK031")) + QStringLiteral(": 1.9.\r\n")
                             + TextLokalizace(QStringLiteral("AK032")) + QStringLiteral(": ") + site
                             + QStringLiteral(".\r\n") + TextLokalizace(QStringLiteral("AK051"))
                             + QStringLiteral(".\r\n\r\n") + TextLokalizace(QStringLiteral("AK033")) + QStringLiteral("?"));
}

}
