/*
 * Downloads recipe pages one after another and turns each recipe found into a record of the import
 * data. NacteniWebu fetches a page, has it read and mapped, adds the record through
 * PrevodReceptuNaZaznamy and then fetches its picture into the work folder. A page that fails is
 * noted in the result and the run goes on; TextChybWebu later words those notes for the user.
 * PrevodReceptuNaZaznamy also serves the import of recipe files and remembers the category found
 * for each list of words.
 */
#include "imports/WebImport.h"

#include "core/Language.h"
#include "core/Pictures.h"
#include "core/RecipeIds.h"
#include "core/RecipeRecords.h"
#include "core/Database.h"
#include "imports/ImportCategories.h"
#include "archives/Packages.h"
#include "formats/WebRecipe.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>

namespace {
// The fields of a page's record, in PoradiPoliWebu's order.
enum PoleWebu { Nazev, Kategorie, Cas, Suroviny, Postup, Porce, Autor, Poznamka, Obrazek, kPocetPoliWebu };

QString duvodStazeni(const StazenaData& d, long sekund)
{
    // Only a failed download has a reason; Ok falls through to the empty text. The size message
    // names the limit for pages, since a picture's failure is counted without a reason.
    switch (d.stav) {
    case StazenaData::Ok:
        break;
    case StazenaData::Adresa:
        return TextLokalizace(QStringLiteral("WB010"));
    case StazenaData::Spojeni:
        return TextLokalizace(QStringLiteral("WB011"));
    case StazenaData::Http:
        return TextLokalizace(QStringLiteral("WB012")).arg(d.httpKod);
    case StazenaData::Cas:
        return TextLokalizace(QStringLiteral("WB013")).arg(sekund);
    case StazenaData::Velikost:
        return TextLokalizace(QStringLiteral("WB014")).arg(kNejvetsiStranka / (1024 * 1024));
    case StazenaData::MocPresmerovani:
        return TextLokalizace(QStringLiteral("WB018")).arg(Online::kMaxRedirects);
    case StazenaData::PresmerovaniMimo:
        return TextLokalizace(QStringLiteral("WB019"));
    }
    return QString();
}

// The recipe's picture fetched and written into the work folder under a new name; "" when
// there is none to be had.
QString obrazekZaznamu(const QString& adresa, const std::function<StazenaData(const QString&, qint64)>& stahovani)
{
    // An empty address, a relative path or a data URL ends here, before anything is fetched.
    const QString schema = QUrl(adresa).scheme().toLower();
    if (schema != QLatin1String("https") && schema != QLatin1String("http"))
        return QString();
    const StazenaData d = stahovani(adresa, kNejvetsiObrazekStranky);
    QImage obrazek;
    // Formats beyond JPEG and PNG (WebP) need Qt's plugins of the package's dependencies.
    if (!d.ok() || !obrazek.loadFromData(d.data) || obrazek.isNull())
        return QString();
    const QDir slozka(CestaTmpZip());
    if (!slozka.mkpath(QStringLiteral(".")))
        return QString();
    QString nazev;
    // The name must be free in both folders: pictures of earlier pages may already lie in the work
    // folder, and Pictures holds those of stored recipes. The ending is always .jpg because the
    // decoded picture is written anew as JPEG, whatever format came.
    do
        nazev = NoveID() + QStringLiteral(".jpg");
    while (QFileInfo::exists(slozka.filePath(nazev)) || QFileInfo::exists(CestaObrazku(nazev)));
    return UlozeniJPG(obrazek, slozka.filePath(nazev)) ? nazev : QString();
}
}

// Records go straight into the caller's object, which must outlive this one.
PrevodReceptuNaZaznamy::PrevodReceptuNaZaznamy(PoleImportu& zaznamy) : m_zaznamy(zaznamy) { }

// Defined here because deleting the look-up needs the complete type HledaniKategorie.
PrevodReceptuNaZaznamy::~PrevodReceptuNaZaznamy() = default;

QString PrevodReceptuNaZaznamy::kategorie(const QStringList& slova)
{
    // The separator keeps lists apart that would join to the same text: "Main", "Soup" is not
    // "MainSoup". The order of the words is part of the key.
    const QString klic = slova.join(QChar(0x1F));
    const auto it = m_slova.constFind(klic);
    if (it != m_slova.constEnd())
        return it.value();
    // The look-up is made at the first list not yet remembered, on the calling thread, and kept
    // for the later ones.
    if (!m_hledani)
        m_hledani = std::make_unique<HledaniKategorie>(Spojeni());
    // A word the program or the conversion knows, else the first word for the category step.
    const std::optional<int> k = KategorieSlov(slova, *m_hledani);
    QString hodnota = k ? NazevCislaKategorie(*k) : QString();
    // A category number without a name is treated like no match. An empty list gives "", as
    // value(0) does out of range.
    if (hodnota.isEmpty())
        hodnota = slova.value(0);
    // Empty results are remembered too. A category changed in the database afterwards is not
    // noticed for a list already seen by this object.
    m_slova.insert(klic, hodnota);
    return hodnota;
}

int PrevodReceptuNaZaznamy::pridat(const ReceptKUlozeni& r)
{
    // A missing number becomes "", which keeps it distinct from a given 0, written as "0".
    const auto cislo = [](const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); };
    // The count before adding is the new record's index. It is returned because the picture field
    // is left for the caller to fill.
    const int z = m_zaznamy.pocetZaznamu();
    m_zaznamy.pridatZaznam();
    m_zaznamy(Nazev, z) = r.zaznam.nazev;
    m_zaznamy(Kategorie, z) = kategorie(r.slova);
    m_zaznamy(Cas, z) = cislo(r.zaznam.casovaNarocnost);
    m_zaznamy(Suroviny, z) = r.zaznam.suroviny;
    m_zaznamy(Postup, z) = r.zaznam.postup;
    m_zaznamy(Porce, z) = cislo(r.zaznam.pocetOsob);
    m_zaznamy(Autor, z) = r.zaznam.autor;
    m_zaznamy(Poznamka, z) = r.zaznam.poznamka;
    return z;
}

