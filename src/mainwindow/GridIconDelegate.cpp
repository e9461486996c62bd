#include "mainwindow/GridIconDelegate.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>

namespace {
// The icon's own proportions: those of its largest picture. A theme icon drawn from a scalable
// file has no picture of its own size; theme icons are square.
QSize ownSize(const QIcon& icon)
{
    QSize largest;
    for (const QSize& s : icon.availableSizes())
        if (s.width() * s.height() > largest.width() * largest.height())
            largest = s;
    return largest.isEmpty() ? QSize(1, 1) : largest;
}
}

QRect GridIconDelegate::iconRect(const QRect& cell, const QSize& box, const QIcon& icon)
{
    const QSize room(std::min(box.width(), cell.width()), std::min(box.height(), cell.height()));
    const QSize size = ownSize(icon).scaled(room, Qt::KeepAspectRatio);
    QRect r(QPoint(0, 0), size);
    r.moveCenter(cell.center());
    return r;
}

void GridIconDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!(opt.features & QStyleOptionViewItem::HasDecoration) || opt.icon.isNull()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The style draws the cell without its icon (background, selection, text); the icon follows.
    const QIcon icon = opt.icon;
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const QIcon::Mode mode = (opt.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
    icon.paint(painter, iconRect(opt.rect, opt.decorationSize, icon), Qt::AlignCenter, mode, QIcon::Off);
}
