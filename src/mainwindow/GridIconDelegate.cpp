#include "mainwindow/GridIconDelegate.h"

#include "toolkit/IconMap.h"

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
    // The stripe is the program's chosen colour, painted here: some styles (Adwaita) paint every
    // row alike, under the text colour meant for the stripe. A grid without the focus keeps its
    // text colour (those styles dim it below readability).
    if ((opt.features & QStyleOptionViewItem::Alternate) && opt.backgroundBrush.style() == Qt::NoBrush)
        opt.backgroundBrush = opt.palette.brush(QPalette::Active, QPalette::AlternateBase);
    opt.palette.setBrush(QPalette::Inactive, QPalette::Text, opt.palette.brush(QPalette::Active, QPalette::Text));
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (!(opt.features & QStyleOptionViewItem::HasDecoration) || opt.icon.isNull()) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }
    // The style draws the cell without its icon (background, selection, text); the icon follows.
    const QIcon icon = opt.icon;
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const QIcon::Mode mode = (opt.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
    // The row's ground: its own colour, the selection, or the plain or striped row; a theme's
    // symbols drawn for a dark window would vanish on a light stripe.
    const QPalette::ColorGroup group = (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    QColor ground = opt.palette.color(group, (opt.features & QStyleOptionViewItem::Alternate) ? QPalette::AlternateBase
                                                                                              : QPalette::Base);
    if (opt.state & QStyle::State_Selected)
        ground = opt.palette.color(group, QPalette::Highlight);
    else if (opt.backgroundBrush.style() != Qt::NoBrush)
        ground = opt.backgroundBrush.color();
    const QRect target = iconRect(opt.rect, opt.decorationSize, icon);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap pm = icon.pixmap(target.size(), dpr, mode);
    if (mode != QIcon::Disabled)
        pm = CitelnyObrazek(pm, ground, 3.3);
    painter->drawPixmap(target, pm);
}
