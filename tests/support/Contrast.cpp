#include "support/Contrast.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>
#include <cmath>

namespace {
double luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double ratio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour drawn with transparency shows mixed with what lies below it.
QColor over(const QColor& top, const QColor& below)
{
    const double a = top.alphaF();
    const QColor t = top.toRgb(), b = below.toRgb();
    return QColor::fromRgbF(t.redF() * a + b.redF() * (1 - a), t.greenF() * a + b.greenF() * (1 - a),
                            t.blueF() * a + b.blueF() * (1 - a));
}

QPalette::ColorGroup groupOf(const QWidget* w)
{
    return w->isEnabled() ? QPalette::Active : QPalette::Disabled;
}

bool paintsOwnBackground(const QWidget* w)
{
    if (w->isWindow() || w->autoFillBackground())
        return true;
    // A style sheet with a background paints it (and puts its colour into the palette).
    return w->testAttribute(Qt::WA_StyledBackground) && w->styleSheet().contains(QLatin1String("background"))
           && !w->styleSheet().contains(QLatin1String("transparent"));
}

// The colour a widget that paints no background of its own stands on.
QColor groundOf(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return p->palette().color(groupOf(p), p->backgroundRole());
        if (paintsOwnBackground(p))
            return p->palette().color(groupOf(p), p->backgroundRole());
    }
    return QApplication::palette().color(QPalette::Window);
}

QColor colourOf(const QVariant& v)
{
    return v.typeId() == QMetaType::QBrush ? v.value<QBrush>().color() : v.value<QColor>();
}

struct Pair {
    QString what;
    QColor text, background;
};

QList<Pair> pairsOf(QWidget* w)
{
    const QPalette::ColorGroup g = groupOf(w);
    const QPalette& pal = w->palette();
    QList<Pair> out;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().trimmed().isEmpty())
            return out;
        const QColor ground = groundOf(label);
        out.append({QString(), over(pal.color(g, label->foregroundRole()), ground), ground});
        return out;
    }
    // A flat button is text on the panel it stands on, as links are.
    if (auto* button = qobject_cast<QPushButton*>(w); button && button->isFlat() && w->parentWidget()) {
        if (button->text().trimmed().isEmpty())
            return out;
        const QColor ground = groundOf(w->parentWidget());
        out.append({QString(), over(pal.color(g, QPalette::ButtonText), ground), ground});
        return out;
    }
    if (auto* box = qobject_cast<QComboBox*>(w)) {
        if (box->currentText().isEmpty())
            return out;
        if (box->isEditable())
            out.append({QString(), pal.color(g, QPalette::Text), pal.color(g, QPalette::Base)});
        else
            out.append({QString(), pal.color(g, QPalette::ButtonText), pal.color(g, QPalette::Button)});
        return out;
    }
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTextEdit*>(w)
        || qobject_cast<QPlainTextEdit*>(w)) {
        // A field takes typed text while enabled; a locked one shows only what it holds.
        if (!w->isEnabled() && w->property("text").toString().isEmpty() && w->property("plainText").toString().isEmpty())
            return out;
        QColor base = pal.color(g, QPalette::Base);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            base = area->viewport()->palette().color(g, area->viewport()->backgroundRole());
        // A see-through field shows what it stands on.
        if (base.alpha() < 255 && w->parentWidget())
            base = over(base, groundOf(w->parentWidget()));
        out.append({QString(), pal.color(g, QPalette::Text), base});
        return out;
    }
    if (qobject_cast<QHeaderView*>(w)) {
        out.append({QStringLiteral(" heading"), pal.color(g, QPalette::ButtonText), pal.color(g, QPalette::Button)});
        return out;
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        const QAbstractItemModel* model = view->model();
        if (!model || model->rowCount() == 0)
            return out;
        auto* table = qobject_cast<QTableView*>(view);
        // The first shown column with text, in the first two rows (a plain and an alternate one).
        int column = -1;
        for (int c = 0; c < model->columnCount() && column < 0; ++c)
            if (!(table && table->isColumnHidden(c)) && !model->index(0, c).data().toString().isEmpty())
                column = c;
        if (column < 0)
            return out;
        for (int row = 0; row < std::min(2, model->rowCount()); ++row) {
            const QModelIndex index = model->index(row, column);
            const bool alternate = view->alternatingRowColors() && row % 2 == 1;
            const QVariant fg = index.data(Qt::ForegroundRole);
            const QVariant bg = index.data(Qt::BackgroundRole);
            const QColor text = fg.isValid() ? colourOf(fg) : pal.color(g, QPalette::Text);
            const QColor ground = bg.isValid() ? colourOf(bg)
                                               : pal.color(g, alternate ? QPalette::AlternateBase : QPalette::Base);
            out.append({alternate ? QStringLiteral(" alternate row") : QStringLiteral(" row"), text, ground});
        }
        // The selected row where the program chose its colours (the desktop's own pair is the desktop's).
        const QPalette desktop = QApplication::palette(view);
        if (view->isEnabled()
            && (pal.color(QPalette::Highlight) != desktop.color(QPalette::Highlight)
                || pal.color(QPalette::HighlightedText) != desktop.color(QPalette::HighlightedText)))
            out.append({QStringLiteral(" selected row"), pal.color(g, QPalette::HighlightedText),
                        pal.color(g, QPalette::Highlight)});
    }
    return out;
}

QList<QWidget*> checkedWidgets(QWidget* window)
{
    QList<QWidget*> out;
    window->ensurePolished();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
            continue;
        // The parts of a combo box or spin box are checked as the box.
        if (qobject_cast<QLineEdit*>(w)
            && (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            continue;
        w->ensurePolished();
        if (!pairsOf(w).isEmpty())
            out.append(w);
    }
    return out;
}
}

QPalette DarkDesktopPalette()
{
    // qt6ct's "darker" colour scheme, role by role.
    static const char* const active[] = {"#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947", "#ffffff",
                                         "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0", "#12608a", "#f9f9f9",
                                         "#0986d3", "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff", "#8f8f8f"};
    static const char* const disabled[] = {"#808080", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947", "#808080",
                                           "#ffffff", "#808080", "#3d3d3d", "#222020", "#e7e4e0", "#12608a", "#808080",
                                           "#0986d3", "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff", "#606060"};
    QPalette p;
    for (int role = 0; role < 21; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        if (r == QPalette::NoRole)
            continue;
        p.setColor(QPalette::Active, r, QColor(QLatin1String(active[role])));
        p.setColor(QPalette::Inactive, r, QColor(QLatin1String(active[role])));
        p.setColor(QPalette::Disabled, r, QColor(QLatin1String(disabled[role])));
    }
    return p;
}

QPalette LightDesktopPalette()
{
    return QApplication::style()->standardPalette();
}

void UseDesktopPalette(const QPalette& palette)
{
    QApplication::setPalette(palette);
    QApplication::processEvents();
}

QStringList UnreadableTexts(QWidget* window, double minimum)
{
    QStringList out;
    for (QWidget* w : checkedWidgets(window))
        for (const Pair& p : pairsOf(w)) {
            const double r = ratio(p.text, p.background);
            if (r < minimum)
                out.append(QStringLiteral("%1 (%2)%3 %4:1 %5 on %6")
                               .arg(w->objectName().isEmpty() ? QStringLiteral("?") : w->objectName(),
                                    QLatin1String(w->metaObject()->className()), p.what)
                               .arg(r, 0, 'f', 2)
                               .arg(p.text.name(), p.background.name()));
        }
    return out;
}

int CheckedTexts(QWidget* window)
{
    return static_cast<int>(checkedWidgets(window).size());
}
