/*
 * Reads recipes kept as gzip-packed JSON, either one record in a file of its own or many as
 * members of a zip archive. cteni tells the two apart by their first bytes. zaznam then unpacks a
 * record, lifts the picture out of the raw JSON, parses the rest and has receptPaprika map it to
 * schema.org names. Results leave through two callbacks, one for recipes and one for refusals, so
 * a bad record does not end the archive. The count of unpacked bytes runs across the whole
 * archive, while the deadline starts anew for each record.
 */
#include "formats/PaprikaReader.h"

#include "formats/RecipeArchives.h"
#include "formats/SchemaFileReader.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstring>

namespace {
// The final "s" keeps the two endings apart: "a.paprikarecipes" does not end with the record's
// extension.
const QLatin1String kPriponaZaznamu(".paprikarecipe");
const QLatin1String kPriponaArchivu(".paprikarecipes");

// A number is taken as text too: 4 gives "4", 2.5 gives "2.5". A missing key, null, bool, array or
// object gives an empty string, so callers need no check first.
QString text(const QJsonObject& o, const char* klic)
{
    const QJsonValue v = o.value(QLatin1String(klic));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble());
    return {};
}

bool jeGzip(const QByteArray& data)
{
    // Without the casts 0x8b would be negative where char is signed, and would never match.
    return data.size() >= 2 && static_cast<uchar>(data[0]) == 0x1f && static_cast<uchar>(data[1]) == 0x8b;
}
}

bool JePaprika(const QByteArray& zacatek, const QString& nazevSouboru)
{
    if (zacatek.startsWith("PK\x03\x04")) {
        if (nazevSouboru.endsWith(kPriponaArchivu, Qt::CaseInsensitive))
            return true;
        for (const QString& n : NazvyNaZacatkuZipu(zacatek))
            if (n.endsWith(kPriponaZaznamu, Qt::CaseInsensitive))
                return true;
        return false;
    }
    // Two gzip bytes say nothing of the content, so the name has to agree as well.
    return jeGzip(zacatek) && nazevSouboru.endsWith(kPriponaZaznamu, Qt::CaseInsensitive);
}

namespace {
// The characters of a JSON string as they stand between its quotes, for base64: "\/" is "/",
// any other escape (a line break in the text) is left out.
QByteArray znakyRetezce(QByteArrayView t)
{
    QByteArray v;
    v.reserve(t.size());
    for (qsizetype i = 0; i < t.size();) {
        const void* p = std::memchr(t.data() + i, '\\', static_cast<size_t>(t.size() - i));
        const qsizetype z = p ? static_cast<const char*>(p) - t.data() : t.size();
        v.append(t.data() + i, z - i);
        if (z + 1 < t.size() && t[z + 1] == '/')
            v += '/';
        i = z + (z + 1 < t.size() && t[z + 1] == 'u' ? 6 : 2);
    }
    return v;
}

// `obrazek`: the picture already taken out of the record's text (nullptr: photo_data's).
ReceptZeSouboru receptPaprika(const QJsonObject& z, const QString& polozka, const QByteArray* obrazekZeZaznamu)
{
    // The record's fields under their schema.org names, so that they go through the mapping
    // every recipe of that vocabulary goes through.
    QJsonObject schema;
    schema.insert(QStringLiteral("@type"), QStringLiteral("Recipe"));
    const struct {
        const char* paprika;
        const char* schema;
    } pole[] = {{"name", "name"},
                {"ingredients", "recipeIngredient"},
                {"directions", "recipeInstructions"},
                {"servings", "recipeYield"},
                {"total_time", "totalTime"},
                {"prep_time", "prepTime"},
                {"cook_time", "cookTime"},
                {"image_url", "image"}};
    for (const auto& p : pole) {
        const QJsonValue v = z.value(QLatin1String(p.paprika));
        // Null and missing fields are left out of the schema object rather than inserted empty.
        if (v.isString() || v.isDouble())
            schema.insert(QLatin1String(p.schema), v);
    }
    if (z.value(QLatin1String("categories")).isArray()) {
        QJsonArray kategorie;
        for (const QJsonValue& k : z.value(QLatin1String("categories")).toArray())
            if (k.isString())
                kategorie.append(k);
        schema.insert(QStringLiteral("recipeCategory"), kategorie);
    }
    ReceptZeSouboru r = ReceptZeSouboruSchematu(schema);
    // Set after the mapping, so it replaces any note made there.
    r.poznamka = SpojeniPoznamek(
        {text(z, "description"), text(z, "notes"), text(z, "nutritional_info"), text(z, "source"), text(z, "source_url")});

    // A given pointer wins even when its array is empty; photo_data is then not looked at.
    const QByteArray obrazek = obrazekZeZaznamu
                                   ? *obrazekZeZaznamu
                                   : QByteArray::fromBase64(z.value(QLatin1String("photo_data")).toString().toLatin1());
    // The extension comes from the picture's bytes, not from the name in "photo". When it is
    // empty, the recipe keeps no picture data or name.
    const QString pripona = PriponaObrazku(obrazek);
    if (!pripona.isEmpty()) {
        // The archive's own name of the picture is a unique identifier; without it the record's.
        QString nazev = QFileInfo(NazevClenu(text(z, "photo"))).completeBaseName();
        if (nazev.isEmpty())
            nazev = text(z, "uid");
        if (nazev.isEmpty())
            nazev = r.recept.nazev.isEmpty() ? QFileInfo(NazevClenu(polozka)).completeBaseName() : r.recept.nazev;
        r.obrazekData = obrazek;
        r.obrazekNazev = BezpecnyNazevSouboru(nazev) + QLatin1Char('.') + pripona;
        r.recept.obrazek = r.obrazekNazev;
    }
    return r;
}

}

