/*
 * Turns the recipe data of a web page into capture values and fetches its picture. The recipe is
 * first mapped onto a record and then read back as values, so a page goes through the record form
 * too. Categories are looked up through the shared database connection.
 */
#include "capture/CaptureWebRecipe.h"

#include "core/Database.h"
#include "core/Online.h"
#include "imports/ImportCategories.h"
#include "imports/PrikazSQL.h"
#include "imports/RecipeMapping.h"

#include <QFileInfo>
#include <QImage>
#include <QUrl>

namespace {
constexpr long kCasObrazku = 15;
constexpr qint64 kNejvetsiObrazek = 20LL * 1024 * 1024;
}

QString KategorieZeSlov(const QStringList& slova)
{
    HledaniKategorie hledani(Spojeni());
    const std::optional<int> k = KategorieSlov(slova, hledani);
    return k ? NazevCislaKategorie(*k) : QString();
}

int NaplneniZeStranky(PoleReceptu& pole, const ReceptZeSchematu& recept, const QString& adresa, bool sKategorii)
{
    using namespace Zachyceni;
    // The address is the note; a saved page's file is none.
    const QString poznamka = adresa.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? QString() : adresa;
    HledaniKategorie hledani(Spojeni());
    const ReceptKUlozeni r = MapovaniReceptu(recept, poznamka, PravidlaTextu::zNastaveni(), ZdrojReceptu::Stranka,
                                             sKategorii ? &hledani : nullptr);
    // The record is unpacked into a scratch set, so only the values listed below reach pole; the
    // others keep what they held.
    PoleReceptu zeZaznamu;
    NaplneniZeZaznamu(zeZaznamu, r.zaznam);
    int pocet = 0;
    for (int i : {Nazev, Suroviny, Postup, Porce, DobaPripravy, Kategorie, Autor, Poznamka}) {
        pole[i] = zeZaznamu[i];
        if (!pole[i].isEmpty())
            ++pocet;
    }
    return pocet;
}

QImage StazeniObrazkuReceptu(const QString& adresa)
{
    if (adresa.isEmpty())
        return QImage();
    // A saved page names its pictures beside it.
    const QUrl url(adresa);
    if (url.isLocalFile()) {
        // The size is checked before the file is decoded, so an oversized picture is not read into
        // memory.
        const QFileInfo soubor(url.toLocalFile());
        return soubor.isFile() && soubor.size() <= kNejvetsiObrazek ? QImage(soubor.filePath()) : QImage();
    }
    const StazenaData d = StazeniDat(adresa, kCasObrazku, kNejvetsiObrazek);
    if (!d.ok())
        return QImage();
    QImage obrazek;
    // Data that cannot be decoded leaves the image null, the same result as a failed download.
    obrazek.loadFromData(d.data);
    return obrazek;
}
