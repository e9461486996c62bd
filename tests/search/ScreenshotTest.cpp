// Pictures of the windows for looking at them: run with --gtest_also_run_disabled_tests and
// MORVELINA_SCREENSHOTS=<folder> under a real X server (xvfb-run).
#include "support/Screenshots.h"
#include "SearchFixture.h"

#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "recipes/FSearch.h"
#include "recipes/FShowRecept.h"

#include "core/Database.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>

// Drives the search window and the recipe window through prepared states and saves a picture of
// each. The steps for a window are queued on a timer before it is opened, run while it is on
// screen and end by closing it with done(0). The second test needs no timer: it searches directly
// and pictures the fixture's own window with the resulting list. The search results are asserted
// before their pictures are taken, while the other pictures are left to the eye.
class ScreenshotTest : public SearchWindowFixture {
protected:
    void shoot(QWidget* window, const QString& name) { SaveScreenshot(window, name); }
};

TEST_F(ScreenshotTest, DISABLED_Windows)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    FSearch* s = FSearch::instance();
    // Queued ahead of zobrazit(), because the callback needs a running event loop to fire. It
    // captures the local s by reference, so it has to run before this test returns.
    QTimer::singleShot(400, [&] {
        shoot(s, "fsearch.png");
        s->findChild<QLineEdit*>("FTNazev")->setText("knedlík");
        s->findChild<QAbstractButton*>("FCKategorie")->click();
        // Lets pending layout and paint events run, so the picture shows the state after the
        // click.
        QTest::qWait(200);
        shoot(s, "fsearch-kategorie.png");
        s->findChild<QAbstractButton*>("FCHodnoceni")->click();
        QTest::qWait(200);
        shoot(s, "fsearch-hodnoceni.png");
        s->findChild<QLineEdit*>("FTEnergieOd")->setText("200");
        s->findChild<QLineEdit*>("FTEnergieDo")->setText("600");
        s->findChild<QWidget*>("FTNazev")->setFocus();
        QTest::qWait(200);
        shoot(s, "fsearch-filled.png");
        s->done(0);
    });
    FSearch::zobrazit();

    Konfigurace(5) = "True";
    PocetPorci() = 6;
    ExecOrFail(
        "UPDATE Recepty SET Postup = "
        + HodnotaSQL("Brambory oloupeme, nakrájíme na kostky a dáme vařit do osolené vody.\r\n"
                     "Na másle osmahneme cibuli, přidáme česnek a majoránku.\r\nVše spojíme a povaříme ještě deset minut.")
        + " WHERE ID='S01'");
    // Selects the recipe whose text was just updated; this has to be set before the window opens.
    VybraneID() = "S01";
    QTimer::singleShot(600, [&] {
        FShowRecept* v = FShowRecept::instance();
        v->showNormal();
        v->resize(1100, 700);
        // Boxes 1 and 2 are minutes and seconds, so the picture shows 12:30 on the timer.
        v->setTimerText(1, "12");
        v->setTimerText(2, "30");
        v->Priblizit();
        v->Priblizit();
        v->Priblizit();
        shoot(v, "fshow-postup.png");
        v->findChild<QTabBar*>("FTab")->setCurrentIndex(0);
        shoot(v, "fshow-suroviny.png");
        v->done(0);
    });
    FShowRecept::zobrazit();
}

TEST_F(ScreenshotTest, DISABLED_SearchWithoutDiacriticsAndNothingFound)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    Zaznam gulas;
    gulas.id = "S11";
    gulas.nazev = "Hovězí guláš";
    gulas.kategorie = 21;
    gulas.suroviny = "hovězí maso\r\ncibule\r\nkmín";
    gulas.datum = QString::number(today() - 5);
    VlozitRecepty({gulas});
    w->resize(1100, 600);
    FSearch* s = FSearch::instance();
    // Typed without accents, yet it has to find "guláš" in the name stored above.
    s->findChild<QLineEdit*>("FTNazev")->setText("gulas");
    s->Hledat();
    // Stops the test here if the list is wrong, so no misleading picture is saved.
    ASSERT_EQ(listedSet(), QSet<QString>({"S11"}));
    shoot(w, "hledani-gulas.png");
    s->findChild<QLineEdit*>("FTNazev")->setText("knedliky");
    s->Hledat();
    ASSERT_TRUE(listedSet().isEmpty());
    shoot(w, "hledani-nic-nenalezeno.png");
}
