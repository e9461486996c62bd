#pragma once
#include <QString>
#include <QVector>

// The language list of the settings dialog: one entry per language file of the folder Language.

struct PolozkaJazyka {
    QString text;   // the display name, " (", the file name and ")"
    QString soubor; // the file name, as the folder listing gives it
};

// Every "*.lng" file of the folder Language beside the program, sorted by the entries' text.
QVector<PolozkaJazyka> NacteniJazyku();
// The entry of the language file named by `langue` (a stored Langue, without ".lng"), found
// ignoring letter case; -1 when there is none.
int VyberJazyka(const QVector<PolozkaJazyka>& jazyky, const QString& langue);
// The value Langue takes for a chosen file: its file-name part without the extension ".lng".
// "" when that leaves nothing.
QString LangueZeSouboru(const QString& soubor);
