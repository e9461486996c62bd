/*
 * Measures how well text and drawn marks stand out from their ground, as the WCAG contrast ratio.
 * One route reads colours: checkedWidgets() picks the widgets, pairsOf() turns each into text and
 * ground pairs, and documentRuns() does the like for rich text. The other reads pixels of rendered
 * images and ends in reachedBy(). The desktop setups change the style and palette of the whole
 * application, so they affect every later measurement until another setup is applied.
 */
#include "support/Contrast.h"

#include "toolkit/VisibleMarks.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBrush>
#include <QHash>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Relative luminance: each sRGB channel is made linear, then weighted. The weights add up to 1, so
// black gives 0 and white gives 1.
double luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// The order of the colours does not matter. The 0.05 keeps the divisor above zero and bounds the
// result: equal colours give 1, black and white give 1.05 / 0.05 = 21. Alpha is ignored, so a
// see-through colour has to go through over() first.
double ratio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour drawn with transparency shows mixed with what lies below it.
QColor over(const QColor& top, const QColor& below)
{
    // The lower colour counts as opaque, whatever its alpha. White at alpha 0.5 over black gives
    // 0.5 in each channel.
    const double a = top.alphaF();
    const QColor t = top.toRgb(), b = below.toRgb();
    return QColor::fromRgbF(t.redF() * a + b.redF() * (1 - a), t.greenF() * a + b.greenF() * (1 - a),
                            t.blueF() * a + b.blueF() * (1 - a));
}

// Inactive is never returned, so the result does not depend on which window has the focus.
QPalette::ColorGroup groupOf(const QWidget* w)
{
    return w->isEnabled() ? QPalette::Active : QPalette::Disabled;
}

// Tells groundOf() where to stop climbing. The style sheet is searched as plain text, so the word
// "transparent" anywhere in it makes the widget count as see-through.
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
    // The climb starts at the widget itself and ends at its window at the latest, since a window
    // counts as painting. A scroll area's viewport stops it too, because the viewport fills itself
    // with its own background role.
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return p->palette().color(groupOf(p), p->backgroundRole());
        if (paintsOwnBackground(p))
            return p->palette().color(groupOf(p), p->backgroundRole());
    }
    return QApplication::palette().color(QPalette::Window);
}

// Models may hand out either a brush or a plain colour for the colour roles.
QColor colourOf(const QVariant& v)
{
    return v.typeId() == QMetaType::QBrush ? v.value<QBrush>().color() : v.value<QColor>();
}

// One text colour with the ground it is read on. `what` names the part of the widget and starts
// with a space, because the report puts it straight after the class name; it stays empty where the
// widget has a single pair.
struct Pair {
    QString what;
    QColor text, background;
};

