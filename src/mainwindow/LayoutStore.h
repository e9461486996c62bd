#pragma once
#include <QStringList>
#include <QVector>

// What the main window keeps of its layout in table Nastaveni: the widths of the ten grid
// columns ("Width1" to "Width10") in pixels, the width of the navigation tree ("WidthStrom") in
// twips, and the grid's sort column and direction.
namespace LayoutStore {
inline constexpr double kTwipsPerPixel = 15.0;
int twipsToPixels(double twips);
int pixelsToTwips(int pixels);

// The widths the columns start with, in pixels (those the upgrade resets them to).
inline constexpr int kDefaultWidths[10] = {78, 246, 64, 60, 75, 47, 52, 61, 59, 61};
// Widths adding up to more than this are no pixels of this grid: they start afresh.
inline constexpr int kWidthSumLimit = 5000;
inline constexpr int kNarrowestColumn = 16;

// The ten column widths from the ten stored texts: a text that is no whole number of at most
// six digits (missing, empty, "nan", "1e30", negative) or is 0 gives the column its default
// width; a set that adds up to more than kWidthSumLimit (the twips an earlier build stored) gives
// every column its default width. No column is narrower than kNarrowestColumn.
QVector<int> SirkySloupcu(const QStringList& stored);

// The ten column widths in pixels, as stored.
QVector<int> columnWidths();
// The tree's width in pixels; a stored width that is no number or under 300 twips (or none)
// counts as 3375.
int treeWidth();
// Stores the column widths (pixels), the tree width (twips) and the current sort column and
// direction (RazeniSloupec, RazeniSmer).
void save(const QVector<int>& columnPixels, int treeTwips);
}
