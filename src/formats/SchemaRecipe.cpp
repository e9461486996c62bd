/*
 * Turns one schema.org Recipe object into a ReceptZeSchematu, accepting the many shapes pages give
 * the same property: a text, a number, an object, a list or a reference by "@id".
 * PrevodReceptuSchematu drives it: it fetches each property through vlastnost, which makes missing
 * and blank ones alike, and hands the value to a reader that walks nested lists and objects.
 * Readers of nested values append to a list or return the first usable text. Ingredient headings
 * are sorted out after the lines are collected, and fraction characters are rewritten last, once
 * the final lists are chosen.
 */
#include "formats/SchemaRecipe.h"

#include "formats/HtmlText.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// Lists inside lists deeper than this are a page's mistake or an attack, never a recipe.
constexpr int kHloubka = 32;

// Text of a string, a number or an object; a list, a boolean or null gives an empty string.
QString textHodnoty(const QJsonValue& v)
{
    if (v.isString())
        return HtmlText::textZMarkupu(v.toString());
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers go through an integer because the default format keeps six digits: 1500000
        // would come out as "1.5e+06". The limit of 1e15 keeps the cast in range.
        return d == std::floor(d) && std::fabs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d);
    }
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (const char* klic : {"@value", "text", "name"})
            if (o.value(QLatin1String(klic)).isString())
                return HtmlText::textZMarkupu(o.value(QLatin1String(klic)).toString());
    }
    return {};
}

QString jedenRadek(const QJsonValue& v)
{
    return HtmlText::jedenRadek(textHodnoty(v));
}

// The first value of a property that may be given as a list.
QJsonValue prvni(const QJsonValue& v)
{
    if (v.isArray()) {
        for (const QJsonValue& x : v.toArray())
            if (!x.isNull() && !x.isUndefined())
                return x;
        // A list of nothing but nulls counts as a missing property, the same as an empty one.
        return QJsonValue(QJsonValue::Undefined);
    }
    return v;
}

// Replaces a bare reference by the object it names. An unknown id gives the reference itself back,
// so obrazek can still use its "@id" as an address.
QJsonObject rozresit(const QJsonObject& o, const OdkazySchematu& odkazy)
{
    const QString id = o.value(QLatin1String("@id")).toString();
    if (!id.isEmpty() && o.size() == 1)
        return odkazy.value(id, o);
    return o;
}

// A property's value; a missing, null or empty one is Undefined. Some pages write the names
// with another letter case ("RecipeInstructions").
QJsonValue vlastnost(const QJsonObject& o, const char* klic)
{
    // The exact name wins; other letter cases are searched only when it is absent, not when its
    // value is null or blank.
    const QLatin1String jmeno(klic);
    QJsonValue v = o.value(jmeno);
    if (v.isUndefined())
        for (auto it = o.begin(); it != o.end(); ++it)
            if (it.key().compare(jmeno, Qt::CaseInsensitive) == 0) {
                v = it.value();
                break;
            }
    // Zero, false and an empty object still count as values; callers need to test only for
    // Undefined.
    if (v.isNull() || (v.isString() && v.toString().trimmed().isEmpty()) || (v.isArray() && v.toArray().isEmpty()))
        return QJsonValue(QJsonValue::Undefined);
    return v;
}

// Appends the trimmed lines that are not blank to what the list already holds.
void radky(const QString& text, QStringList& vysledek)
{
    for (const QString& r : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!r.trimmed().isEmpty())
            vysledek << r.trimmed();
}

// A group's heading among the ingredients ("For the glaze:") is no ingredient.
bool nadpisSkupiny(const QString& text)
{
    // A digit anywhere means an amount, so "For the glaze: 2 eggs" stays an ingredient.
    for (const QChar c : text)
        if (c.isDigit())
            return false;
    if (text.endsWith(QLatin1Char(':')))
        return true;
    // "For the marinade", "Pour la pâte", "Für den Teig": a short line naming what follows.
    const QString t = text.toLower();
    // The opening words alone are weak evidence, so a long line or one with a comma is left as an
    // ingredient.
    if (t.size() > 40 || t.contains(QLatin1Char(',')))
        return false;
    for (const char* zacatek :
         {"for the ", "pour la ", "pour le ", "pour les ", "pour l'", "pour l’", "für den ", "für die ", "für das ",
          "voor de ", "voor het ", "per la ", "per il ", "para la ", "para el "})
        if (t.startsWith(QString::fromUtf8(zacatek)))
            return true;
    return false;
}

