#pragma once
#include <QString>

// The body-mass index calculator without its window.

struct VysledekBMI {
    bool platny = false; // false: the inputs give nothing to show
    double index = 0;    // unrounded
    QString klicKategorie;
    QString textIndexu;    // rounded to one decimal, Czech format
    QString textKategorie; // the category's text
    QString textRozsahu;   // the normal weight range for the height, "57,8 - 72 kg"
};
// Height in cm and weight in kg as typed.
VysledekBMI VypocetBMI(const QString& vyska, const QString& hmotnost, bool muz);

// The inputs the calculator remembers.
struct VstupyBMI {
    bool muz = false;
    QString vyska;
};
VstupyBMI NacteniVstupuBMI();
// Stored only when both boxes hold something; otherwise the stored inputs stay.
void UlozeniVstupuBMI(const QString& vyska, const QString& hmotnost, bool muz);
