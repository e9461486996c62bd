#pragma once
// Checks of menus' Alt-key accelerators.
#include <QStringList>

class QMenu;
class QMenuBar;

// What is wrong with the accelerators of `menu` and its submenus: an item without one, or two
// items of one menu with the same letter (none when all is well).
QStringList ChybyAkceleratoru(const QMenu* menu);
// The same for a menu bar: its titles, then each of its menus.
QStringList ChybyAkceleratoru(const QMenuBar* bar);
