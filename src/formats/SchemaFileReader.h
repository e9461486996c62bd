#pragma once
#include "formats/RecipeFileTypes.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// schema.org Recipe JSON from files: a single `.json` file (a Recipe object, a list of them, or
// a document whose "@graph" holds them), and the export of the Nextcloud Cookbook, a zip
// archive or a folder with one folder per recipe holding its `recipe.json` and its picture
// (`full.jpg`). Every recipe goes through the mapping the web reader uses.

inline constexpr const char* kDuvodSchemaJson = KodOdmitnuti::SpatnyJson;   // no JSON
inline constexpr const char* kDuvodSchemaNazev = KodOdmitnuti::BezNazvu;    // a Recipe without its name
inline constexpr const char* kDuvodSchemaRecept = KodOdmitnuti::BezReceptu; // a recipe.json without any Recipe
inline constexpr const char* kDuvodSchemaClen = KodOdmitnuti::SpatnyClen;   // an archive's member that cannot be read
inline constexpr const char* kDuvodSchemaVelky
    = KodOdmitnuti::PrilisVelky; // the file, a text or its values beyond the limits

// The most a JSON file (a recipe.json) and a picture may hold. The file's texts and values are
// limited as HlidacJsonu limits them, an archive's unpacking by kNejvetsiRozbaleni.
inline constexpr qint64 kNejvetsiJsonSchematu = 32LL * 1024 * 1024;
inline constexpr qint64 kNejvetsiObrazekSchematu = 32LL * 1024 * 1024;

// A JSON text that speaks of recipes, or a zip archive whose first entries include a
// `recipe.json` or a recipe folder's picture (`full.jpg`, `thumb.jpg`).
bool JeReceptSchematu(const QByteArray& zacatek, const QString& nazevSouboru);

// Reads a JSON file, a Nextcloud Cookbook zip archive or folder (a recipe's folder, the folder of
// recipe folders, or the folder that holds that one). A JSON file that is no JSON
// is refused as one record; a file or folder without any recipe is another format.
StavCteni CteniSchematu(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                        const PrijemOdmitnuti& odmitnuty);

// Every Recipe of one JSON document (an object, a list, "@graph", references by "@id"), handed
// over in document order; a Recipe without its name is refused, `polozka` naming where it was.
// The number of Recipe objects found, -1 when the text is no JSON (nothing is handed over then).
int CteniJsonSchematu(const QByteArray& json, const QString& polozka, const PrijemReceptu& recept,
                      const PrijemOdmitnuti& odmitnuty);

// One Recipe object as the readers of files yield it: the web reader's mapping, texts in
// composed form, the yield's text when it is no number of servings, the description (and the
// source's address) as the note.
ReceptZeSouboru ReceptZeSouboruSchematu(const QJsonObject& recept, const OdkazySchematu& odkazy = {});

// The text of a yield ("2 loaves", "about 20 rolls") when it says more than a number of servings;
// "" for "4", "4 servings", "Serves 4-6", a number or nothing.
QString VytezekJakoText(const QJsonValue& vydatnost);

// Note parts, each trimmed, empty ones left out, joined by CR LF (line ends inside made CR LF).
QString SpojeniPoznamek(const QStringList& casti);