// "500.0 g" as "500 g": software that keeps amounts as decimal numbers writes whole ones with
// their zeros. Three zeros are a thousands separator ("1.000 g"), and stay.
QString bezNulovychDesetin(QString text)
{
    if (!text.contains(QLatin1String(".0")))
        return text;
    // The checks on both sides keep the match to a whole number: "500.00 g" gives "500 g", while
    // "2.05" and "1.000" stay because a digit follows the zeros.
    static const QRegularExpression nuly(QStringLiteral("(?<![\\d.,])(\\d+)\\.0{1,2}(?![\\d.,])"));
    return text.replace(nuly, QStringLiteral("\\1"));
}

bool zacinaCislem(const QString& text)
{
    // A character such as "½" is no digit to isDigit; its fraction decomposition tells it.
    return !text.isEmpty() && (text[0].isDigit() || text[0].decompositionTag() == QChar::Fraction);
}

// An amount alone: a number and at most one word of its unit.
bool jenMnozstvi(const QString& text)
{
    return zacinaCislem(text) && text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() <= 2;
}

// Appends ingredient lines. jedinyText holds only for a property given directly as one text;
// inside a list it is false, and broken lines are joined from the end, so a removal leaves the
// indexes still to come valid. "1/2 teaspoon" and "salt" become "1/2 teaspoon salt", but "2"
// followed by "3 eggs" stays two lines.
void surovina(const QJsonValue& v, QStringList& vysledek, bool jedinyText, int hloubka)
{
    if (hloubka > kHloubka)
        return;
    if (v.isArray()) {
        for (const QJsonValue& x : v.toArray())
            surovina(x, vysledek, false, hloubka + 1);
    } else if (v.isString()) {
        // A list has one ingredient per item; a single text has one per line.
        // Its lines as they stand even when it holds markup, where a line break is a blank.
        QStringList kusy;
        for (const QString& radek : v.toString().split(QLatin1Char('\n')))
            radky(HtmlText::textZMarkupu(radek), kusy);
        // In an item of a list, a line of an amount alone ("2", "1/2 teaspoon") was broken
        // off the name that follows it.
        if (!jedinyText)
            for (qsizetype i = kusy.size() - 2; i >= 0; --i)
                if (jenMnozstvi(kusy[i]) && !zacinaCislem(kusy[i + 1]))
                    kusy[i] += QLatin1Char(' ') + kusy.takeAt(i + 1);
        for (const QString& k : kusy)
            vysledek << bezNulovychDesetin(k);
    } else if (v.isObject()) {
        // A PropertyValue or an ingredient object: amount, unit and name in one line.
        const QJsonObject o = v.toObject();
        QStringList kusy;
        // The order of the keys is the order in the line: value 200, unitText "g" and name "flour"
        // give "200 g flour".
        for (const char* klic : {"value", "amount", "unitText", "unitCode", "name", "text"}) {
            const QString t = jedenRadek(o.value(QLatin1String(klic)));
            // A part equal to an earlier one is left out, as when name and text hold the same
            // words.
            if (!t.isEmpty() && !kusy.contains(t))
                kusy << t;
        }
        if (!kusy.isEmpty())
            vysledek << kusy.join(QLatin1Char(' '));
    } else if (v.isDouble()) {
        vysledek << textHodnoty(v);
    }
}

// Tells whether a step's name is just the start of its text, perhaps cut short: "Mix the flour…"
// matches "Mix the flour and water". A name of dots alone becomes empty and matches too.
bool stejnyZacatek(const QString& nazev, const QString& text)
{
    QString n = nazev;
    while (n.endsWith(QLatin1Char('.')) || n.endsWith(QChar(0x2026)))
        n.chop(1);
    return text.startsWith(n.trimmed(), Qt::CaseInsensitive);
}