// The first matching kind decides, so the order of the tests matters: QHeaderView is itself a
// QAbstractItemView and has to be caught before the general case. An empty list means there is
// nothing to read, and checkedWidgets() then leaves the widget out.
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
        // The search starts at the parent, as the flat button draws no panel of its own.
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
        // Base is the ground of a simple field, but a scrolling one shows its viewport, whose
        // palette and role may have been changed separately.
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
        // Only row 0 is searched for text; the column found there is used for the second row as
        // well.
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
            // Colours supplied by the model win over the palette, as they do when the view draws
            // the row.
            const QColor text = fg.isValid() ? colourOf(fg) : pal.color(g, QPalette::Text);
            const QColor ground = bg.isValid() ? colourOf(bg)
                                               : pal.color(g, alternate ? QPalette::AlternateBase : QPalette::Base);
            out.append({alternate ? QStringLiteral(" alternate row") : QStringLiteral(" row"), text, ground});
        }
        // The selected row where the program chose its colours (the desktop's own pair is the desktop's).
        const QPalette desktop = QApplication::palette(view);
        // Comparing with the application's palette for this class shows whether the program set
        // the selection colours itself.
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
        // Visibility is asked relative to the window, so the check also works while the window
        // itself is not shown.
        if (!w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
            continue;
        // The parts of a combo box or spin box are checked as the box.
        if (qobject_cast<QLineEdit*>(w)
            && (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            continue;
        // Polishing may change the palette, so it has to come before the colours are read.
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
    // The role number is the index into both tables, so their entries must keep the order of
    // QPalette::ColorRole. NoRole lies inside the range; its entry is a filler that keeps the
    // later ones in step.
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

// Depends on the style in force at the call, whereas LightDesktopSetup() takes the palette from
// Fusion.
QPalette LightDesktopPalette()
{
    return QApplication::style()->standardPalette();
}

void UseDesktopPalette(const QPalette& palette)
{
    QApplication::setPalette(palette);
    // Lets the widgets handle the change before the caller measures them.
    QApplication::processEvents();
}

// Returns one line per pair below the minimum; a pair exactly at it passes. With a minimum of 4.5,
// grey on white in a label named "nazev" gives "nazev (QLabel) 4.48:1 #777777 on #ffffff".
QStringList UnreadableTexts(QWidget* window, double minimum, bool disabledToo)
{
    QStringList out;
    for (QWidget* w : checkedWidgets(window)) {
        if (!disabledToo && !w->isEnabled())
            continue;
        for (const Pair& p : pairsOf(w)) {
            const double r = ratio(p.text, p.background);
            if (r < minimum)
                out.append(QStringLiteral("%1 (%2)%3 %4:1 %5 on %6")
                               .arg(w->objectName().isEmpty() ? QStringLiteral("?") : w->objectName(),
                                    QLatin1String(w->metaObject()->className()), p.what)
                               .arg(r, 0, 'f', 2)
                               .arg(p.text.name(), p.background.name()));
        }
    }
    return out;
}

// Counts widgets, not pairs. An empty result from UnreadableTexts() could also mean that nothing
// was measured, and this number tells the two apart.
int CheckedTexts(QWidget* window)
{
    return static_cast<int>(checkedWidgets(window).size());
}

QList<DesktopSetup> DarkDesktopSetups()
{
    // The GTK platform theme of Qt 6.4 under GTK_THEME=Adwaita:dark, role by role as it reports
    // them (read under a real X server; active colours, then the disabled ones that differ).
    static const char* const gtkActive[] = {"#f0f0f0", "#323232", "#4b4b4b", "#2a2a2a", "#212121", "#262626", "#f0f0f0",
                                            "#4b4b4b", "#f0f0f0", "#242424", "#323232", "#191919", "#308cc6", "#f0f0f0",
                                            "#308cc6", "#ff00ff", "#2b2b2b", "#000000", "#ffffdc", "#000000", "#f0f0f0"};
    QPalette gtk;
    for (int role = 0; role < 21; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        if (r == QPalette::NoRole)
            continue;
        // The three groups get the same colours first; the lines after the loop then replace the
        // disabled ones that differ, so they must stay behind it.
        for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            gtk.setColor(g, r, QColor(QLatin1String(gtkActive[role])));
    }
    for (auto r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        gtk.setColor(QPalette::Disabled, r, QColor(0x82, 0x82, 0x82));
    gtk.setColor(QPalette::Disabled, QPalette::Base, QColor(0x32, 0x32, 0x32));
    gtk.setColor(QPalette::Disabled, QPalette::Dark, QColor(0xbe, 0xbe, 0xbe));
    gtk.setColor(QPalette::Disabled, QPalette::Shadow, QColor(0x25, 0x25, 0x25));
    gtk.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x91, 0x91, 0x91));

    QList<DesktopSetup> out;
    out.append({QStringLiteral("qt6ct"), QStringLiteral("Fusion"), DarkDesktopPalette()});
    // Adwaita-Dark brings its own palette.
    QPalette adwaita;
    // The style is created just to read its palette. If it is not installed the palette stays the
    // default one, and UseDesktopSetup() fails later on the missing style.
    if (std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Adwaita-Dark"))); style)
        adwaita = style->standardPalette();
    out.append({QStringLiteral("adwaita"), QStringLiteral("Adwaita-Dark"), adwaita});
    out.append({QStringLiteral("gtk"), QStringLiteral("Fusion"), gtk});
    return out;
}

DesktopSetup LightDesktopSetup()
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return {QStringLiteral("svetle"), QStringLiteral("Fusion"), fusion->standardPalette()};
}

void UseDesktopSetup(const DesktopSetup& setup)
{
    QStyle* style = QStyleFactory::create(setup.style);
    // Leaves only this function: the caller goes on with the former style and palette unless it
    // checks for the failure.
    ASSERT_TRUE(style) << "the style " << setup.style.toStdString() << " is not installed";
    // The application takes ownership of the style. The palette follows it, so that the setup's
    // colours are the ones that stay in force.
    QApplication::setStyle(style);
    UseDesktopPalette(setup.palette);
    // The program's layer over the desktop's style, as at its start.
    ZretelneZnacky();
    QApplication::processEvents();
}

void UseStartingDesktop()
{
    // The offscreen platform's own style.
    UseDesktopSetup(LightDesktopSetup());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    return ratio(a, b);
}

namespace {
// Gives the contrast that at least `pixels` pixels reach, so a few stray pixels cannot make a mark
// pass. For ratios 7, 5, 3, 1 and two pixels the answer is 5. A count above the list's size gives
// the lowest ratio, an empty list gives 1, no contrast. `pixels` must be at least 1, and the
// caller's list is left sorted.
double reachedBy(QList<double>& ratios, int pixels)
{
    if (ratios.isEmpty())
        return 1.0;
    std::sort(ratios.begin(), ratios.end(), std::greater<double>());
    return ratios.at(std::min<qsizetype>(pixels, ratios.size()) - 1);
}
}

// Takes the most frequent exact colour as the ground; between equally frequent ones the choice is
// open. An empty area means the whole image, while an area wholly outside it gives black.
QColor GroundColour(const QImage& image, const QRect& area)
{
    const QImage im = image.convertToFormat(QImage::Format_RGB32);
    const QRect r = area.isEmpty() ? im.rect() : area.intersected(im.rect());
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[im.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    return QColor(ground);
}

// Ground pixels take part with a ratio of 1 and sort to the end, so a mark with fewer than
// `pixels` pixels of its own comes out as 1.
double DrawnContrast(const QImage& image, const QRect& area, int pixels, const QColor& ground)
{
    const QImage im = image.convertToFormat(QImage::Format_RGB32);
    const QRect r = area.isEmpty() ? im.rect() : area.intersected(im.rect());
    const QColor g = ground.isValid() ? ground : GroundColour(im, r);
    QList<double> ratios;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ratios.append(ratio(QColor(im.pixel(x, y)), g));
    return reachedBy(ratios, pixels);
}

// Luminance is linear in light, so middle grey counts as dark: #808080 reaches only about 0.22.
bool LightPatch(const QColor& ground)
{
    return luminance(ground) > 0.4;
}

namespace {
// Calls `seen` with every run of text in `edit`, its text and ground colours and their contrast.
void documentRuns(QTextEdit* edit, const std::function<void(const QString&, const QColor&, const QColor&, double)>& seen)
{
    // The ground is settled from the outside in: page, table cell, paragraph, then the run's own
    // background, the innermost one set winning. Active colours are used even for a disabled edit.
    const QPalette& pal = edit->viewport()->palette();
    const QColor page = pal.color(QPalette::Active, edit->viewport()->backgroundRole());
    const QColor plain = pal.color(QPalette::Active, QPalette::Text);
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        QColor ground = page;
        // A table cell's colour lies under its paragraphs.
        if (QTextTable* table = QTextCursor(block).currentTable()) {
            const QTextTableCell cell = table->cellAt(block.position());
            if (cell.isValid() && cell.format().background().style() != Qt::NoBrush)
                ground = cell.format().background().color();
        }
        if (bf.background().style() != Qt::NoBrush)
            ground = bf.background().color();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Inline images and other objects stand in the text as this one character and have no
            // letters to read.
            if (!f.isValid() || f.text().trimmed().isEmpty() || f.text() == QString(QChar::ObjectReplacementCharacter))
                continue;
            const QTextCharFormat cf = f.charFormat();
            const QColor back = cf.background().style() != Qt::NoBrush ? cf.background().color() : ground;
            const QColor text = cf.foreground().style() != Qt::NoBrush ? cf.foreground().color() : plain;
            seen(f.text(), text, back, ratio(over(text, back), back));
        }
    }
}
}

QStringList UnreadableDocumentTexts(QTextEdit* edit, double minimum)
{
    QStringList out;
    documentRuns(edit, [&](const QString& t, const QColor& text, const QColor& back, double r) {
        if (r < minimum)
            out.append(QStringLiteral("%1 '%2' %3:1 %4 on %5")
                           .arg(edit->objectName(), t.left(24))
                           .arg(r, 0, 'f', 2)
                           .arg(text.name(), back.name()));
    });
    return out;
}

double LowestDocumentContrast(QTextEdit* edit)
{
    // Starts at the highest possible ratio, which is also what a document without readable text
    // returns.
    double lowest = 21.0;
    documentRuns(edit, [&](const QString&, const QColor&, const QColor&, double r) { lowest = std::min(lowest, r); });
    return lowest;
}

// Compares each pixel with itself before and after, over the size both images share. Only changed
// pixels count, so identical images give 1 and the ground needs no guessing.
double MarkContrast(const QImage& before, const QImage& after, int pixels)
{
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    QList<double> ratios;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ratios.append(ratio(QColor(a.pixel(x, y)), QColor(b.pixel(x, y))));
    return reachedBy(ratios, pixels);
}
