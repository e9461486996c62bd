#pragma once
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The program's pictures come from the desktop's installed icon theme. Windows ask for them by
// the picture keys they have always used ("Tisk", "Zavrit", "Help", ...); one table turns a key
// into theme icon names, the first one the theme has wins.

// The icon for a picture key; a null icon for a key the table does not know or no theme has.
QIcon Ikona(const QString& key);
// The theme names tried for a key, in order (empty for an unknown key).
QStringList NazvyIkony(const QString& key);
// Makes sure a complete icon theme is in use: the desktop's own when it set one, otherwise
// Breeze; behind it Breeze (or Adwaita behind Breeze) for the icons it lacks; under a dark
// palette the themes' dark variants (breeze-dark).
// Ikona() calls it; windows need not.
void PripravaMotivuIkon();

// `picture` as it shows on `ground`: unchanged when its lines (the strongest tenth of its opaque
// pixels) stand out `minimum` to 1, else moved towards black or white until they do. Theme icons
// are drawn for the theme's window; a button face or a striped row may be another ground.
QPixmap CitelnyObrazek(const QPixmap& picture, const QColor& ground, double minimum = 3.0);
// The icon with every picture it gives made readable on `ground` as above.
QIcon CitelnaIkona(const QIcon& icon, const QColor& ground);