// "Step 1", "Schritt 2", "3." only count the steps.
bool jenCislo(const QString& nazev)
{
    // At most one word may stand before the closing number. Unicode properties make accented
    // letters part of a word, which "Préparation 1" needs to match.
    static const QRegularExpression cislo(QStringLiteral("^\\W*(\\w+\\W*)?\\d+\\W*$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return cislo.match(nazev).hasMatch();
}

// Flattens texts, steps and nested sections into lines in their order. A plain text may give
// several lines; a step object's text is folded into one.
void kroky(const QJsonValue& v, QStringList& vysledek, const OdkazySchematu& odkazy, int hloubka)
{
    // References are followed on the way down, so a section that names itself by "@id" would
    // recurse without end; the limit stops it.
    if (hloubka > kHloubka)
        return;
    if (v.isArray()) {
        for (const QJsonValue& x : v.toArray())
            kroky(x, vysledek, odkazy, hloubka + 1);
        return;
    }
    if (v.isString()) {
        radky(HtmlText::textZMarkupu(v.toString()), vysledek);
        return;
    }
    if (!v.isObject())
        return;
    const QJsonObject o = rozresit(v.toObject(), odkazy);
    const QJsonValue prvky = vlastnost(o, "itemListElement");
    const QString nazev = jedenRadek(vlastnost(o, "name"));
    // An object with itemListElement but no text is a container as well, whatever its type; its
    // name is not kept, only that of a HowToSection.
    if (JeTypSchematu(o, QStringLiteral("HowToSection")) || (!prvky.isUndefined() && vlastnost(o, "text").isUndefined())) {
        // A section: its name as a line of its own, then its steps.
        if (!nazev.isEmpty() && JeTypSchematu(o, QStringLiteral("HowToSection")))
            vysledek << nazev;
        kroky(prvky, vysledek, odkazy, hloubka + 1);
        return;
    }
    QString text = HtmlText::jedenRadek(textHodnoty(vlastnost(o, "text")));
    if (text.isEmpty())
        text = HtmlText::jedenRadek(textHodnoty(vlastnost(o, "description")));
    // With neither text nor description the name is the whole instruction, so it is kept even if
    // it looks like a number.
    if (text.isEmpty()) {
        if (!nazev.isEmpty())
            vysledek << nazev;
        return;
    }
    // A step's name repeats its text, or is a heading of its own.
    if (!nazev.isEmpty() && !stejnyZacatek(nazev, text) && nazev.size() < text.size() && !jenCislo(nazev))
        vysledek << nazev;
    // A name that passed the test above is already the line before: "Make the dough", then "Mix
    // flour and water."
    vysledek << text;
}

// The steps of a procedure written as one text numbered "1. … 2. … 3. …", without their
// numbers; nothing unless it starts with 1 and counts on without a gap.
QStringList cislovaneKroky(const QString& text)
{
    QList<std::pair<qsizetype, qsizetype>> znacky; // where each number starts, where its text does
    int dalsi = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only the next number due is looked for, so in "1. Mix 3 eggs. 2. Bake." the 3 is plain
        // text.
        const QString cislo = QString::number(dalsi);
        const qsizetype za = i + cislo.size();
        if (za + 1 >= text.size() || !QStringView(text).mid(i, cislo.size()).startsWith(cislo))
            continue;
        const bool predTim = i == 0 || text[i - 1].isSpace() || QStringLiteral(".!?)").contains(text[i - 1]);
        // The digit test keeps decimals out: "2.5 dl" does not open step 2.
        if (!predTim || (text[za] != QLatin1Char('.') && text[za] != QLatin1Char(')')) || text[za + 1].isDigit())
            continue;
        // For "1. Mix. 2. Bake." the pairs are (0, 2) and (8, 10), which cut out "Mix." and
        // "Bake."
        znacky.append({i, za + 1});
        ++dalsi;
        i = za;
    }
    // Text ahead of the first number would be lost in the cutting, so such a text is not split at
    // all.
    if (znacky.size() < 2 || znacky.first().first != 0)
        return {};
    QStringList vysledek;
    for (qsizetype k = 0; k < znacky.size(); ++k) {
        const qsizetype konec = k + 1 < znacky.size() ? znacky[k + 1].first : text.size();
        const QString krok = text.mid(znacky[k].second, konec - znacky[k].second).trimmed();
        if (!krok.isEmpty())
            vysledek << krok;
    }
    // An empty list tells the caller to keep the text as it was.
    return vysledek.size() >= 2 ? vysledek : QStringList();
}

// The first author with a usable name; further ones are ignored. Empty when there is none.
QString autor(const QJsonValue& v, const OdkazySchematu& odkazy, int hloubka = 0)
{
    if (hloubka > kHloubka)
        return {};
    if (v.isArray()) {
        for (const QJsonValue& x : v.toArray()) {
            const QString a = autor(x, odkazy, hloubka + 1);
            if (!a.isEmpty())
                return a;
        }
        return {};
    }
    if (v.isString())
        return HtmlText::jedenRadek(HtmlText::textZMarkupu(v.toString()));
    if (v.isObject()) {
        const QJsonObject o = rozresit(v.toObject(), odkazy);
        const QJsonValue jmeno = vlastnost(o, "name");
        // A name may itself be a list or an object; the deeper call takes its first usable text.
        if (jmeno.isArray() || jmeno.isObject())
            return autor(jmeno, odkazy, hloubka + 1);
        return jedenRadek(jmeno);
    }
    return {};
}

// The first usable address in the value. An empty result from any branch means "try the next
// candidate", and for the caller that there is no picture.
QString obrazek(const QJsonValue& v, const QUrl& adresa, const OdkazySchematu& odkazy, int hloubka = 0)
{
    if (hloubka > kHloubka)
        return {};
    if (v.isArray()) {
        for (const QJsonValue& x : v.toArray()) {
            const QString a = obrazek(x, adresa, odkazy, hloubka + 1);
            if (!a.isEmpty())
                return a;
        }
        return {};
    }
    if (v.isObject()) {
        const QJsonObject o = rozresit(v.toObject(), odkazy);
        // "@id" comes last, being an identifier first and an address only perhaps.
        for (const char* klic : {"url", "contentUrl", "@id"}) {
            const QString a = obrazek(vlastnost(o, klic), adresa, odkazy, hloubka + 1);
            if (!a.isEmpty())
                return a;
        }
        return {};
    }
    if (!v.isString())
        return {};
    const QString text = HtmlText::jedenRadek(HtmlText::textZMarkupu(v.toString()));
    // A picture embedded in the text has no address to give, so the search goes on to the next
    // candidate.
    if (text.isEmpty() || text.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return {};
    const QUrl url = QUrl(text);
    if (!url.isValid())
        return {};
    // Without a valid page address a relative one is returned as it stands.
    return (adresa.isValid() && url.isRelative() ? adresa.resolved(url) : url).toString();
}

// Lists and texts split at commas end in one flat list without repeats, compared by exact letter
// case: "soup, vegan,, soup" gives "soup" and "vegan".
void seznamSlov(const QJsonValue& v, QStringList& vysledek, int hloubka = 0)
{
    if (hloubka > kHloubka)
        return;
    if (v.isArray()) {
        for (const QJsonValue& x : v.toArray())
            seznamSlov(x, vysledek, hloubka + 1);
        return;
    }
    const QString text = HtmlText::jedenRadek(textHodnoty(v));
    for (const QString& slovo : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!slovo.trimmed().isEmpty() && !vysledek.contains(slovo.trimmed()))
            vysledek << slovo.trimmed();
}

// The first run of the digits 0 to 9, so "Serves 4-6" gives 4; 0 when there is none.
int prvniCislo(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && !(text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')))
        ++i;
    qint64 n = 0;
    bool cislo = false;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        n = n * 10 + text[i].digitValue();
        cislo = true;
        // Tested after each digit, so n never grows far enough to overflow, however long the run.
        if (n > 1000000)
            return 0;
        ++i;
    }
    return cislo ? int(n) : 0;
}

// Minutes, or -1 when the property is missing or unreadable. A plain number is taken as minutes,
// and only below 1e7 so that it fits an int.
int cas(const QJsonObject& o, const char* klic)
{
    const QJsonValue v = prvni(vlastnost(o, klic));
    if (v.isDouble())
        return v.toDouble() >= 0 && v.toDouble() < 1e7 ? int(std::lround(v.toDouble())) : -1;
    if (v.isObject()) {
        // A Duration object: {"@type": "Duration", "@value": "PT1H10M"}.
        const QString text = textHodnoty(v);
        return text.isEmpty() ? -1 : MinutyZTrvani(text);
    }
    return v.isString() ? MinutyZTrvani(v.toString()) : -1;
}

}

bool JeTypSchematu(const QJsonObject& objekt, const QString& typ)
{
    const QJsonValue t = objekt.value(QLatin1String("@type"));
    auto sedi = [&](const QJsonValue& v) {
        QString s = v.toString().trimmed();
        // Only the part after the last slash or colon is compared, so "schema:Recipe" is a Recipe
        // too.
        const qsizetype lomitko = qMax(s.lastIndexOf(QLatin1Char('/')), s.lastIndexOf(QLatin1Char(':')));
        if (lomitko >= 0)
            s = s.mid(lomitko + 1);
        return s.compare(typ, Qt::CaseInsensitive) == 0;
    };
    if (t.isArray()) {
        for (const QJsonValue& v : t.toArray())
            if (sedi(v))
                return true;
        return false;
    }
    return sedi(t);
}

// Reads an ISO 8601 duration or free text into whole minutes; -1 means no time was found. A text
// starting with "P" goes the first way and does not fall back to the second.
int MinutyZTrvani(const QString& vstup)
{
    const QString text = vstup.trimmed().toUpper();
    if (text.isEmpty())
        return -1;
    if (text.startsWith(QLatin1Char('P'))) {
        double sekundy = 0;
        bool casova = false, neco = false;
        // Pages write hours and minutes without the "T" ("P2H30M"): without it, "M" is a month
        // only after years.
        const bool sT = text.contains(QLatin1Char('T'));
        bool roky = false;
        QString cislo;
        for (qsizetype i = 1; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',')) {
                cislo += c == QLatin1Char(',') ? QLatin1Char('.') : c;
                continue;
            }
            if (c == QLatin1Char('T')) {
                casova = true;
                continue;
            }
            bool ok = false;
            const double n = cislo.toDouble(&ok);
            cislo.clear();
            // A letter without a number before it adds nothing.
            if (!ok)
                continue;
            neco = true;
            switch (c.unicode()) {
            case 'Y':
                sekundy += n * 365 * 86400;
                roky = true;
                break;
            case 'M':
                // "P2H30M" gives 7200 + 1800 seconds, 150 minutes; in "P1Y2M" the year makes M
                // months, and in "P1MT1H" its place before the T does.
                sekundy += casova || (!sT && !roky) ? n * 60 : n * 30 * 86400;
                break;
            case 'W':
                sekundy += n * 7 * 86400;
                break;
            case 'D':
                sekundy += n * 86400;
                break;
            case 'H':
                sekundy += n * 3600;
                break;
            case 'S':
                sekundy += n;
                break;
            default:
                neco = false;
                break;
            }
        }
        // "PT45" without its unit: minutes.
        bool ok = false;
        // Digits left over after the last unit: "PT1H30" adds 30 minutes to the hour and gives 90.
        const double zbytek = cislo.toDouble(&ok);
        if (ok) {
            sekundy += zbytek * 60;
            neco = true;
        }
        // "PT0M": the page's software wrote the time it was not given.
        if (!neco || sekundy > 1e9 || std::lround(sekundy / 60) == 0)
            return -1;
        return int(std::lround(sekundy / 60));
    }
    // Free text: numbers each followed by its unit; a number without one is minutes.
    double minuty = 0;
    bool neco = false;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text[i].isDigit()) {
            ++i;
            continue;
        }
        QString cislo;
        while (i < text.size() && (text[i].isDigit() || text[i] == QLatin1Char('.') || text[i] == QLatin1Char(',')))
            cislo += text[i] == QLatin1Char(',') ? QLatin1Char('.') : text[i], ++i;
        while (i < text.size() && text[i].isSpace())
            ++i;
        QString jednotka;
        while (i < text.size() && text[i].isLetter())
            jednotka += text[i++];
        bool ok = false;
        const double n = cislo.toDouble(&ok);
        // A number that does not parse, such as "1.2.3", is passed over along with its unit.
        if (!ok || n > 1e7)
            continue;
        neco = true;
        // The German hours "STD" and "STUND" are tested before the single S, which would take them
        // for seconds. "1 h 30 min" gives 60 + 30 = 90.
        if (jednotka.startsWith(QLatin1Char('H')) || jednotka.startsWith(QLatin1String("STD"))
            || jednotka.startsWith(QLatin1String("STUND")))
            minuty += n * 60;
        else if (jednotka.startsWith(QLatin1Char('D')) && !jednotka.startsWith(QLatin1String("DK")))
            minuty += n * 1440;
        else if (jednotka.startsWith(QLatin1Char('S')))
            minuty += n / 60;
        else
            minuty += n;
    }
    // "0 min" gives 0 here, not -1, so callers have to treat both as no time.
    return neco ? int(std::lround(minuty)) : -1;
}

