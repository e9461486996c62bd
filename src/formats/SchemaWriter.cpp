/*
 * Turns a recipe record into a schema.org Recipe object and finds a folder name for it.
 * ReceptJakoSchema cuts the multi-line fields into arrays with radky and reads whole numbers out
 * of display texts with cislo. NazevSlozkyReceptu remembers the names given so far in the caller's
 * set, so the recipes of one export have to share one set.
 */
#include "formats/SchemaWriter.h"

#include "core/RecipeRecords.h"
#include "formats/RecipeArchives.h"

#include <QJsonArray>

namespace {
QJsonArray radky(const QString& text)
{
    QJsonArray vysledek;
    // CR LF becomes two LF, and the empty piece between them is dropped by the test below together
    // with blank lines.
    for (const QString& r : QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n')))
        if (!r.trimmed().isEmpty())
            vysledek.append(r.trimmed());
    return vysledek;
}

// The leading whole number of a text ("45 min", "4"), 0 for none.
int cislo(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    qsizetype konec = i;
    // Nine digits at most, so that toInt cannot overflow an int: "1234567890" gives 123456789.
    while (konec < text.size() && konec - i < 9 && text[konec] >= QLatin1Char('0') && text[konec] <= QLatin1Char('9'))
        ++konec;
    return konec > i ? QStringView(text).mid(i, konec - i).toInt() : 0;
}

}

QJsonObject ReceptJakoSchema(const ZaznamReceptu& r, const QString& obrazek)
{
    QJsonObject o;
    o.insert(QStringLiteral("@context"), QStringLiteral("http://schema.org"));
    o.insert(QStringLiteral("@type"), QStringLiteral("Recipe"));
    o.insert(QStringLiteral("name"), r.Nazev.trimmed());
    if (!r.Poznamka.trimmed().isEmpty())
        o.insert(QStringLiteral("description"), r.Poznamka.trimmed());
    if (!r.Kategorie.trimmed().isEmpty())
        o.insert(QStringLiteral("recipeCategory"), r.Kategorie.trimmed());
    // An unknown value is left out rather than written as 0 servings.
    if (const int porce = cislo(r.PocetOsob); porce > 0)
        o.insert(QStringLiteral("recipeYield"), porce);
    const int minuty = cislo(r.CasovaNarocnost);
    // 90 minutes give "PT1H30M0S" and 45 give "PT0H45M0S".
    if (minuty > 0)
        o.insert(QStringLiteral("totalTime"), QStringLiteral("PT%1H%2M0S").arg(minuty / 60).arg(minuty % 60));
    if (!r.Autor.trimmed().isEmpty())
        o.insert(QStringLiteral("author"), QJsonObject{{QStringLiteral("@type"), QStringLiteral("Person")},
                                                       {QStringLiteral("name"), r.Autor.trimmed()}});
    if (!obrazek.isEmpty())
        o.insert(QStringLiteral("image"), obrazek);
    // Unlike the optional values above, both lists are inserted even when they are empty.
    o.insert(QStringLiteral("recipeIngredient"), radky(r.Suroviny));
    o.insert(QStringLiteral("recipeInstructions"), radky(r.Postup));
    return o;
}

QString NazevSlozkyReceptu(const QString& nazev, QSet<QString>& pouzite)
{
    // The recipe's own name, as the Nextcloud Cookbook names its folders (an importer finds the
    // picture by it), without what a file system or archiver refuses in a name.
    QString zaklad = nazev.normalized(QString::NormalizationForm_C);
    // Format characters (a zero-width joiner, say) are invisible, so they become blanks too;
    // simplified() then runs the blanks together.
    for (QChar& c : zaklad)
        if (c.unicode() < 0x20 || c.category() == QChar::Other_Format || QStringView(u"/\\:*?\"<>|").contains(c))
            c = QLatin1Char(' ');
    zaklad = zaklad.simplified();
    auto okraje = [](QString& n) {
        while (!n.isEmpty() && (n.front() == QLatin1Char('.') || n.front() == QLatin1Char(' ')))
            n.remove(0, 1);
        while (!n.isEmpty() && (n.back() == QLatin1Char('.') || n.back() == QLatin1Char(' ')))
            n.chop(1);
    };
    okraje(zaklad);
    if (zaklad.size() > kNejdelsiNazevSlozky) {
        zaklad.truncate(kNejdelsiNazevSlozky);
        // The cut counts UTF-16 units and can split a surrogate pair; the lone first half is
        // dropped.
        if (zaklad.back().isHighSurrogate())
            zaklad.chop(1);
        // The cut can leave a blank or dot at the end again.
        okraje(zaklad);
    }
    if (zaklad.isEmpty())
        zaklad = QStringLiteral("recept");
    QString vysledek = zaklad;
    // The set holds lower-cased names: after "Soup", "soup" becomes "soup (2)". Each try starts
    // from `zaklad`, so suffixes do not pile up.
    for (int n = 2; pouzite.contains(vysledek.toLower()); ++n)
        vysledek = zaklad + QStringLiteral(" (%1)").arg(n);
    pouzite.insert(vysledek.toLower());
    return vysledek;
}
