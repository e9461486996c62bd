// Pictures of every step of the recipes-from-the-internet wizard, for looking at them: run with
// --gtest_also_run_disabled_tests and MORVELINA_SCREENSHOTS=<folder> under a real X server
// (xvfb-run, QT_QPA_PLATFORM=xcb).
#include "support/Screenshots.h"
#include "NetTestSupport.h"
#include "OnlineWindowFixture.h"

#include "core/Language.h"
#include "core/Settings.h"
#include "online/FImportInternet.h"
#include "toolkit/QuorixButton.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Walks the wizard three times against a local web site and mail server and saves a picture at
// each stop: a full run, a run whose send and download fail, and a run that is offline at the
// list. The walks build on one another, since the first stores two packages and so leaves just the
// third for the second walk.
class FImportInternetScreenshot : public OnlineWindowFixture {
protected:
    void shoot(QWidget* window, const QString& name) { SaveScreenshot(window, name); }
};

// GoogleTest skips a test whose name starts with DISABLED_ unless it is told to run such tests, so
// ordinary runs take no pictures.
TEST_F(FImportInternetScreenshot, DISABLED_EveryStep)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    HttpServer web;
    ASSERT_TRUE(web.start());
    pointWebAt(web.baseUrl());
    FImportInternet::setOnlineTest([] { return true; });
    SmtpServer smtp;
    ASSERT_TRUE(smtp.start()) << smtp.error().toStdString();
    SetMailSettings(smtp);

    const QByteArray polevky = BalicekMVF(QStringLiteral("20040315_polevky"),
                                          {ZaznamBalicku(QStringLiteral("P1"), QStringLiteral("Česnečka")),
                                           ZaznamBalicku(QStringLiteral("P2"), QStringLiteral("Kulajda"))});
    const QByteArray moucniky = BalicekMVF(QStringLiteral("20040320_moucniky"),
                                           {ZaznamBalicku(QStringLiteral("M1"), QStringLiteral("Bábovka"))});
    ASSERT_TRUE(web.put(QStringLiteral("aktrecepty/20040315_polevky.mvf"), polevky));
    ASSERT_TRUE(web.put(QStringLiteral("aktrecepty/20040320_moucniky.mvf"), moucniky));
    // The third line names a package that is not on the site yet; it is there to show a row
    // without a title and serves the failing walk later.
    ASSERT_TRUE(
        web.put(QStringLiteral("aktrecepty/recepty.dat"),
                TextSeznamu({RadekSeznamu(QStringLiteral("Polévky"), polevky, QStringLiteral("20040315_polevky.mvf")),
                             RadekSeznamu(QStringLiteral("Moučníky a dezerty z babiččiny kuchařky"), moucniky,
                                          QStringLiteral("20040320_moucniky.mvf")),
                             RadekSeznamu(QString(), moucniky, QStringLiteral("20040401_jaro.mvf"))})));

    EXPECT_TRUE(runMenu(QStringLiteral("MImport11"), QStringLiteral("FImportInternet"), [&](QWidget* window) {
        auto* f = static_cast<FImportInternet*>(window);
        shoot(f, QStringLiteral("fimportinternet-0-uvod.png"));
        f->FBDalsi()->click();
        shoot(f, QStringLiteral("fimportinternet-1-odeslano.png"));
        f->FBDalsi()->click();
        shoot(f, QStringLiteral("fimportinternet-2-seznam.png"));
        // Row 2 is the package not yet published, and leaving it ticked would spoil the picture of
        // a successful end.
        f->FF2Recepty()->item(2)->setCheckState(Qt::Unchecked);
        // The download step is grabbed while its first package is stored.
        bool grabbed = false;
        auto* bar = f->findChild<QProgressBar*>(QStringLiteral("FF3Progres"));
        // Connected before the click, because the whole download runs inside it. Zero is passed
        // over and the flag keeps the first positive value, so one picture is taken with the bar
        // partly or wholly filled.
        QObject::connect(bar, &QProgressBar::valueChanged, f, [&](int value) {
            if (grabbed || value <= 0)
                return;
            grabbed = true;
            EXPECT_TRUE(f->grab().save(ScreenshotPath(QStringLiteral("fimportinternet-3-stahovani.png"))));
        });
        f->FBDalsi()->click();
        EXPECT_TRUE(grabbed);
        shoot(f, QStringLiteral("fimportinternet-4-hotovo.png"));
        f->FBClose()->click();
    }));

    // A failed send and a failed download.
    SetMailSettings(smtp, true, QStringLiteral("Spatne-Heslo-3"));
    // The first walk sent the own recipes, so one is made unsent again to give the wrong password
    // something to fail on.
    ExecOrFail(QStringLiteral("UPDATE Recepty SET Odeslano = 0 WHERE ID = 'R1'"));
    // The first 300 bytes of another package stand in under the name still on offer, so this
    // download cannot be stored.
    ASSERT_TRUE(web.put(QStringLiteral("aktrecepty/20040401_jaro.mvf"), polevky.left(300)));
    EXPECT_TRUE(runMenu(QStringLiteral("MImport11"), QStringLiteral("FImportInternet"), [&](QWidget* window) {
        auto* f = static_cast<FImportInternet*>(window);
        f->FBDalsi()->click();
        shoot(f, QStringLiteral("fimportinternet-1-chyba.png"));
        // This click brings the list and the next one downloads, with no picture in between.
        f->FBDalsi()->click();
        f->FBDalsi()->click();
        shoot(f, QStringLiteral("fimportinternet-4-chyba.png"));
        f->FBClose()->click();
    }));

    // The list step offline.
    FImportInternet::setOnlineTest([] { return false; });
    EXPECT_TRUE(runMenu(QStringLiteral("MImport11"), QStringLiteral("FImportInternet"), [&](QWidget* window) {
        auto* f = static_cast<FImportInternet*>(window);
        f->FBDalsi()->click();
        f->FBDalsi()->click();
        shoot(f, QStringLiteral("fimportinternet-2-offline.png"));
        f->FBClose()->click();
    }));
    // The hook is static and would otherwise stay in force for tests run later in the same
    // process.
    FImportInternet::setOnlineTest(nullptr);
}

}