ReceptZeSouboru ReceptPaprika(const QJsonObject& z, const QString& polozka)
{
    return receptPaprika(z, polozka, nullptr);
}

namespace {
// One record's reading: the unpacked bytes of the archive so far in `rozbaleno`, stopped at the
// archive's limit (nothing handed over then: the caller says so).
bool zaznam(const QByteArray& gzip, const QString& polozka, const PrijemReceptu& recept, const PrijemOdmitnuti& odmitnuty,
            const LhutaZaznamu& lhuta, qint64& rozbaleno, bool obrazky = true)
{
    QByteArray json;
    HlidacJsonu hlidac(kNejdelsiText, "photo_data");
    bool pozde = false;
    // Bytes are counted before the checks, so the excess still shows in `rozbaleno` after the
    // call. `pozde` records that the deadline was the cause, since the status alone cannot tell
    // slow from too large.
    const Rozbaleni stav = RozbaleniGzip(gzip, json, kNejvetsiZaznamPaprika, [&](const char* data, qsizetype n) {
        rozbaleno += n;
        if (CteniZruseno() || rozbaleno > kNejvetsiRozbaleni)
            return false;
        pozde = lhuta.vyprsela();
        return !pozde && hlidac.pridat(data, n);
    });
    // Comes before the switch, so that a cancelled read or a spent archive limit is not also
    // refused as a fault of this record.
    if (CteniZruseno() || rozbaleno > kNejvetsiRozbaleni)
        return false;
    // The picture's text is decoded from the bytes and taken out of them before the parser
    // reads the record: the parser would hold it twice over as text.
    QByteArray obrazek;
    // The offsets are positions in `json`; sliced() needs both inside it, hence the check of the
    // end.
    const bool sObrazkem = stav == Rozbaleni::Rozbaleno && hlidac.vyjimkaOd() >= 0 && hlidac.vyjimkaDo() <= json.size();
    if (sObrazkem) {
        const qsizetype od = hlidac.vyjimkaOd(), delka = hlidac.vyjimkaDo() - hlidac.vyjimkaOd();
        const QByteArrayView text = QByteArrayView(json).sliced(od, delka);
        // Without escapes the bytes are decoded where they are; the survey needs no picture.
        if (obrazky)
            obrazek = QByteArray::fromBase64(text.contains('\\') ? znakyRetezce(text)
                                                                 : QByteArray::fromRawData(text.data(), text.size()));
        // Only after decoding: `text` is a view into `json`, and fromRawData copies nothing.
        json.remove(od, delka);
    }
    switch (stav) {
    case Rozbaleni::Rozbaleno:
        break;
    case Rozbaleni::PrilisVelky:
        OdmitnutiClenu(odmitnuty, polozka, pozde ? KodOdmitnuti::PrilisPomaly : kDuvodVelky);
        return false;
    case Rozbaleni::NeniGzip:
    case Rozbaleni::Poskozeny:
        OdmitnutiClenu(odmitnuty, polozka, kDuvodGzip);
        return false;
    }
    QJsonParseError chyba;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &chyba);
    // The parsed document stands on its own, so the raw bytes are freed before the mapping.
    json.clear();
    if (chyba.error != QJsonParseError::NoError || !doc.isObject()) {
        OdmitnutiClenu(odmitnuty, polozka, kDuvodJson);
        return false;
    }
    ReceptZeSouboru r = receptPaprika(doc.object(), polozka, sObrazkem ? &obrazek : nullptr);
    if (!r.recept.nalezen()) {
        OdmitnutiClenu(odmitnuty, polozka, kDuvodBezNazvu);
        return false;
    }
    recept(std::move(r));
    return true;
}
}

