/*
 * Reads schema.org recipes from a JSON file, a recipe folder, a folder of such folders or a ZIP
 * archive, and passes them to one callback and the refusals to another. CteniSchematu picks the
 * route from the kind of path and the first bytes; each route ends in CteniJsonSchematu, which
 * parses the text, finds the recipe objects and converts them one by one. Folders and archives get
 * there through receptSlozky, which adds the picture. Size and HlidacJsonu limits are checked
 * before parsing. StavCteni::Precteno means that the input was recognised, not that a recipe came
 * out: it is also returned after a refusal.
 */
#include "formats/SchemaFileReader.h"

#include "formats/HtmlText.h"
#include "formats/RecipeArchives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <functional>

namespace {
const QLatin1String kRecipeJson("recipe.json");

// Files that people and programs write by hand are not always strict JSON: the cleaning the
// web reader does for pages' blocks, then without trailing commas.
bool cteniJson(const QByteArray& text, QJsonDocument& doc)
{
    QByteArray t = text;
    if (t.startsWith("\xEF\xBB\xBF"))
        t.remove(0, 3);
    QJsonParseError chyba;
    // The strict parse comes first, so that valid JSON is never altered by the cleaning. The last
    // attempt works on the already cleaned text, so both repairs add up.
    doc = QJsonDocument::fromJson(t, &chyba);
    if (chyba.error == QJsonParseError::NoError)
        return true;
    const QByteArray cisty = CisteniJsonLd(t);
    doc = QJsonDocument::fromJson(cisty, &chyba);
    if (chyba.error == QJsonParseError::NoError)
        return true;
    doc = QJsonDocument::fromJson(BezKoncovychCarek(cisty), &chyba);
    return chyba.error == QJsonParseError::NoError;
}

QString slozeny(const QString& text)
{
    // NFC joins a letter and its combining mark: "e" followed by U+030C becomes the single "ě".
    // Without it, texts that look the same would compare as different.
    return text.normalized(QString::NormalizationForm_C);
}

void slozene(QStringList& texty)
{
    for (QString& t : texty)
        t = slozeny(t);
}

bool jeObrazek(const QString& nazev)
{
    static const QStringList pripony{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                     QStringLiteral("webp"), QStringLiteral("gif")};
    // Judged by the last extension alone, in any case: "full.JPG" passes. The content is only
    // looked at in receptSlozky, once the picture is loaded.
    return pripony.contains(QFileInfo(nazev).suffix().toLower());
}

// The recipe's picture among a folder's pictures: "full.*" as the Nextcloud Cookbook names it,
// else the first that is no thumbnail, else the first. -1 when there is none.
qsizetype vyberObrazku(const QStringList& nazvy)
{
    // For "thumb.jpg", "a.png", "b.png" the result is 1; with "full.jpg" added at the end it is 3;
    // for "thumb.jpg", "thumb16.jpg" it is 0. "First" means first in the caller's order.
    qsizetype jiny = -1, nahled = -1;
    for (qsizetype i = 0; i < nazvy.size(); ++i) {
        const QString zaklad = QFileInfo(nazvy[i]).completeBaseName().toLower();
        if (zaklad == QLatin1String("full"))
            return i;
        if (zaklad.startsWith(QLatin1String("thumb"))) {
            if (nahled < 0)
                nahled = i;
        } else if (jiny < 0) {
            jiny = i;
        }
    }
    return jiny >= 0 ? jiny : nahled;
}

// The recipes of one recipe folder: its recipe.json, its picture (read only when a recipe is
// there) going with the first recipe, named after the folder.
void receptSlozky(const QByteArray& json, const QString& slozka, const std::function<QByteArray()>& obrazek,
                  const PrijemReceptu& recept, const PrijemOdmitnuti& odmitnuty)
{
    bool prvni = true;
    const int pocet = CteniJsonSchematu(
        json, slozka,
        [&](ReceptZeSouboru&& r) {
            // The flag falls before the picture is loaded, so a picture that fails is not tried
            // again for the next recipe.
            if (prvni) {
                prvni = false;
                const QByteArray data = obrazek ? obrazek() : QByteArray();
                // The extension comes from the data, not from the file's name. When it is empty,
                // as for data that is no known picture, the recipe goes on without one.
                const QString pripona = PriponaObrazku(data);
                if (!pripona.isEmpty()) {
                    r.obrazekData = data;
                    r.obrazekNazev = BezpecnyNazevSouboru(slozka.isEmpty() ? r.recept.nazev : slozka) + QLatin1Char('.')
                                     + pripona;
                    r.recept.obrazek = r.obrazekNazev;
                }
            }
            recept(std::move(r));
        },
        odmitnuty);
    // Negative means that the text could not be parsed, zero that it holds no recipe object.
    // Recipes refused one by one inside CteniJsonSchematu are still counted, so they get no second
    // refusal here.
    if (pocet < 0)
        OdmitnutiClenu(odmitnuty, slozka, kDuvodSchemaJson);
    else if (pocet == 0)
        OdmitnutiClenu(odmitnuty, slozka, kDuvodSchemaRecept);
}

// Whether a JSON text keeps the limits of its texts and values.
bool vMezich(const QByteArray& json)
{
    HlidacJsonu hlidac;
    return hlidac.pridat(json.constData(), json.size());
}

// A file of a folder, refused when it is larger than `nejvice`.
bool cteniSouboru(const QString& cesta, qint64 nejvice, QByteArray& data)
{
    data.clear();
    QFile f(cesta);
    if (f.size() > nejvice || !f.open(QIODevice::ReadOnly))
        return false;
    // One byte more than allowed is asked for: a file that grew after the size check then shows as
    // too large instead of being cut silently.
    data = f.read(nejvice + 1);
    return data.size() <= nejvice;
}

// A folder's regular files (no links: they could lead anywhere), by name.
QStringList souborySlozky(const QDir& dir)
{
    // The sorted order also decides which picture vyberObrazku takes when none is called "full",
    // so the choice does not depend on the file system's order.
    return dir.entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

// One recipe folder; false when it holds no recipe.json.
bool jednaSlozka(const QDir& dir, const PrijemReceptu& recept, const PrijemOdmitnuti& odmitnuty)
{
    const QStringList soubory = souborySlozky(dir);
    QString json;
    QStringList obrazky;
    for (const QString& s : soubory) {
        // A case-sensitive file system can hold both "Recipe.json" and "recipe.json": the exact
        // name replaces another spelling already found, but is never replaced by one.
        if (s.compare(kRecipeJson, Qt::CaseInsensitive) == 0 && (json.isEmpty() || s == kRecipeJson))
            json = s;
        else if (jeObrazek(s))
            obrazky << s;
    }
    if (json.isEmpty())
        return false;
    const QString slozka = slozeny(dir.dirName());
    QByteArray data;
    if (!cteniSouboru(dir.filePath(json), kNejvetsiJsonSchematu, data)) {
        // The size is asked again only to tell the two reasons apart: too large, or not readable.
        OdmitnutiClenu(odmitnuty, slozka,
                       QFileInfo(dir.filePath(json)).size() > kNejvetsiJsonSchematu ? kDuvodSchemaVelky : kDuvodSchemaClen);
        // Still true: this is a recipe folder, only a refused one, and the caller must not go on
        // looking for recipes in its subfolders.
        return true;
    }
    if (!vMezich(data)) {
        OdmitnutiClenu(odmitnuty, slozka, kDuvodSchemaVelky);
        return true;
    }
    const qsizetype vybrany = vyberObrazku(obrazky);
    receptSlozky(
        data, slozka,
        [&]() {
            QByteArray obrazek;
            if (vybrany >= 0)
                cteniSouboru(dir.filePath(obrazky[vybrany]), kNejvetsiObrazekSchematu, obrazek);
            return obrazek;
        },
        recept, odmitnuty);
    return true;
}

// The folder of one recipe, or of recipe folders; else, one level up, the folder that holds
// the cookbook's folder ("Recipes").
StavCteni cteniSlozky(const QString& cesta, const PrijemReceptu& recept, const PrijemOdmitnuti& odmitnuty,
                      bool nadrazena = true)
{
    const QDir dir(cesta);
    if (!dir.isReadable())
        return StavCteni::Nelze;
    // A folder with its own recipe.json is one recipe, and its subfolders are not looked into.
    if (jednaSlozka(dir, recept, odmitnuty))
        return StavCteni::Precteno;
    const QStringList podslozky = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                QDir::Name | QDir::IgnoreCase);
    bool nalezena = false;
    for (const QString& podslozka : podslozky)
        if (!CteniZruseno())
            nalezena = jednaSlozka(QDir(dir.filePath(podslozka)), recept, odmitnuty) || nalezena;
    if (!nalezena && nadrazena)
        for (const QString& podslozka : podslozky)
            if (!CteniZruseno())
                nalezena = cteniSlozky(dir.filePath(podslozka), recept, odmitnuty, false) == StavCteni::Precteno || nalezena;
    return nalezena ? StavCteni::Precteno : StavCteni::JinyFormat;
}

QString slozkaClenu(const QString& cesta)
{
    const qsizetype lomitko = cesta.lastIndexOf(QLatin1Char('/'));
    // "Recipes/Soup/full.jpg" gives "Recipes/Soup", a member at the top gives an empty string.
    // Pictures are stored and looked up under this same key.
    return lomitko < 0 ? QString() : cesta.left(lomitko);
}

StavCteni cteniZipu(const QString& cesta, const PrijemReceptu& recept, const PrijemOdmitnuti& odmitnuty)
{
    ClenyZipu archiv;
    if (!archiv.otevrit(cesta))
        return StavCteni::Nelze;
    const QVector<ClenyZipu::Clen>& cleny = archiv.cleny();
    // Both hold indexes into `cleny`, as do the lists in `obrazky`.
    QVector<qsizetype> recepty, jsony;
    QHash<QString, QVector<qsizetype>> obrazky; // by folder
    for (qsizetype i = 0; i < cleny.size(); ++i) {
        const QString nazev = NazevClenu(cleny[i].cesta);
        // Tested before the general ".json" ending, which this name has too.
        if (nazev.compare(kRecipeJson, Qt::CaseInsensitive) == 0)
            recepty << i;
        else if (nazev.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
            jsony << i;
        else if (jeObrazek(nazev))
            obrazky[slozkaClenu(cleny[i].cesta)] << i;
    }
    // An archive of plain JSON files: each file on its own.
    const bool slozky = !recepty.isEmpty();
    // One recipe.json anywhere is enough for the archive to count as recipe folders; its other
    // JSON files are then ignored.
    if (!slozky)
        recepty = jsony;
    QByteArray data;
    qint64 rozbaleno = 0; // in all, pictures included
    for (const qsizetype i : std::as_const(recepty)) {
        const ClenyZipu::Clen& clen = cleny[i];
        const QString slozka = slozky ? NazevClenu(slozkaClenu(clen.cesta)) : QString();
        // The name that refusals are reported under: the recipe's folder, or the file itself when
        // there is no folder.
        const QString polozka = slozka.isEmpty() ? NazevClenu(clen.cesta) : slozka;
        if (CteniZruseno())
            break;
        // Pictures are unpacked while a recipe is being handed over, after the check below. A
        // total they pushed past the limit is noticed here, before the next recipe.
        if (rozbaleno > kNejvetsiRozbaleni) {
            OdmitnutiClenu(odmitnuty, polozka, KodOdmitnuti::ArchivPrilisVelky);
            break;
        }
        LhutaZaznamu lhuta;
        lhuta.start();
        // The time limit and the JSON guard start anew for each member; only `rozbaleno` runs
        // through the whole archive.
        HlidacJsonu hlidac;
        bool pozde = false;
        const ClenyZipu::Cteni stav = archiv.precist(clen, data, kNejvetsiJsonSchematu, [&](const char* d, qsizetype n) {
            // Counted piece by piece during unpacking, so the limits hold for the real output and
            // not for a size the archive states. Returning false stops the member.
            rozbaleno += n;
            pozde = lhuta.vyprsela();
            return !pozde && !CteniZruseno() && rozbaleno <= kNejvetsiRozbaleni && hlidac.pridat(d, n);
        });
        // Cancelling and the total limit are checked before `stav`, because they too make the
        // callback return false and the state alone would not tell them apart. Both end the whole
        // archive, while the cases below skip one member.
        if (CteniZruseno())
            break;
        if (rozbaleno > kNejvetsiRozbaleni) {
            OdmitnutiClenu(odmitnuty, polozka, KodOdmitnuti::ArchivPrilisVelky);
            break;
        }
        switch (stav) {
        case ClenyZipu::Cteni::Precteno:
            break;
        case ClenyZipu::Cteni::PrilisVelky:
            // `pozde` tells a member that ran out of time from one that broke a size or JSON
            // limit.
            OdmitnutiClenu(odmitnuty, polozka, pozde ? KodOdmitnuti::PrilisPomaly : kDuvodSchemaVelky);
            continue;
        case ClenyZipu::Cteni::Poskozeny:
        case ClenyZipu::Cteni::Nepodporovany:
            OdmitnutiClenu(odmitnuty, polozka, kDuvodSchemaClen);
            continue;
        }
        QStringList nazvy;
        QVector<qsizetype> indexy;
        if (slozky)
            for (const qsizetype k : obrazky.value(slozkaClenu(clen.cesta))) {
                nazvy << NazevClenu(cleny[k].cesta);
                indexy << k;
            }
        // `nazvy` and `indexy` run in parallel, so the position chosen by name leads back to the
        // archive member. In an archive of plain JSON files both are empty and the result is -1.
        const qsizetype vybrany = vyberObrazku(nazvy);
        receptSlozky(
            data, slozka,
            [&]() {
                QByteArray obrazek;
                if (vybrany >= 0
                    && archiv.precist(cleny[indexy[vybrany]], obrazek, kNejvetsiObrazekSchematu,
                                      [&](const char*, qsizetype n) {
                                          rozbaleno += n;
                                          return !CteniZruseno() && rozbaleno <= kNejvetsiRozbaleni;
                                      })
                           != ClenyZipu::Cteni::Precteno)
                    obrazek.clear();
                return obrazek;
            },
            recept,
            [&](OdmitnutyZaznam&& o) {
                // In an archive of plain JSON files `slozka` is empty, so refusals from
                // receptSlozky may come without a name: they get the member's here.
                if (o.polozka.isEmpty())
                    o.polozka = polozka;
                odmitnuty(std::move(o));
            });
    }
    return recepty.isEmpty() ? StavCteni::JinyFormat : StavCteni::Precteno;
}
}

bool JeReceptSchematu(const QByteArray& zacatek, const QString& nazevSouboru)
{
    if (zacatek.startsWith("PK\x03\x04")) {
        // A recipe's picture may come before its recipe.json and fill the first bytes.
        static const QStringList obrazky{QStringLiteral("full.jpg"), QStringLiteral("thumb.jpg"),
                                         QStringLiteral("thumb16.jpg")};
        for (const QString& n : NazvyNaZacatkuZipu(zacatek)) {
            const QString nazev = NazevClenu(n);
            if (nazev.compare(kRecipeJson, Qt::CaseInsensitive) == 0
                || (n.contains(QLatin1Char('/')) && obrazky.contains(nazev, Qt::CaseInsensitive)))
                return true;
        }
        return false;
    }
    QByteArray t = zacatek.left(4096);
    if (t.startsWith("\xEF\xBB\xBF"))
        t.remove(0, 3);
    t = t.trimmed();
    if (!t.startsWith('{') && !t.startsWith('['))
        return false;
    // Matches "@type": "Recipe", a list such as ["Thing", "Recipe"] and the type written with the
    // schema.org address. The closing quote keeps out longer names such as "RecipeBook". The two
    // property names are enough on their own.
    static const QRegularExpression recept(QStringLiteral("\"(recipeIngredient|recipeInstructions)\"|\"@type\"\\s*:\\s*"
                                                          "(\\[[^\\]]*)?\"(https?://schema\\.org/)?Recipe\""));
    Q_UNUSED(nazevSouboru);
    return recept.match(QString::fromUtf8(zacatek)).hasMatch();
}

StavCteni CteniSchematu(const QString& cesta, const QString&, const PrijemReceptu& recept, const PrijemOdmitnuti& odmitnuty)
{
    const QFileInfo info(cesta);
    if (info.isDir())
        return cteniSlozky(cesta, recept, odmitnuty);
    QFile soubor(cesta);
    if (!info.isFile() || !soubor.open(QIODevice::ReadOnly))
        return StavCteni::Nelze;
    // The content decides, not the extension. The file is closed before cteniZipu opens it again
    // by its path.
    if (soubor.read(4).startsWith("PK\x03\x04")) {
        soubor.close();
        return cteniZipu(cesta, recept, odmitnuty);
    }
    // A recipe.json chosen in its folder brings the folder's picture with it.
    if (info.fileName().compare(kRecipeJson, Qt::CaseInsensitive) == 0) {
        soubor.close();
        // False here when the chosen file is a link, for example: isFile() follows links, but the
        // folder's listing leaves them out.
        return jednaSlozka(info.dir(), recept, odmitnuty) ? StavCteni::Precteno : StavCteni::Nelze;
    }
    const QString nazev = slozeny(info.fileName());
    if (soubor.size() > kNejvetsiJsonSchematu) {
        OdmitnutiClenu(odmitnuty, nazev, kDuvodSchemaVelky);
        return StavCteni::Precteno;
    }
    // The signature check has already consumed four bytes.
    soubor.seek(0);
    const QByteArray json = soubor.read(kNejvetsiJsonSchematu);
    if (!vMezich(json)) {
        OdmitnutiClenu(odmitnuty, nazev, kDuvodSchemaVelky);
        return StavCteni::Precteno;
    }
    const int pocet = CteniJsonSchematu(json, nazev, recept, odmitnuty);
    if (pocet < 0) {
        OdmitnutiClenu(odmitnuty, nazev, kDuvodSchemaJson);
        return StavCteni::Precteno;
    }
    // A single JSON file without recipes is reported as another format, whereas a recipe folder
    // without one gets a refusal.
    return pocet == 0 ? StavCteni::JinyFormat : StavCteni::Precteno;
}

int CteniJsonSchematu(const QByteArray& json, const QString& polozka, const PrijemReceptu& recept,
                      const PrijemOdmitnuti& odmitnuty)
{
    QJsonDocument doc;
    if (!cteniJson(json, doc))
        return -1;
    QList<QJsonObject> recepty;
    OdkazySchematu odkazy;
    // The whole document is searched before anything is converted, and the same `odkazy` then goes
    // with each recipe.
    HledaniReceptuSchematu(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), recepty, odkazy);
    for (const QJsonObject& o : std::as_const(recepty)) {
        if (CteniZruseno())
            break;
        ReceptZeSouboru r = ReceptZeSouboruSchematu(o, odkazy);
        if (r.recept.nalezen())
            recept(std::move(r));
        else
            OdmitnutiClenu(odmitnuty, polozka, kDuvodSchemaNazev);
    }
    // The number of recipe objects found, including those refused for want of a name and those not
    // reached after cancelling.
    return static_cast<int>(recepty.size());
}

