#pragma once
#include "exchange/RecipeFiles.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The archives of the Paprika recipe manager: `.paprikarecipes` is a zip archive with one
// member per recipe (`*.paprikarecipe`), each a gzip-compressed JSON object (name, ingredients
// and directions as texts with one item per line, servings and times as free text, categories,
// source, notes, the picture as base64 in photo_data); a single `.paprikarecipe` is one such
// member on its own. Description, notes, nutrition, source and its address become the note.

// Refusal reasons.
inline constexpr const char* kDuvodClenZipu = "bad-member"; // the archive's member cannot be read
inline constexpr const char* kDuvodVelky = "too-large";     // a member or its content beyond the limit
inline constexpr const char* kDuvodGzip = "bad-gzip";
inline constexpr const char* kDuvodJson = "bad-json";
inline constexpr const char* kDuvodBezNazvu = "no-title";

// The most one record may unpack into (its picture included).
inline constexpr qint64 kNejvetsiZaznamPaprika = 64LL * 1024 * 1024;

// A Paprika archive by its first bytes and name: a zip archive named `.paprikarecipes` or whose
// first entries are `.paprikarecipe` members, or gzip data named `.paprikarecipe`.
bool JePaprika(const QByteArray& zacatek, const QString& nazevSouboru);

// Reads every recipe of the archive (or single record) at `cesta`, in the archive's order.
// `sada` is not used: the records are UTF-8.
StavCteni CteniPaprika(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                       const PrijemOdmitnuti& odmitnuty);

// One member's bytes (gzip-compressed JSON): hands over the recipe or the refusal, `polozka`
// naming the member. True when a recipe was read.
bool CteniZaznamuPaprika(const QByteArray& gzip, const QString& polozka, const PrijemReceptu& recept,
                         const PrijemOdmitnuti& odmitnuty);

// The recipe of one record's JSON object, mapped as a schema.org recipe is (servings as the
// yield, the times as durations). `polozka` names the record (for a picture without a name).
ReceptZeSouboru ReceptPaprika(const QJsonObject& zaznam, const QString& polozka = QString());
