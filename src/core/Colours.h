#pragma once
#include <QColor>
#include <QPalette>
#include <QString>

// Colours are stored as Windows colour numbers in decimal text: blue * 65536 + green * 256 + red,
// or a system colour 0x800000nn (index nn), which as a signed 32-bit number is negative
// (the application-workspace colour 0x8000000C is stored as -2147483636).
QColor BarvaZBGR(const QString& stored);
QString BGRZBarvy(const QColor& colour);
// Black or white, whichever reads better on `background`.
QColor KontrastniText(const QColor& background);
// The contrast ratio of two colours as the accessibility guidelines (WCAG) compute it, 1 to 21.
double PomerKontrastu(const QColor& a, const QColor& b);
// The ratio normal text needs to be readable.
inline constexpr double kCitelnyKontrast = 4.5;
// `preferred` when it reads on `background`, else black or white, whichever reads better.
QColor CitelnyText(const QColor& background, const QColor& preferred);
// `colour` when it reads on `background`, else the same hue made lighter (on a dark background)
// or darker (on a light one) as far as it takes to read: a link stays a link. `minimum` is the
// contrast asked for (3:1 is enough for a symbol's lines).
QColor CitelnyOdstin(const QColor& background, const QColor& colour, double minimum = kCitelnyKontrast);
// A quieter shade of `text` on `background` (a hint beside the data) that still reads on it.
QColor TlumenyText(const QColor& background, const QColor& text);
// True when the palette's window is darker than its text, as under a dark desktop colour scheme.
bool TmavaPaleta(const QPalette& palette);
// A background the Parts give as a light colour (the light grey of the recipe's fields, white
// behind read-only text) under `palette`: the colour itself under a light scheme; under a dark
// one the palette's own field colour, moved towards its text by as much as `light` is darker
// than white, so that the fields keep their look without a light patch in a dark window.
QColor SvetlePozadi(const QColor& light, const QPalette& palette);

// The colour of a 32-bit colour number: an RGB number as above, or a system colour taken from
// the application's palette. Anything else gives the default colour 16760767.
QColor BarvaZCisla(qint32 value);
// The colour number of the decimal text `stored` (signed, or unsigned up to 0xFFFFFFFF), or
// `fallback` when the text is no such number.
qint32 CisloBarvy(const QString& stored, qint32 fallback);
// The number of the system colour with index `index` (0x80000000 | index), and the test for one.
constexpr qint32 SystemovaBarva(int index)
{
    return static_cast<qint32>(0x80000000u | static_cast<quint32>(index));
}
constexpr bool JeSystemovaBarva(qint32 value)
{
    return (static_cast<quint32>(value) & 0xFFFFFF00u) == 0x80000000u;
}
// The default colour for a missing or unreadable value (red 191, green 191, blue 255).
inline constexpr qint32 kVychoziBarva = 16760767;

// The colour holders of the main window that the grid, the marking and other windows read; the
// settings window rewrites them. The "S" ones are the desktop's colours, used when setting
// slot 33 asks for them.
struct ColourHolders {
    QColor FCButtonShadow, FCHighlight, FCToolTip, FCAktualText, FCOznacText, FCAplicationWorkspace, FCFToolTip;
    QColor FCButtonShadowS, FCHighlightS, FCToolTipS, FCAplicationWorkspaceS, FCFToolTipS, FCAktualTextS, FCOznacTextS;
    QColor heading;
};
