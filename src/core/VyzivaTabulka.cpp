/*
 * Reads a recipe's ingredient line and works out which food it names, how much of it, and how many
 * grams that is. Tabulka holds the units, foods, Czech name forms and the user's choices, which
 * nacist fills from the database. Table texts and ingredient lines go through the same folding
 * (Slozeni) and cutting (tokens), so a match is a plain hash lookup of folded words joined by
 * single spaces. rozbor drives the rest: amount, unit, food, choices, lines that count as nothing,
 * then the weight through gramyMiry.
 */
#include "core/SqlConnection.h"
#include "core/TextUtils.h"
#include "core/VyzivaTabulka.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace Vyziva {
namespace {

// zacatek and konec are a half-open range in the text that was cut. rozbor uses them to look at
// the characters between two tokens and to tell whether a token lies inside brackets.
struct Token {
    QString text;
    bool cislo = false;
    qsizetype zacatek = 0;
    qsizetype konec = 0;
};

// Zero means "not a fraction character"; the callers test for a result above 0.
double vulgarFraction(QChar c)
{
    switch (c.unicode()) {
    case 0x00BD:
        return 0.5;
    case 0x00BC:
        return 0.25;
    case 0x00BE:
        return 0.75;
    case 0x2153:
        return 1.0 / 3;
    case 0x2154:
        return 2.0 / 3;
    case 0x215B:
        return 0.125;
    default:
        return 0;
    }
}

// Plain ASCII digits; digits of other scripts part tokens like punctuation.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Numbers (digits with inner "," "." "/", or a fraction character) and words; everything else
// parts them. "250g" is a number and a word.
QList<Token> tokens(const QString& s)
{
    QList<Token> out;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (vulgarFraction(c) > 0) {
            out.append({QString(c), true, i, i + 1});
            ++i;
        } else if (isDigit(c)) {
            qsizetype j = i + 1;
            // A separator belongs to the number when a digit follows it: "1,5" and "1/2" stay one
            // token, while "250," ends before the comma and "2-3" gives two tokens.
            while (j < s.size()
                   && (isDigit(s[j])
                       || ((s[j] == QLatin1Char(',') || s[j] == QLatin1Char('.') || s[j] == QLatin1Char('/'))
                           && j + 1 < s.size() && isDigit(s[j + 1]))))
                ++j;
            out.append({s.mid(i, j - i), true, i, j});
            i = j;
        } else if (c.isLetter()) {
            qsizetype j = i + 1;
            while (j < s.size() && s[j].isLetter())
                ++j;
            out.append({s.mid(i, j - i), false, i, j});
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

// A number token's value; 0 when it is none.
double tokenValue(const QString& t)
{
    if (t.size() == 1 && vulgarFraction(t[0]) > 0)
        return vulgarFraction(t[0]);
    // Both sides are read by the same function, so "3/4" gives 3 / 4 = 0.75. A zero or unreadable
    // denominator gives 0 instead of a division by zero.
    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    if (slash > 0) {
        const double a = tokenValue(t.left(slash));
        const double b = tokenValue(t.mid(slash + 1));
        return b > 0 ? a / b : 0;
    }
    QString n = t;
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// The keys are folded, so the word must have gone through Slozeni ("půl" is found as "pul"). 0
// means the word is no number.
double wordNumber(const QString& w)
{
    static const QHash<QString, double> words = {
        {QStringLiteral("pul"), 0.5}, {QStringLiteral("ctvrt"), 0.25}, {QStringLiteral("jeden"), 1},
        {QStringLiteral("jedna"), 1}, {QStringLiteral("jedno"), 1},    {QStringLiteral("dva"), 2},
        {QStringLiteral("dve"), 2},   {QStringLiteral("tri"), 3},      {QStringLiteral("ctyri"), 4},
        {QStringLiteral("pet"), 5},   {QStringLiteral("sest"), 6},     {QStringLiteral("par"), 2},
    };
    return words.value(w, 0);
}

// Words such as "cca" before the amount, which rozbor steps over: "cca 200 g" is read from the 200
// on.
bool isSkippedLead(const QString& w)
{
    static const QSet<QString> words = {QStringLiteral("cca"),       QStringLiteral("ca"),   QStringLiteral("asi"),
                                        QStringLiteral("max"),       QStringLiteral("min"),  QStringLiteral("zhruba"),
                                        QStringLiteral("priblizne"), QStringLiteral("okolo")};
    return words.contains(w);
}

// Words that may stand between the amount and its unit ("2 vrchovaté lžíce").
bool isUnitAdjective(const QString& w)
{
    static const QSet<QString> stems = {QStringLiteral("vrchovat"), QStringLiteral("zarovnan"), QStringLiteral("velk"),
                                        QStringLiteral("mal"),      QStringLiteral("pln"),      QStringLiteral("polevkov"),
                                        QStringLiteral("cajov"),    QStringLiteral("kavov"),    QStringLiteral("mensi"),
                                        QStringLiteral("vetsi"),    QStringLiteral("stredni"),  QStringLiteral("kulat"),
                                        QStringLiteral("dezertni")};
    // A stem may be followed by an ending of at most three letters: "velkych" is "velk" plus 3.
    // The count starts at 3 because the shortest stems have three letters.
    for (qsizetype n = 3; n <= w.size(); ++n)
        if (stems.contains(w.left(n)) && w.size() - n <= 3)
            return true;
    return false;
}

// Phrases that make a line without an amount count as nothing.
const QStringList& nothingPhrases()
{
    static const QStringList phrases = {
        QStringLiteral("podle chuti"), QStringLiteral("dle chuti"),    QStringLiteral("na ozdobu"),
        QStringLiteral("na ozdobeni"), QStringLiteral("na dozdobeni"), QStringLiteral("podle potreby"),
        QStringLiteral("dle potreby"), QStringLiteral("na dochuceni"), QStringLiteral("na vymazani"),
        QStringLiteral("na posypani"), QStringLiteral("na poprasek"),  QStringLiteral("na pomouceni"),
        QStringLiteral("na vysypani"), QStringLiteral("na podsypani"), QStringLiteral("na zdobeni"),
    };
    return phrases;
}

// Foods that count as nothing when the line gives no amount of them; water never counts.
bool isSeasoning(const QString& w)
{
    static const QSet<QString> words = {QStringLiteral("sul"),   QStringLiteral("soli"),  QStringLiteral("pepr"),
                                        QStringLiteral("pepre"), QStringLiteral("pepru"), QStringLiteral("koreni"),
                                        QStringLiteral("led"),   QStringLiteral("ledu")};
    return words.contains(w);
}
bool isWater(const QString& w)
{
    static const QSet<QString> words = {QStringLiteral("voda"), QStringLiteral("vody"), QStringLiteral("vodu"),
                                        QStringLiteral("vodou"), QStringLiteral("vode")};
    return words.contains(w);
}

// The kitchen measures beyond table Jednotky: base word, its forms, and grams when the food
// names none (0: no weight without the food's own).
struct Measure {
    // zaklad is the name under which a food's own measures are looked up; tvary lists the folded
    // forms parted by single spaces, as the constructor splits them.
    const char* zaklad;
    const char* tvary;
    double gramy;
};
// These enter the unit table as group 4, whose weight comes from the food's own measures or else
// from gramy.
const Measure kMeasures[] = {
    {"strouzek", "strouzek strouzky strouzku strouzkem strouzcich", 4},
    {"kostka", "kostka kostky kostek kostku kostkou", 0},
    {"sacek", "sacek sacky sacku sackem sacek sacku", 10},
    {"balicek", "balicek balicky balicku balickem bal balik baliku baleni", 0},
    {"hrst", "hrst hrsti hrstka hrstku hrstky hrsticka hrsticku hrstic", 30},
    {"spetka", "spetka spetky spetku spetek spetkou spetecka", 0.5},
    {"platek", "platek platky platku platkem platcich plat", 20},
    {"snitka", "snitka snitky snitku snitek snitkou", 2},
    {"kelimek", "kelimek kelimky kelimku kelimkem kelimcich", 200},
    {"plechovka", "plechovka plechovky plechovku plechovek", 400},
    {"konzerva", "konzerva konzervy konzervu konzerv konzervicka konzervicku", 400},
};
// Table Jednotky's spoons and cups, looked up in the food's measures first.
const Measure kSpoons[] = {
    {"lzice", "lzice lzic lzici lzicemi pl", 15},
    {"lzicka", "lzicka lzicky lzicek lzicku lzickou lzickami cl kl", 5},
    {"hrnek", "hrnek hrnky hrnku hrnku hrnecek hrnecky hrnecku hrnkem", 250},
};

// The source's food group "Spices and Herbs", and the energy below which an unmeasured food is
// a garnish.
constexpr int kSpicesFirst = 2000;
// Both ends of the range belong to it.
constexpr int kSpicesLast = 2999;
// Per 100 g of the food, compared with na100g[Energie]; a food of exactly this energy still counts
// as a garnish.
constexpr double kGarnishKcal = 60;

// A sachet and a packet stand for each other when the food names only one of them.
QString measureAlias(const QString& mira)
{
    if (mira == QLatin1String("balicek"))
        return QStringLiteral("sacek");
    if (mira == QLatin1String("sacek"))
        return QStringLiteral("balicek");
    return QString();
}

// Reads a list such as "hlávka=1200;list=30" into grams by folded measure name. Parts without a
// name before "=" or without a positive weight are left out; when a name comes twice, the later
// weight stays.
QHash<QString, double> parseMeasures(const QString& text)
{
    QHash<QString, double> out;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const double g = tokenValue(part.mid(eq + 1).trimmed());
        if (g > 0)
            out.insert(Slozeni(part.left(eq).trimmed()), g);
    }
    return out;
}

// Two forms of one measure word: "hlávky" and "hlávka", "kapek" and "kapka", "sklenic" and
// "sklenice" share all but the last two letters of the base word.
bool sameWordStem(const QString& word, const QString& base)
{
    // The length check keeps very short words from matching by accident. "kapek" against "kapka"
    // shares 3 letters, the limit is max(3, 5 - 2) = 3, and 2 letters remain, so they match.
    if (word.size() < 3 || base.size() < 3)
        return false;
    qsizetype common = 0;
    while (common < word.size() && common < base.size() && word[common] == base[common])
        ++common;
    return common >= std::max<qsizetype>(3, base.size() - 2) && word.size() - common <= 3;
}

// 0 when the measure is unknown here or has no usual weight, like "kostka"; gramyMiry turns that
// into -1.
double measureDefault(const QString& mira)
{
    for (const Measure& m : kMeasures)
        if (mira == QLatin1String(m.zaklad))
            return m.gramy;
    return 0;
}
}

QString Slozeni(const QString& text)
{
    // Lower case and the common diacritics first, which is enough for most Czech text; the slower
    // decomposition below runs when an accented or other non-basic letter is still left.
    QString s = OdstraneniDiakritiky(text.toLower());
    // Other accents ("sójová", "crème") go with their marks.
    if (std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() >= 0xC0 && c.isLetter(); })) {
        // The canonical form splits a letter from its marks, so dropping the marks leaves the bare
        // letter. It keeps "½" whole, which the compatibility form would break up, and tokens
        // relies on that character. The result may differ in length from the input, so positions
        // in it do not fit the original text.
        const QString d = s.normalized(QString::NormalizationForm_D);
        s.clear();
        for (QChar c : d)
            if (c.category() != QChar::Mark_NonSpacing)
                s += c;
    }
    return s;
}