// Number of servings, 0 when unknown. A text gives its first number, and a list its first entry
// above zero: ["", "4 servings"] gives 4.
int PorceZVydatnosti(const QJsonValue& hodnota)
{
    if (hodnota.isDouble()) {
        const double d = hodnota.toDouble();
        return d >= 0 && d < 1e6 ? int(std::lround(d)) : 0;
    }
    if (hodnota.isString())
        return prvniCislo(HtmlText::textZMarkupu(hodnota.toString()));
    if (hodnota.isArray())
        for (const QJsonValue& v : hodnota.toArray())
            if (!v.isArray())
                if (const int n = PorceZVydatnosti(v); n > 0)
                    return n;
    if (hodnota.isObject())
        return PorceZVydatnosti(hodnota.toObject().value(QLatin1String("value")));
    return 0;
}

// Brings a heading to the one form JeNadpisSkupinySurovin recognises, with a single colon at the
// end: "Sauce : :" becomes "Sauce:". Colons alone give an empty string.
QString NadpisSkupinySurovin(const QString& text)
{
    QString t = text.trimmed();
    while (t.endsWith(QLatin1Char(':')))
        t = t.chopped(1).trimmed();
    return t.isEmpty() ? QString() : t + QLatin1Char(':');
}

// The closing colon is the only mark of a heading in the finished list, so other code must keep
// it; a line with a digit is still an ingredient.
bool JeNadpisSkupinySurovin(const QString& radek)
{
    if (!radek.endsWith(QLatin1Char(':')))
        return false;
    for (const QChar c : radek)
        if (c.isDigit())
            return false;
    return true;
}

