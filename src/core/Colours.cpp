#include "core/Colours.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {
QColor fromRgbNumber(qint64 v)
{
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

// The palette colour standing in for Windows system colour `index`. The roles follow the ones the
// main window gives its holders of the system colours, so that both show the same colour.
bool systemColour(int index, QColor* colour)
{
    struct Role {
        int index;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    static constexpr Role kRoles[] = {
        {0, QPalette::Active, QPalette::Button},             // scroll bar
        {1, QPalette::Active, QPalette::Dark},               // desktop
        {2, QPalette::Active, QPalette::Highlight},          // active title bar
        {3, QPalette::Inactive, QPalette::Mid},              // inactive title bar
        {4, QPalette::Active, QPalette::Window},             // menu
        {5, QPalette::Active, QPalette::Base},               // window background
        {6, QPalette::Active, QPalette::Shadow},             // window frame
        {7, QPalette::Active, QPalette::WindowText},         // menu text
        {8, QPalette::Active, QPalette::Text},               // window text
        {9, QPalette::Active, QPalette::WindowText},         // title-bar text
        {10, QPalette::Active, QPalette::Mid},               // active border
        {11, QPalette::Active, QPalette::Midlight},          // inactive border
        {12, QPalette::Active, QPalette::Dark},              // application workspace
        {13, QPalette::Active, QPalette::Highlight},         // highlight
        {14, QPalette::Active, QPalette::HighlightedText},   // highlight text
        {15, QPalette::Active, QPalette::Button},            // button face
        {16, QPalette::Active, QPalette::Mid},               // button shadow
        {17, QPalette::Disabled, QPalette::Text},            // grey text
        {18, QPalette::Active, QPalette::ButtonText},        // button text
        {19, QPalette::Inactive, QPalette::HighlightedText}, // inactive title-bar text
        {20, QPalette::Active, QPalette::Light},             // button highlight
        {21, QPalette::Active, QPalette::Shadow},            // dark 3D shadow
        {22, QPalette::Active, QPalette::Midlight},          // light 3D
        {23, QPalette::Active, QPalette::ToolTipText},       // info text
        {24, QPalette::Active, QPalette::ToolTipBase},       // info background
        {26, QPalette::Active, QPalette::Link},              // hot-tracked item
        {27, QPalette::Active, QPalette::Highlight},         // active title-bar gradient
        {28, QPalette::Inactive, QPalette::Mid},             // inactive title-bar gradient
        {29, QPalette::Active, QPalette::Highlight},         // menu highlight
        {30, QPalette::Active, QPalette::Window},            // menu bar
    };
    for (const Role& r : kRoles)
        if (r.index == index) {
            *colour = QGuiApplication::palette().color(r.group, r.role);
            return true;
        }
    return false;
}
}

QColor BarvaZCisla(qint32 value)
{
    QColor c;
    if (JeSystemovaBarva(value) && systemColour(static_cast<int>(value & 0xFF), &c))
        return c;
    if (value >= 0 && value <= 0xFFFFFF)
        return fromRgbNumber(value);
    return fromRgbNumber(kVychoziBarva);
}

qint32 CisloBarvy(const QString& stored, qint32 fallback)
{
    bool ok = false;
    const qlonglong v = stored.trimmed().toLongLong(&ok);
    if (!ok || v < static_cast<qlonglong>(INT32_MIN) || v > static_cast<qlonglong>(UINT32_MAX))
        return fallback;
    return static_cast<qint32>(static_cast<quint32>(v));
}

QColor BarvaZBGR(const QString& stored)
{
    return BarvaZCisla(CisloBarvy(stored, kVychoziBarva));
}

QString BGRZBarvy(const QColor& colour)
{
    return QString::number(colour.red() + colour.green() * 256 + colour.blue() * 65536);
}

namespace {
double relativeLuminance(const QColor& c)
{
    auto channel = [](float v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}
}

QColor KontrastniText(const QColor& background)
{
    return PomerKontrastu(background, Qt::black) >= PomerKontrastu(background, Qt::white) ? QColor(Qt::black)
                                                                                          : QColor(Qt::white);
}

double PomerKontrastu(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor CitelnyText(const QColor& background, const QColor& preferred)
{
    if (preferred.isValid() && PomerKontrastu(background, preferred) >= kCitelnyKontrast)
        return preferred;
    return KontrastniText(background);
}

QColor CitelnyOdstin(const QColor& background, const QColor& colour, double minimum)
{
    if (PomerKontrastu(background, colour) >= minimum)
        return colour;
    const QColor c = colour.toRgb();
    const QColor target = KontrastniText(background);
    for (double k = 0.1; k < 1.0; k += 0.1) {
        const QColor mixed = QColor::fromRgbF(c.redF() + (target.redF() - c.redF()) * k,
                                              c.greenF() + (target.greenF() - c.greenF()) * k,
                                              c.blueF() + (target.blueF() - c.blueF()) * k);
        if (PomerKontrastu(background, mixed) >= minimum)
            return mixed;
    }
    return target;
}

QColor TlumenyText(const QColor& background, const QColor& text)
{
    const QColor b = background.toRgb();
    const QColor t = CitelnyText(background, text).toRgb();
    // Towards the background in steps, as far as the text still reads.
    QColor best = t;
    for (double k = 0.05; k <= 0.5; k += 0.05) {
        const QColor c = QColor::fromRgbF(t.redF() + (b.redF() - t.redF()) * k, t.greenF() + (b.greenF() - t.greenF()) * k,
                                          t.blueF() + (b.blueF() - t.blueF()) * k);
        if (PomerKontrastu(background, c) < kCitelnyKontrast + 0.3)
            break;
        best = c;
    }
    return best;
}

bool TmavaPaleta(const QPalette& palette)
{
    // Dark when the window is darker than its text: light text on a dark ground.
    return relativeLuminance(palette.color(QPalette::Active, QPalette::Window))
           < relativeLuminance(palette.color(QPalette::Active, QPalette::WindowText));
}

QColor SvetlePozadi(const QColor& light, const QPalette& palette)
{
    if (!TmavaPaleta(palette))
        return light;
    const QColor base = palette.color(QPalette::Active, QPalette::Base).toRgb();
    const QColor text = palette.color(QPalette::Active, QPalette::Text).toRgb();
    const double t = 1.0 - light.toRgb().lightnessF();
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return QColor::fromRgbF(mix(base.redF(), text.redF()), mix(base.greenF(), text.greenF()),
                            mix(base.blueF(), text.blueF()));
}