ReceptZeSouboru ReceptZeSouboruSchematu(const QJsonObject& o, const OdkazySchematu& odkazy)
{
    ReceptZeSouboru r;
    r.recept = PrevodReceptuSchematu(o, QUrl(), odkazy);
    ReceptZeSchematu& s = r.recept;
    s.nazev = slozeny(s.nazev);
    s.autor = slozeny(s.autor);
    slozene(s.suroviny);
    slozene(s.postup);
    slozene(s.kategorie);
    slozene(s.klicovaSlova);
    QJsonValue vydatnost = o.value(QLatin1String("recipeYield"));
    // "yield" is used only when "recipeYield" is missing or null; an empty text there does not
    // bring it in.
    if (vydatnost.isUndefined() || vydatnost.isNull())
        vydatnost = o.value(QLatin1String("yield"));
    r.vytezek = slozeny(VytezekJakoText(vydatnost));
    const QJsonValue popis = o.value(QLatin1String("description"));
    const QJsonValue adresa = o.value(QLatin1String("url"));
    // A part that is no text goes in as an empty string, which SpojeniPoznamek drops.
    r.poznamka = slozeny(SpojeniPoznamek({popis.isString() ? HtmlText::textZMarkupu(popis.toString()) : QString(),
                                          adresa.isString() ? adresa.toString() : QString()}));
    return r;
}

