// With a font wider than Qt's own (DejaVu Sans at 11 points, as desktop settings tools set it),
// the windows grow to their texts: no label, button, field or list item is cut.
#include "support/HandTicks.h"
#include "support/ModalSteps.h"
#include "support/ProgramFolderFixture.h"
#include "support/Screenshots.h"
#include "support/TextFit.h"

#include "app/AllWindows.h"
#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "exchange/FImport.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FSplash.h"
#include "mainwindow/SlidingPanels.h"
#include "printing/FEditorSestav.h"
#include "recipes/FShowRecept.h"
#include "settings/FSetings.h"

#include <QApplication>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

// Opens the program's windows under a wide application font and asks CutTexts which texts do not
// fit. SetUp installs the font before any window is made, supplies the assistant with hand-driven
// ticks and stores one recipe; TearDown undoes this in an order that lets windows go before the
// program folder. Modal windows are inspected through cutsOf, from a callback that runs while the
// opening call is still blocked.
class WideFont : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        // Kept for TearDown, since the application font is shared by all tests in the process.
        m_font = QApplication::font();
        QFont wide(QStringLiteral("DejaVu Sans"));
        wide.setPointSizeF(11);
        QApplication::setFont(wide);
        // QFontInfo reports the font really in use. Where DejaVu Sans is not installed Qt silently
        // takes another, and the test would then measure the wrong widths.
        ASSERT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("DejaVu Sans"));
        // Must be set before FMain::instance() so that the assistant takes its ticks from here.
        // The panel receives ownership; the fixture keeps only a plain pointer for moving the
        // animation by hand.
        AssistantPanel::setTickSourceFactory([this] {
            auto ticks = std::make_unique<HandTicks>();
            m_ticks = ticks.get();
            return ticks;
        });
        ProgramFolderFixture::SetUp();
        startCore();
        ExecOrFail("INSERT INTO Recepty (ID, Nazev, Kategorie, CasovaNarocnost, Suroviny, Postup, PocetOsob, Datum, Autor) "
                   "VALUES ('R01', 'Bramborová polévka', 2, 40, '500 g brambor', 'Uvařte.', 4, 46000, 'Babička')");
        // Registrations left by an earlier test are dropped before the windows are registered
        // anew.
        Okna::zapomenout();
        RegisterAllWindows();
        Konfigurace(4) = QStringLiteral("True"); // the assistant shows
        m_main = FMain::instance();
        m_main->showMaximized();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Windows are closed first, then the main window is destroyed, and only then does the base
        // class take down the program folder they work on.
        Okna::zavritVse({"FRead", "FSearch", "FShowRecept", "FJednotky", "FProgress"});
        FImport::unload();
        FEditorSestav::unload();
        FMain::destroy();
        Okna::zapomenout();
        ProgramFolderFixture::TearDown();
        // The factory captures this fixture, so it must not outlive it.
        AssistantPanel::setTickSourceFactory(nullptr);
        QApplication::setFont(m_font);
    }

    // Opens a modal window through `open`, then gives what it cuts once it shows (and saves its
    // picture as `picture` when pictures are asked for).
    QStringList cutsOf(const QString& objectName, const std::function<void()>& open, const QString& picture)
    {
        // Filled by the callback below through a reference. The wait after open() is therefore
        // needed before the list is returned: it makes sure that the callback has run, or reports
        // after 12 seconds that it has not.
        QStringList cuts;
        // Arranged before open(), because a modal window keeps open() from returning until it is
        // closed.
        auto outcome = WhenModalShown(objectName, [&](QWidget* window) {
            // Lets pending layout and paint events finish, so that the final sizes are measured.
            QApplication::processEvents();
            cuts = CutTexts(window);
            shoot(window, picture);
        });
        open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome->ran; }, 12000)) << objectName.toStdString();
        return cuts;
    }
    static void shoot(QWidget* window, const QString& name)
    {
        if (ScreenshotFolderReady())
            SaveScreenshot(window, name + QStringLiteral(".png"));
    }

    QFont m_font;
    FMain* m_main = nullptr;
    HandTicks* m_ticks = nullptr;
};

TEST_F(WideFont, NoWindowCutsItsTexts)
{
    struct Case {
        const char* window;
        const char* objectName;
        std::function<void()> open;
        const char* picture;
    };
    const Case cases[] = {
        {"the import wizard's first step", "FImport", [] { Okna::otevrit("FImport"); }, "import"},
        {"the search window", "FSearch", [] { Okna::otevrit("FSearch"); }, "hledani"},
        {"the About box", "FSplash", [this] { FSplash::showAbout(m_main); }, "o-programu"},
        {"the recipe window", "FRead",
         [] {
             // The recipe has to be picked before the window opens, as FRead.view shows the one
             // held in VybraneID().
             VybraneID() = "R01";
             Okna::otevrit("FRead.view");
         },
         "recept"},
        {"the recipe window editing", "FRead", [] { Okna::otevrit("FRead.new"); }, "recept-novy"},
        {"the settings", "FSetings", [] { Okna::otevrit("FSetings", "0"); }, "nastaveni"},
        {"the layout editor", "FEditorSestav", [] { Okna::otevrit("FEditorSestav"); }, "sestava"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const QStringList cuts = cutsOf(QString::fromLatin1(c.objectName), c.open, QString::fromLatin1(c.picture));
        EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(WideFont, AssistantShowsItsLinksWhole)
{
    AssistantPanel* a = m_main->assistant();
    ASSERT_TRUE(m_ticks);
    // Drives the panel's slide to its end without waiting for real time; measured earlier, it
    // could still be partly outside the window.
    m_ticks->tickUntilStopped(1000);
    ASSERT_TRUE(a->isVisible());
    QApplication::processEvents();
    // Wholly inside the main window, beside its edge.
    EXPECT_LE(a->geometry().right(), m_main->width() - 1);
    // QRect::right() is the last column inside the rectangle, hence the width - 1 above: in a main
    // window 1000 wide the panel may reach column 999.
    QStringList cuts = CutTexts(a);
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
    shoot(m_main, QStringLiteral("pruvodce"));
    // A topic's page with the longest of the run links.
    a->option("FFPOImport")->click();
    ASSERT_TRUE(a->shownPage2());
    ASSERT_TRUE(a->runLink()->isVisible());
    QApplication::processEvents();
    cuts = CutTexts(a);
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
    shoot(m_main, QStringLiteral("pruvodce-tema"));
}

// Compares the line spacing of the two text fields, which grows with the font really used, so the
// test holds for whatever sizes the wide font leads to.
TEST_F(WideFont, FullScreenTextIsLargerThanTheRecipeWindows)
{
    VybraneID() = "R01";
    int recipe = 0;
    auto read = WhenModalShown("FRead", [&](QWidget* window) {
        recipe = window->findChild<QPlainTextEdit*>("FTSuroviny")->fontMetrics().lineSpacing();
    });
    Okna::otevrit("FRead.view");
    // The opening call returns only after the modal window has closed, so the callback must have
    // run by now and no further wait is needed.
    ASSERT_TRUE(read->ran);
    int full = 0;
    auto show = WhenModalShown("FShowRecept", [&](QWidget* window) {
        full = window->findChild<QPlainTextEdit*>("FText")->fontMetrics().lineSpacing();
        shoot(window, QStringLiteral("cela-obrazovka"));
    });
    Okna::otevrit("FShowRecept");
    ASSERT_TRUE(show->ran);
    EXPECT_GT(full, recipe);
}