QString PoradiPoliWebu()
{
    // The names must keep the order of PoleWebu and the positions kPoleKategorie (1) and
    // kPoleObrazek (8) of the file import, which reuses this order.
    return QStringLiteral("Nazev;Kategorie;CasovaNarocnost;Suroviny;Postup;PocetOsob;Autor;Poznamka;Obrazek");
}

QStringList AdresyZTextu(const QString& text)
{
    static const QRegularExpression mezery(QStringLiteral("\\s+"));
    QStringList adresy;
    for (const QString& kus : text.split(mezery, Qt::SkipEmptyParts)) {
        const QUrl url(kus, QUrl::StrictMode);
        const QString schema = url.scheme().toLower();
        // A bare word or an address typed without its scheme is passed over silently.
        if (!url.isValid() || url.host().isEmpty() || (schema != QLatin1String("http") && schema != QLatin1String("https")))
            continue;
        // Duplicates are compared as typed, so spellings that differ only in letter case both
        // stay.
        if (!adresy.contains(kus))
            adresy << kus;
        if (adresy.size() >= kNejviceAdres)
            break;
    }
    return adresy;
}

VysledekWebu NacteniWebu(const QStringList& adresy, VolbyImportu& volby, DataImportu& data,
                         const std::function<bool(int, int, const QString&)>& prubeh,
                         const std::function<StazenaData(const QString&, qint64)>& stahovani, long sekund,
                         const PravidlaTextu* pravidla)
{
    const PravidlaTextu zNastaveni = PravidlaTextu::zNastaveni();
    const PravidlaTextu& pravidlaTextu = pravidla ? *pravidla : zNastaveni;
    // With a `stahovani` given, `sekund` no longer limits the download and only fills the timeout
    // message.
    const std::function<StazenaData(const QString&, qint64)> stazeni = stahovani ? stahovani
                                                                                 : [sekund](const QString& a, qint64 limit) {
                                                                                       return StazeniDat(a, sekund, limit);
                                                                                   };
    VycisteniTmpZip();
    VysledekWebu vysledek;
    volby[SlotImportu::PoradiPoli] = PoradiPoliWebu();
    data = DataImportu();
    data.zaznamy = PoleImportu(kPocetPoliWebu, 0);
    PrevodReceptuNaZaznamy prevod(data.zaznamy);
    const int pocet = int(adresy.size());
    for (int i = 0; i < pocet; ++i) {
        const QString& adresa = adresy[i];
        // Asked before each page: a refusal at index 2 leaves `stranek` at 2 and keeps the records
        // already added.
        if (prubeh && !prubeh(i, pocet, adresa)) {
            vysledek.preruseno = true;
            break;
        }
        ++vysledek.stranek;
        const StazenaData d = stazeni(adresa, kNejvetsiStranka);
        if (!d.ok()) {
            vysledek.chyby << ChybaStranky{adresa, duvodStazeni(d, sekund)};
            continue;
        }
        // The page is read against the address the download reports, while the note and the error
        // lists carry the one from `adresy`.
        const ReceptZeSchematu r = ReceptStranky(d.data, QUrl(d.adresa), d.typObsahu);
        if (!r.nalezen()) {
            vysledek.chyby << ChybaStranky{adresa, TextLokalizace(QStringLiteral("WB015")), true};
            continue;
        }
        // No look-up is passed, so `pridat` finds the category from the words and can reuse a
        // remembered one.
        const int z = prevod.pridat(MapovaniReceptu(r, adresa, pravidlaTextu, ZdrojReceptu::Stranka));
        if (!r.obrazek.isEmpty()) {
            data.zaznamy(Obrazek, z) = obrazekZaznamu(r.obrazek, stazeni);
            // Only a picture the page names but that could not be had is counted; the recipe stays
            // in either case.
            if (data.zaznamy(Obrazek, z).isEmpty())
                ++vysledek.bezObrazku;
        }
    }
    return vysledek;
}

QString TextChybWebu(const VysledekWebu& vysledek)
{
    QStringList radky;
    // A page that did not come and a page that came without a recipe ask different things of
    // the user (the connection and the address, or another page): two lists.
    for (const bool bezReceptu : {false, true}) {
        QStringList seznam;
        for (const ChybaStranky& c : vysledek.chyby)
            if (c.bezReceptu == bezReceptu)
                seznam << c.adresa + QStringLiteral(": ") + c.duvod;
        if (seznam.isEmpty())
            continue;
        // Each heading carries the count of its own list: three failed downloads and one page
        // without a recipe give WB021 with 3, then WB016 with 1.
        radky << TextLokalizace(QLatin1String(bezReceptu ? "WB016" : "WB021")).arg(seznam.size());
        radky << seznam;
    }
    if (vysledek.bezObrazku > 0)
        radky << TextLokalizace(QStringLiteral("WB020")).arg(vysledek.bezObrazku);
    if (vysledek.preruseno)
        radky << TextLokalizace(QStringLiteral("WB017")).arg(vysledek.stranek);
    // A run with no errors, no lost pictures and no interruption gives "".
    return radky.join(QLatin1Char('\n'));
}
