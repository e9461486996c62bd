#include "formats/MealMasterReader.h"
#include "formats/RecipeFileTypes.h"

#include "core/TextEncoding.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// A recipe longer than this is a file that only looks like one; refusing it keeps memory bounded.
constexpr int kNejviceRadku = 5000;
// Where the right ingredient column starts, counted from 0 (character 41); some writers put it
// one further.
constexpr int kPravySloupec = 40;

inline bool cislice(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QStringView oriznuti(QStringView s)
{
    return s.trimmed();
}

bool zacina(QStringView s, const char* prefix)
{
    return s.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// "MMMMM----- Recipe via Meal-Master", "---------- Recipe via ...", "----- Recipe via ...", and
// other programs' exports with "Meal-Master" in the header.
bool hlavicka(QStringView line)
{
    QStringView s = line;
    if (s.startsWith(QLatin1String("MMMMM")))
        s = s.mid(5);
    qsizetype dashes = 0;
    while (dashes < s.size() && s[dashes] == QLatin1Char('-'))
        ++dashes;
    if (dashes < 5)
        return false;
    // Other programs' exports name the format their own way ("Meal-Master (tm) export from ...",
    // "----Meal-Master recipe exported by ...----", "Now You're Cooking! [Meal-Master Export
    // Format]"); a section heading does not speak of an export.
    const QStringView rest = oriznuti(s.mid(dashes));
    return rest.startsWith(QLatin1String("Recipe via Meal-Master"), Qt::CaseInsensitive)
           || (rest.contains(QLatin1String("Meal-Master"), Qt::CaseInsensitive)
               && rest.contains(QLatin1String("export"), Qt::CaseInsensitive));
}

// "MMMMM" or "-----" alone on the line.
bool konec(QStringView line)
{
    const QStringView s = oriznuti(line);
    return s == QLatin1String("MMMMM") || s == QLatin1String("-----");
}

// "MMMMM-----FILLING-----" or "-----FILLING-----": the heading, else "".
QString nadpis(QStringView line)
{
    QStringView s = oriznuti(line);
    if (s.startsWith(QLatin1String("MMMMM")))
        s = s.mid(5);
    if (!s.startsWith(QLatin1String("-----")))
        return {};
    while (!s.isEmpty() && s.front() == QLatin1Char('-'))
        s = s.mid(1);
    while (!s.isEmpty() && s.back() == QLatin1Char('-'))
        s.chop(1);
    return oriznuti(s).toString();
}

bool kodJednotky(QStringView kod)
{
    static const char* const kody[] = {"x",  "sm", "md", "lg", "cn", "pk", "pn", "dr", "ds", "ct", "bn", "sl",
                                       "ea", "t",  "ts", "T",  "tb", "fl", "c",  "pt", "qt", "ga", "oz", "lb",
                                       "ml", "cb", "cl", "dl", "l",  "mg", "cg", "dg", "g",  "kg"};
    for (const char* k : kody)
        if (kod == QLatin1String(k))
            return true;
    return false;
}

struct Polozka {
    QString mnozstvi, jednotka, text;
    bool nadpis = false;
};

// The amount's 7 columns hold only digits, blanks and "/", ".", "-"; `cislo` tells whether a digit
// stands among them.
bool sloupecMnozstvi(QStringView s, bool* cislo)
{
    for (int i = 0; i < 7; ++i) {
        const QChar c = s[i];
        if (cislice(c))
            *cislo = true;
        else if (c != QLatin1Char(' ') && c != QLatin1Char('/') && c != QLatin1Char('.') && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

// One column cut as the format lays it out: amount (7), blank, unit code (2), blank, text. False
// when the column does not have that shape.
bool presnySloupec(QStringView s, Polozka* p)
{
    if (s.size() < 11 || s[7] != QLatin1Char(' ') || s[10] != QLatin1Char(' '))
        return false;
    bool cislo = false;
    if (!sloupecMnozstvi(s, &cislo))
        return false;
    const QStringView kod = oriznuti(s.mid(8, 2));
    if (!kod.isEmpty() && !kodJednotky(kod))
        return false;
    const QStringView text = oriznuti(s.mid(11));
    if (!cislo && kod.isEmpty() && text.isEmpty())
        return false;
    if (!cislo && s.left(7).trimmed().size() > 0)
        return false;
    p->mnozstvi = oriznuti(s.left(7)).toString();
    p->jednotka = kod.toString();
    p->text = text.toString();
    return true;
}

// A line inside an ingredient block whose columns are misaligned: amount, optional code, text.
Polozka volnySloupec(QStringView s)
{
    Polozka p;
    s = oriznuti(s);
    qsizetype i = 0;
    auto slovo = [&](qsizetype from) {
        qsizetype e = from;
        while (e < s.size() && s[e] != QLatin1Char(' '))
            ++e;
        return e;
    };
    // Amount: words made of digits and "/.-" only.
    QStringList casti;
    while (i < s.size()) {
        const qsizetype e = slovo(i);
        const QStringView w = s.mid(i, e - i);
        bool amount = !w.isEmpty() && cislice(w.front());
        for (QChar c : w)
            amount = amount && (cislice(c) || c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-'));
        if (!amount)
            break;
        casti.append(w.toString());
        i = e;
        while (i < s.size() && s[i] == QLatin1Char(' '))
            ++i;
    }
    p.mnozstvi = casti.join(QLatin1Char(' '));
    const qsizetype e = slovo(i);
    if (e < s.size() && kodJednotky(s.mid(i, e - i))) {
        p.jednotka = s.mid(i, e - i).toString();
        i = e;
    }
    p.text = oriznuti(s.mid(i)).toString();
    return p;
}

QString cisloProgramu(double v)
{
    // Whole numbers, most amounts, without the formatting below (which gives the same digits).
    if (v >= 0 && v < 1e13 && v == std::floor(v))
        return QString::number(static_cast<qint64>(v));
    QString t = QString::number(std::round(v * 100.0) / 100.0, 'f', 2);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// "1", "1 1/2", "1/2", "1.5", "1,5" as a number.
bool jednoMnozstvi(QStringView s, double* v)
{
    s = oriznuti(s);
    if (s.isEmpty())
        return false;
    const qsizetype blank = s.indexOf(QLatin1Char(' '));
    if (blank > 0) {
        double cele = 0, zlomek = 0;
        if (!jednoMnozstvi(s.left(blank), &cele) || !jednoMnozstvi(s.mid(blank + 1), &zlomek)
            || !s.mid(blank + 1).contains(QLatin1Char('/')))
            return false;
        *v = cele + zlomek;
        return true;
    }
    const qsizetype slash = s.indexOf(QLatin1Char('/'));
    if (slash > 0) {
        bool ok1 = false, ok2 = false;
        const QStringView a = s.left(slash), b = s.mid(slash + 1);
        for (QChar c : a)
            if (!cislice(c))
                return false;
        for (QChar c : b)
            if (!cislice(c))
                return false;
        const double n = a.toDouble(&ok1), d = b.toDouble(&ok2);
        if (!ok1 || !ok2 || d == 0 || a.size() > 9 || b.size() > 9)
            return false;
        *v = n / d;
        return true;
    }
    // Digits alone, most amounts: the value without a text to convert.
    if (s.size() <= 15 && std::all_of(s.begin(), s.end(), [](QChar c) { return cislice(c); })) {
        qint64 n = 0;
        for (QChar c : s)
            n = n * 10 + (c.unicode() - u'0');
        *v = static_cast<double>(n);
        return true;
    }
    QString t = s.toString();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    for (QChar c : t)
        if (!cislice(c) && c != QLatin1Char('.'))
            return false;
    bool ok = false;
    *v = t.toDouble(&ok);
    return ok && t.size() <= 15;
}

struct Zaznam {
    int radek = 0;
    int radku = 0;
    ReceptMM recept;
    bool otevreny = false;
    int stav = 0;                 // 0 fields, 1 ingredients, 2 after an ingredient block, 3 directions
    QVector<Polozka> levy, pravy; // the current run of ingredient lines
    QStringList suroviny;
    QStringList odstavce;
    QString odstavec;
    QString nadpisCeka; // a heading after the ingredients, not yet known to head more of them
};

void pridatPolozku(QVector<Polozka>& sloupec, Polozka&& p)
{
    // "-" at the start of an otherwise empty line continues the ingredient above it.
    if (p.mnozstvi.isEmpty() && p.jednotka.isEmpty() && p.text.startsWith(QLatin1Char('-')) && !sloupec.isEmpty()
        && !sloupec.back().nadpis) {
        const QString rest = p.text.mid(1).trimmed();
        if (!rest.isEmpty())
            sloupec.back().text += QLatin1Char(' ') + rest;
        return;
    }
    sloupec.append(std::move(p));
}

// Two-column lines are read down the left column first: a run ends at a heading or blank line.
void uzavritBeh(Zaznam& z)
{
    for (QVector<Polozka>* sloupec : {&z.levy, &z.pravy})
        for (const Polozka& p : *sloupec) {
            if (p.nadpis) {
                z.suroviny.append(p.text + QLatin1Char(':'));
                continue;
            }
            QString line = MnozstviMM(p.mnozstvi);
            const QString unit = TvarJednotkyMM(JednotkaMM(p.jednotka), line);
            for (const QString& part : {unit, p.text})
                if (!part.isEmpty()) {
                    if (!line.isEmpty())
                        line += QLatin1Char(' ');
                    line += part;
                }
            if (!line.isEmpty())
                z.suroviny.append(line);
        }
    z.levy.clear();
    z.pravy.clear();
}

void uzavritOdstavec(Zaznam& z)
{
    if (!z.odstavec.isEmpty())
        z.odstavce.append(z.odstavec);
    z.odstavec.clear();
}

// A line of the ingredient block: one column, or two with the right one at character 41.
void radekSurovin(Zaznam& z, QStringView line, bool presne)
{
    Polozka left;
    for (int at : {kPravySloupec, kPravySloupec + 1}) {
        if (line.size() <= at + 10 || line[at - 1] != QLatin1Char(' '))
            continue;
        Polozka right;
        if (presnySloupec(line.mid(at), &right)) {
            const QStringView l = line.left(at);
            if (!presnySloupec(l, &left))
                left = volnySloupec(l);
            if (!left.mnozstvi.isEmpty() || !left.jednotka.isEmpty() || !left.text.isEmpty())
                pridatPolozku(z.levy, std::move(left));
            pridatPolozku(z.pravy, std::move(right));
            return;
        }
    }
    if (!presne || !presnySloupec(line, &left))
        left = volnySloupec(line);
    pridatPolozku(z.levy, std::move(left));
}

// A writer that gives the unit code no fixed width: the amount right-aligned in its 7 columns,
// a blank, then a unit code and a blank, or more blanks, and the text ("      1 l stock",
// "      6   cloves garlic").
bool posunutySloupec(QStringView s)
{
    if (s.size() < 10 || s[6] == QLatin1Char(' ') || s[7] != QLatin1Char(' '))
        return false;
    bool cislo = false;
    if (!sloupecMnozstvi(s, &cislo))
        return false;
    qsizetype k = 8;
    while (k < s.size() && s[k] != QLatin1Char(' '))
        ++k;
    const QStringView kod = s.mid(8, k - 8);
    if (kod.isEmpty())
        return cislo && !oriznuti(s.mid(8)).isEmpty();
    return cislo && kodJednotky(kod) && !oriznuti(s.mid(k)).isEmpty();
}

bool jePresnyRadekSurovin(QStringView line)
{
    Polozka p;
    return presnySloupec(line, &p) || posunutySloupec(line);
}

// An ingredient without amount and unit whose text stands one column early, right after the 10
// columns of amount and unit ("          salt, pepper"), as one writer puts it after a blank
// line inside the ingredients.
bool radekBezMnozstvi(QStringView line)
{
    if (line.size() <= 10 || line[10] == QLatin1Char(' '))
        return false;
    for (int i = 0; i < 10; ++i)
        if (line[i] != QLatin1Char(' '))
            return false;
    return true;
}

void radekPostupu(Zaznam& z, QStringView line)
{
    // 0x14 marks a paragraph's end inside a line.
    qsizetype from = 0;
    while (true) {
        const qsizetype mark = line.indexOf(QChar(0x14), from);
        const QStringView piece = oriznuti(line.mid(from, mark < 0 ? -1 : mark - from));
        if (!piece.isEmpty()) {
            if (!z.odstavec.isEmpty())
                z.odstavec += QLatin1Char(' ');
            z.odstavec += piece;
        }
        if (mark < 0)
            break;
        uzavritOdstavec(z);
        from = mark + 1;
    }
}

QString hodnotaPole(QStringView line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return oriznuti(line.mid(colon + 1)).toString();
}

// "4 servings", "4", "6 portions" give "4"/"6"; "2 loaves" gives "".
QString pocetPorci(const QString& vytezek)
{
    const QStringView v = oriznuti(vytezek);
    qsizetype i = 0;
    while (i < v.size() && cislice(v[i]))
        ++i;
    if (i == 0 || i > 4)
        return {};
    const QStringView rest = oriznuti(v.mid(i));
    static const char* const slova[] = {"",       "servings", "serving", "portions", "portion", "persons",
                                        "people", "porcí",    "porce",   "osob",     "osoby"};
    for (const char* s : slova)
        if (rest.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return v.left(i).toString();
    return {};
}

class Cteni {
public:
    Cteni(const std::function<void(ReceptMM&&)>& recept, const std::function<void(OdmitnutyMM&&)>& odmitnuty,
          bool jenPole = false)
        : m_recept(recept), m_odmitnuty(odmitnuty), m_jenPole(jenPole)
    {
    }

    void radek(QStringView line, int cislo)
    {
        if (hlavicka(line)) {
            if (m_z.otevreny)
                odmitnout(DuvodMM::BezKonce);
            m_z = Zaznam();
            m_z.otevreny = true;
            m_z.radek = cislo;
            m_z.recept.radek = cislo;
            return;
        }
        if (!m_z.otevreny)
            return;
        if (++m_z.radku > kNejviceRadku) {
            odmitnout(DuvodMM::DlouhyZaznam);
            return;
        }
        if (konec(line)) {
            dokoncit();
            return;
        }
        // Past its fields a record's lines tell no more than where it ends.
        if (m_jenPole && m_z.stav != 0 && m_z.stav != 4)
            return;
        const QStringView t = oriznuti(line);
        if (m_z.stav == 0) {
            if (zacina(t, "Title:")) {
                m_z.recept.nazev = hodnotaPole(t);
                return;
            }
            if (zacina(t, "Categories:")) {
                QStringList list;
                for (const QString& c : hodnotaPole(t).split(QLatin1Char(','), Qt::SkipEmptyParts))
                    if (!c.trimmed().isEmpty() && c.trimmed().compare(QLatin1String("None"), Qt::CaseInsensitive) != 0)
                        list.append(c.trimmed());
                m_z.recept.kategorie = list.join(QStringLiteral(", "));
                return;
            }
            if (zacina(t, "Yield:") || zacina(t, "Servings:")) {
                m_z.recept.vytezek = hodnotaPole(t);
                return;
            }
            if (t.isEmpty()) {
                // The fields end at the first blank line after them: directions may begin "Title:".
                if (!m_z.recept.nazev.isEmpty() || !m_z.recept.kategorie.isEmpty() || !m_z.recept.vytezek.isEmpty())
                    m_z.stav = 4;
                return;
            }
        }
        if (m_z.stav == 4 && t.isEmpty())
            return;
        if (m_jenPole) {
            m_z.stav = 3;
            return;
        }
        const QString heading = nadpis(line);
        if (m_z.stav == 0 || m_z.stav == 4)
            m_z.stav = (!heading.isEmpty() || jePresnyRadekSurovin(line)) ? 1 : 3;
        if (m_z.stav == 1 || m_z.stav == 2) {
            if (t.isEmpty()) {
                uzavritBeh(m_z);
                m_z.stav = 2;
                return;
            }
            if (!heading.isEmpty()) {
                // Headings head ingredients or directions: the line after it decides.
                uzavritBeh(m_z);
                if (!m_z.nadpisCeka.isEmpty())
                    m_z.suroviny.append(m_z.nadpisCeka + QLatin1Char(':'));
                m_z.nadpisCeka = heading;
                m_z.stav = 2;
                return;
            }
            // After a blank line or a heading only a line of the exact shape continues the ingredients.
            if (m_z.stav == 1 || jePresnyRadekSurovin(line) || radekBezMnozstvi(line)) {
                if (!m_z.nadpisCeka.isEmpty())
                    m_z.suroviny.append(m_z.nadpisCeka + QLatin1Char(':'));
                m_z.nadpisCeka.clear();
                radekSurovin(m_z, line, true);
                m_z.stav = 1;
                return;
            }
            uzavritBeh(m_z);
            if (!m_z.nadpisCeka.isEmpty())
                m_z.odstavce.append(m_z.nadpisCeka);
            m_z.nadpisCeka.clear();
            m_z.stav = 3;
        }
        if (t.isEmpty()) {
            uzavritOdstavec(m_z);
            return;
        }
        if (!heading.isEmpty()) {
            uzavritOdstavec(m_z);
            m_z.odstavce.append(heading);
            return;
        }
        radekPostupu(m_z, line);
    }

    void konecSouboru()
    {
        if (m_z.otevreny)
            odmitnout(DuvodMM::BezKonce);
    }

private:
    void odmitnout(DuvodMM duvod)
    {
        m_odmitnuty(OdmitnutyMM{m_z.radek, m_z.recept.nazev, duvod});
        m_z = Zaznam();
    }

    void dokoncit()
    {
        if (m_jenPole) {
            if (m_z.recept.nazev.isEmpty()) {
                odmitnout(DuvodMM::BezNazvu);
                return;
            }
            m_z.recept.pocetOsob = pocetPorci(m_z.recept.vytezek);
            m_recept(std::move(m_z.recept));
            m_z = Zaznam();
            return;
        }
        uzavritBeh(m_z);
        if (!m_z.nadpisCeka.isEmpty())
            m_z.odstavce.append(m_z.nadpisCeka);
        uzavritOdstavec(m_z);
        if (m_z.recept.nazev.isEmpty()) {
            odmitnout(DuvodMM::BezNazvu);
            return;
        }
        ReceptMM& r = m_z.recept;
        r.suroviny = m_z.suroviny.join(kCrLf);
        r.postup = m_z.odstavce.join(kCrLf);
        r.pocetOsob = pocetPorci(r.vytezek);
        m_recept(std::move(r));
        m_z = Zaznam();
    }

    const std::function<void(ReceptMM&&)>& m_recept;
    const std::function<void(OdmitnutyMM&&)>& m_odmitnuty;
    const bool m_jenPole;
    Zaznam m_z;
};

// Every line of the text with its number, at CR LF, LF or CR; Ctrl-Z is dropped.
template <typename F>
void radky(QStringView text, F&& f)
{
    int cislo = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    QString clean;
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
            continue;
        QStringView line = text.mid(start, i - start);
        if (line.contains(QChar(0x1A))) {
            clean = line.toString();
            clean.remove(QChar(0x1A));
            line = clean;
        }
        if (i < n || !line.isEmpty())
            f(line, ++cislo);
        if (i + 1 < n && text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
}

}

const char* KodDuvoduMM(DuvodMM duvod)
{
    switch (duvod) {
    case DuvodMM::BezKonce:
        return KodOdmitnuti::BezKonce;
    case DuvodMM::BezNazvu:
        return KodOdmitnuti::BezNazvu;
    case DuvodMM::DlouhyZaznam:
        return KodOdmitnuti::PrilisDlouhy;
    }
    return "";
}

void CteniMealMaster(QStringView text, const std::function<void(ReceptMM&&)>& recept,
                     const std::function<void(OdmitnutyMM&&)>& odmitnuty)
{
    Cteni cteni(recept, odmitnuty);
    radky(text, [&](QStringView line, int cislo) { cteni.radek(line, cislo); });
    cteni.konecSouboru();
}

void PrehledMealMaster(QStringView text, const std::function<void(ReceptMM&&)>& recept,
                       const std::function<void(OdmitnutyMM&&)>& odmitnuty)
{
    Cteni cteni(recept, odmitnuty, true);
    radky(text, [&](QStringView line, int cislo) { cteni.radek(line, cislo); });
    cteni.konecSouboru();
}

bool JeMealMaster(QStringView text)
{
    bool found = false;
    radky(text, [&](QStringView line, int) { found = found || hlavicka(line); });
    return found;
}

void NacteniMM(QStringView text, PoleImportu& zaznamy, QVector<OdmitnutyMM>* odmitnute)
{
    zaznamy = PoleImportu(kPocetPoliMM, 0);
    QVector<ReceptMM> recepty;
    CteniMealMaster(
        text, [&](ReceptMM&& r) { recepty.append(std::move(r)); },
        [&](OdmitnutyMM&& o) {
            if (odmitnute)
                odmitnute->append(std::move(o));
        });
    zaznamy.zmenitPocetZaznamu(static_cast<int>(recepty.size()));
    for (int i = 0; i < recepty.size(); ++i) {
        ReceptMM& r = recepty[i];
        zaznamy(0, i) = std::move(r.nazev);
        zaznamy(1, i) = std::move(r.kategorie);
        zaznamy(2, i) = std::move(r.suroviny);
        zaznamy(3, i) = std::move(r.postup);
        zaznamy(4, i) = r.pocetOsob;
        if (r.pocetOsob.isEmpty())
            zaznamy(5, i) = std::move(r.vytezek);
    }
}

QString MnozstviMM(QStringView amount)
{
    const QStringView a = oriznuti(amount);
    if (a.isEmpty())
        return {};
    double v = 0;
    if (jednoMnozstvi(a, &v))
        return cisloProgramu(v);
    const qsizetype dash = a.indexOf(QLatin1Char('-'), 1);
    double from = 0, to = 0;
    if (dash > 0 && jednoMnozstvi(a.left(dash), &from) && jednoMnozstvi(a.mid(dash + 1), &to))
        return cisloProgramu(from) + QLatin1Char('-') + cisloProgramu(to);
    return a.toString();
}
