#pragma once
#include <QColor>
#include <QString>

// Colours are stored as Windows colour numbers (blue * 65536 + green * 256 + red) in decimal text.
QColor BarvaZBGR(const QString& stored);
QString BGRZBarvy(const QColor& colour);
// Black or white, whichever reads better on `background`.
QColor KontrastniText(const QColor& background);