// The order of loading matters: foods come before the Czech names, because pridatCeskyNazev gives
// its name to a food that is already there.
Tabulka Tabulka::nacist(SqlConnection& connection)
{
    Tabulka t;
    {
        // Where two rows share a word, the first one added keeps it, so the sort by Cislo decides
        // which unit wins.
        SqlQuery q(connection, QStringLiteral("SELECT Cislo,HledText,Koeficient,Skupina FROM Jednotky ORDER BY Cislo"));
        while (q.next())
            t.pridatJednotku(q.text(1), tokenValue(q.text(2)), static_cast<int>(q.integer(3)));
    }
    {
        // The nutrients are read by position: the columns from the third on must stand in the
        // order of the indices of na100g. A missing value counts as 0.
        SqlQuery q(connection, QStringLiteral("SELECT NDB,Nazev,Energie,Bilkoviny,Tuky,NasyceneTuky,Sacharidy,Cukry,"
                                              "Vlaknina,Sul FROM Potraviny"));
        while (q.next()) {
            Potravina p;
            p.ndb = static_cast<int>(q.integer(0));
            p.nazev = q.text(1);
            for (int i = 0; i < PocetSlozek; ++i)
                p.na100g[static_cast<size_t>(i)] = q.isNull(2 + i) ? 0.0 : q.value(2 + i).toDouble();
            t.pridatPotravinu(p);
        }
    }
    {
        // The row order decides twice: the first row with a given form owns that form, and the
        // first name of a food becomes its displayed Czech name.
        SqlQuery q(connection, QStringLiteral("SELECT Nazev,Tvary,NDB,Kus,Miry FROM PotravinyCesky WHERE NDB IS NOT NULL "
                                              "ORDER BY rowid"));
        while (q.next())
            t.pridatCeskyNazev(q.text(0), q.text(1), static_cast<int>(q.integer(2)), tokenValue(q.text(3)), q.text(4));
    }
    {
        // The two NULLs mean different things: no food becomes 0 and no weight becomes -1. A
        // stored weight of 0 is a real choice, so it must not be used to mark a missing one.
        SqlQuery q(connection, QStringLiteral("SELECT Zneni,NDB,Gramy FROM VolbyPotravin"));
        while (q.next())
            t.nastavitVolbu(q.text(0),
                            {q.isNull(1) ? 0 : static_cast<int>(q.integer(1)), q.isNull(2) ? -1.0 : q.value(2).toDouble()});
    }
    return t;
}

