// Pictures of the planner's steps for looking at them: run with --gtest_also_run_disabled_tests and
// MORVELINA_SCREENSHOTS=<folder> under a real X server (xvfb-run).
#include "support/Screenshots.h"
#include "MenuWindowFixture.h"

#include "core/WindowRegistry.h"
#include "toolkit/CheckList.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>

namespace {
// Pictures are taken of m, so a test has to set it before the first shoot().
class MenuScreenshotTest : public MenuWindowFixture {
protected:
    void shoot(const QString& name) { SaveScreenshot(m, name); }
};
}

TEST_F(MenuScreenshotTest, DISABLED_EverySteps)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'ořechy' WHERE NameN = 'ZakazaneSuroviny'");
    // The fixture registers just the planner and the recipe window. These further names get
    // openers that do nothing.
    for (const char* name : {"TiskReceptu", "FPrint", "NakupniKosik", "FShopping", "ExportTXT", "ExportRTF", "ExportCSV",
                             "ExportMVF", "ExportTGX"})
        Okna::registrovat(QString::fromLatin1(name), [](const QString&) {});
    w->sharedDocument(MainWindowServices::SharedDocument::ReceptPrint)->setPlainText("Guláš");
    // The body runs from a timer, so its checks would go missing unnoticed if it did not run. The
    // flag proves that it reached its end.
    bool drove = false;
    whileModal("FMenu", [&](QWidget* window) {
        // The planner is opened through the registry and not by open(), so m is set here; box(),
        // click() and shoot() depend on it.
        m = qobject_cast<FMenu*>(window);
        shoot("menu-0-predkrm.png");
        click("FDleOmezeni");
        retype(box("FTSuroviny"), "vejce");
        click("FCNarocnost");
        QTest::qWait(100);
        shoot("menu-0-omezeni.png");
        // Two clicks go from the starter past the soup to the main course, hence the 2 in the next
        // pictures' names.
        click("FBDalsi");
        click("FBDalsi");
        click("FDleOmezeni");
        click("FCKategorie");
        QTest::qWait(100);
        shoot("menu-2-kategorie.png");
        // Moves the focus off the category control before the next picture.
        focus(box("FTPoznamka"));
        click("FCVyzkouseno");
        shoot("menu-2-vyzkouseno.png");
        click("FBDalsi");
        shoot("menu-3-moucnik.png");
        click("FBDalsi");
        shoot("menu-4-navrh.png");
        // The progress panel as the generation shows it.
        for (const char* frame : {"FFPredkrm", "FFPolevka", "FFHlavni", "FFDezert"})
            c<QGroupBox>(frame)->hide();
        // The panel is put on screen by hand, with the course frames hidden and a made-up 40
        // percent, so no generation has to be caught halfway.
        c<QFrame>("FFProces")->show();
        c<QProgressBar>("FProgres")->setValue(40);
        shoot("menu-4-progres.png");
        // Back leads from step 4 to step 3, so two clicks forward are needed to reach step 5.
        click("FBZpet");
        click("FBDalsi");
        click("FBDalsi");
        shoot("menu-5-vystup.png");
        click("FBOdrazka2");
        click("FTCMVF");
        QTest::qWait(800);
        shoot("menu-5-export.png");
        drove = true;
    });
    Okna::otevrit("FMenu");
    EXPECT_TRUE(drove);
}

TEST_F(MenuScreenshotTest, DISABLED_ACourseWithoutRecipes)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    bool drove = false;
    whileModal("FMenu", [&](QWidget* window) {
        m = qobject_cast<FMenu*>(window);
        click("FDleOmezeni");
        retype(box("FTSuroviny"), "šafrán");
        // Four clicks lead from step 0 to step 4, where the proposal is shown.
        for (int k = 0; k < 4; ++k)
            click("FBDalsi");
        QTest::qWait(100);
        shoot("menu-4-prazdny-chod.png");
        // The test checks that the steps were driven to the end; whether the course looks empty is
        // left to whoever views the picture.
        drove = true;
    });
    Okna::otevrit("FMenu");
    EXPECT_TRUE(drove);
}
