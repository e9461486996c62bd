// Pictures of the main window and its menus for review (scripts/screenshot sets
// MORVELINA_SCREENSHOT); without it the same windows are opened and checked on screen.
#include "MainWindowFixture.h"
#include "support/KeptEnergy.h"

#include "mainwindow/SlidingPanels.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
QString shotPath(const QString& suffix)
{
    const QString base = qEnvironmentVariable("MORVELINA_SCREENSHOT");
    if (base.isEmpty())
        return QString();
    return suffix.isEmpty()
               ? base
               : QString(base).replace(QStringLiteral(".png"), QLatin1Char('-') + suffix + QStringLiteral(".png"));
}

// The main window with an open popup drawn over it where it stands on the screen.
QImage composite(QWidget* window, QMenu* popup)
{
    QImage image = window->grab().toImage();
    if (popup && popup->isVisible()) {
        QPainter p(&image);
        p.drawPixmap(window->mapFromGlobal(popup->pos()), popup->grab());
    }
    return image;
}
}

TEST_F(MainWindowFixture, MenusOpenOverTheWindow)
{
    w->resize(1200, 760);
    w->OznacitRadek(2);
    w->OznacitRadek(3);
    QApplication::processEvents();
    if (!shotPath("").isEmpty())
        w->grab().save(shotPath("window"));

    struct Shot {
        const char* menu;
        const char* name;
    } shots[] = {{"MRecepty", "recepty"}, {"MEdit", "upravy"}, {"MHledat", "hledani"}, {"MNastroje", "nastroje"}};
    for (const Shot& s : shots) {
        QMenu* menu = w->menuBar()->findChild<QMenu*>(QLatin1String(s.menu));
        ASSERT_TRUE(menu) << s.menu;
        QTimer::singleShot(300, menu, [&, menu] {
            EXPECT_TRUE(menu->isVisible());
            EXPECT_FALSE(menu->actions().isEmpty());
            const QImage image = composite(w, menu);
            EXPECT_FALSE(image.isNull());
            if (!shotPath(s.name).isEmpty())
                image.save(shotPath(s.name));
            menu->close();
        });
        menu->exec(w->menuBar()->mapToGlobal(w->menuBar()->actionGeometry(menu->menuAction()).bottomLeft()));
    }

    QMenu* pop = w->popMenu();
    QTimer::singleShot(300, pop, [&] {
        EXPECT_TRUE(pop->isVisible());
        // The first row (Bramborová polévka) is rated three stars.
        EXPECT_TRUE(w->menuAction("MPopHodnoceni3")->isChecked());
        const QImage image = composite(w, pop);
        if (!shotPath("kontext").isEmpty())
            image.save(shotPath("kontext"));
        pop->close();
    });
    w->PripravaPopMenu();
    pop->exec(w->gridView()->viewport()->mapToGlobal(QPoint(220, 60)));
    // The last picture named as the script expects ends its wait.
    if (!shotPath("").isEmpty())
        w->grab().save(shotPath(""));
}

// The list with the column of kcal per serving chosen: complete values, lower bounds and a
// recipe not worked out yet.
TEST_F(MainWindowFixture, TheEnergyColumnInTheList)
{
    KeepEnergy({{"R01", 312}, {"R02", 186.6}, {"R03", 640, 1}, {"R04", 855}, {"R05", 430, 2}, {"R06", -1}});
    w->resize(1500, 560);
    // The assistant's panel would stand over the list's right end.
    w->assistant()->hide();
    QAction* choice = w->gridView()->horizontalHeader()->findChild<QAction*>("MSloupecEnergie");
    ASSERT_NE(choice, nullptr);
    choice->trigger();
    w->KlikUzlu(1);
    QApplication::processEvents();
    EXPECT_FALSE(w->gridView()->isColumnHidden(w->grid()->columnOfKey("Energie") - 1));
    w->gridView()->horizontalScrollBar()->setValue(w->gridView()->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    if (!shotPath("").isEmpty())
        w->gridView()->grab().save(shotPath("kcal")); // the list alone: the assistant stands over its right end
}
