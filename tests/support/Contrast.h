#pragma once
// Readability of a window's texts under a colour scheme: the palettes of a dark and a light
// desktop, and a check of every shown label and input field of a window against the background
// it is painted on, by the colours the widgets actually paint with (their palettes, which also
// carry the colours of style sheets).
#include <QPalette>
#include <QStringList>

class QWidget;

// A dark desktop scheme as qt6ct's "darker" scheme sets it (light text on near-black windows).
QPalette DarkDesktopPalette();
// The light scheme of Qt's own style.
QPalette LightDesktopPalette();
// Sets `palette` on the application and lets every widget take it.
void UseDesktopPalette(const QPalette& palette);

// One line for every shown QLabel with text, flat button (a link), input field (line edit, spin
// box, combo box, text box) and item view of `window` whose text colour reaches less than `minimum` contrast against
// its background: "FTKategorie (QComboBox) 1.2:1 #ffffff on #f3f3f3". Views are checked for
// their plain, alternate and selected rows.
QStringList UnreadableTexts(QWidget* window, double minimum = 4.5);
// How many labels and fields UnreadableTexts looked at in `window` (a check that found nothing
// to check proves nothing).
int CheckedTexts(QWidget* window);
