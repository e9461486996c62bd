// Saved settings reach the open windows at once; what only a restart brings is said on saving.
#include "SettingsWindowFixture.h"

#include "core/Colours.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "exchange/FImport.h"
#include "mainwindow/FMain.h"
#include "mainwindow/SlidingPanels.h"
#include "menuplanner/FMenu.h"
#include "online/FImportInternet.h"
#include "settings/FSetings.h"
#include "settings/SettingsValues.h"
#include "support/HandTicks.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {
// Runs `steps` in the settings window opened from the main window's menu.
void inSettings(FMain* main, const std::function<void(FSetings*)>& steps)
{
    // Shows that the steps really ran. Without it a menu command that opened nothing would pass
    // for a finished visit to the settings.
    bool drove = false;
    // The timer fires in the event loop of the settings window, while runMenuCommand() is still
    // waiting. The steps therefore have to close the window, as a successful save does, and the
    // references to the locals stay valid meanwhile.
    QTimer::singleShot(0, [&] {
        steps(FSetings::instance());
        drove = true;
    });
    ASSERT_TRUE(main->runMenuCommand("MNastaveni"));
    ASSERT_TRUE(drove);
}
}

class SettingsApplyTest : public SettingsWindowFixture {
protected:
    void SetUp() override
    {
        SettingsWindowFixture::SetUp();
        // All three start at "0" so that the first test can see them being turned on. They are
        // loaded before the main window is made, which then starts without them.
        for (const char* key : {"VelkeIkonky", "ZobrazovatPruvodce", "PouzivatPrepocitaniReceptu"})
            ExecOrFail(QStringLiteral("UPDATE Nastaveni SET ValueN = '0' WHERE NameN = '%1'").arg(QLatin1String(key)));
        NacteniKonfigurace();
        // The assistant slides on a clock the test ticks.
        AssistantPanel::setTickSourceFactory([this] {
            // The panel gets the ownership and the test keeps a bare pointer to tick with. The
            // factory must be in place before FMain::instance() creates the panel, and a later
            // call would redirect m_ticks to the newer source.
            auto ticks = std::make_unique<HandTicks>();
            m_ticks = ticks.get();
            return ticks;
        });
        main = FMain::instance();
        main->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The wizards go before the main window, whether or not the test opened them. The factory
        // is cleared after that because it captures this fixture, which does not outlive the test.
        FImport::unload();
        FMenu::unload();
        FImportInternet::unload();
        FMain::destroy();
        AssistantPanel::setTickSourceFactory(nullptr);
        SettingsWindowFixture::TearDown();
    }
    FMain* main = nullptr;
    // Not owned: usable as long as the assistant's panel keeps its tick source.
    HandTicks* m_ticks = nullptr;
};

TEST_F(SettingsApplyTest, IconsServingsAndTheAssistantFollowTheSaveAtOnce)
{
    // Taken as the measure for both directions: larger after the first save, exactly this again
    // after the second. No pixel size is fixed.
    const int small = main->toolbar()->iconSize().width();
    // isVisibleTo() asks whether the widget would show together with the main window, so the
    // answer does not depend on the window being on the screen.
    EXPECT_FALSE(main->FTPocetPorci()->isVisibleTo(main));
    EXPECT_FALSE(main->servingsLabel()->isVisibleTo(main));
    EXPECT_FALSE(main->assistant()->isVisible());

    inSettings(main, [&](FSetings* s) {
        child<QCheckBox>(s, "FTNVelIkony")->setChecked(true);
        child<QCheckBox>(s, "FTZobrPruvodce")->setChecked(true);
        // click() flips the box as a user would: on in this round, off in the next. It also emits
        // clicked(), which setChecked() does not.
        child<QCheckBox>(s, "FTPrepocetPorci")->click();
        child<QLineEdit>(s, "FTVychoziPocetPorci")->setText("6");
        child<QuorixButton>(s, "FBUlozit")->click();
    });
    // The save closes the dialog when it succeeds, so this comes before looking at its effects.
    EXPECT_FALSE(FSetings::instance()->isVisible());
    QApplication::processEvents();
    EXPECT_GT(main->toolbar()->iconSize().width(), small);
    // The servings box with its label that says what it holds.
    EXPECT_TRUE(main->FTPocetPorci()->isVisibleTo(main));
    EXPECT_TRUE(main->servingsLabel()->isVisibleTo(main));
    EXPECT_TRUE(main->servingsLabel()->text().contains(QStringLiteral("porcí")));
    EXPECT_EQ(main->servingsLabel()->buddy(), main->FTPocetPorci());
    EXPECT_FALSE(main->FTPocetPorci()->toolTip().isEmpty());
    EXPECT_FALSE(main->FTPocetPorci()->text().isEmpty());
    // The assistant slides in, as the next start would show it.
    EXPECT_GT(m_ticks->tickUntilStopped(1000), 0);
    EXPECT_TRUE(main->assistant()->isVisible());
    // Nothing of this waits for a restart: no message.
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << Dialogs::messages().first().text.toStdString();

    // And back.
    inSettings(main, [&](FSetings* s) {
        child<QCheckBox>(s, "FTNVelIkony")->setChecked(false);
        child<QCheckBox>(s, "FTZobrPruvodce")->setChecked(false);
        child<QCheckBox>(s, "FTPrepocetPorci")->click();
        child<QuorixButton>(s, "FBUlozit")->click();
    });
    QApplication::processEvents();
    EXPECT_EQ(main->toolbar()->iconSize().width(), small);
    EXPECT_FALSE(main->FTPocetPorci()->isVisibleTo(main));
    EXPECT_FALSE(main->servingsLabel()->isVisibleTo(main));
    // More than 0 ticks means that the panel slid out and did not just vanish. The slide has to
    // run to its end before the visibility is asked.
    EXPECT_GT(m_ticks->tickUntilStopped(1000), 0);
    EXPECT_FALSE(main->assistant()->isVisible());
}

