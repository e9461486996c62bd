#pragma once
#include <QStyledItemDelegate>

class QIcon;

// Draws the recipe grid's icons at their own proportions: the icon cell is as wide as the three
// rating stars, and a square icon (the tried tick, the origin globe) stays square and centred in
// it instead of being stretched across. Icons of the selected row are drawn as they are, not
// highlighted.
class GridIconDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where `icon` goes in a cell `cell` whose icons may fill `box`: as large as fits, at the
    // icon's own proportions, centred.
    static QRect iconRect(const QRect& cell, const QSize& box, const QIcon& icon);
};
