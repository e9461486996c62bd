#pragma once
// Finds the texts a shown window cuts: labels, buttons, fields, drop-down lists, tab strips,
// tool bars and list items whose text needs more room than the control gives it, and controls
// their parents clip (a scroll area's contents excepted: they scroll).
#include <QStringList>

class QWidget;

// One line per cut text: the control's object name (or class), its text, what the text needs
// and what it has. Empty when every text shows whole.
QStringList CutTexts(QWidget* window);
