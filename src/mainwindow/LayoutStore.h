#pragma once
#include <QVector>

// What the main window keeps of its layout in table Nastaveni: the widths of the ten grid
// columns ("Width1" to "Width10") and of the navigation tree ("WidthStrom"), in twips, and the
// grid's sort column and direction. Sizes stored in twips stay twips; the window works in pixels.
namespace LayoutStore {
inline constexpr double kTwipsPerPixel = 15.0;
int twipsToPixels(double twips);
int pixelsToTwips(int pixels);

// The ten column widths in pixels; a width that is missing, no number or not positive counts
// as 2000 twips, and no column is narrower than 16 pixels.
QVector<int> columnWidths();
// The tree's width in pixels; a stored width under 300 twips (or none) counts as 3375.
int treeWidth();
// Stores the column widths (pixels), the tree width (twips) and the current sort column and
// direction (RazeniSloupec, RazeniSmer).
void save(const QVector<int>& columnPixels, int treeTwips);
}
