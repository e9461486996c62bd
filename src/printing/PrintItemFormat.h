#pragma once
#include "printing/PrintLayout.h"

#include <QColor>
#include <QString>
#include <optional>

// How a shown item of the print layout is set, read from its layout values. A value left empty
// (Null) sets nothing, so the item keeps the format it was written with; an empty Yes/No counts
// as No. The print document and the RTF export both set items so.
struct VzhledPolozky {
    bool novyRadek = false;
    std::optional<int> zarovnani; // as the rich document stores it: 0 left, 1 right, 2 centre
    QString pismo;                // "" for none
    std::optional<double> velikost;
    bool tucne = false;
    std::optional<QColor> barva;
    bool kurziva = false;
    bool podtrzeni = false;
};

VzhledPolozky VzhledPolozkySestavy(const PolozkaSestavy& polozka);
