/*
 * Downloads web pages and turns the recipes found in them into import records. AdresyZTextu picks
 * page addresses out of free text; NacteniWebu takes a list of addresses in order, adds one record
 * to `data` for each page that yields a recipe and notes a reason for each that does not. The
 * result also counts the pages begun and tells whether the run was stopped, and TextChybWebu makes
 * the closing text from it.
 */
#include "exchange/WebImport.h"

#include "core/Language.h"
#include "core/Pictures.h"
#include "core/RecipeRecords.h"
#include "exchange/CaptureWebRecipe.h"
#include "exchange/Packages.h"
#include "exchange/WebRecipe.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>

namespace {
// The fields of a page's record, in PoradiPoliWebu's order.
enum PoleWebu { Nazev, Kategorie, Cas, Suroviny, Postup, Porce, Autor, Poznamka, Obrazek, kPocetPoliWebu };

QString duvodStazeni(const StazenaData& d)
{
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
        return TextLokalizace(QStringLiteral("WB013")).arg(kCasStranky);
    case StazenaData::Velikost:
        // The limit is held in bytes and shown in MiB: 5242880 would read as 5.
        return TextLokalizace(QStringLiteral("WB014")).arg(kNejvetsiStranka / (1024 * 1024));
    }
    return QString();
}

// The category value of a record: a word the program or the conversion knows, else the
// page's first category word for the category step, else none.
// The recipe's picture fetched and written into the work folder under a new name; "" when
// there is none to be had.
QString obrazekZaznamu(const QString& adresa, const std::function<StazenaData(const QString&, qint64)>& stahovani)
{
    // Checked before any request, so an empty address or another scheme, such as file or data,
    // ends here without a download.
    const QString schema = QUrl(adresa).scheme().toLower();
    if (schema != QLatin1String("https") && schema != QLatin1String("http"))
        return QString();
    const StazenaData d = stahovani(adresa, kNejvetsiObrazekStranky);
    QImage obrazek;
    if (!d.ok() || !obrazek.loadFromData(d.data) || obrazek.isNull())
        return QString();
    const QDir slozka(CestaTmpZip());
    if (!slozka.mkpath(QStringLiteral(".")))
        return QString();
    QString nazev;
    // The name must be free both in the work folder and at CestaObrazku, so the file clashes with
    // a picture in neither place.
    do
        nazev = NoveID() + QStringLiteral(".jpg");
    while (QFileInfo::exists(slozka.filePath(nazev)) || QFileInfo::exists(CestaObrazku(nazev)));
    return UlozeniJPG(obrazek, slozka.filePath(nazev)) ? nazev : QString();
}

QString kategorieZaznamu(const ReceptZeSchematu& r)
{
    // Keywords join the search for a known category but never serve as the fallback; only the
    // page's own category words do.
    const QString znama = KategorieZeSlov(r.kategorie + r.klicovaSlova);
    if (!znama.isEmpty())
        return znama;
    return r.kategorie.value(0);
}
}

QString PoradiPoliWebu()
{
    // These nine names must stay in step with PoleWebu, from Nazev at 0 to Obrazek at 8; a swap in
    // only one of the two would put values under the wrong fields.
    return QStringLiteral("Nazev;Kategorie;CasovaNarocnost;Suroviny;Postup;PocetOsob;Autor;Poznamka;Obrazek");
}

// Splits at whitespace and keeps http and https addresses that have a host, in order of
// appearance; other words are dropped silently. Repeats are found by exact text, so two spellings
// of one address both stay.
QStringList AdresyZTextu(const QString& text)
{
    static const QRegularExpression mezery(QStringLiteral("\\s+"));
    QStringList adresy;
    for (const QString& kus : text.split(mezery, Qt::SkipEmptyParts)) {
        const QUrl url(kus, QUrl::StrictMode);
        const QString schema = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty() || (schema != QLatin1String("http") && schema != QLatin1String("https")))
            continue;
        if (!adresy.contains(kus))
            adresy << kus;
        if (adresy.size() >= kNejviceAdres)
            break;
    }
    return adresy;
}

VysledekWebu NacteniWebu(const QStringList& adresy, VolbyImportu& volby, DataImportu& data,
                         const std::function<bool(int, int, const QString&)>& prubeh,
                         const std::function<StazenaData(const QString&, qint64)>& stahovani)
{
    const std::function<StazenaData(const QString&, qint64)> stazeni = stahovani
                                                                           ? stahovani
                                                                           : [](const QString& a, qint64 limit) {
                                                                                 return StazeniDat(a, kCasStranky, limit);
                                                                             };
    // Must come before the loop, because obrazekZaznamu puts the pictures of this run into the
    // same work folder.
    VycisteniTmpZip();
    VysledekWebu vysledek;
    volby[SlotImportu::PoradiPoli] = PoradiPoliWebu();
    data = DataImportu();
    data.zaznamy = PoleImportu(kPocetPoliWebu, 0);
    const int pocet = int(adresy.size());
    for (int i = 0; i < pocet; ++i) {
        const QString& adresa = adresy[i];
        // Asked before the download: a stop at i = 2 leaves `stranek` at 2 and keeps the records
        // already read.
        if (prubeh && !prubeh(i, pocet, adresa)) {
            vysledek.preruseno = true;
            break;
        }
        ++vysledek.stranek;
        const StazenaData d = stazeni(adresa, kNejvetsiStranka);
        if (!d.ok()) {
            vysledek.chyby << ChybaStranky{adresa, duvodStazeni(d)};
            continue;
        }
        // The page is read with the address from the download's result, while the record and the
        // error list get the one requested.
        const ReceptZeSchematu r = CteniReceptuStranky(d.data, QUrl(d.adresa), d.typObsahu);
        if (!r.nalezen()) {
            vysledek.chyby << ChybaStranky{adresa, TextLokalizace(QStringLiteral("WB015"))};
            continue;
        }
        PoleReceptu pole;
        NaplneniZeStranky(pole, r, adresa);
        // The count before adding is the new record's index: with 3 records present, the new one
        // is at 3.
        const int z = data.zaznamy.pocetZaznamu();
        data.zaznamy.pridatZaznam();
        data.zaznamy(Nazev, z) = pole[Zachyceni::Nazev];
        data.zaznamy(Kategorie, z) = kategorieZaznamu(r);
        data.zaznamy(Cas, z) = pole[Zachyceni::DobaPripravy];
        data.zaznamy(Suroviny, z) = pole[Zachyceni::Suroviny];
        data.zaznamy(Postup, z) = pole[Zachyceni::Postup];
        data.zaznamy(Porce, z) = pole[Zachyceni::Porce];
        data.zaznamy(Autor, z) = pole[Zachyceni::Autor];
        data.zaznamy(Poznamka, z) = pole[Zachyceni::Poznamka];
        // A picture that cannot be had leaves this field empty; the recipe stays and no error is
        // noted.
        data.zaznamy(Obrazek, z) = obrazekZaznamu(r.obrazek, stazeni);
    }
    return vysledek;
}

// When no page failed and the run was not stopped, no line is added and the text is empty.
QString TextChybWebu(const VysledekWebu& vysledek)
{
    QStringList radky;
    if (!vysledek.chyby.isEmpty()) {
        radky << TextLokalizace(QStringLiteral("WB016")).arg(vysledek.chyby.size());
        for (const ChybaStranky& c : vysledek.chyby)
            radky << c.adresa + QStringLiteral(": ") + c.duvod;
    }
    if (vysledek.preruseno)
        radky << TextLokalizace(QStringLiteral("WB017")).arg(vysledek.stranek);
    return radky.join(QLatin1Char('\n'));
}
