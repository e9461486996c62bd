/*
 * Writes a recipe as a block of tagged lines and reads such text back into import records. The two
 * directions mirror each other: BlokTGX puts ";" before each ingredient line and raises the rating
 * by 2, and NacteniTGX takes both back. The reader keeps the index of the current record, which
 * "[BEGIN]" moves on and the field tags after it fill.
 */
#include "formats/TaggedText.h"

#include "core/RecipeRecords.h"
#include "core/Region.h"
#include "core/TextEncoding.h"
#include "core/TextUtils.h"

namespace {
const QString kKonecRadku = QStringLiteral("\r\n");

// Strips plain spaces only, on the sides asked for; tabs and line breaks stay, which trimmed()
// would remove.
QString bezMezer(const QString& text, bool zleva, bool zprava)
{
    qsizetype zacatek = 0, konec = text.size();
    while (zleva && zacatek < konec && text[zacatek] == QLatin1Char(' '))
        ++zacatek;
    while (zprava && konec > zacatek && text[konec - 1] == QLatin1Char(' '))
        --konec;
    return text.mid(zacatek, konec - zacatek);
}

QString suroviny(const QString& ulozene)
{
    QStringList radky;
    // Blanks count only for deciding whether a line is empty; a line that is kept goes out with
    // its own blanks.
    for (const QString& radek : ulozene.split(kKonecRadku))
        if (!bezMezer(radek, true, true).isEmpty())
            radky.append(QLatin1Char(';') + radek);
    return radky.join(kKonecRadku);
}
}

QString BlokTGX(const ZaznamReceptu& recept, const QString& slozkaZarizeni)
{
    QString blok = QStringLiteral("[BEGIN]") + kKonecRadku;
    auto pole = [&](const char* znacka, const QString& hodnota) {
        blok += QLatin1String(znacka) + kKonecRadku + hodnota + kKonecRadku + kKonecRadku;
    };
    pole("[TITLE]", recept.Nazev);
    pole("[CATEGORY]", recept.Kategorie);
    pole("[TIME]", recept.CasovaNarocnost);
    // Stored 1, 2 and 3 are written as 3, 4 and 5. A stored 0 is written as 2, which the reader
    // turns back into 0; a rating that is no number leaves the value empty.
    pole("[RATING]",
         Region::isNumeric(recept.Hodnoceni) ? Region::formatNumber(Region::toNumber(recept.Hodnoceni) + 2) : QString());
    pole("[HELPING]", recept.PocetOsob);
    pole("[INGREDIENTS]", suroviny(recept.Suroviny));
    pole("[PROCEDURE]", recept.Postup);
    if (!recept.Obrazek.isEmpty())
        pole("[IMAGE]", slozkaZarizeni + recept.Obrazek);
    blok += QStringLiteral("[END]") + kKonecRadku;
    return blok;
}

QString OdstraneniStredniku(const QString& text)
{
    if (!text.contains(QLatin1Char(';')))
        return text;
    QStringList radky = text.split(kKonecRadku);
    for (QString& radek : radky) {
        radek = bezMezer(radek, true, true);
        // One mark per line is removed, then the blanks behind it: " ; 2 eggs" gives "2 eggs".
        if (radek.startsWith(QLatin1Char(';')))
            radek.remove(0, 1);
        radek = bezMezer(radek, true, false);
    }
    return radky.join(kKonecRadku);
}

void NacteniTGX(const QString& text, PoleImportu& zaznamy)
{
    // Replaces whatever the caller's table held. It starts with one record, which the first
    // "[BEGIN]" takes over; later ones add their own.
    zaznamy = PoleImportu(kPocetPoliTGX, 1);
    int zaznam = -1;
    // Each later part holds a tag and its value, as in "TITLE]" followed by the title and line
    // breaks. A part without "]" is skipped.
    const QStringList casti = TextEncoding::withoutNul(text).split(QLatin1Char('['));
    // The first part is the text before the first "[": never a tag.
    for (qsizetype i = 1; i < casti.size(); ++i) {
        const QString& cast = casti[i];
        const qsizetype konec = cast.indexOf(QLatin1Char(']'));
        if (konec < 0)
            continue;
        const QString znacka = cast.left(konec).toUpper();
        const QString hodnota = cast.mid(konec + 1);
        if (znacka == QLatin1String("BEGIN")) {
            ++zaznam;
            if (zaznam >= zaznamy.pocetZaznamu())
                zaznamy.zmenitPocetZaznamu(zaznam + 1);
            continue;
        }
        int pole = -1;
        if (znacka == QLatin1String("TITLE"))
            pole = 0;
        else if (znacka == QLatin1String("CATEGORY"))
            pole = 1;
        else if (znacka == QLatin1String("TIME"))
            pole = 2;
        else if (znacka == QLatin1String("INGREDIENTS"))
            pole = 3;
        else if (znacka == QLatin1String("PROCEDURE"))
            pole = 4;
        else if (znacka == QLatin1String("HELPING"))
            pole = 5;
        else if (znacka == QLatin1String("RATING"))
            pole = 6;
        // Tags without a field here, such as "[END]" and "[IMAGE]", are passed over, even ahead of
        // the first "[BEGIN]".
        if (pole < 0)
            continue;
        if (zaznam < 0)
            return; // a field before any recipe began: the file is read no further
        QString cista = UpravaTextu(hodnota);
        switch (pole) {
        case 3:
            // The leading marks go first. Were every ";" made a blank beforehand,
            // OdstraneniStredniku would find none, return early and leave the blanks at the line
            // starts.
            cista = Nahrazeni(OdstraneniStredniku(cista), QStringLiteral(";"), QStringLiteral(" "));
            break;
        case 5:
            if (!Region::isNumeric(cista))
                cista = QStringLiteral("0");
            break;
        case 6: {
            const double hodnoceni = Region::isNumeric(cista) ? Region::toNumber(cista) : 0.0;
            // Just the exact values 3, 4 and 5 have a stored rating; others, such as 2 or 3.5, and
            // texts that are no number give "0".
            cista = hodnoceni == 3.0   ? QStringLiteral("1")
                    : hodnoceni == 4.0 ? QStringLiteral("2")
                    : hodnoceni == 5.0 ? QStringLiteral("3")
                                       : QStringLiteral("0");
            break;
        }
        default:
            break;
        }
        // A tag repeated within one recipe overwrites the earlier value.
        zaznamy(pole, zaznam) = cista;
    }
}
