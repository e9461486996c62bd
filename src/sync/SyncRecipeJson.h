#pragma once
#include "core/RecipeStore.h"

#include <QJsonObject>
#include <QString>

// A recipe's recipe.json for the synced folder: the JSON export's schema.org mapping, with what
// schema.org has no field for under the key "morvelina", which other readers ignore; keys that
// other programs wrote (Nextcloud Cookbook's own) are kept as they were.
namespace Sync {

inline constexpr char kRecipeFile[] = "recipe.json";
inline constexpr char kOwnKey[] = "morvelina";

// The file for `record`; `picture` when full.jpg goes beside it; `device` and `counter` say who
// wrote it and after which change; `kept` holds the keys of others to write back.
QJsonObject RecipeJson(const RecipeRecord& record, bool picture, const QString& device, qint64 counter,
                       const QJsonObject& kept);
// What says what the recipe is: the mapped keys without the writer's device and counter, so
// that two machines' files of the same recipe compare equal.
QJsonObject Essence(const QJsonObject& json);
// The keys of others (none of the mapping's).
QJsonObject KeptKeys(const QJsonObject& json);
// The Morvelina ID and the device a file names ("" for none).
QString JsonId(const QJsonObject& json);
QString JsonDevice(const QJsonObject& json);
// Sets the record's fields from the file; fields the file does not speak of stay.
void ApplyJson(const QJsonObject& json, RecipeRecord& record);

}