// True only when a recipe was handed over. A cancelled read gives false with no refusal.
bool CteniZaznamuPaprika(const QByteArray& gzip, const QString& polozka, const PrijemReceptu& recept,
                         const PrijemOdmitnuti& odmitnuty)
{
    LhutaZaznamu lhuta;
    lhuta.start();
    qint64 rozbaleno = 0;
    return zaznam(gzip, polozka, recept, odmitnuty, lhuta, rozbaleno);
}

namespace {
// The result speaks of the file, not its records: Precteno is returned even when every record was
// refused, JinyFormat for a zip with no record in it.
StavCteni cteni(const QString& cesta, const PrijemReceptu& recept, const PrijemOdmitnuti& odmitnuty, bool obrazky)
{
    QFile soubor(cesta);
    if (!QFileInfo(cesta).isFile() || !soubor.open(QIODevice::ReadOnly))
        return StavCteni::Nelze;
    const QByteArray zacatek = soubor.read(4);
    if (jeGzip(zacatek)) {
        // Checked first because the read below is capped at the same limit and would cut a longer
        // file short.
        if (soubor.size() > kNejvetsiZaznamPaprika) {
            OdmitnutiClenu(odmitnuty, cesta, kDuvodVelky);
            return StavCteni::Precteno;
        }
        soubor.seek(0);
        CteniZaznamuPaprika(soubor.read(kNejvetsiZaznamPaprika), cesta, recept, odmitnuty);
        return StavCteni::Precteno;
    }
    soubor.close();
    if (!zacatek.startsWith("PK"))
        return StavCteni::JinyFormat;
    ClenyZipu archiv;
    if (!archiv.otevrit(cesta))
        return StavCteni::Nelze;
    bool nalezen = false;
    QByteArray data;
    qint64 rozbaleno = 0; // by the archive and by the records' gzip, in all
    for (const ClenyZipu::Clen& clen : archiv.cleny()) {
        // Other files beside the records (a Mac's resource forks are left out already).
        if (!clen.cesta.endsWith(kPriponaZaznamu, Qt::CaseInsensitive))
            continue;
        // Set before the cancellation check, so a read cancelled here still returns Precteno.
        nalezen = true;
        if (CteniZruseno())
            break;
        // One deadline covers both steps, unpacking the member and then the gzip inside it.
        LhutaZaznamu lhuta;
        lhuta.start();
        bool pozde = false;
        const ClenyZipu::Cteni stav = archiv.precist(clen, data, kNejvetsiZaznamPaprika, [&](const char*, qsizetype n) {
            rozbaleno += n;
            pozde = lhuta.vyprsela();
            return !pozde && !CteniZruseno() && rozbaleno <= kNejvetsiRozbaleni;
        });
        // The result can be ignored: zaznam reports its own refusals, and cancellation and the
        // archive's limit are checked just below.
        if (stav == ClenyZipu::Cteni::Precteno)
            zaznam(data, clen.cesta, recept, odmitnuty, lhuta, rozbaleno, obrazky);
        if (CteniZruseno())
            break;
        // Checked after zaznam, whose gzip adds to the same count: a 2 MB member that unpacks to
        // 10 MB adds 12 MB. Being before the switch, it keeps the member from being refused a
        // second time as too large.
        if (rozbaleno > kNejvetsiRozbaleni) {
            OdmitnutiClenu(odmitnuty, clen.cesta, KodOdmitnuti::ArchivPrilisVelky);
            break;
        }
        switch (stav) {
        case ClenyZipu::Cteni::Precteno:
            break;
        case ClenyZipu::Cteni::PrilisVelky:
            OdmitnutiClenu(odmitnuty, clen.cesta, pozde ? KodOdmitnuti::PrilisPomaly : kDuvodVelky);
            break;
        case ClenyZipu::Cteni::Poskozeny:
        case ClenyZipu::Cteni::Nepodporovany:
            OdmitnutiClenu(odmitnuty, clen.cesta, kDuvodClenZipu);
            break;
        }
    }
    return nalezen ? StavCteni::Precteno : StavCteni::JinyFormat;
}
}

StavCteni CteniPaprika(const QString& cesta, const QString&, const PrijemReceptu& recept, const PrijemOdmitnuti& odmitnuty)
{
    return cteni(cesta, recept, odmitnuty, true);
}

// With `obrazky` false, zaznam cuts the picture's text out of an archive's record without decoding
// it; the other fields are read as in CteniPaprika.
StavCteni PrehledPaprika(const QString& cesta, const QString&, const PrijemReceptu& recept, const PrijemOdmitnuti& odmitnuty)
{
    return cteni(cesta, recept, odmitnuty, false);
}
