#pragma once
#include <QColor>
#include <QPalette>

class QWidget;

// Colours a window sets itself always come in pairs: a background with a text colour that reads
// on it, so that they hold under a dark desktop scheme as well as under a light one.

// The text role painted on a background role: WindowText on Window, Text on Base, ButtonText on
// Button (the role itself for any other).
QPalette::ColorRole TextovaRole(QPalette::ColorRole pozadi);
// Puts `barva` into the background role `role` of every colour group of `p` and gives the
// matching text role a colour that reads on it: the palette's own text where it does, else black
// or white. Disabled text stays dimmer than normal text, yet legible.
void NastavitPozadi(QPalette& p, QPalette::ColorRole role, const QColor& barva);
// The same on the widget's palette, the text chosen from the desktop's text colour.
void NastavitPozadi(QWidget* w, QPalette::ColorRole role, const QColor& barva);
