/*
 * Asks an edit box for undo, or performs it, by trying three widget types in turn; for other
 * widgets and for null qobject_cast gives null, so the answer is false and nothing is undone.
 */
#include "toolkit/EditUndo.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

bool MoznoVratit(QWidget* edit)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        return line->isUndoAvailable();
    if (auto* text = qobject_cast<QTextEdit*>(edit))
        return text->document()->isUndoAvailable();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        return plain->document()->isUndoAvailable();
    return false;
}

void Vratit(QWidget* edit)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->undo();
    else if (auto* text = qobject_cast<QTextEdit*>(edit))
        text->undo();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        plain->undo();
}
