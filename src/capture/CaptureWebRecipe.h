#pragma once
#include "capture/CaptureFields.h"
#include "formats/SchemaRecipe.h"

#include <QImage>
#include <QString>

// The capture window's values filled at once from the recipe a loaded page carries.

// The category a recipe's words name: its recipeCategory, then its keywords, each by a
// category's name or number, else by what the category conversion (table Konverze) maps it to.
// "" when none is known: the user chooses.
QString KategorieZeSlov(const QStringList& slova);

// Fills the values from the record `recept` maps onto (MapovaniReceptu of a page: the import's
// text rules once, a price beside an ingredient kept as written, the steps with their numbers
// as written), the category through KategorieZeSlov, the address as the note. Values the
// recipe lacks are cleared, so that nothing of an earlier page stays. The picture is not
// touched (it is downloaded apart). The number of values set. Without `sKategorii` the
// category is left empty.
int NaplneniZeStranky(PoleReceptu& pole, const ReceptZeSchematu& recept, const QString& adresa, bool sKategorii = true);

// The picture a recipe names, downloaded through the program's downloader (https; http only
// from the loopback address; 15 s; at most 20 MB), or read from a local file for a saved page;
// a null image when it cannot be had.
QImage StazeniObrazkuReceptu(const QString& adresa);
