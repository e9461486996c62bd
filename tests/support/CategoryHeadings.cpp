/*
 * Counts the headings of a combo box and tries to choose each one by keyboard and by mouse, after
 * checking its item flags. Every attempt starts from an index set just before it, so a wrong
 * choice shows as a changed index.
 */
#include "CategoryHeadings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {
bool nadpis(const QComboBox* c, int i)
{
    return c->itemText(i).startsWith(QLatin1String("=="));
}
}

int ExpectHeadingsCannotBeChosen(QComboBox* c)
{
    int nadpisu = 0;
    for (int h = 0; h < c->count(); ++h) {
        if (!nadpis(c, h))
            continue;
        ++nadpisu;
        const QString text = c->itemText(h);
        const QModelIndex index = c->model()->index(h, c->modelColumn(), c->rootModelIndex());
        EXPECT_FALSE(index.flags() & Qt::ItemIsEnabled) << text.toStdString();
        EXPECT_FALSE(index.flags() & Qt::ItemIsSelectable) << text.toStdString();

        // The keys step over it, both ways.
        const int pred = h > 0 && !nadpis(c, h - 1) ? h - 1 : -1;
        // A heading in row 0 has no row above it, so the walk starts from no choice (-1) and one
        // Down must land on row 1.
        c->setCurrentIndex(pred);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Down);
        EXPECT_EQ(c->currentIndex(), h + 1) << text.toStdString();
        if (pred >= 0) {
            QTest::keyClick(c, Qt::Key_Up);
            EXPECT_EQ(c->currentIndex(), pred) << text.toStdString();
        }

        // A click on it in the open list chooses nothing.
        c->setCurrentIndex(h + 1);
        c->showPopup();
        QAbstractItemView* view = c->view();
        // A row scrolled out of sight has its rectangle outside the viewport, and the click would
        // miss it.
        view->scrollTo(index);
        const QPoint kde = view->visualRect(index).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, kde);
        EXPECT_EQ(c->currentIndex(), h + 1) << text.toStdString();
        c->hidePopup();
    }
    c->setCurrentIndex(-1);
    return nadpisu;
}
