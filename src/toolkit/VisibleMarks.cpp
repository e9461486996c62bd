#include "toolkit/VisibleMarks.h"

#include "core/Colours.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {
constexpr double kZnacka = 3.0;

// `preferred` when it shows on `ground`, else the first of the others that does.
QColor znackaNa(const QColor& ground, const QColor& preferred, const QColor& text)
{
    if (PomerKontrastu(ground, preferred) >= kZnacka)
        return preferred;
    if (PomerKontrastu(ground, text) >= kZnacka)
        return text;
    return KontrastniText(ground);
}

class ZretelnyStyl : public QProxyStyle {
public:
    explicit ZretelnyStyl(QStyle* base) : QProxyStyle(base) { }

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (pe == PE_FrameFocusRect) {
            focus(o, p, w);
            return;
        }
        QProxyStyle::drawPrimitive(pe, o, p, w);
        if (pe == PE_IndicatorCheckBox || pe == PE_IndicatorItemViewItemCheck)
            outline(o, p, w);
    }

    void drawControl(ControlElement ce, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        // The focus mark of a view's item goes on the item's own ground.
        const auto* item = ce == CE_ItemViewItem ? qstyleoption_cast<const QStyleOptionViewItem*>(o) : nullptr;
        if (item) {
            const QPalette::ColorGroup g = (o->state & State_Active) ? QPalette::Active : QPalette::Inactive;
            if (o->state & State_Selected)
                m_cellGround = o->palette.color(g, QPalette::Highlight);
            else if (item->backgroundBrush.style() != Qt::NoBrush)
                m_cellGround = item->backgroundBrush.color();
            else
                m_cellGround = o->palette.color(g, (item->features & QStyleOptionViewItem::Alternate)
                                                       ? QPalette::AlternateBase
                                                       : QPalette::Base);
        }
        QProxyStyle::drawControl(ce, o, p, w);
        if (item)
            m_cellGround = QColor();
    }

private:
    mutable QColor m_cellGround;

    // A check box is found by its edge: a shade of the style's own line that shows on the window.
    static void outline(const QStyleOption* o, QPainter* p, const QWidget* w)
    {
        const bool inView = qobject_cast<const QAbstractItemView*>(w);
        const QColor ground = o->palette.color(inView ? QPalette::Base : QPalette::Window);
        const QColor edge = CitelnyOdstin(ground, o->palette.color(QPalette::Mid), kZnacka + 0.2);
        const int side = std::min(o->rect.width(), o->rect.height());
        QRectF box(0, 0, side, side);
        box.moveCenter(QRectF(o->rect).center());
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(QPen(o->state & State_Enabled ? edge : QColor(edge.red(), edge.green(), edge.blue(), 110), 1.0));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 2.0);
        p->restore();
    }

    void focus(const QStyleOption* o, QPainter* p, const QWidget* w) const
    {
        // A table's current cell is marked whether the focus came by keyboard or mouse, as the
        // arrow keys move it; other controls keep the style's rule (marked after a key).
        const bool inView = qobject_cast<const QAbstractItemView*>(w);
        if (!inView && !(o->state & State_KeyboardFocusChange))
            return;
        QColor ground = o->palette.color(inView ? QPalette::Base : QPalette::Window);
        if (inView && m_cellGround.isValid())
            ground = m_cellGround;
        else if (const auto* f = qstyleoption_cast<const QStyleOptionFocusRect*>(o);
                 f && inView && f->backgroundColor.isValid() && (o->state & State_Selected))
            ground = f->backgroundColor;
        const QColor text = o->palette.color(o->state & State_Selected ? QPalette::HighlightedText
                                                                       : (inView ? QPalette::Text : QPalette::WindowText));
        const QColor mark = znackaNa(ground, o->palette.color(QPalette::Highlight), text);
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(QPen(mark, 1.0));
        p->setBrush(Qt::NoBrush);
        p->drawRect(o->rect.adjusted(0, 0, -1, -1));
        p->restore();
    }
};
}

void ZretelneZnacky()
{
    QStyle* current = QApplication::style();
    if (!current || dynamic_cast<ZretelnyStyl*>(current))
        return;
    QStyle* base = QStyleFactory::create(current->name());
    if (!base)
        return;
    // The palette the desktop or the program set stays; a new style may bring its own. Set again
    // only then, so that a desktop's later change of scheme still reaches the program.
    const QPalette palette = QApplication::palette();
    QApplication::setStyle(new ZretelnyStyl(base));
    if (QApplication::palette() != palette)
        QApplication::setPalette(palette);
}
