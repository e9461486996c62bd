/*
 * Supplies what the recipe widgets share: labels and buttons tagged with their text keys, field
 * colours that follow the desktop scheme, small drawn pictures, and a text box with a length
 * limit. The pictures are painted in logical units on a canvas() sized for the screen's pixel
 * ratio. Text is edited with LF and stored with CR LF, so the limit is measured with
 * delkaUlozeni(), for typing as well as for pasting.
 */
#include "recipes/ReadWidgets.h"

#include "core/Colours.h"
#include "core/Language.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/PaletteColours.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <cmath>

namespace {
qreal pixelRatio()
{
    // Without an application object the ratio falls back to 1.
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

QPixmap canvas(int size)
{
    const qreal dpr = pixelRatio();
    // Rounded up so that a fractional ratio cuts nothing off: size 15 at ratio 1.5 gives 23
    // pixels. Setting the ratio on the pixmap lets the painters go on using 0 to size as
    // coordinates.
    QPixmap pm(static_cast<int>(std::ceil(size * dpr)), static_cast<int>(std::ceil(size * dpr)));
    pm.setDevicePixelRatio(dpr);
    // A new pixmap's content is undefined until it is filled.
    pm.fill(Qt::transparent);
    return pm;
}

// Stored length: a line break counts as CR LF.
qsizetype delkaUlozeni(const QString& text)
{
    // "a", a line break and "b" are 3 characters in the box but 4 when stored.
    return text.size() + text.count(QLatin1Char('\n'));
}
}

QLabel* popisek(QWidget* parent, const char* name, const char* key, const QString& design)
{
    auto* l = new QLabel(design, parent);
    l->setObjectName(QString::fromLatin1(name));
    NastavTag(l, QString::fromLatin1(key));
    return l;
}

QuorixButton* tlacitko(QWidget* parent, const char* name, const char* tag, const QString& design, const char* picture)
{
    auto* b = new QuorixButton(design, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setBorderEdged(true);
    b->setPictureSize(QuorixButton::Small);
    if (picture)
        b->setPicture(Ikona(QString::fromLatin1(picture)));
    NastavTag(b, QString::fromLatin1(tag));
    return b;
}

void kody(QWidget* control, const char* key, const char* rule, const char* format)
{
    // These are dynamic properties, so they fit any kind of widget, but a misspelt name raises no
    // error on either side.
    control->setProperty("TextKey", QString::fromLatin1(key));
    // The field's name, also where its label stands apart (ingredients, procedure).
    control->setAccessibleName(TextLokalizace(QString::fromLatin1(key)));
    control->setProperty("DataField", QString::fromLatin1(rule));
    control->setProperty("DataFormat", QString::fromLatin1(format));
}

void obarvit(QWidget* control, const QColor& colour, bool viewMode)
{
    const QPalette desktop = QApplication::palette(control);
    if (qobject_cast<QRadioButton*>(control) || qobject_cast<QCheckBox*>(control)) {
        // These controls show the colour only when they fill their own background. An invalid
        // colour means "none": filling is switched off and the window's colour put back.
        control->setAutoFillBackground(colour.isValid());
        NastavitPozadi(control, QPalette::Window,
                       colour.isValid() ? colour : control->window()->palette().color(QPalette::Window));
        return;
    }
    // The fields' light grey and the white behind read-only text follow a dark scheme; the
    // focused field keeps its own colour, with a text that reads on it.
    const QColor back = (colour == kEditBack || colour == kViewBack) ? SvetlePozadi(colour, desktop) : colour;
    QPalette pal = control->palette();
    // Starting again from the desktop's text colours in all three groups undoes the Disabled
    // colours that an earlier call with viewMode may have left.
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, role, desktop.color(group, role));
    NastavitPozadi(pal, QPalette::Base, back);
    if (qobject_cast<QComboBox*>(control))
        NastavitPozadi(pal, QPalette::Button, back);
    // Locked fields in view mode read like printed text, not greyed.
    if (viewMode)
        for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            pal.setColor(QPalette::Disabled, role, pal.color(QPalette::Active, role));
    control->setPalette(pal);
}

QPixmap hvezda(bool full, int size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    // The centre lies a little low because a five-pointed star reaches less far down than up. At
    // size 100 it is at 54: the top point is at 7 and the two lower ones near 92, which leaves
    // similar margins.
    const QPointF c(size / 2.0, size / 2.0 + size * 0.04);
    const double outer = size * 0.47;
    const double inner = outer * 0.45;
    // Ten corners, 36 degrees apart, alternate between the outer and inner radius. The first angle
    // is -90 degrees, which points up because y grows downwards.
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    // An empty star is an outline that shows on the window, filled with a shade of the window
    // (no light patch under a dark scheme).
    const QPalette& desktop = QApplication::palette();
    const QColor window = desktop.color(QPalette::Window);
    const QColor edge = full ? QColor(0xC7, 0x8A, 0x00) : CitelnyOdstin(window, QColor(0xB4, 0xB4, 0xB4));
    p.setPen(QPen(edge, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(full ? QColor(0xF7, 0xB5, 0x00) : SvetlePozadi(QColor(0xEC, 0xEC, 0xEC), desktop));
    p.drawPath(star);
    return pm;
}

QPixmap srdce(bool on, int size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPainterPath heart;
    // The outline starts at the bottom tip, climbs the left side to the notch at 0.30 and returns
    // down the right. The right half mirrors the left (0.12 against 0.88, 0.04 against 0.96), so a
    // change on one side needs its counterpart.
    heart.moveTo(s * 0.5, s * 0.86);
    heart.cubicTo(s * 0.12, s * 0.58, s * 0.04, s * 0.36, s * 0.16, s * 0.22);
    heart.cubicTo(s * 0.28, s * 0.08, s * 0.46, s * 0.12, s * 0.5, s * 0.30);
    heart.cubicTo(s * 0.54, s * 0.12, s * 0.72, s * 0.08, s * 0.84, s * 0.22);
    heart.cubicTo(s * 0.96, s * 0.36, s * 0.88, s * 0.58, s * 0.5, s * 0.86);
    p.setPen(
        QPen(on ? QColor(0xB0, 0x1C, 0x3C) : QColor(0x9A, 0x9A, 0x9A), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(on ? QColor(0xE0, 0x2F, 0x55) : QColor(Qt::transparent));
    p.drawPath(heart);
    return pm;
}

QPixmap anoNe(bool yes, int size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(yes ? QColor(0x2E, 0x9E, 0x48) : QColor(0xC4, 0xC4, 0xC4));
    // The half-unit inset keeps the smoothed edge of the circle inside the picture.
    p.drawEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
    p.setPen(QPen(Qt::white, s * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (yes) {
        QPainterPath tick;
        tick.moveTo(s * 0.28, s * 0.52);
        tick.lineTo(s * 0.44, s * 0.68);
        tick.lineTo(s * 0.73, s * 0.35);
        // drawPath() would also fill an open path, so the circle's brush is switched off first.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        p.drawLine(QPointF(s * 0.33, s * 0.33), QPointF(s * 0.67, s * 0.67));
        p.drawLine(QPointF(s * 0.67, s * 0.33), QPointF(s * 0.33, s * 0.67));
    }
    return pm;
}

QString naUlozeni(const QString& text)
{
    QString t = text;
    // Everything is brought to LF first. Replacing LF directly would turn an existing CR LF into
    // CR CR LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

QString naZobrazeni(const QString& text)
{
    QString t = text;
    // The pair has to go before the lone CR, or one CR LF would become two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void OmezenyText::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    // Keys such as Backspace also carry text, but a control character, so a printable first
    // character is required, or one of the named keys.
    const bool inserts = !typed.isEmpty()
                         && (typed.at(0).isPrint() || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter
                             || e->key() == Qt::Key_Tab);
    if (inserts && !isReadOnly() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // The selection is added back because the typed text replaces it. With a limit of 100 and
        // 99 used, a letter still fits, but Return needs 2 and is refused.
        const qsizetype free = m_max - delkaUlozeni(toPlainText()) + delkaUlozeni(textCursor().selectedText());
        const qsizetype need = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ? 2 : typed.size();
        if (need > free) {
            // Accepting the refused key keeps it from travelling on to the parent widget.
            e->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

void OmezenyText::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Line breaks are unified before measuring, so that a pasted CR LF counts as 2 and not 3.
    QString text = naZobrazeni(source->text());
    const qsizetype free = m_max - delkaUlozeni(toPlainText()) + delkaUlozeni(textCursor().selectedText());
    // The text is cut from its end until it fits: with 3 free, "a", a break and "b" (4) lose the
    // "b". With no room left, nothing of it remains.
    while (!text.isEmpty() && delkaUlozeni(text) > free)
        text.chop(1);
    textCursor().insertText(text);
    ensureCursorVisible();
}