// Gives headings their colon and drops those without ingredients, in place. It needs the whole
// list, because capitals mean something only beside the other lines.
void NadpisySkupin(QStringList& suroviny)
{
    // A line in capitals among lines in small letters ("TO SERVE") is set off as a heading.
    auto velkymi = [](const QString& text) {
        int velkych = 0;
        for (const QChar c : text) {
            if (c.isDigit() || c.isLower())
                return false;
            velkych += c.isUpper() ? 1 : 0;
        }
        // Two capitals at least, so a single letter or a line of signs is no heading.
        return velkych >= 2;
    };
    qsizetype malymi = 0;
    for (const QString& s : suroviny)
        malymi += velkymi(s) ? 0 : 1;
    // At least three quarters of the lines must not be in capitals: one such line among four
    // passes (12 >= 12), one among three does not (8 >= 9). A list written wholly in capitals thus
    // keeps its lines as ingredients.
    const bool vetsinaMalymi = malymi * 4 >= suroviny.size() * 3;
    QStringList vysledek;
    for (const QString& s : suroviny) {
        const bool nadpis = nadpisSkupiny(s) || (vetsinaMalymi && velkymi(s));
        // A heading with no item under it (another heading follows) heads nothing.
        if (!vysledek.isEmpty() && JeNadpisSkupinySurovin(vysledek.last()) && (nadpis || JeNadpisSkupinySurovin(s)))
            vysledek.removeLast();
        vysledek << (nadpis ? NadpisSkupinySurovin(s) : s);
    }
    // The loop drops a heading only when another follows, so one at the very end is dropped here.
    if (!vysledek.isEmpty() && JeNadpisSkupinySurovin(vysledek.last()))
        vysledek.removeLast();
    // A line of colons alone was turned into an empty string above.
    vysledek.removeAll(QString());
    suroviny = vysledek;
}

