#pragma once
#include "core/VyzivaTabulka.h"

#include <QList>
#include <QString>

// The nutrition values of a recipe worked out from its ingredient lines.
namespace Vyziva {

struct Vysledek {
    QList<Radek> radky;  // every line of the ingredients, headings and empty ones included
    Hodnoty soucet{};    // the whole recipe
    double hmotnost = 0; // grams of everything counted
    int porce = 4;
    int nezapocteno = 0; // lines with an ingredient whose food or weight is unknown
    int surovin = 0;     // lines with an ingredient

    double naPorci(Slozka s) const { return soucet[static_cast<size_t>(s)] / porce; }
    // 0 when nothing with a weight was counted.
    double na100g(Slozka s) const { return hmotnost > 0 ? soucet[static_cast<size_t>(s)] * 100 / hmotnost : 0; }
    double hmotnostPorce() const { return hmotnost / porce; }
    // Whether the values are a lower bound.
    bool neuplny() const { return nezapocteno > 0; }
};

// Works out a recipe: its ingredients (lines parted by CR LF or LF) and servings (0 or less
// counts as 4, as the servings scaling does).
Vysledek Spocitat(const Tabulka& tabulka, const QString& suroviny, int porce);

// "420 kcal" or "nejméně 420 kcal, 2 suroviny nezapočteny": energy per serving as the panel and
// the lists show it.
QString TextEnergie(double kcal, int nezapocteno);
// "1 760 kJ / 420 kcal" without the lower-bound note.
QString TextKjKcal(double kcal);
// The values per serving in one line, as a printed recipe gives them: "Na 1 porci: energie
// 1 760 kJ / 420 kcal, bílkoviny 12 g, …"; a lower bound says "nejméně" and how many ingredients
// were not counted. "" for a recipe without ingredients.
QString TextNaPorci(const Vysledek& vysledek);
// A weight or amount in grams, as the panel writes it ("12 g", "0,5 g").
QString TextGramu(double gramy);

}
