#pragma once
#include <QString>

// The E-number lookup without its window: what the window shows for the text of its box.
struct VysledekEcka {
    QString obrazek;    // the picture key "o0" .. "o4", "" for none (an unknown number has none)
    QString text;       // the result text, lines joined by "\n"
    bool tucne = false; // the text is a warning
    QString kategorie;  // the category as stored, "" when the number is not in table Ecka
};
// Looks the box's text up in table Ecka (through PopisEcka).
VysledekEcka VyhledaniEcka(const QString& cislo);
// The text of E-number category k (0-4).
QString TextKategorieEcka(int k);
