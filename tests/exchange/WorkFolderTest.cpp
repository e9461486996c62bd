// The package work folder TmpZip holds what an import unpacks: emptied when the wizard's run ends,
// whatever became of the package, and at the next start after a run that was killed.
#include "ExchangeWindowFixture.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Startup.h"
#include "exchange/ExchangeWindowSetup.h"
#include "support/ModalSteps.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

using WorkFolder = ExchangeFixture;

TEST_F(WorkFolder, TheStartRemovesWhatAKilledImportLeftUnpacked)
{
    UzavreniDatabaze();
    RegistraceOkenVymeny();
    const QStringList leftovers = {"TmpZip/balicek.mvd", "TmpZip/balicek.mvf", "TmpZip/.skryty", "TmpZip/Pictures/kure.jpg"};
    const QStringList others = {"TmpNetMVF/20240101_stazeny.mvf", "Pictures/kure.jpg", "zalohy/databackup.dnk"};
    for (const QString& f : leftovers + others) {
        QDir().mkpath(QFileInfo(path(f)).path());
        WriteAll(path(f), "obsah");
    }

    // While another copy runs, the folder is its own: nothing goes.
    std::unique_ptr<QLockFile> lock;
    {
        auto other = ZamekInstance(path("morvelina"));
        ASSERT_TRUE(other);
        EXPECT_EQ(Main(
                      path("morvelina"), [] {}, &lock),
                  StartResult::AnotherInstance);
        for (const QString& f : leftovers)
            EXPECT_TRUE(QFileInfo::exists(path(f))) << f.toStdString();
    }

    ASSERT_EQ(Main(
                  path("morvelina"), [] {}, &lock),
              StartResult::Started);
    for (const QString& f : leftovers)
        EXPECT_FALSE(QFileInfo::exists(path(f))) << f.toStdString();
    for (const QString& f : others)
        EXPECT_TRUE(QFileInfo::exists(path(f))) << f.toStdString();
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(ExchangeWindowFixture, TheWizardsRunLeavesNothingUnpacked)
{
    // A package of a newer version is refused after unpacking; a broken one ends the wizard.
    WriteAll(path("pk/novy.mvd"), "\"N1;2\"|\"21\"|\"Nov\xFD\"\r\n");
    WriteAll(path("pk/Pictures/novy.jpg"), "jpeg");
    QDir().mkpath(path("in"));
    ASSERT_EQ(RunProgram("zip", {"-j", "-q", path("in/novy.mvf"), path("pk/novy.mvd"), path("pk/Pictures/novy.jpg")}), 0);
    WriteAll(path("in/rozbity.mvf"), QByteArray("MV\x03\x04") + QByteArray(300, 'x'));

    for (const char* package : {"in/novy.mvf", "in/rozbity.mvf"}) {
        SCOPED_TRACE(package);
        bool unpacked = false;
        auto outcome = WhenModalShown("FImport", [&](QWidget* window) {
            f = qobject_cast<FImport*>(window);
            chooseFile(path(package));
            next();
            unpacked = !tmpZipFiles().isEmpty();
            if (f->isVisible())
                click("FBClose");
        });
        Dialogs::clear();
        ASSERT_TRUE(w->runMenuCommand("MImport19"));
        EXPECT_TRUE(outcome->ran);
        if (QString::fromLatin1(package).contains("novy")) {
            EXPECT_TRUE(unpacked); // the refused package did lie unpacked
        }
        EXPECT_EQ(tmpZipFiles(), QStringList());
        EXPECT_EQ(QDir(tmpZip("Pictures")).entryList(QDir::Files), QStringList());
    }
}
