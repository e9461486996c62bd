#pragma once
#include <QList>
#include <QString>

// Nutrition values kept for chosen recipes, as the background work would have kept them: every
// recipe is worked out first (so that it has nothing left to do), then the energy per serving
// of each recipe given is set, a lower bound when `nezapocteno` > 0, and a recipe given with
// a negative energy has no values kept (not worked out yet).
struct KeptEnergy {
    QString id;
    double kcal = 0;
    int nezapocteno = 0;
};
void KeepEnergy(const QList<KeptEnergy>& values);
