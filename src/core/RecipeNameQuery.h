#pragma once
#include <QString>

// The statements that read the recipes of a search condition by name, as the planner draws its
// candidates from them.

// The IDs and names of the recipes of `condition` (none: every recipe) in the order of column
// `order` (none: as stored); names sort the Czech way, letter case ignored.
QString RecipeNamesStatement(const QString& condition, const QString& order);
// The number of recipes of `condition` (none: every recipe), in column Pocet.
QString RecipeCountStatement(const QString& condition);