TEST_F(SettingsApplyTest, WizardStripsTakeTheSavedWorkspaceColourAtTheirNextShowing)
{
    // Each wizard shown once, so that it is built with the colour of now.
    auto panelOf = [](QWidget* w) {
        // The strip is found by its object name, and the colour read is the one in its palette,
        // not a pixel from the screen.
        return w->findChild<QFrame*>(QStringLiteral("FFFG"))->palette().color(QPalette::Window);
    };
    // Functions and not pointers, so that a wizard is created in the loop, after the main window
    // has its colours, and fetched anew in the second loop.
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> wizards = {
        {"FImport", [] { return static_cast<QWidget*>(FImport::instance()); }},
        {"FMenu", [] { return static_cast<QWidget*>(FMenu::instance()); }},
        {"FImportInternet", [] { return static_cast<QWidget*>(FImportInternet::instance()); }},
    };
    for (const auto& [name, window] : wizards) {
        QWidget* w = window();
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(panelOf(w), main->colours().FCAplicationWorkspace) << name;
        // Hidden before the colour changes, so the new one has to arrive with the next show().
        w->hide();
    }
    const QColor strips(0x80, 0x40, 0x90);
    // If the strips had this colour already, the comparisons after the save would prove nothing.
    ASSERT_NE(main->colours().FCAplicationWorkspace, strips);
    inSettings(main, [&](FSetings* s) {
        s->zobrazitStranku(1);
        // The answer for the colour dialog is laid ready before the click that asks for it.
        Dialogs::setNextColour(strips);
        child<QuorixButton>(s, "QuorixButton5")->click(); // the strips' swatch
        child<QuorixButton>(s, "FBUlozit")->click();
    });
    // The main window must have taken the colour first; otherwise the wizards below would fail for
    // a reason that is not theirs.
    ASSERT_EQ(main->colours().FCAplicationWorkspace, strips);
    for (const auto& [name, window] : wizards) {
        QWidget* w = window();
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(panelOf(w), strips) << name;
        // The step labels stay readable on the new colour.
        const QLabel* step = w->findChild<QLabel*>(QStringLiteral("FL0"));
        ASSERT_TRUE(step) << name;
        // The expected text colour is computed from the new strip colour, so a label still
        // coloured for the old strip is caught if the two differ.
        EXPECT_EQ(step->palette().color(QPalette::WindowText), KontrastniText(strips)) << name;
        w->hide();
    }
}

TEST_F(SettingsApplyTest, ARestartIsNamedOnlyForWhatNeedsOne)
{
    // The second link gets both a name and an address, and nothing else is touched, so the one
    // message can only be about the links.
    inSettings(main, [&](FSetings* s) {
        s->zobrazitStranku(2);
        child<QLineEdit>(s, "FTWN2")->setText(QStringLiteral("Babiččiny recepty"));
        child<QLineEdit>(s, "FTWO2")->setText(QStringLiteral("https://babicka.example"));
        child<QuorixButton>(s, "FBUlozit")->click();
    });
    // Stops here when the list is empty, as first() needs an element.
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace(QStringLiteral("UV104")));
    EXPECT_EQ(Dialogs::messages().first().style, int(Msg::Information));
    EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace(QStringLiteral("SE000")));

    // The language and the links together: both lines; nothing changed: nothing said.
    HodnotyNastaveni before = NacteniHodnotNastaveni();
    // From here on nothing is saved: TextPoRestartu() compares two sets of values, and just this
    // copy is changed.
    HodnotyNastaveni after = before;
    EXPECT_EQ(TextPoRestartu(before, after), QString());
    after.jazyky.append({QStringLiteral("Slovensky (Slovensky.lng)"), QStringLiteral("Slovensky.lng")});
    // The index of the language just appended: with two in the list before, it is 3 - 1 = 2. It
    // differs from the current one however many are installed.
    after.jazyk = static_cast<int>(after.jazyky.size()) - 1;
    after.web[0].odkaz = QStringLiteral("https://jinde.example");
    // The order is fixed, language first and links second, with a line break between them and none
    // at the end.
    EXPECT_EQ(TextPoRestartu(before, after),
              TextLokalizace(QStringLiteral("UV103")) + "\r\n" + TextLokalizace(QStringLiteral("UV104")));
    // With the link put back the language is the sole difference, so its line must stand alone.
    after.web[0] = before.web[0];
    EXPECT_EQ(TextPoRestartu(before, after), TextLokalizace(QStringLiteral("UV103")));
}
