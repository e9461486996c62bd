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
// The window `window` belongs over: its parent's window, else the active window, else the main
// window; nullptr when that is hidden, minimised or the window itself.
QWidget* VlastnikOkna(const QWidget* window);
// Centres `window` over its owner (VlastnikOkna; the screen's middle without one), then fits it
// into the screen as UmisteniOkna does.
void UmisteniNadVlastnikem(QWidget* window);
// Fits every top-level window when it is shown (menus, tooltips and other popups aside), and
// centres every dialog, message box and owned window over its owner, at each showing, unless the
// program placed it itself; a size the window takes in its own show event keeps it centred. The
// toolkit installs this at start-up (InstallToolkit), so windows need not call it themselves.
void HlidaniVelikostiOken();
// A drop-down list opens with at most `items` rows and scrolls the rest: the desktop style
// would otherwise open a long one (the categories) over the whole height of the screen.
void OmezeniSeznamu(QComboBox* box, int items);