void Tabulka::pridatPotravinu(const Potravina& potravina)
{
    Potravina p = potravina;
    // Putting a food in again under the same number keeps the Czech name it already had, unless
    // the new record brings its own.
    if (const auto it = m_potraviny.constFind(p.ndb); it != m_potraviny.constEnd() && p.cesky.isEmpty())
        p.cesky = it->cesky;
    // The line break keeps the two names apart, so that a searched word cannot match across the
    // end of one and the start of the other.
    p.slozeny = Slozeni(p.cesky + QLatin1Char('\n') + p.nazev);
    m_potraviny.insert(p.ndb, p);
}

void Tabulka::pridatCeskyNazev(const QString& nazev, const QString& tvary, int ndb, double kus, const QString& miry)
{
    // m_tvary stores this position, so entries of m_cesky must not be removed or reordered while
    // the forms point to them.
    const int index = static_cast<int>(m_cesky.size());
    m_cesky.append({nazev.trimmed(), ndb, kus > 0 ? kus : 0, parseMeasures(miry)});
    QStringList forms = tvary.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // The name itself is a form too, and goes first.
    forms.prepend(nazev);
    for (const QString& form : forms) {
        QStringList words;
        for (const Token& t : tokens(Slozeni(form)))
            words << t.text;
        if (words.isEmpty())
            continue;
        const QString key = words.join(QLatin1Char(' '));
        // A form already taken stays with the earlier food.
        if (!m_tvary.contains(key))
            m_tvary.insert(key, index);
        // The longest form in words limits how many words najit tries to join at each place.
        m_nejdelsiTvar = std::max(m_nejdelsiTvar, static_cast<int>(words.size()));
    }
    // The food's first Czech name stays; slozeny is rebuilt with it, or hledat would go on
    // matching against the old text.
    auto it = m_potraviny.find(ndb);
    if (it != m_potraviny.end() && it->cesky.isEmpty()) {
        it->cesky = nazev.trimmed();
        it->slozeny = Slozeni(it->cesky + QLatin1Char('\n') + it->nazev);
    }
}

