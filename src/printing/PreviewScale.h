#pragma once
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <Qt>
#include <array>

// The arithmetic of the print preview: the five scales, the scroll bars and the keys.

inline constexpr int kPocetMeritek = 5;
// "150%", "100%", "75%", "50%", "25%": the entries of the scale list; index + 1 is the scale's number.
QStringList PopiskyMeritek();
// The page image at each scale, in screen pixels, for a sheet of `papirPalce` inches on a
// screen of `dpiX` x `dpiY` dots per inch: 150 % has one and a half times the area of 100 %
// (each side times the square root of 1.5), the others are linear. Halves round to even.
std::array<QSize, kPocetMeritek> VelikostiMeritek(const QSizeF& papirPalce, double dpiX, double dpiY);

// One scroll bar: an image of `obraz` pixels in a window of `okno` pixels. When the image is
// larger, the maximum is the difference, the small step the window over the maximum (at least
// 1) and the large step a twentieth of a maximum of 40 or more (never less than the small
// step); otherwise the maximum is 0.
struct Posuvnik {
    int maximum = 0;
    int maly = 1;
    int velky = 1;
};
Posuvnik NastavitPosuvnik(int obraz, int okno);

// What a key does in the preview's page area.
enum class PrikazNahledu { Zadny, Prvni, Posledni, Predchozi, Dalsi, Zvetsit, Zmensit, Tisk };
// Acts only with Alt alone (`shift` 4): End and Down go to the last page, Home and Up to the
// first, Left and Right one page back and on; "1", the pad's plus and 191 enlarge, the pad's
// minus, 187 and 189 reduce; P prints. `kod` is the key code as the handlers count them.
PrikazNahledu KlavesoveZkratky(int kod, int shift);
// That key code of a Qt key: arrows, Home and End, digits and letters as their characters,
// the pad's plus and minus, and the keys of "=", "-" and "/".
int KodKlavesy(int qtKey, Qt::KeyboardModifiers modifiers);
