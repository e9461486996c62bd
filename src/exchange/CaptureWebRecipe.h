#pragma once
#include "exchange/CaptureFields.h"
#include "exchange/SchemaRecipe.h"

#include <QImage>
#include <QString>

// The capture window's values filled at once from the recipe a loaded page carries.

// The category a recipe's words name: its recipeCategory, then its keywords, each by a
// category's name or number, else by what the category conversion (table Konverze) maps it to.
// "" when none is known: the user chooses.
QString KategorieZeSlov(const QStringList& slova);

// Fills the values from `recept`: each text as a selection added with its key would be
// (the import options' treatment of names, ingredients and fractions), the ingredients one per
// line (a price beside one, "$6.99", kept as written), the steps one per paragraph (a section's name a line of its own) with
// their numbers as written, servings and time as whole numbers, the category through KategorieZeSlov, the author (none when
// the recipe names none) and the address as the note. Values the recipe lacks are cleared, so that nothing of an earlier
// page stays. The picture is not touched (it is downloaded apart). The number of values set. Without `sKategorii` the
// category is left empty (the import wizard finds it its own way).
int NaplneniZeStranky(PoleReceptu& pole, const ReceptZeSchematu& recept, const QString& adresa, bool sKategorii = true);

// The picture a recipe names, downloaded through the program's downloader (https; http only
// from the loopback address; 15 s; at most 20 MB), or read from a local file for a saved page;
// a null image when it cannot be had.
QImage StazeniObrazkuReceptu(const QString& adresa);