Tabulka::Tabulka()
{
    // The spoons and cups are the food's own measures where it names them.
    for (const Measure& m : kSpoons)
        for (const QString& form : QString::fromLatin1(m.tvary).split(QLatin1Char(' ')))
            m_jednotky.insert(form, {2, m.gramy, QString::fromLatin1(m.zaklad)});
    // These go in before any row of table Jednotky, and pridatJednotku leaves existing keys alone,
    // so the built-in forms win over the table's.
    for (const Measure& m : kMeasures)
        for (const QString& form : QString::fromLatin1(m.tvary).split(QLatin1Char(' ')))
            m_jednotky.insert(form, {4, m.gramy, QString::fromLatin1(m.zaklad)});
}

void Tabulka::pridatJednotku(const QString& hledText, double koeficient, int skupina)
{
    // Group 4 is kept for the built-in measures; a coefficient of 0 or less would give no usable
    // weight.
    if (koeficient <= 0 || skupina < 1 || skupina > 3)
        return;
    QList<QString> keys;
    QString mira;
    for (const QString& word : hledText.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QStringList parts;
        for (const Token& t : tokens(Slozeni(word)))
            parts << t.text;
        if (parts.isEmpty())
            continue;
        keys << parts.join(QLatin1Char(' '));
        // A table unit that contains a known spoon or cup word of the same size takes over its
        // measure: "polévková lžíce" with 15 matches "lzice" with 15 and so uses the food's own
        // spoon weight. With another coefficient it stays a plain volume.
        for (const QString& part : parts)
            if (const auto it = m_jednotky.constFind(part); mira.isEmpty() && it != m_jednotky.constEnd() && it->skupina == 2
                                                            && !it->mira.isEmpty()
                                                            && std::fabs(it->koeficient - koeficient) < 1e-9)
                mira = it->mira;
    }
    // A separate pass, because the measure may be found in a later word of the row and still has
    // to reach the earlier keys.
    for (const QString& key : keys)
        if (!m_jednotky.contains(key))
            m_jednotky.insert(key, {skupina, koeficient, mira});
}

// zneni is the key as rozbor builds it in Radek::zneni or zneniPotraviny, folded and joined by
// single spaces. It is not folded again here, so a raw line would not be found.
void Tabulka::nastavitVolbu(const QString& zneni, const Volba& volba)
{
    m_volby.insert(zneni, volba);
}

void Tabulka::odebratVolbu(const QString& zneni)
{
    m_volby.remove(zneni);
}

// The pointer leads into the hash and may be left dangling when foods are added; null means an
// unknown number.
const Potravina* Tabulka::potravina(int ndb) const
{
    const auto it = m_potraviny.constFind(ndb);
    return it == m_potraviny.constEnd() ? nullptr : &*it;
}

// Falls back to the name from table Potraviny when there is no Czech one, and gives an empty text
// for an unknown food.
QString Tabulka::nazevPotraviny(int ndb) const
{
    const Potravina* p = potravina(ndb);
    if (!p)
        return QString();
    return p->cesky.isEmpty() ? p->nazev : p->cesky;
}

