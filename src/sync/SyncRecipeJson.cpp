/*
 * Turns a stored recipe into the JSON object kept in its synced folder, and puts such an object
 * back into a record. One list of mapped keys splits an object into the part written from the
 * record and the part other programs own; writing, comparing and preserving go by that list. What
 * KeptKeys returns is handed to RecipeJson at a later write, and Essence tells whether two
 * versions really differ.
 */
#include "sync/SyncRecipeJson.h"

#include "core/Categories.h"
#include "core/RecipeRecords.h"
#include "formats/SchemaFileReader.h"
#include "formats/SchemaWriter.h"

#include <QJsonArray>

namespace Sync {
namespace {

// The keys the export's mapping writes; any other key belongs to someone else.
const QStringList& mappedKeys()
{
    // Must name every key the mapping can write: one left out here would be missed by Essence and
    // carried along by KeptKeys as if it were foreign.
    static const QStringList keys{QStringLiteral("@context"),
                                  QStringLiteral("@type"),
                                  QStringLiteral("name"),
                                  QStringLiteral("description"),
                                  QStringLiteral("recipeCategory"),
                                  QStringLiteral("recipeYield"),
                                  QStringLiteral("totalTime"),
                                  QStringLiteral("author"),
                                  QStringLiteral("image"),
                                  QStringLiteral("recipeIngredient"),
                                  QStringLiteral("recipeInstructions"),
                                  QString::fromLatin1(kOwnKey)};
    return keys;
}

QString categoryName(const std::optional<qint64>& category)
{
    // Numbers 1 to 82 have a name; no value, 0 or 83 gives an empty string. The range is checked
    // before the cast, so a large 64-bit number cannot shrink into a valid one.
    return category && *category > 0 && *category <= 82 ? NazvyKategorii(static_cast<int>(*category)) : QString();
}

}

QJsonObject RecipeJson(const RecipeRecord& r, bool picture, const QString& device, qint64 counter, const QJsonObject& kept)
{
    ZaznamReceptu z;
    z.Nazev = r.nazev;
    z.Kategorie = categoryName(r.kategorie);
    z.Suroviny = r.suroviny;
    z.Postup = r.postup;
    z.Poznamka = r.poznamka;
    z.Autor = r.autor;
    z.PocetOsob = r.pocetOsob ? QString::number(*r.pocetOsob) : QString();
    z.CasovaNarocnost = r.casovaNarocnost ? QString::number(*r.casovaNarocnost) : QString();
    QJsonObject json = kept;
    const QJsonObject mapped = ReceptJakoSchema(z, picture ? QString::fromLatin1(kObrazekSchematu) : QString());
    // Cleared first, because the mapping may leave out a key for an empty field, and an old value
    // in `kept` would then survive.
    for (const QString& key : mappedKeys())
        json.remove(key);
    for (auto it = mapped.begin(); it != mapped.end(); ++it)
        json.insert(it.key(), it.value());
    QJsonObject own;
    own.insert(QStringLiteral("id"), r.id);
    // Left out rather than written as 0, so that a reader can tell "not set" from a number.
    if (r.kategorie)
        own.insert(QStringLiteral("kategorie"), *r.kategorie);
    if (r.narocnost)
        own.insert(QStringLiteral("narocnost"), *r.narocnost);
    own.insert(QStringLiteral("hodnoceni"), r.hodnoceni);
    own.insert(QStringLiteral("puvod"), r.puvod);
    own.insert(QStringLiteral("vyzkouseno"), r.vyzkouseno);
    own.insert(QStringLiteral("neprepocitavat"), r.neprepocitavat);
    own.insert(QStringLiteral("zmena"), counter);
    own.insert(QStringLiteral("zarizeni"), device);
    json.insert(QString::fromLatin1(kOwnKey), own);
    return json;
}

QJsonObject Essence(const QJsonObject& json)
{
    QJsonObject e;
    for (const QString& key : mappedKeys())
        if (json.contains(key))
            e.insert(key, json.value(key));
    // A file without our object gets an empty one here. It still differs from a file of ours,
    // which has at least the rating and the flags left after the removal.
    QJsonObject own = e.value(QString::fromLatin1(kOwnKey)).toObject();
    for (const char* key : {"id", "zmena", "zarizeni"})
        own.remove(QString::fromLatin1(key));
    e.insert(QString::fromLatin1(kOwnKey), own);
    return e;
}

QJsonObject KeptKeys(const QJsonObject& json)
{
    QJsonObject kept = json;
    for (const QString& key : mappedKeys())
        kept.remove(key);
    return kept;
}

QString JsonId(const QJsonObject& json)
{
    return json.value(QString::fromLatin1(kOwnKey)).toObject().value(QStringLiteral("id")).toString();
}

QString JsonDevice(const QJsonObject& json)
{
    return json.value(QString::fromLatin1(kOwnKey)).toObject().value(QStringLiteral("zarizeni")).toString();
}

void ApplyJson(const QJsonObject& json, RecipeRecord& r)
{
    const ReceptZeSouboru f = ReceptZeSouboruSchematu(json);
    r.nazev = f.recept.nazev;
    r.suroviny = f.recept.suroviny.join(QStringLiteral("\r\n"));
    r.postup = f.recept.postup.join(QStringLiteral("\r\n"));
    r.autor = f.recept.autor;
    r.poznamka = SpojeniPoznamek({f.vytezek, f.poznamka});
    // Zero or less means the file gives no number, and the field is emptied.
    r.pocetOsob = f.recept.porce > 0 ? std::optional<qint64>(f.recept.porce) : std::nullopt;
    r.casovaNarocnost = f.recept.minuty > 0 ? std::optional<qint64>(f.recept.minuty) : std::nullopt;

    const QJsonObject own = json.value(QString::fromLatin1(kOwnKey)).toObject();
    auto number = [&](const char* key) -> std::optional<qint64> {
        const QJsonValue v = own.value(QString::fromLatin1(key));
        return v.isDouble() ? std::optional<qint64>(v.toInteger()) : std::nullopt;
    };
    // The category as another program may have renamed it: its name wins over our number.
    const QString name = f.recept.kategorie.value(0).trimmed();
    const std::optional<qint64> ours = number("kategorie");
    // Our number holds when the name is missing or still matches it, ignoring case. Otherwise the
    // name is looked up, and an unknown name leaves the record's category alone; with neither name
    // nor number it is cleared.
    if (ours && (name.isEmpty() || name.compare(categoryName(ours), Qt::CaseInsensitive) == 0))
        r.kategorie = ours;
    else if (!name.isEmpty()) {
        const QVariant found = NazevKategorie(name);
        if (found.isValid())
            r.kategorie = found.toLongLong();
    } else
        r.kategorie.reset();
    if (own.isEmpty())
        return;
    // A missing difficulty clears the field, since the writer omits it when unset. Rating and
    // origin are always written, so a missing or out-of-range value there keeps what the record
    // has.
    if (const auto v = number("narocnost"); v && *v >= 0 && *v <= 3)
        r.narocnost = v;
    else
        r.narocnost.reset();
    if (const auto v = number("hodnoceni"); v && *v >= 0 && *v <= 3)
        r.hodnoceni = *v;
    if (const auto v = number("puvod"); v && *v >= 0 && *v <= 2)
        r.puvod = *v;
    r.vyzkouseno = own.value(QStringLiteral("vyzkouseno")).toBool(r.vyzkouseno);
    r.neprepocitavat = own.value(QStringLiteral("neprepocitavat")).toBool(r.neprepocitavat);
}

}
