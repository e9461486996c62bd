#pragma once
#include "formats/RecipeFileTypes.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The archives of the Paprika recipe manager: `.paprikarecipes` is a zip archive with one
// member per recipe (`*.paprikarecipe`), each a gzip-compressed JSON object (name, ingredients
// and directions as texts with one item per line, servings and times as free text, categories,
// source, notes, the picture as base64 in photo_data); a single `.paprikarecipe` is one such
// member on its own. Description, notes, nutrition, source and its address become the note.

// Refusal reasons (KodOdmitnuti); a record is also refused when one of its texts is longer
// than kNejdelsiText, when it takes longer than kNejdelsiZaznamMs, and what follows once the
// archive has unpacked kNejvetsiRozbaleni bytes.
inline constexpr const char* kDuvodClenZipu = KodOdmitnuti::SpatnyClen; // the archive's member cannot be read
inline constexpr const char* kDuvodVelky = KodOdmitnuti::PrilisVelky;   // a member, its content or a text beyond the limit
inline constexpr const char* kDuvodGzip = KodOdmitnuti::SpatnyGzip;
inline constexpr const char* kDuvodJson = KodOdmitnuti::SpatnyJson;
inline constexpr const char* kDuvodBezNazvu = KodOdmitnuti::BezNazvu;

// The most one record may unpack into (its picture included): its JSON is parsed whole, and the
// picture's text is decoded from it.
inline constexpr qint64 kNejvetsiZaznamPaprika = 24LL * 1024 * 1024;

// A Paprika archive by its first bytes and name: a zip archive named `.paprikarecipes` or whose
// first entries are `.paprikarecipe` members, or gzip data named `.paprikarecipe`.
bool JePaprika(const QByteArray& zacatek, const QString& nazevSouboru);

// Reads every recipe of the archive (or single record) at `cesta`, in the archive's order.
// `sada` is not used: the records are UTF-8.
StavCteni CteniPaprika(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                       const PrijemOdmitnuti& odmitnuty);

// The same without decoding the pictures (the records hand over none): the load step's survey.
StavCteni PrehledPaprika(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                         const PrijemOdmitnuti& odmitnuty);

// One member's bytes (gzip-compressed JSON): hands over the recipe or the refusal, `polozka`
// naming the member. True when a recipe was read.
bool CteniZaznamuPaprika(const QByteArray& gzip, const QString& polozka, const PrijemReceptu& recept,
                         const PrijemOdmitnuti& odmitnuty);

// The recipe of one record's JSON object, mapped as a schema.org recipe is (servings as the
// yield, the times as durations). `polozka` names the record (for a picture without a name).
ReceptZeSouboru ReceptPaprika(const QJsonObject& zaznam, const QString& polozka = QString());
