#pragma once
#include <QJsonObject>
#include <QSet>
#include <QString>

struct ZaznamReceptu;

// The pieces of the export for other cookbooks that need no database: a recipe's recipe.json
// and the name of its folder.

// The name of the picture beside each recipe.json.
inline constexpr const char* kObrazekSchematu = "full.jpg";

// One recipe's recipe.json from its record in display form (category name, "45 min"):
// name, category, ingredients one per item, steps one per non-empty line of the procedure,
// servings as the yield, the time as totalTime (PT1H30M), author, the note as the description,
// and `obrazek` (the picture's file name beside it; "" for none) as the image.
QJsonObject ReceptJakoSchema(const ZaznamReceptu& recept, const QString& obrazek);

// A folder name for a recipe: its name as BezpecnyNazevSouboru makes it, made unique among
// `pouzite` (letter case ignored) by " (2)", " (3)"...; the name is added to `pouzite`.
QString NazevSlozkyReceptu(const QString& nazev, QSet<QString>& pouzite);