// Each searched word must occur somewhere in the name, as a part of a word too and in any order.
// Czech names come first in table order, then the remaining foods; a text without words finds
// nothing.
QList<int> Tabulka::hledat(const QString& text, int nejvic) const
{
    QStringList words;
    for (const Token& t : tokens(Slozeni(text)))
        words << t.text;
    QList<int> czech, english;
    if (words.isEmpty())
        return czech;
    const auto holdsAll = [&](const QString& folded) {
        return std::all_of(words.cbegin(), words.cend(), [&](const QString& w) { return folded.contains(w); });
    };
    // A food can have several Czech names; this keeps it from being listed twice.
    QSet<int> seen;
    for (const Cesky& c : m_cesky)
        if (!seen.contains(c.ndb) && potravina(c.ndb) && holdsAll(Slozeni(c.nazev))) {
            seen.insert(c.ndb);
            czech << c.ndb;
        }
    // Searches the Czech and source names together, so a query that mixes both languages is still
    // answered here.
    for (auto it = m_potraviny.cbegin(); it != m_potraviny.cend(); ++it)
        if (!seen.contains(it.key()) && !it->nazev.isEmpty() && holdsAll(it->slozeny))
            english << it.key();
    // Shorter names first, as they tend to be the plainer foods. The hash has no fixed order, so
    // the number decides between equal lengths to keep the result the same each time.
    std::sort(english.begin(), english.end(), [&](int a, int b) {
        const QString& na = m_potraviny[a].nazev;
        const QString& nb = m_potraviny[b].nazev;
        return na.size() != nb.size() ? na.size() < nb.size() : a < b;
    });
    czech += english;
    // Cutting comes after joining, so the Czech matches are the last to be dropped.
    if (czech.size() > nejvic)
        czech.resize(nejvic);
    return czech;
}

// Looks for a unit at word od, or one word later when an adjective stands there. slov gets the
// number of words used, the adjective included, and is left untouched when nothing is found. For
// "vrchovate lzice" the first round finds nothing, the second skips one word, finds "lzice" and
// reports 2.
const Tabulka::Jednotka* Tabulka::jednotka(const QStringList& slova, int od, int* slov) const
{
    for (int skip = 0; skip <= 1 && od + skip < slova.size(); ++skip) {
        if (skip == 1 && !isUnitAdjective(slova[od]))
            break;
        // Two words are tried before one, so that a two-word unit is not cut short by a unit that
        // is its first word.
        for (int n = std::min<int>(2, static_cast<int>(slova.size()) - od - skip); n >= 1; --n) {
            const auto it = m_jednotky.constFind(slova.mid(od + skip, n).join(QLatin1Char(' ')));
            if (it != m_jednotky.constEnd()) {
                *slov = skip + n;
                return &*it;
            }
        }
    }
    return nullptr;
}

Tabulka::Nalez Tabulka::najit(const QStringList& slova, int od) const
{
    Nalez best;
    // A later match must be longer than the best so far, so the longest form wins and the earlier
    // one wins a tie. With the forms "cibule" and "jarni cibule", the words "jarni cibule" give
    // the second one, with slov 2.
    for (int i = od; i < slova.size(); ++i)
        for (int n = std::min<int>(m_nejdelsiTvar, static_cast<int>(slova.size()) - i); n > best.slov; --n) {
            const auto it = m_tvary.constFind(slova.mid(i, n).join(QLatin1Char(' ')));
            if (it != m_tvary.constEnd()) {
                best = {*it, i, n};
                break;
            }
        }
    return best;
}

// Grams per millilitre, worked out from what a 250 ml cup or a 15 ml spoon of the food weighs: a
// cup of 125 g gives 0.5. The cup goes first; with neither, the food is taken to be as heavy as
// water.
double Tabulka::hustota(const Cesky& c) const
{
    if (const double h = c.miry.value(QStringLiteral("hrnek")); h > 0)
        return h / 250;
    if (const double l = c.miry.value(QStringLiteral("lzice")); l > 0)
        return l / 15;
    return 1;
}

