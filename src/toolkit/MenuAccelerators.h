#pragma once
// Alt-key accelerators of menus: "&" before a letter of an item's text. The language texts
// carry them where a text serves only a menu; the items whose texts serve elsewhere too (or are
// names of the user's own, such as categories) get a free letter when the menu is built.
#include <QChar>
#include <QString>

class QMenu;
class QMenuBar;

// The character "&" marks in `text` ("&&" is a literal ampersand), or a null QChar.
QChar AkceleratorTextu(const QString& text);
// `text` as shown where no accelerator belongs: the marking "&" gone, "&&" one "&".
QString BezAkceleratoru(const QString& text);
// Gives every item of `menu` and of its submenus that has no accelerator the first letter or
// digit not yet taken in its menu: ASCII ones first, so that Alt reaches them on every
// keyboard, a word's first letter before the others. Items that already have one keep it.
void DoplneniAkceleratoru(QMenu* menu);
// The same for the menus of a bar and their titles.
void DoplneniAkceleratoru(QMenuBar* bar);
