#pragma once
// Checks of menus' Alt-key accelerators.
#include <QStringList>

class QMenu;
class QMenuBar;
class QWidget;

// What is wrong with the accelerators of `menu` and its submenus: an item without one, or two
// items of one menu with the same letter (none when all is well).
QStringList ChybyAkceleratoru(const QMenu* menu);
// The same for a menu bar: its titles, then each of its menus.
QStringList ChybyAkceleratoru(const QMenuBar* bar);
// Presses Alt and each title's letter in `from` (a control of the bar's active window) and
// closes the menu again with Esc; the titles whose menu did not open.
QStringList NeotevreneAltem(QMenuBar* bar, QWidget* from);
