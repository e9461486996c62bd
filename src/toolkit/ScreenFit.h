#pragma once
#include <QMargins>
#include <QRect>

class QComboBox;
class QWidget;

// Every window of the program opens within the part of its screen that windows may take (the
// available geometry: the screen without task bars and panels), so that its buttons stay in
// reach on a small or high-DPI screen.

// The frame the window manager puts around `window` (title bar and borders): as the platform
// reports it, or, on X11 before the window was first shown, what a usual title bar takes.
QMargins RamecekOkna(const QWidget* window);
// The available area of the screen `window` opens on, less its frame: where the window's own
// rectangle (QWidget::geometry) may lie.
QRect DostupnaPlochaOkna(const QWidget* window);
// Fits a top-level window into that area: a larger one shrinks (its minimum size with it, so
// that nothing holds it larger), one that stands out of it moves in. `centre` puts it in the
// middle of the area. Maximised and full-screen windows keep their state and get a normal size
// that fits.
void UmisteniOkna(QWidget* window, bool centre = false);
// Fits every top-level window when it is shown (menus, tooltips and other popups aside). The
// toolkit installs this at start-up (InstallToolkit), so windows need not call it themselves.
void HlidaniVelikostiOken();
// A drop-down list opens with at most `items` rows and scrolls the rest: the desktop style
// would otherwise open a long one (the categories) over the whole height of the screen.
void OmezeniSeznamu(QComboBox* box, int items);
