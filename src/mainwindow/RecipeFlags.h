#pragma once
#include <QString>

// The marks of one recipe that the grid's context menu shows ticked and sets: tried, rating,
// difficulty and favourite (columns of table Recepty).
struct ZnackyReceptu {
    bool vyzkouseno = false;
    int hodnoceni = 0;
    int narocnost = 0;
    bool oblibeny = false;
};
ZnackyReceptu NacteniZnacek(const QString& id);

// Rating 1-3; with `alsoTried` the recipe counts as tried too (setting slot 2).
void ZapisHodnoceni(const QString& id, int hodnoceni, bool alsoTried);
void ZapisNarocnosti(const QString& id, int narocnost);
void ZapisVyzkouseni(const QString& id, bool vyzkouseno);
void ZapisOblibenosti(const QString& id, bool oblibeny);
