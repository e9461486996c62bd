// QuorixButton's layout and drawing: the picture and caption placed by QuorixLayout, the flat,
// raised and edged looks, hover, press and focus, painted with QPainter.
#include "toolkit/QuorixButton.h"

#include "core/Colours.h"
#include "toolkit/IconMap.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kMinimumSide = 10;
constexpr qreal kRadius = 4.0;

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// A mark that must show on `ground` (3:1, the rule for focus marks): `preferred` when it does,
// else the first of the others that does.
QColor markOn(const QColor& ground, const QColor& preferred, const QColor& text)
{
    if (PomerKontrastu(ground, preferred) >= 3.0)
        return preferred;
    if (PomerKontrastu(ground, text) >= 3.0)
        return text;
    return KontrastniText(ground);
}
}

QSize QuorixButton::measureCaption(int innerWidth) const
{
    if (text().isEmpty())
        return QSize(0, 0);
    // One pixel of margin each side, the caption wrapped to what is left of the inner width.
    const int wrap = qMax(1, innerWidth - 2);
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, wrap, 1 << 20),
                                               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                                               text());
    return QSize(r.width() + 2, r.height());
}

QuorixLayout QuorixButton::CurrentLayout() const
{
    QuorixLayoutInput in;
    in.width = width();
    in.height = height();
    in.hasPicture = !m_picture.isNull();
    in.picture = QSize(m_pictureWidth, m_pictureHeight);
    in.hasCaption = !text().isEmpty();
    in.caption = measureCaption(QuorixInnerRect(width(), height()).width());
    in.position = m_picturePosition;
    in.previousPicture = m_lastPicture;
    const QuorixLayout out = CalcLayout(in);
    m_lastPicture = out.picture;
    return out;
}

QSize QuorixButton::sizeHint() const
{
    const bool hasPicture = !m_picture.isNull();
    QSize caption(0, 0);
    if (!text().isEmpty()) {
        caption = fontMetrics().size(Qt::TextShowMnemonic, text());
        caption.rwidth() += 2;
    }
    const QSize picture = hasPicture ? QSize(m_pictureWidth, m_pictureHeight) : QSize(0, 0);
    QSize content = caption;
    if (hasPicture && !text().isEmpty()) {
        if (m_picturePosition == Above || m_picturePosition == Below)
            content = QSize(qMax(caption.width(), picture.width()), caption.height() + kQuorixGap + picture.height());
        else if (m_picturePosition == Left || m_picturePosition == Right)
            content = QSize(caption.width() + kQuorixGap + picture.width(), qMax(caption.height(), picture.height()));
    } else if (hasPicture) {
        content = picture;
    }
    if (text().isEmpty())
        return content + QSize(2 * kQuorixInset + 4, 2 * kQuorixInset + 4);
    const QSize padded = content + QSize(2 * kQuorixInset + 16, 2 * kQuorixInset + 6);
    return QSize(qMax(padded.width(), 88), qMax(padded.height(), 30));
}

QSize QuorixButton::minimumSizeHint() const
{
    // Like a push button, a captioned button is not squeezed below its caption by a layout.
    if (!text().isEmpty())
        return sizeHint();
    return QSize(kMinimumSide, kMinimumSide);
}

void QuorixButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPalette& pal = palette();
    const int W = width();
    const int H = height();

    if (m_backColor.isValid())
        p.fillRect(rect(), m_backColor);
    const QColor base = m_backColor.isValid() ? m_backColor : pal.color(QPalette::Window);
    const QColor accent = pal.color(QPalette::Active, QPalette::Highlight);
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const bool pressedLook = PressedLook();
    const bool enabled = isEnabled();
    // On a dark ground a raised face is lifted only a little: a light face would take the light
    // caption and symbols of a dark scheme below readability.
    const bool darkGround = KontrastniText(base) == white;
    // A colour of the window's own (a bullet) shows as it is in a dark window, not lifted to a
    // light patch.
    const bool ownColour = m_backColor.isValid() && TmavaPaleta(pal);
    const qreal lift = darkGround ? 0.08 : (ownColour ? 0.0 : 0.55);
    const qreal liftLit = darkGround ? 0.16 : (ownColour ? 0.08 : 0.75);

    // The frame: the flat look has none while idle, a soft raised one under the mouse and a
    // sunken one while pressed; the edged look always has one.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill;
    QColor border;
    bool sunken = false;
    if (!m_borderEdged) {
        if (pressedLook) {
            fill = mix(base, accent, 0.24);
            border = mix(base, accent, 0.62);
            sunken = true;
        } else if (m_hovering && enabled) {
            fill = mix(base, accent, 0.10);
            border = mix(base, accent, 0.42);
        } else if (m_raised) {
            fill = mix(base, white, lift);
            border = darkGround ? mix(base, white, 0.3) : mix(base, black, 0.24);
        }
        if ((m_raised && m_showBorderOnFocus && m_focused && !pressedLook) || (m_default && enabled))
            border = markOn(fill.isValid() ? fill : base, accent, pal.color(QPalette::ButtonText));
    } else {
        if (pressedLook) {
            fill = mix(base, black, 0.09);
            border = mix(base, black, 0.40);
            sunken = true;
        } else {
            fill = mix(base, white, (m_hovering || m_focused) && enabled ? liftLit : lift);
            border = ((m_hovering || m_focused) && enabled) ? mix(base, accent, 0.75)
                                                            : (darkGround ? mix(base, white, 0.3) : mix(base, black, 0.28));
        }
        if (m_default && enabled && !pressedLook)
            border = markOn(fill, accent, pal.color(QPalette::ButtonText));
    }
    if (fill.isValid()) {
        if (!enabled)
            fill = mix(fill, base, 0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(frame, kRadius, kRadius);
        if (sunken) {
            // A faint inner shadow along the top edge.
            QPainterPath clip;
            clip.addRoundedRect(frame, kRadius, kRadius);
            p.save();
            p.setClipPath(clip);
            p.setPen(QPen(mix(fill, black, 0.12), 2.0));
            p.drawLine(QPointF(0, 1), QPointF(W, 1));
            p.restore();
        } else if (m_borderEdged || (m_raised && !m_hovering)) {
            // A hairline of shade under a raised button.
            QPainterPath clip;
            clip.addRoundedRect(frame, kRadius, kRadius);
            p.save();
            p.setClipPath(clip);
            p.setPen(QPen(mix(fill, black, 0.10), 1.0));
            p.drawLine(QPointF(0, H - 1.5), QPointF(W, H - 1.5));
            p.restore();
        }
    }

    const QuorixLayout layout = CurrentLayout();
    const int shift = pressedLook ? 1 : 0;

    // The caption's colour: the chosen or the desktop's, when it reads on the face.
    const QColor face = fill.isValid() ? fill : base;
    const QColor caption = CitelnyText(face, m_foreColor.isValid() ? m_foreColor
                                                                   : pal.color(QPalette::Active, QPalette::ButtonText));

    // Picture, stretched to its set size, greyed while disabled.
    if (!m_picture.isNull()) {
        const QRect target = layout.picture.translated(shift, shift).toQRect();
        if (target.width() > 0 && target.height() > 0) {
            const QIcon::Mode mode = !enabled ? QIcon::Disabled : (m_hovering ? QIcon::Active : QIcon::Normal);
            const QPixmap pm = m_picture.pixmap(target.size(), devicePixelRatioF(), mode);
            // The theme draws its symbols for the window; on another face they may need a shade.
            p.drawPixmap(target, mode == QIcon::Disabled ? pm : CitelnyObrazek(pm, face, 3.3));
        }
    }

    // Focus mark inside the frame, solid so that it shows on any face.
    if (m_focused && m_showFocusRect) {
        p.setPen(QPen(markOn(face, accent, caption), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(3.5, 3.5, W - 7.0, H - 7.0), kRadius - 1, kRadius - 1);
    }

    // Caption.
    if (!text().isEmpty()) {
        const QRect r = layout.caption.translated(shift, shift).toQRect().adjusted(1, 0, -1, 0);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
        p.setFont(font());
        if (enabled) {
            p.setPen(caption);
            p.drawText(r, flags, text());
        } else {
            // Engraved: a light copy one pixel down and right (on a light face), the grey text over it.
            if (!darkGround) {
                QColor light = pal.color(QPalette::Light);
                light.setAlphaF(0.8);
                p.setPen(light);
                p.drawText(r.translated(1, 1), flags, text());
            }
            p.setPen(mix(face, caption, 0.5));
            p.drawText(r, flags, text());
        }
    }

    if (border.isValid()) {
        if (!enabled)
            border = mix(border, base, 0.5);
        p.setPen(QPen(border, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame, kRadius, kRadius);
    }
}

void QuorixButton::resizeEvent(QResizeEvent* e)
{
    QAbstractButton::resizeEvent(e);
    // Never smaller than 10 x 10, so that there is always something to click.
    if (width() < kMinimumSide || height() < kMinimumSide) {
        resize(qMax(width(), kMinimumSide), qMax(height(), kMinimumSide));
        return;
    }
    Refresh();
}