QString VytezekJakoText(const QJsonValue& v)
{
    if (v.isArray()) {
        // The first entry that is more than a number of portions wins: ["4 servings", "2 loaves"]
        // gives "2 loaves".
        for (const QJsonValue& x : v.toArray())
            if (const QString t = VytezekJakoText(x); !t.isEmpty())
                return t;
        return {};
    }
    if (!v.isString())
        return {};
    const QString text = HtmlText::jedenRadek(HtmlText::textZMarkupu(v.toString()));
    // Anchored at both ends, so only a bare portion count is dropped: "4", "Serves 4-6" and
    // "porce: 4" give an empty text, while "makes 12 rolls" is kept whole.
    static const QRegularExpression porce(
        QStringLiteral("^(?:(?:serves|servings?|yields?|makes|porce|počet porcí|portions?)\\s*:?\\s*)?\\d+"
                       "(?:\\s*[-–]\\s*\\d+)?\\s*(?:servings?|portions?|persons?|people|porcí|porce|porci|osob[ay]?)?\\.?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return porce.match(text).hasMatch() ? QString() : text;
}

QString SpojeniPoznamek(const QStringList& casti)
{
    QStringList vysledek;
    for (QString c : casti) {
        // CR LF must go first: if lone CRs were replaced before it, each CR LF would become two
        // breaks. Breaks turn back into CR LF only after trimming, so "a\nb", "" and "c" give
        // "a\r\nb\r\nc".
        c.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        c = c.trimmed();
        if (!c.isEmpty())
            vysledek << c.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    return vysledek.join(QLatin1String("\r\n"));
}
