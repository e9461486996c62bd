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
// name, category, ingredients one per item, steps one per non-empty line of the procedure (as
// texts), servings as the yield, the time as totalTime (PT1H30M0S), author, the note as the
// description, and `obrazek` (the picture's file name beside it; "" for none) as the image.
// A value not given (empty, or 0 servings or minutes) is left out.
QJsonObject ReceptJakoSchema(const ZaznamReceptu& recept, const QString& obrazek);

// A folder name for a recipe: its name (Czech letters kept) with control characters and
// / \ : * ? " < > | made blanks, blanks run together, no leading or trailing dot or blank, at most
// kNejdelsiNazevSlozky characters, "recept" when nothing is left; made unique among `pouzite`
// (letter case ignored) by " (2)", " (3)"...; the name is added to `pouzite`.
inline constexpr int kNejdelsiNazevSlozky = 100;
QString NazevSlozkyReceptu(const QString& nazev, QSet<QString>& pouzite);
