// The main window by keyboard alone: the panes, the menus and the context menus.
#include "MainWindowFixture.h"
#include "core/Settings.h"
#include "mainwindow/NavigationTree.h"
#include "mainwindow/SlidingPanels.h"
#include "support/HandTicks.h"
#include "support/MenuKeys.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {
// The main window with the assistant slid in on a clock the test ticks, and the servings box shown.
class KeyboardPaths : public MainWindowFixture {
protected:
    void SetUp() override
    {
        AssistantPanel::setTickSourceFactory([this] {
            auto ticks = std::make_unique<HandTicks>();
            m_ticks = ticks.get();
            return ticks;
        });
        MainWindowFixture::SetUp();
        Konfigurace(5) = "True";
        w->applySettings();
        m_ticks->tickUntilStopped(1000);
        ASSERT_TRUE(w->assistant()->isVisible());
        ASSERT_TRUE(w->FTPocetPorci()->isVisible());
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        AssistantPanel::setTickSourceFactory(nullptr);
    }
    // The pane that holds the focus: "tree", "grid", "servings", "assistant", or the widget's name.
    QString pane() const
    {
        QWidget* f = w->focusWidget();
        if (!f)
            return "none";
        if (f == w->strom())
            return "tree";
        if (f == w->gridView())
            return "grid";
        if (f == w->FTPocetPorci())
            return "servings";
        if (w->assistant()->isAncestorOf(f))
            return "assistant";
        return f->objectName();
    }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(w->focusWidget(), Qt::Key(key), mods);
    }
    // Presses `key` until the focus is back in the pane it started in (at most 40 times); the
    // panes passed on the way.
    QStringList round(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QString start = pane();
        QStringList seen;
        for (int i = 0; i < 40; ++i) {
            press(key, mods);
            if (seen.isEmpty() || seen.last() != pane())
                seen << pane();
            if (seen.last() == start)
                break;
        }
        return seen;
    }
    // Active again after a popup, as on screen.
    void reactivate()
    {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // The popup that pressing `key` on `target` opens; it is closed again.
    QWidget* popupOf(QWidget* target, int key, Qt::KeyboardModifiers mods)
    {
        QPointer<QWidget> opened;
        QTimer::singleShot(0, [&opened] {
            opened = QApplication::activePopupWidget();
            if (opened)
                opened->close();
        });
        QTest::keyClick(target, Qt::Key(key), mods);
        QApplication::processEvents();
        reactivate();
        return opened;
    }
    HandTicks* m_ticks = nullptr;
};
}

TEST_F(KeyboardPaths, TabAndF6GoRoundThePanes)
{
    w->strom()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(round(Qt::Key_Tab), QStringList({"grid", "servings", "assistant", "tree"}));
    EXPECT_EQ(round(Qt::Key_Backtab, Qt::ShiftModifier), QStringList({"assistant", "servings", "grid", "tree"}));
    // Ctrl+Tab leaves the grid too.
    w->gridView()->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pane(), "servings");
    w->gridView()->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pane(), "tree");

    // F6 and Shift+F6 go pane by pane, also from inside the assistant.
    w->strom()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(round(Qt::Key_F6), QStringList({"grid", "servings", "assistant", "tree"}));
    EXPECT_EQ(round(Qt::Key_F6, Qt::ShiftModifier), QStringList({"assistant", "servings", "grid", "tree"}));
    // A pane that is not shown is passed over.
    Konfigurace(5) = "False";
    w->applySettings();
    w->gridView()->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_F6);
    EXPECT_EQ(pane(), "assistant");
    press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(pane(), "grid");
    // The grid's own keys still work: Enter is not taken from it, letters still find a recipe.
    press(Qt::Key_S);
    EXPECT_EQ(pane(), "grid");
}

TEST_F(KeyboardPaths, ShiftF10OpensTheContextMenusAsTheMenuKeyDoes)
{
    for (const auto& [key, mods] : {std::pair{int(Qt::Key_Menu), Qt::KeyboardModifiers()},
                                    {int(Qt::Key_F10), Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        SCOPED_TRACE(QKeySequence(key | mods).toString().toStdString());
        w->gridView()->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(popupOf(w->gridView(), key, mods), w->popMenu());
        EXPECT_EQ(pane(), "grid"); // back on the grid when the menu has closed
        w->strom()->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(popupOf(w->strom(), key, mods), w->findChild<QMenu*>("MStrom"));
    }
    // F10 alone stays the assistant's key.
    w->gridView()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(popupOf(w->gridView(), Qt::Key_F10, Qt::NoModifier), nullptr);
}

TEST_F(KeyboardPaths, TheTreesMenuAndEnterRunItsNode)
{
    QTreeWidgetItem* all = w->node(1);
    ASSERT_TRUE(all->isExpanded());
    w->strom()->setCurrentItem(all);
    w->strom()->setFocus(Qt::OtherFocusReason);
    // Its letters choose: S folds an open node, R opens it again.
    for (const auto& [letter, expanded] : {std::pair{Qt::Key_S, false}, {Qt::Key_R, true}}) {
        QTimer::singleShot(0, [letter = letter] {
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, letter);
        });
        press(Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_EQ(all->isExpanded(), expanded);
        reactivate();
    }
    // Enter on a node lists its recipes, as a click does.
    w->strom()->setCurrentItem(w->node(11)); // Polévky
    press(Qt::Key_Return);
    EXPECT_EQ(QSet<QString>(listedSet()), QSet<QString>({"R01", "R02"}));
}

TEST_F(KeyboardPaths, EveryMenuItemHasALetterOfItsOwnAndAltOpensTheMenus)
{
    EXPECT_EQ(ChybyAkceleratoru(w->menuBar()), QStringList());
    EXPECT_EQ(ChybyAkceleratoru(w->popMenu()), QStringList());
    EXPECT_EQ(ChybyAkceleratoru(w->findChild<QMenu*>("MStrom")), QStringList());
    // The toolbar's tips show no "&".
    for (QAction* a : w->toolbar()->actions())
        EXPECT_FALSE(a->toolTip().contains('&')) << a->toolTip().toStdString();

    // Alt and a title's letter open its menu.
    EXPECT_EQ(NeotevreneAltem(w->menuBar(), w->gridView()), QStringList());
}
