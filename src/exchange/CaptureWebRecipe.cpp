/*
 * Fills the capture fields from a recipe read out of a web page and fetches its picture.
 * NaplneniZeStranky empties its fields first and then passes each text through PridaniTextuDoPole,
 * asking KategorieZeSlov for the category. Missing data is not an error here: an unknown category
 * is an empty text, a picture that cannot be had a null image.
 */
#include "exchange/CaptureWebRecipe.h"

#include "core/Database.h"
#include "core/Online.h"
#include "exchange/ExchangeSql.h"
#include "exchange/ImportCategories.h"

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>

namespace {
constexpr long kCasObrazku = 15;
constexpr qint64 kNejvetsiObrazek = 20LL * 1024 * 1024;

// 0 means no category: with no connection, no matching row, or a number that has no category name.
// The word is looked up in lower case.
int zKonverze(const QString& slovo)
{
    SqlConnection* db = Spojeni();
    if (!db)
        return 0;
    PrikazSQL dotaz(*db, QStringLiteral("SELECT Kategorie FROM Konverze WHERE Nazev=?"));
    dotaz.navazat(1, slovo.toLower());
    if (!dotaz.provest() || !dotaz.radek())
        return 0;
    const QVariant v = dotaz.hodnota(0);
    if (!v.isValid() || v.isNull() || NazevCislaKategorie(v.toLongLong()).isEmpty())
        return 0;
    return int(v.toLongLong());
}
}

QString KategorieZeSlov(const QStringList& slova)
{
    // Every word is tried as a category before any goes to the conversion table, so a later word
    // that names a category beats an earlier one that is only converted.
    for (const QString& slovo : slova)
        if (const std::optional<int> k = KategorieHodnoty(slovo.trimmed()))
            return NazevCislaKategorie(*k);
    for (const QString& slovo : slova)
        if (const int k = zKonverze(slovo.trimmed()))
            return NazevCislaKategorie(k);
    return QString();
}

int NaplneniZeStranky(PoleReceptu& pole, const ReceptZeSchematu& recept, const QString& adresa, bool sKategorii)
{
    using namespace Zachyceni;
    for (int i : {Nazev, Suroviny, Postup, Porce, DobaPripravy, Kategorie, Autor, Poznamka})
        pole[i].clear();
    int pocet = 0;
    auto pridat = [&](int index, const QString& text) {
        if (!text.isEmpty() && PridaniTextuDoPole(pole, index, text, false))
            ++pocet;
    };
    pridat(Nazev, recept.nazev);
    const QString suroviny = recept.suroviny.join(QLatin1Char('\n'));
    pridat(Suroviny, suroviny);
    // A price beside an ingredient ("$6.99") is no amount: it keeps its decimal point.
    static const QRegularExpression cena(QStringLiteral("[$\u20AC\u00A3]\\s?\\d+\\.\\d+"));
    // The matches come from the text as written, and the field is searched for their comma form:
    // "$6,99" becomes "$6.99" again.
    for (auto it = cena.globalMatch(suroviny); it.hasNext();) {
        const QString zapsana = it.next().captured();
        pole[Suroviny].replace(QString(zapsana).replace(QLatin1Char('.'), QLatin1Char(',')), zapsana);
    }
    pridat(Postup, recept.postup.join(QLatin1Char('\n')));
    // 0 servings and negative minutes mean not given, while 0 minutes is written as "0".
    if (recept.porce > 0)
        pridat(Porce, QString::number(recept.porce));
    if (recept.minuty >= 0)
        pridat(DobaPripravy, QString::number(recept.minuty));
    if (sKategorii)
        pridat(Kategorie, KategorieZeSlov(recept.kategorie + recept.klicovaSlova));
    // A page that names no author leaves it unknown: its site is no author, and its address
    // stays in the note.
    pridat(Autor, recept.autor);
    if (!adresa.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        pridat(Poznamka, adresa);
    return pocet;
}

QImage StazeniObrazkuReceptu(const QString& adresa)
{
    if (adresa.isEmpty())
        return QImage();
    // A saved page names its pictures beside it.
    const QUrl url(adresa);
    if (url.isLocalFile()) {
        const QFileInfo soubor(url.toLocalFile());
        return soubor.isFile() && soubor.size() <= kNejvetsiObrazek ? QImage(soubor.filePath()) : QImage();
    }
    const StazenaData d = StazeniDat(adresa, kCasObrazku, kNejvetsiObrazek);
    if (!d.ok())
        return QImage();
    QImage obrazek;
    // Data that is no readable picture leaves the image null, the same result as a failed
    // download.
    obrazek.loadFromData(d.data);
    return obrazek;
}
