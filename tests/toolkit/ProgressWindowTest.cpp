/*
 * Checks two progress windows that each exist as one shared instance: instance() creates it when
 * needed, isLoaded() tells whether it exists and unload() removes it. The fixture resets the first
 * window and the program's closing flag before and after each test, so no test sees what another
 * left behind. The update window is outside the fixture's care, so its test unloads it itself.
 */
#include "toolkit/FProgressWindow.h"
#include "toolkit/FUpdateDatabaseWindow.h"
#include "core/Startup.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <gtest/gtest.h>

namespace {
class ProgressWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The call returns a reference to a shared flag, hence the assignment; left true, it would
        // keep showModeless() from showing the window.
        UkonceniProgramu() = false;
        FProgressWindow::unload();
    }
    void TearDown() override
    {
        FProgressWindow::unload();
        UkonceniProgramu() = false;
    }
};
}

TEST_F(ProgressWindows, ProgressWindowShowsWhatItsUserSets)
{
    EXPECT_FALSE(FProgressWindow::isLoaded());
    FProgressWindow& p = FProgressWindow::instance();
    EXPECT_TRUE(FProgressWindow::isLoaded());
    EXPECT_EQ(&p, &FProgressWindow::instance());
    EXPECT_EQ(p.windowTitle(), QStringLiteral("_"));

    auto* pict = p.findChild<QLabel*>(QStringLiteral("FPict"));
    auto* info = p.findChild<QLabel*>(QStringLiteral("FInfo"));
    auto* frame = p.findChild<QFrame*>(QStringLiteral("Frame1"));
    auto* bar = p.findChild<QProgressBar*>(QStringLiteral("FProgres"));
    // A missing child ends the test here, before the pointers are used below.
    ASSERT_TRUE(pict && info && frame && bar);
    EXPECT_EQ(bar->parentWidget(), frame);

    p.setMaximum(12);
    p.setCaption(QStringLiteral("Vymazání receptů"));
    p.setInfo(QStringLiteral("Vymazání receptů ..."));
    p.setPicture(QStringLiteral("Vymazani"));
    p.showModeless(nullptr);
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(p.isModal());
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Vymazání receptů"));
    EXPECT_EQ(info->text(), QStringLiteral("Vymazání receptů ..."));
    EXPECT_EQ(p.pictureKey(), QStringLiteral("Vymazani"));
    EXPECT_FALSE(pict->pixmap().isNull());
    for (int step = 1; step <= 12; ++step) {
        p.setValue(step);
        EXPECT_EQ(bar->value(), step);
    }
    EXPECT_EQ(bar->maximum(), 12);

    // Centred on the screen, fixed in size.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The distance adds the horizontal and vertical offsets, so 2 pixels right and 2 down still
    // pass.
    EXPECT_LE((p.frameGeometry().center() - screen.center()).manhattanLength(), 4);
    EXPECT_EQ(p.minimumSize(), p.maximumSize());

    p.hideProgress();
    EXPECT_FALSE(p.isVisible());
    // Hiding keeps the instance; only unload() drops it.
    EXPECT_TRUE(FProgressWindow::isLoaded());
    FProgressWindow::unload();
    EXPECT_FALSE(FProgressWindow::isLoaded());
}

TEST_F(ProgressWindows, NothingIsShownWhileTheProgramCloses)
{
    UkonceniProgramu() = true;
    // The instance is still created while closing; just the showing is ignored.
    FProgressWindow::instance().showModeless(nullptr);
    EXPECT_FALSE(FProgressWindow::instance().isVisible());
}

TEST_F(ProgressWindows, UpdateWindowHasItsFixedEnglishTexts)
{
    FUpdateDatabaseWindow& w = FUpdateDatabaseWindow::instance();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Update database"));
    EXPECT_EQ(w.info(), QStringLiteral("Update database..."));
    EXPECT_FALSE(w.windowIcon().isNull());
    ASSERT_TRUE(w.findChild<QProgressBar*>(QStringLiteral("FProgres")));
    FUpdateDatabaseWindow::unload();
    EXPECT_FALSE(FUpdateDatabaseWindow::isLoaded());
}
