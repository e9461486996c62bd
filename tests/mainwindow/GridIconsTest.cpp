// The grid draws each icon at its own proportions, centred in its cell.
#include "MainWindowFixture.h"

#include "toolkit/IconMap.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTableView>

namespace {
// The box around the pixels of `image` inside `area` that differ from `background`.
QRect paintedBox(const QImage& image, const QRect& area, QRgb background)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(background)), std::abs(qGreen(p) - qGreen(background)),
                                    std::abs(qBlue(p) - qBlue(background))});
            if (d > 48)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// The box around the opaque pixels of an icon drawn alone at `size`, on white.
QRect ownBox(const QIcon& icon, const QSize& size)
{
    QImage alone(size, QImage::Format_ARGB32);
    alone.fill(Qt::white);
    QPainter p(&alone);
    icon.paint(&p, QRect(QPoint(0, 0), size));
    p.end();
    return paintedBox(alone, alone.rect(), qRgb(255, 255, 255));
}

struct IconCase {
    const char* recipe;
    const char* column;
    const char* icon;
    QSize own; // the icon's own size in the cell
};
}

TEST_F(MainWindowFixture, GridIconsKeepTheirProportionsAndStayCentred)
{
    w->resize(1400, 700);
    QApplication::processEvents();
    const IconCase cases[] = {
        {"R01", "Vyzkouseno", "Vyzkouseno", {16, 16}}, {"R01", "Puvod", "Puvod0", {16, 16}},
        {"R03", "Puvod", "Puvod1", {16, 16}},          {"R04", "Puvod", "Puvod2", {16, 16}},
        {"R01", "Obrazek", "Obrazek", {16, 16}},       {"R03", "Narocnost", "Narocnost3", {16, 16}},
        {"R01", "Hodnoceni", "Hodnoceni3", {48, 16}},  {"R06", "Hodnoceni", "Hodnoceni1", {48, 16}},
    };
    QTableView* view = w->gridView();
    // No row is selected, so that every cell has its plain background.
    view->clearSelection();
    view->setCurrentIndex(QModelIndex());
    QApplication::processEvents();
    const QImage shot = view->viewport()->grab().toImage();
    for (const IconCase& c : cases) {
        SCOPED_TRACE(std::string(c.recipe) + " " + c.icon);
        const int row = listedIds().indexOf(c.recipe);
        ASSERT_GE(row, 0);
        const int column = w->grid()->columnOfKey(c.column) - 1;
        ASSERT_EQ(RecipeGridModel::iconKey(column + 1, w->grid()->text(row + 1, column + 1)), c.icon);
        const QIcon icon = Ikona(c.icon);
        ASSERT_FALSE(icon.isNull());
        const QRect cell = view->visualRect(w->grid()->index(row, column));
        ASSERT_GE(cell.width(), c.own.width());
        const QRect painted = paintedBox(shot, cell, shot.pixel(cell.topLeft() + QPoint(1, 1)));
        const QRect own = ownBox(icon, c.own);
        ASSERT_TRUE(own.isValid());
        ASSERT_TRUE(painted.isValid());
        // Drawn at its own size: the same marks as the icon alone, not stretched across the cell.
        EXPECT_NEAR(painted.width(), own.width(), 2);
        EXPECT_NEAR(painted.height(), own.height(), 2);
        // Centred: the icon's square (or the stars' strip) sits in the middle of the cell.
        const QPoint ownCentreOffset = own.center() - QRect(QPoint(0, 0), c.own).center();
        EXPECT_NEAR(painted.center().x() - ownCentreOffset.x(), cell.center().x(), 2);
        EXPECT_NEAR(painted.center().y() - ownCentreOffset.y(), cell.center().y(), 2);
    }
}