Radek Tabulka::rozbor(const QString& line) const
{
    Radek r;
    r.text = line;
    // Token positions refer to this folded text, so the gaps and brackets below are looked up in
    // it and not in line.
    const QString folded = Slozeni(line.trimmed());
    QList<Token> toks = tokens(folded);
    if (toks.isEmpty())
        return r;

    // The amount at the start: "2", "1,5", "1 1/2", "½", "2-3" (the middle), "půl".
    int pos = 0;
    while (pos < toks.size() && !toks[pos].cislo && isSkippedLead(toks[pos].text))
        ++pos;
    // Reads the number at token i and returns how many tokens it took, 0 when there is none or it
    // is zero. "1 1/2" gives 1.5 and 2 tokens; a number word gives 1 token.
    const auto numberAt = [&](int i, double* value) {
        if (i >= toks.size())
            return 0;
        if (!toks[i].cislo) {
            *value = wordNumber(toks[i].text);
            return *value > 0 ? 1 : 0;
        }
        double v = tokenValue(toks[i].text);
        int used = 1;
        // A whole number followed by a fraction: 1 1/2, 1½.
        if (i + 1 < toks.size() && toks[i + 1].cislo && !toks[i].text.contains(QLatin1Char('/'))
            && (toks[i + 1].text.contains(QLatin1Char('/')) || vulgarFraction(toks[i + 1].text[0]) > 0)) {
            const double f = tokenValue(toks[i + 1].text);
            // A second part of 1 or more, as in "1 3/2", is not a mixed number and is not added.
            if (f > 0 && f < 1) {
                v += f;
                used = 2;
            }
        }
        *value = v;
        return v > 0 ? used : 0;
    };
    int amountStart = -1, amountEnd = -1;
    double amount = 0;
    if (const int used = numberAt(pos, &amount); used > 0) {
        amountStart = pos;
        amountEnd = pos + used;
        // A range: the middle of it.
        const qsizetype gapFrom = toks[amountEnd - 1].konec;
        // "2-3" comes as the tokens 2 and 3 with "-" in the gap, which gives (2 + 3) / 2 = 2.5.
        // "az" does the same as a dash. The upper end must be written in digits and be no smaller
        // than the lower one.
        if (amountEnd < toks.size()) {
            int next = amountEnd;
            const bool az = !toks[next].cislo && toks[next].text == QLatin1String("az");
            if (az)
                ++next;
            // The index is held at the last token because "az" may end the line.
            const QString gap = folded.mid(gapFrom, toks[std::min<int>(next, toks.size() - 1)].zacatek - gapFrom);
            double upper = 0;
            if (next < toks.size() && (az || gap.contains(QLatin1Char('-')) || gap.contains(QChar(0x2013)))) {
                if (const int u = numberAt(next, &upper); u > 0 && toks[next].cislo && upper >= amount) {
                    amount = (amount + upper) / 2;
                    amountEnd = next + u;
                }
            }
        }
    }

    // words and toks share their indices; the ranges of amount and unit below hold for both.
    QStringList words;
    for (const Token& t : toks)
        words << t.text;
    const Jednotka* unit = nullptr;
    int unitStart = -1, unitWords = 0;
    if (amountStart >= 0) {
        unit = jednotka(words, amountEnd, &unitWords);
        if (unit)
            unitStart = amountEnd;
    } else {
        // "mouka hladká 500 g": an amount with its unit further on.
        for (int i = 0; i < toks.size() && !unit; ++i) {
            double v = 0;
            // Number words are not accepted here, and a number without a unit after it is passed
            // over: in "mouka 00 500 g" the amount is 500.
            const int used = toks[i].cislo ? numberAt(i, &v) : 0;
            if (used == 0)
                continue;
            int n = 0;
            if (const Jednotka* u = jednotka(words, i + used, &n)) {
                unit = u;
                amount = v;
                amountStart = i;
                amountEnd = i + used;
                unitStart = amountEnd;
                unitWords = n;
            }
        }
    }
    if (!unit && amountStart < 0) {
        // "lžíce oleje", "špetka soli": one of the measure.
        int n = 0;
        // Some word must follow the measure, otherwise a line with just "hrnek" would become an
        // amount of nothing.
        if (const Jednotka* u = jednotka(words, pos, &n); u && pos + n < words.size()) {
            unit = u;
            amount = 1;
            // An empty range: the line has an amount of one, yet no word of it is taken out of the
            // wording.
            amountStart = amountEnd = pos;
            unitStart = pos;
            unitWords = n;
        }
    }
    r.maMnozstvi = amountStart >= 0;
    // One when no amount is written, so the multiplications below need no special case.
    r.mnozstvi = r.maMnozstvi ? amount : 1;

    // A weight in brackets beside a count of packages says what they weigh: "1 plechovka (400 g)
    // rajčat", "2 balení (po 250 g)"; after "po" or "à", each of them.
    double bracketGrams = -1;
    for (qsizetype open = folded.indexOf(QLatin1Char('(')); open >= 0 && bracketGrams < 0;
         open = folded.indexOf(QLatin1Char('('), open + 1)) {
        const qsizetype close = folded.indexOf(QLatin1Char(')'), open);
        for (int i = 0; close > open && i < toks.size() && bracketGrams < 0; ++i) {
            // The number must lie wholly inside the brackets and must not be the amount already
            // read.
            if (!toks[i].cislo || toks[i].zacatek < open || toks[i].konec > close || (i >= amountStart && i < amountEnd))
                continue;
            double v = 0;
            int n = 0;
            const int used = numberAt(i, &v);
            const Jednotka* u = used > 0 ? jednotka(words, i + used, &n) : nullptr;
            // Group 1, the units of weight, is accepted alone, and the unit too must end before
            // the bracket closes.
            if (!u || u->skupina != 1 || toks[i + used + n - 1].konec > close)
                continue;
            // Folding turns "à" into "a". With a unit of one gram, "2 balení (po 250 g)" gives 250
            // * 2 = 500, while "2 balení (500 g)" gives 500 for both together.
            const bool each = i > 0 && toks[i - 1].zacatek > open
                              && (words[i - 1] == QLatin1String("po") || words[i - 1] == QLatin1String("a"));
            bracketGrams = v * u->koeficient * (each ? r.mnozstvi : 1);
        }
    }

    // The wording: every word but the amount.
    QStringList rest;
    // The unit stays in the wording, so a choice of weight holds for that food in that unit
    // whatever the amount: "2 lžíce oleje" and "3 lžíce oleje" share "lzice oleje".
    for (int i = 0; i < words.size(); ++i)
        if (i < amountStart || i >= amountEnd)
            rest << words[i];
    r.zneni = rest.join(QLatin1Char(' '));
    // A line such as "Na těsto:" is a heading; it ends here before a food is looked for.
    if (!r.maMnozstvi && line.trimmed().endsWith(QLatin1Char(':')))
        return r;
    if (unit)
        r.jednotka = words.mid(unitStart, unitWords).join(QLatin1Char(' '));

    // The food: the longest form among the words after the unit (or all of them).
    QStringList foodWords;
    for (int i = 0; i < words.size(); ++i)
        if ((i < amountStart || i >= amountEnd) && (unitStart < 0 || i < unitStart || i >= unitStart + unitWords))
            foodWords << words[i];
    const Nalez found = najit(foodWords, 0);
    const Cesky* cesky = found.cesky >= 0 ? &m_cesky[found.cesky] : nullptr;
    r.ndb = cesky ? cesky->ndb : 0;

    r.zneniPotraviny = foodWords.join(QLatin1Char(' '));
    // Two keys are tried: the wording with its unit, which can set food and weight, and the food
    // words alone, whose food then serves for other units too. The first has precedence.
    const auto weightChoice = m_volby.constFind(r.zneni);
    const auto foodChoice = m_volby.constFind(r.zneniPotraviny);
    int chosenFood = 0;
    if (weightChoice != m_volby.constEnd() && weightChoice->ndb > 0)
        chosenFood = weightChoice->ndb;
    else if (foodChoice != m_volby.constEnd() && foodChoice->ndb > 0)
        chosenFood = foodChoice->ndb;
    if (chosenFood > 0) {
        r.volba = true;
        r.ndb = chosenFood;
        cesky = nullptr;
        // The chosen food's own measures and piece weight must be used from here on, not those of
        // the food found in the text. Without a Czech entry there are none.
        for (const Cesky& c : m_cesky)
            if (c.ndb == r.ndb) {
                cesky = &c;
                break;
            }
    }
    if (weightChoice != m_volby.constEnd() && weightChoice->gramy >= 0) {
        r.volba = true;
        // The chosen weight is for one unit: 150 g with an amount of 2 gives 300. A choice of 0 g
        // without a known food means the line counts as nothing.
        r.gramy = weightChoice->gramy * r.mnozstvi;
        r.stav = r.ndb > 0 && potravina(r.ndb) ? Stav::Zapocten
                 : weightChoice->gramy == 0    ? Stav::NicNepocita
                                               : Stav::Nenalezen;
        if (r.stav == Stav::NicNepocita)
            r.gramy = 0;
        return r;
    }

    // Lines that count as nothing.
    const bool water = std::any_of(foodWords.cbegin(), foodWords.cend(), isWater);
    // Just the words of the matched name are tested, so "soli" elsewhere in the line does not turn
    // a known food into a seasoning.
    const QStringList named = found.slov > 0 ? foodWords.mid(found.zacatek, found.slov) : foodWords;
    const bool seasoning = std::any_of(named.cbegin(), named.cend(), isSeasoning);
    if (chosenFood == 0) {
        // When a food was found, its name must itself begin with a water word. A fish "ve vodě"
        // therefore stays a fish.
        if ((water && (!cesky || isWater(foodWords[found.zacatek]))) || (!r.maMnozstvi && seasoning)) {
            r.stav = Stav::NicNepocita;
            // Water brings nothing but its weight, which counts for the values per 100 g.
            if (water && unit && r.maMnozstvi)
                r.gramy = std::max(0.0, gramyMiry(nullptr, *unit, r.jednotka)) * r.mnozstvi;
            return r;
        }
        if (!r.maMnozstvi) {
            // The added spaces make the phrases match on whole words, also at both ends of the
            // line.
            const QString spaced = QLatin1Char(' ') + foodWords.join(QLatin1Char(' ')) + QLatin1Char(' ');
            for (const QString& phrase : nothingPhrases())
                if (spaced.contains(QLatin1Char(' ') + phrase + QLatin1Char(' '))) {
                    r.stav = Stav::NicNepocita;
                    return r;
                }
        }
    }
    // A pinch of something unknown weighs nothing worth counting.
    if ((r.ndb == 0 || !potravina(r.ndb)) && unit && unit->mira == QLatin1String("spetka")) {
        r.stav = Stav::NicNepocita;
        return r;
    }
    // Past this point the food is known, so potravina(r.ndb) is not null below.
    if (r.ndb == 0 || !potravina(r.ndb)) {
        r.stav = r.ndb == 0 && foodWords.isEmpty() && !r.maMnozstvi ? Stav::Zadny : Stav::Nenalezen;
        return r;
    }

    // A measure the food names that the unit tables do not know ("2 hlávky zelí", "3 listy
    // zelí"): the word before the food's name, in any of its forms.
    double ownMeasure = -1;
    // The measure must stand right before the food's name. For "2 hlávky zelí" the word "hlavky"
    // matches the food's "hlavka"; at 1200 g each the weight is 2400. With no amount written it
    // counts as one.
    if (!unit && cesky && found.slov > 0 && found.zacatek > 0) {
        const QString& word = foodWords[found.zacatek - 1];
        for (auto it = cesky->miry.cbegin(); it != cesky->miry.cend() && ownMeasure < 0; ++it)
            if (sameWordStem(word, it.key())) {
                ownMeasure = it.value();
                r.jednotka = word;
                if (!r.maMnozstvi) {
                    r.maMnozstvi = true;
                    r.mnozstvi = 1;
                }
            }
    }

    // The weight.
    double grams = -1;
    if (unit) {
        grams = gramyMiry(cesky, *unit, r.jednotka);
        // -1 stands for an unknown weight and must not be multiplied, so that the tests below can
        // still tell it from a real one.
        if (grams >= 0)
            grams *= r.mnozstvi;
    } else if (ownMeasure > 0) {
        grams = r.mnozstvi * ownMeasure;
    } else if (cesky && cesky->kus > 0) {
        // Pieces: with kus at 50, an amount of 3 gives 150 g; a food named alone counts as one
        // piece.
        grams = r.mnozstvi * cesky->kus;
    }
    // Only for packages and measures, or pieces the table cannot weigh: a food's own pieces weigh
    // what they yield ("1 kuře (asi 1,2 kg)" holds bones).
    if (bracketGrams > 0 && ((unit && unit->skupina == 4) || ownMeasure > 0 || grams < 0))
        grams = bracketGrams;
    // Herbs and spices without an amount, and light garnishes (chives, parsley leaves), are a
    // seasoning: they count as nothing.
    // So are spices counted without a unit ("2 bobkové listy", "3 kuličky nového koření").
    if (grams < 0 && chosenFood == 0 && (!r.maMnozstvi || !unit)) {
        const Potravina* p = potravina(r.ndb);
        const bool spice = r.ndb >= kSpicesFirst && r.ndb <= kSpicesLast;
        if (spice || (!r.maMnozstvi && p->na100g[Energie] <= kGarnishKcal)) {
            r.stav = Stav::NicNepocita;
            return r;
        }
    }
    // The food is known but its weight is not; this is kept apart from a food that was not found.
    if (grams < 0) {
        r.stav = Stav::BezHmotnosti;
        return r;
    }
    r.gramy = grams;
    r.stav = Stav::Zapocten;
    return r;
}

// Grams for one of the unit, or -1 when they cannot be told; the caller multiplies by the amount.
// The food's own measure goes before its alias, and both before the general weights.
double Tabulka::gramyMiry(const Cesky* c, const Jednotka& j, const QString&) const
{
    if (!j.mira.isEmpty() && c) {
        if (const double g = c->miry.value(j.mira); g > 0)
            return g;
        if (const double g = c->miry.value(measureAlias(j.mira)); g > 0)
            return g;
    }
    // Group 1 is a weight, group 2 a volume times the density, group 3 a multiple of the food's
    // piece, the rest a built-in measure. A 15 ml spoon at density 0.5 gives 7.5 g. Group 3
    // without a piece weight gives -1.
    switch (j.skupina) {
    case 1:
        return j.koeficient;
    case 2:
        return j.koeficient * (c ? hustota(*c) : 1.0);
    case 3:
        return c && c->kus > 0 ? j.koeficient * c->kus : -1;
    default: {
        const double g = measureDefault(j.mira);
        return g > 0 ? g : -1;
    }
    }
}

}
