/*
 * Works out the numbers behind a print preview: image sizes for a sheet, scroll bar settings for
 * one axis, and commands for keys. The functions keep no state and can be called in any order,
 * except that a Qt key has to go through KodKlavesy before KlavesoveZkratky can judge it. The two
 * switches share the same numeric codes, so a code changed in one must be changed in the other.
 */
#include "printing/PreviewScale.h"

#include <cmath>

namespace {
int rounded(double v)
{
    return static_cast<int>(std::nearbyint(v));
}
}

QStringList PopiskyMeritek()
{
    return {QStringLiteral("150%"), QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"),
            QStringLiteral("25%")};
}

std::array<QSize, kPocetMeritek> VelikostiMeritek(const QSizeF& papirPalce, double dpiX, double dpiY)
{
    const double w = papirPalce.width() * dpiX;
    const double h = papirPalce.height() * dpiY;
    // The root makes the area grow by 1.5: a side of 768 pixels becomes 941, not 1152.
    const double large = std::sqrt(150.0 / 100.0);
    const double factors[kPocetMeritek] = {large, 1.0, 0.75, 0.5, 0.25};
    std::array<QSize, kPocetMeritek> sizes;
    // At least one pixel per side, because a page image of empty size would come out null.
    for (int i = 0; i < kPocetMeritek; ++i)
        sizes[static_cast<size_t>(i)] = QSize(std::max(1, rounded(w * factors[i])), std::max(1, rounded(h * factors[i])));
    return sizes;
}

Posuvnik NastavitPosuvnik(int obraz, int okno)
{
    Posuvnik p;
    const int maximum = obraz - okno;
    // An image that fits keeps the defaults, and the division below never sees zero.
    if (maximum <= 0)
        return p;
    p.maximum = maximum;
    // An image of 1000 in a window of 600 gives maximum 400, 600 / 400 = 1.5 rounded to a small
    // step of 2, and a large step of 20.
    const int quotient = rounded(static_cast<double>(okno) / maximum);
    p.maly = quotient >= 1 ? quotient : 1;
    p.velky = p.maly;
    if (maximum >= 40)
        p.velky = std::max(rounded(maximum / 20.0), p.maly);
    return p;
}

PrikazNahledu KlavesoveZkratky(int kod, int shift)
{
    if (shift != 4)
        return PrikazNahledu::Zadny;
    switch (kod) {
    case 35:
    case 40:
        return PrikazNahledu::Posledni;
    case 36:
    case 38:
        return PrikazNahledu::Prvni;
    case 37:
        return PrikazNahledu::Predchozi;
    case 39:
        return PrikazNahledu::Dalsi;
    case 49:
    case 107:
    case 191:
        return PrikazNahledu::Zvetsit;
    case 109:
    case 187:
    case 189:
        return PrikazNahledu::Zmensit;
    case 80:
        return PrikazNahledu::Tisk;
    default:
        return PrikazNahledu::Zadny;
    }
}

int KodKlavesy(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool pad = modifiers & Qt::KeypadModifier;
    switch (qtKey) {
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Plus:
        // On a Czech keyboard "+" is the key of "1".
        return pad ? 107 : 49;
    case Qt::Key_Minus:
        return pad ? 109 : 189;
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Slash:
        return pad ? 111 : 191;
    default:
        break;
    }
    // The pad's digits become 96 to 105, which no shortcut uses, so "1" enlarges from the main row
    // alone.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return pad ? 96 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    return 0;
}
