#pragma once
#include <QColor>
#include <QString>

// Colours are stored as Windows colour numbers (blue * 65536 + green * 256 + red) in decimal text.
QColor BarvaZBGR(const QString& stored);
QString BGRZBarvy(const QColor& colour);
// Black or white, whichever reads better on `background`.
QColor KontrastniText(const QColor& background);

// The colour holders of the main window that the grid, the marking and other windows read; the
// settings window rewrites them. The "S" ones are the desktop's colours, used when setting
// slot 33 asks for them.
struct ColourHolders {
    QColor FCButtonShadow, FCHighlight, FCToolTip, FCAktualText, FCOznacText, FCAplicationWorkspace, FCFToolTip;
    QColor FCButtonShadowS, FCHighlightS, FCToolTipS, FCAplicationWorkspaceS, FCFToolTipS, FCAktualTextS, FCOznacTextS;
    QColor heading;
};