// Writes fraction characters with plain digits and a slash, adding blanks so that they do not run
// into their neighbours: "1½dl" becomes "1 1/2 dl".
QString ZlomkyZnaky(const QString& text)
{
    QString t;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.decompositionTag() != QChar::Fraction) {
            // "1⁄2" written with the fraction slash.
            t += c == QChar(0x2044) && !t.isEmpty() && t.back().isDigit() ? QLatin1Char('/') : c;
            continue;
        }
        // "1½" is one and a half, "½cup" half a cup.
        if (!t.isEmpty() && t.back().isDigit())
            t += QLatin1Char(' ');
        // The decomposition of "½" holds the fraction slash, which is replaced by the ordinary
        // one.
        t += c.decomposition().replace(QChar(0x2044), QLatin1Char('/'));
        if (i + 1 < text.size() && text[i + 1].isLetterOrNumber())
            t += QLatin1Char(' ');
    }
    return t;
}

// Maps the properties one by one; what is missing leaves its field empty, 0 or, for the time,
// possibly -1. adresa serves only to complete relative picture addresses, odkazy to resolve
// references.
ReceptZeSchematu PrevodReceptuSchematu(const QJsonObject& recept, const QUrl& adresa, const OdkazySchematu& odkazy)
{
    ReceptZeSchematu r;
    r.nazev = jedenRadek(prvni(vlastnost(recept, "name")));
    if (r.nazev.isEmpty())
        r.nazev = jedenRadek(prvni(vlastnost(recept, "headline")));

    surovina(vlastnost(recept, "recipeIngredient"), r.suroviny, true, 0);
    NadpisySkupin(r.suroviny);
    // The older property when it lists more: pages that give both put the list into it and a
    // summary of one line into the newer one.
    if (r.suroviny.size() < 2) {
        QStringList starsi;
        surovina(vlastnost(recept, "ingredients"), starsi, true, 0);
        NadpisySkupin(starsi);
        // The lists are compared after their headings are tidied, so empty headings do not count.
        // On a tie the newer property stays.
        if (starsi.size() > r.suroviny.size())
            r.suroviny = starsi;
    }

    kroky(vlastnost(recept, "recipeInstructions"), r.postup, odkazy, 0);
    // Splitting by numbers is tried only when the whole procedure came as one line; steps already
    // separate are left alone.
    if (r.postup.size() == 1)
        if (const QStringList cislovane = cislovaneKroky(r.postup.first()); !cislovane.isEmpty())
            r.postup = cislovane;

    QJsonValue vydatnost = vlastnost(recept, "recipeYield");
    // The other name is a fallback for a missing yield only, not for one without a readable
    // number.
    if (vydatnost.isUndefined())
        vydatnost = vlastnost(recept, "yield");
    r.porce = PorceZVydatnosti(vydatnost);

    r.minuty = cas(recept, "totalTime");
    // A missing total (-1) and a total of 0 are both replaced by the sum of the parts.
    if (r.minuty <= 0) {
        const int priprava = cas(recept, "prepTime");
        const int vareni = cas(recept, "cookTime");
        // qMax keeps the -1 of a missing part out of the sum: 20 minutes of preparation and no
        // cooking time give 20, not 19.
        if (priprava > 0 || vareni > 0)
            r.minuty = qMax(priprava, 0) + qMax(vareni, 0);
    }

    r.autor = autor(vlastnost(recept, "author"), odkazy);
    if (r.autor.isEmpty())
        r.autor = autor(vlastnost(recept, "creator"), odkazy);
    r.obrazek = obrazek(vlastnost(recept, "image"), adresa, odkazy);
    if (r.obrazek.isEmpty())
        r.obrazek = obrazek(vlastnost(recept, "thumbnailUrl"), adresa, odkazy);
    seznamSlov(vlastnost(recept, "recipeCategory"), r.kategorie);
    seznamSlov(vlastnost(recept, "keywords"), r.klicovaSlova);
    r.zeStrukturovanychDat = true;
    // Done last, so it covers whichever ingredient list was chosen and the steps after splitting.
    for (QStringList* seznam : {&r.suroviny, &r.postup})
        for (QString& radek : *seznam)
            radek = ZlomkyZnaky(radek);
    return r;
}
