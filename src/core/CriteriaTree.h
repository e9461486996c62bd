#pragma once
#include "core/SearchNode.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// The rows of the criteria form that the search window and the planner share, each a criterion
// on table Recepty.
enum class Criterion {
    Nazev,
    Kategorie,
    Suroviny,
    ZakazaneSuroviny,
    Postup,
    Cas,
    Narocnost,
    Hodnoceni,
    Puvod,
    Datum,
    Autor,
    Poznamka,
    Vyzkouseno,
    Energie, // energy per serving, from the values kept for each recipe
};

// What the criteria form holds, read into values: the texts of the word boxes, the numbers of a
// list switched on (its ticked items), the time and date ranges (dates as day numbers) and the
// tried switch. An empty text, an absent range or list and an absent switch restrict nothing.
struct CriteriaValues {
    QString nazev;
    QString suroviny;
    QString zakazaneSuroviny; // words the ingredients must not hold
    QString postup;
    QString autor;
    QString poznamka;
    // A "|" typed stands for any one character (the planner) or for itself (the search window).
    bool pipeIsWildcard = true;
    std::optional<std::pair<qint64, qint64>> cas;
    std::optional<std::pair<qint64, qint64>> datum;
    // A list switched on with nothing ticked restricts nothing.
    std::optional<QList<qint64>> kategorie;
    std::optional<QList<qint64>> narocnost;
    std::optional<QList<qint64>> hodnoceni;
    std::optional<QList<qint64>> puvod;
    std::optional<bool> vyzkouseno;
    // Energy per serving in kcal: an empty box is no bound, both empty no criterion.
    std::optional<qint64> energieOd;
    std::optional<qint64> energieDo;
};

// An energy box's text as whole kcal (digits, blanks around); nullopt for an empty box or one
// that holds no such number.
std::optional<qint64> EnergyBound(const QString& text);

// The search the values give: one term per criterion in parentheses, in the order `order` lists
// them (the order in which the window has always written its condition), joined by AND; a lone
// term stands alone; nothing (Everything) when no criterion applies. The one place where a
// criteria form becomes a search tree, for the search window and the planner alike.
SearchNode CriteriaTree(const CriteriaValues& values, const std::vector<Criterion>& order);
