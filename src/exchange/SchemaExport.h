#pragma once
#include "exchange/RecipeExports.h"

#include <QJsonObject>
#include <QSet>
#include <QString>

class ProgressSink;
struct ZaznamReceptu;

// The picked recipes as schema.org Recipe JSON-LD in the layout of the Nextcloud Cookbook's
// export, which that cookbook, Mealie and Tandoor import: a zip archive with one folder per
// recipe, named after it, holding its `recipe.json` and its picture `full.jpg`.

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

// Writes the recipes of the queue (IDs joined by ",") to the zip archive `cesta`; an earlier
// file of that name is replaced only once the new one is complete.
VysledekExportu ExportJSON(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
