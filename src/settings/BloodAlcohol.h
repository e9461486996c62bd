#pragma once
#include <QString>
#include <QStringList>

// The blood-alcohol estimate without its window: the alcohol in the blood after one drink, in
// per mille, the hours until it is broken down and an advice text for the level.

struct VysledekAlkoholu {
    bool platny = false; // false: the inputs give nothing to show
    double promile = 0;  // unrounded
    QString textPromile; // rounded to four decimals, Czech format
    QString textHodin;   // rounded to two decimals
    QString klicRady;    // "" below 0.29 per mille
    QString textRady;
};
// Amount in dl (decimal comma allowed), alcohol content in %, weight in kg as typed; the
// metabolism as its list position 0-2 (-1: none chosen).
VysledekAlkoholu VypocetAlkoholu(const QString& mnozstvi, const QString& procento, const QString& hmotnost, int metabolismus,
                                 bool muz);

// The amount box keeps only digits and its first decimal comma.
QString FiltrMnozstviAlkoholu(const QString& text);
// The three metabolism entries (slow, normal, fast), in lower case.
QStringList SeznamMetabolismu();
// The list position for a stored AlkoholMetabolismus: -1 (none) to 2, otherwise 1.
int PoziceMetabolismu(const QString& ulozeno);
// Shows the warning that the result is only an estimate (the information button).
void UpozorneniAlkoholu();

struct VstupyAlkoholu {
    bool muz = false;
    int metabolismus = 1;
};
VstupyAlkoholu NacteniVstupuAlkoholu();
// The sex always; the metabolism only when one is chosen.
void UlozeniVstupuAlkoholu(bool muz, int metabolismus);
