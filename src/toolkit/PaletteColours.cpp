/*
 * Puts a background colour into a palette together with a text colour that reads on it, for the
 * active, inactive and disabled groups. The widget version first puts the text role back to the
 * application's palette, passes its copy of the palette to the other version and sets the result
 * on the widget. A role without a text role of its own gets just the background.
 */
#include "toolkit/PaletteColours.h"

#include "core/Colours.h"

#include <QApplication>
#include <QWidget>

namespace {
// Moves each RGB channel from `a` towards `b` by `t`: 0 gives `a`, 1 gives `b`. Alpha is not
// carried over, so the result is opaque.
QColor mix(const QColor& a, const QColor& b, double t)
{
    const QColor x = a.toRgb(), y = b.toRgb();
    return QColor::fromRgbF(x.redF() + (y.redF() - x.redF()) * t, x.greenF() + (y.greenF() - x.greenF()) * t,
                            x.blueF() + (y.blueF() - x.blueF()) * t);
}
}

QPalette::ColorRole TextovaRole(QPalette::ColorRole pozadi)
{
    switch (pozadi) {
    case QPalette::Window:
        return QPalette::WindowText;
    case QPalette::Base:
    case QPalette::AlternateBase:
        return QPalette::Text;
    case QPalette::Button:
        return QPalette::ButtonText;
    case QPalette::Highlight:
        return QPalette::HighlightedText;
    case QPalette::ToolTipBase:
        return QPalette::ToolTipText;
    default:
        return pozadi;
    }
}

void NastavitPozadi(QPalette& p, QPalette::ColorRole role, const QColor& barva)
{
    const QPalette::ColorRole textRole = TextovaRole(role);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, role, barva);
        if (textRole != role)
            p.setColor(group, textRole, CitelnyText(barva, p.color(group, textRole)));
    }
    p.setColor(QPalette::Disabled, role, barva);
    if (textRole == role)
        return;
    // Read after the loop above, so this is already the text colour chosen to suit `barva`.
    const QColor normal = p.color(QPalette::Active, textRole);
    const QColor disabled = p.color(QPalette::Disabled, textRole);
    // Greyed text keeps its grey where it still reads (3:1), else a grey made from the normal text.
    if (PomerKontrastu(barva, disabled) < 3.0) {
        // Black text on white gives 0 + (1 - 0) * 0.4 = 0.4 in each channel, a dark grey.
        QColor dim = mix(normal, barva, 0.4);
        if (PomerKontrastu(barva, dim) < 3.0)
            dim = normal;
        p.setColor(QPalette::Disabled, textRole, dim);
    }
}

void NastavitPozadi(QWidget* w, QPalette::ColorRole role, const QColor& barva)
{
    QPalette p = w->palette();
    // The text starts from the desktop's colour, not from one an earlier background needed.
    const QPalette desktop = QApplication::palette(w);
    const QPalette::ColorRole textRole = TextovaRole(role);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, textRole, desktop.color(group, textRole));
    NastavitPozadi(p, role, barva);
    // An unchanged palette is not set again, unless it was merely inherited: then it has to become
    // the widget's own.
    if (p != w->palette() || !w->testAttribute(Qt::WA_SetPalette))
        w->setPalette(p);
}
