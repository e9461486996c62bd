// A long drop-down list (the categories) opens with the rows it was limited to and scrolls the
// rest, instead of covering the screen's height; the box itself looks as before.
#include "toolkit/ScreenFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

namespace {
void fill(QComboBox& box)
{
    for (int i = 0; i < 84; ++i)
        box.addItem(QStringLiteral("Kategorie %1").arg(i));
    box.resize(220, box.sizeHint().height());
    box.show();
    box.setCurrentIndex(40);
}
}

TEST(DropDownList, ALongListOpensWithTheLimitedRows)
{
    QComboBox plain, limited;
    fill(plain);
    fill(limited);
    OmezeniSeznamu(&limited, 20);
    EXPECT_EQ(limited.maxVisibleItems(), 20);
    EXPECT_EQ(plain.grab().toImage(), limited.grab().toImage());

    limited.showPopup();
    QApplication::processEvents();
    const int row = limited.view()->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    const int height = limited.view()->window()->height();
    EXPECT_GE(height, 19 * row);
    EXPECT_LE(height, 21 * row + 12);
    EXPECT_LT(height, limited.screen()->availableGeometry().height() / 2);
    limited.hidePopup();
}
