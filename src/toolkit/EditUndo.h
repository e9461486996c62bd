#pragma once

class QWidget;

// Undo of an edit box (QLineEdit, QTextEdit, QPlainTextEdit); other widgets have none.
bool MoznoVratit(QWidget* edit);
void Vratit(QWidget* edit);
