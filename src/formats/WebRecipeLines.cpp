#include "formats/WebRecipeLines.h"
#include "formats/WebPageLines.h"

#include "formats/HtmlText.h"

#include <QRegularExpression>

#include <libxml/tree.h>

#include <cstring>

using web_page_lines::Ctenar;
using web_page_lines::jmeno;
using web_page_lines::maPotomka;
using web_page_lines::Radek;
using web_page_lines::zJmen;

namespace {

// The words of a label, lower-cased, without signs around them ("🛒 What You'll Need:" gives
// "what you'll need").
QString slovaStitku(const QString& text)
{
    qsizetype z = 0, k = text.size();
    while (z < k && !text[z].isLetter())
        ++z;
    while (k > z && !text[k - 1].isLetterOrNumber() && text[k - 1] != QLatin1Char(')'))
        --k;
    return text.mid(z, k - z).toLower().replace(QChar(0x2019), QLatin1Char('\''));
}

// A heading as written, without the signs around it ("▸ Na těsto:" gives "Na těsto").
QString textNadpisu(const QString& text)
{
    qsizetype z = 0, k = text.size();
    while (z < k && !text[z].isLetterOrNumber())
        ++z;
    while (k > z && !text[k - 1].isLetterOrNumber() && text[k - 1] != QLatin1Char(')'))
        --k;
    return text.mid(z, k - z);
}

bool zacinaSlovem(const QString& slova, std::initializer_list<const char*> zacatky)
{
    for (const char* z : zacatky) {
        const QString s = QString::fromUtf8(z);
        if (slova.startsWith(s)
            && (slova.size() == s.size() || !slova[s.size()].isLetter() || s.size() >= 7 || !s[0].isLetter()))
            return true;
    }
    return false;
}

bool stitekSurovin(const Radek& r)
{
    if (r.odkaz || r.text.size() > 70)
        return false;
    return zacinaSlovem(slovaStitku(r.text), {"ingredi",
                                              "ingrédient",
                                              "ingrediënt",
                                              "zutaten",
                                              "suroviny",
                                              "přísady",
                                              "potřebujeme",
                                              "budete potřebovat",
                                              "składniki",
                                              "hozzávalók",
                                              "υλικά",
                                              "benodigdheden",
                                              "what you'll need",
                                              "what you need",
                                              "you will need",
                                              "you'll need",
                                              "材料",
                                              "配料",
                                              "用料",
                                              "ainekset",
                                              "sastojci",
                                              "ингредиенты",
                                              "malzemeler",
                                              "kellékek",
                                              "zutatenliste",
                                              "ingredienser"});
}

bool stitekPostupu(const Radek& r)
{
    if (r.odkaz || r.text.size() > 50)
        return false;
    // "Preparation time: 30 min" tells a time.
    const QString slova = slovaStitku(r.text);
    for (const char* cas : {"time", "zeit", "tijd", "čas", "temps", "tiempo", "tempo", "tid", "idő", "czas"})
        if (slova.contains(QString::fromUtf8(cas)))
            return false;
    if (slova.contains(QLatin1String("how to make")) && r.text.endsWith(QLatin1Char(':')))
        return true;
    return zacinaSlovem(slova, {"instructions",
                                "instruction",
                                "directions",
                                "method",
                                "preparation",
                                "steps",
                                "step by step",
                                "step-by-step",
                                "procedure",
                                "how to make",
                                "postup",
                                "příprava",
                                "zubereitung",
                                "anleitung",
                                "préparation",
                                "bereiding",
                                "werkwijze",
                                "elkészítés",
                                "przygotowanie",
                                "sposób przygotowania",
                                "fremgangsmåde",
                                "fremgangsmåte",
                                "tilberedning",
                                "gör så här",
                                "tillagning",
                                "instruktion",
                                "tillvägagångssätt",
                                "zo maak je",
                                "so geht",
                                "how to cook",
                                "valmistus",
                                "preparación",
                                "elaboración",
                                "procedimento",
                                "preparazione",
                                "做法",
                                "步骤",
                                "εκτέλεση",
                                "οδηγίες",
                                "приготовление",
                                "hazırlanışı",
                                "postopek",
                                "priprema",
                                "príprava"});
}

// Sections that follow a procedure and are no part of it.
bool konecPostupu(const Radek& r)
{
    if (r.text.size() > 50)
        return false;
    const QString slova = slovaStitku(r.text);
    // A heading that ends in such a word: "Pro Tips", "Recipe Notes".
    if (!r.li && (r.nadpis > 0 || r.tucne)) {
        const QString posledni = slova.section(QLatin1Char(' '), -1);
        for (const char* slovo : {"notes", "tips", "tipps", "hints", "poznámky", "tipy"})
            if (posledni == QString::fromUtf8(slovo))
                return true;
    }
    return zacinaSlovem(slova, {"notes", "note", "tips", "tip", "nutrition", "comments", "reviews", "poznámk", "tipy",
                                "tipp", "hinweis", "remarque", "astuce", "video", "related", "details", "you may also",
                                "more recipes", "serving suggestion"});
}

// Sections that follow a list of ingredients and are no part of it.
bool konecSurovin(const Radek& r)
{
    if (r.li || r.text.size() > 50)
        return false;
    return konecPostupu(r)
           || zacinaSlovem(slovaStitku(r.text),
                           {"equipment", "tools", "utensils", "kitchen tools", "pomůcky", "nádobí", "utensilien",
                            "küchengeräte", "ustensiles", "matériel", "benodigde materialen"});
}

// Whether a line begins with an amount: a digit or a vulgar fraction.
bool maMnozstvi(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c.isDigit() || (u >= 0xBC && u <= 0xBE) || (u >= 0x2150 && u <= 0x215E))
            return true;
        if (!c.isSpace() && c != QLatin1Char('-') && c != QChar(0x2022))
            return false;
    }
    return false;
}

// Whether a line ends with an amount and at most two words of its unit, as some languages
// write an ingredient ("ziemniaki 1 kilogram", "masło 2 łyżki").
bool mnozstviNaKonci(const QString& text)
{
    static const QRegularExpression konec(
        QStringLiteral("\\p{L}.*\\s[\\d\\x{BC}-\\x{BE}\\x{2150}-\\x{215E}][\\d.,/\\x{BC}-\\x{BE}\\x{2150}-\\x{215E}-]*"
                       "(?:\\s*\\p{L}+\\.?){0,2}\\s*$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return text.size() <= 80 && konec.match(text).hasMatch();
}

// A list item without the bullet a page typed before it.
QString bezOdrazky(QString t)
{
    qsizetype z = 0;
    while (z < t.size()
           && (t[z].isSpace() || t[z] == QChar(0x2022) || t[z] == QChar(0x00B7) || t[z] == QChar(0x25AA)
               || t[z] == QChar(0x25CF) || t[z] == QChar(0x25A2) || t[z] == QChar(0x2610) || t[z] == QChar(0x25A1)
               || t[z] == QLatin1Char('*') || t[z] == QLatin1Char('-') || t[z] == QChar(0x2013)))
        ++z;
    return t.mid(z);
}

bool nadpisSkupiny(const Radek& r)
{
    // A line the author began with a bullet is an item, in bold or in a heading as it may be.
    if (!r.text.isEmpty() && r.text != bezOdrazky(r.text))
        return false;
    return r.text.size() <= 60 && (r.tucne || r.nadpis > 0 || r.text.endsWith(QLatin1Char(':')));
}

// The letters of a text without its numbers and signs: one ingredient in other units.
QString pismena(const QString& text)
{
    QString p;
    for (const QChar c : text)
        if (c.isLetter())
            p += c.toLower();
    return p;
}

QString posledniSlovo(const QString& text)
{
    const QStringList slova = text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return slova.isEmpty() ? QString() : pismena(slova.last());
}

// Whether the list at line `j` begins as `polozky` began, item by item ending in the same word.
bool opakovani(const QList<Radek>& radky, qsizetype j, const QStringList& polozky)
{
    int stejnych = 0;
    for (qsizetype k = 0; k < qMin<qsizetype>(polozky.size(), 2); ++k) {
        if (j + k >= radky.size() || !radky[j + k].li
            || posledniSlovo(bezOdrazky(radky[j + k].text)) != posledniSlovo(polozky[k]))
            return false;
        ++stejnych;
    }
    return stejnych > 0;
}

// Whether a list item reads as a step of a method rather than an ingredient: a long sentence.
bool vetaPostupu(const QString& text)
{
    return text.size() > 80 && text.endsWith(QLatin1Char('.'));
}

// Whether an element of one of `jmena` lies anywhere below `koren`.
// Whether a list item holds a list.
bool vnorenySeznam(const xmlNode* li)
{
    return maPotomka(li, {"ul", "ol"});
}

// The ingredients after the label at line `i`; `konec` receives the line of the last one.
QStringList surovinyPoStitku(const QList<Radek>& radky, qsizetype i, qsizetype* konec)
{
    QStringList polozky;
    bool zeSeznamu = false;
    int mezera = 0;
    const xmlNode* rodic = nullptr;
    const xmlNode* seznam = nullptr;
    qsizetype zacatekSkupiny = 0;
    for (qsizetype j = i + 1; j < radky.size() && j < i + 400; ++j) {
        const Radek& r = radky[j];
        if (stitekPostupu(r) || konecSurovin(r))
            break;
        if (stitekSurovin(r)) {
            mezera = 0;
            continue;
        }
        if (r.odkaz && polozky.isEmpty())
            continue;
        // An item holding a list of its own names the group it lists ("Seasonings").
        if (r.li && r.text.size() <= 60 && vnorenySeznam(r.li))
            continue;
        if (r.li) {
            // Lines above a list introduce it ("for 4 people").
            if (!zeSeznamu && polozky.size() > 2)
                break;
            if (!zeSeznamu)
                polozky.clear();
            const QString t = bezOdrazky(r.text);
            // After a heading, a list of sentences is the method that follows, and a list
            // ending in the first item's word is the list again in other units.
            const bool novySeznam = zeSeznamu && (mezera > 0 || r.li->parent != seznam);
            // The group just read again right after it, in other units the reader may switch
            // to: passed over, the next group follows.
            if (novySeznam && mezera == 0 && opakovani(radky, j, polozky.mid(zacatekSkupiny))) {
                while (j + 1 < radky.size() && radky[j + 1].li && radky[j + 1].li->parent == r.li->parent)
                    ++j;
                continue;
            }
            if (novySeznam && (vetaPostupu(t) || opakovani(radky, j, polozky)))
                break;
            if (!zeSeznamu || novySeznam)
                zacatekSkupiny = polozky.size();
            seznam = r.li->parent;
            zeSeznamu = true;
            mezera = 0;
            // The same list again (a print version, another set of units).
            if (!polozky.isEmpty() && pismena(t) == pismena(polozky.first()))
                break;
            if (!t.isEmpty()) {
                polozky << t;
                *konec = j;
            }
            continue;
        }
        if (zeSeznamu) {
            // A group's heading between two lists; anything else ends them.
            if (r.text.size() <= 60 && ++mezera <= 2)
                continue;
            break;
        }
        if (r.text.size() > 150) {
            if (!polozky.isEmpty() || ++mezera > 2)
                break;
            continue;
        }
        if (nadpisSkupiny(r)) {
            if (r.nadpis > 0 && r.nadpis <= 3 && !polozky.isEmpty() && ++mezera > 1)
                break;
            continue;
        }
        // Lines of one block make the list; a line elsewhere on the page ends it.
        const xmlNode* nad = r.blok ? r.blok->parent : nullptr;
        if (!polozky.isEmpty() && nad != rodic)
            break;
        rodic = nad;
        mezera = 0;
        if (const QString t = bezOdrazky(r.text); !t.isEmpty()) {
            polozky << t;
            *konec = j;
        }
    }
    return polozky;
}

// Whether two blocks of paragraphs are one: the same, or siblings' children two levels down
// (a numbered step in a box of its own).
bool blizko(const xmlNode* a, const xmlNode* b)
{
    for (int i = 0; i < 3 && a && b; ++i, a = a->parent, b = b->parent)
        if (a == b)
            return true;
    return false;
}

bool pocitaKroky(const QString& text)
{
    if (text.size() > 80)
        return false;
    const QString slova = slovaStitku(text);
    qsizetype i = 0;
    for (const char* slovo : {"step", "krok", "schritt", "étape", "etape", "paso", "stap", "passo", "steg", "lépés"}) {
        const QString s = QString::fromUtf8(slovo);
        if (slova.startsWith(s)) {
            i = s.size();
            break;
        }
    }
    const QString zbytek = (i > 0 ? slova.mid(i) : text).trimmed();
    qsizetype k = 0;
    while (k < zbytek.size() && zbytek[k].isDigit())
        ++k;
    if (k == 0)
        return false;
    // "2", "2." or "Step 2: …"; a number that begins a sentence ("2 eggs…") is none.
    return k == zbytek.size() || (i > 0 && !zbytek[k].isLetterOrNumber())
           || (k + 1 == zbytek.size() && !zbytek[k].isLetterOrNumber());
}

QStringList postupPoStitku(const QList<Radek>& radky, qsizetype i)
{
    QStringList kroky;
    bool zeSeznamu = false;
    const xmlNode* rodic = nullptr;
    int mezera = 0;
    for (qsizetype j = i + 1; j < radky.size() && j < i + 400; ++j) {
        const Radek& r = radky[j];
        if (konecPostupu(r) || (stitekSurovin(r) && !kroky.isEmpty()))
            break;
        // Links, another label or a short bold line before the first step introduce it.
        if (kroky.isEmpty() && (r.odkaz || stitekPostupu(r) || (r.tucne && r.text.size() <= 60)))
            continue;
        if (r.li) {
            if (!zeSeznamu && !kroky.isEmpty())
                break;
            zeSeznamu = true;
            mezera = 0;
            kroky << bezOdrazky(r.text);
            continue;
        }
        if (zeSeznamu) {
            if (r.text.size() <= 60 && ++mezera <= 2)
                continue;
            break;
        }
        // A heading that counts the steps ("Step 2: Brown the meat", "2.") or a bare number
        // stands before a step; any other heading ends the procedure.
        if (pocitaKroky(r.text))
            continue;
        if (r.nadpis > 0) {
            if (!kroky.isEmpty())
                break;
            continue;
        }
        // Signs without a word ("[", "|") are the page's controls.
        if (pismena(r.text).isEmpty())
            continue;
        const xmlNode* nad = r.blok ? r.blok->parent : nullptr;
        if (!kroky.isEmpty() && (!blizko(nad, rodic) || (r.tucne && r.text.size() <= 60)))
            break;
        rodic = nad;
        kroky << r.text;
    }
    kroky.removeAll(QString());
    return kroky;
}

// The items of the list whose items most often begin with an amount, when most of them do.
QStringList seznamSMnozstvim(const QList<Radek>& radky)
{
    // The items of the list at line `j` and how many begin with an amount; `j` moves past it.
    auto seznamNa = [&](qsizetype& j, int* sMnozstvim) {
        const xmlNode* seznam = radky[j].li->parent;
        QStringList polozky;
        for (; j < radky.size() && radky[j].li && radky[j].li->parent == seznam; ++j) {
            if (radky[j].odkaz)
                continue;
            polozky << bezOdrazky(radky[j].text);
            *sMnozstvim += maMnozstvi(polozky.last()) || mnozstviNaKonci(polozky.last()) ? 1 : 0;
        }
        return polozky;
    };
    auto vetsinou = [](int sMnozstvim, qsizetype polozek) { return sMnozstvim * 5 >= polozek * 3; };
    QStringList nejlepsi;
    int nejvic = 0;
    for (qsizetype i = 0; i < radky.size();) {
        if (!radky[i].li) {
            ++i;
            continue;
        }
        int sMnozstvim = 0;
        qsizetype j = i;
        QStringList polozky = seznamNa(j, &sMnozstvim);
        const qsizetype konecPrvniho = j;
        // Lists of groups under headings of their own ("Produce", "Pantry") make one list.
        while (j < radky.size() && vetsinou(sMnozstvim, polozky.size())) {
            qsizetype k = j;
            while (k < radky.size() && k < j + 2 && !radky[k].li && nadpisSkupiny(radky[k]))
                ++k;
            if (k == j || k >= radky.size() || !radky[k].li)
                break;
            int dalsichSMnozstvim = 0;
            const QStringList dalsi = seznamNa(k, &dalsichSMnozstvim);
            if (!vetsinou(dalsichSMnozstvim, dalsi.size()))
                break;
            polozky << dalsi;
            sMnozstvim += dalsichSMnozstvim;
            j = k;
        }
        i = konecPrvniho > i ? konecPrvniho : i + 1;
        if (polozky.size() >= 3 && vetsinou(sMnozstvim, polozky.size()) && sMnozstvim > nejvic) {
            nejvic = sMnozstvim;
            nejlepsi = polozky;
        }
    }
    return nejlepsi;
}

QString hlavickaStranky(const xmlNode* koren, QString* ogNazev)
{
    QString titulek;
    const xmlNode* n = koren;
    int kroku = 0;
    while (n && ++kroku < 100000) {
        if (jmeno(n, "body"))
            break;
        if (jmeno(n, "title") && titulek.isEmpty())
            titulek = HtmlText::textUzlu(n);
        if (jmeno(n, "meta") && ogNazev->isEmpty()) {
            xmlChar* p = xmlGetProp(n, reinterpret_cast<const xmlChar*>("property"));
            if (p && std::strcmp(reinterpret_cast<const char*>(p), "og:title") == 0) {
                xmlChar* c = xmlGetProp(n, reinterpret_cast<const xmlChar*>("content"));
                if (c)
                    *ogNazev = HtmlText::jedenRadek(QString::fromUtf8(reinterpret_cast<const char*>(c)));
                xmlFree(c);
            }
            xmlFree(p);
        }
        n = HtmlText::dalsiUzel(n, koren, !jmeno(n, "title"));
    }
    return titulek;
}

QString nazevStranky(const QList<Radek>& radky, const xmlNode* koren)
{
    QString og;
    const QString titulek = (hlavickaStranky(koren, &og) + QLatin1Char('\n') + og).toLower();
    QString prvni, opakovany;
    for (const Radek& r : radky) {
        if (r.nadpis != 1 || stitekSurovin(r) || stitekPostupu(r))
            continue;
        if (prvni.isEmpty() && !r.odkaz)
            prvni = r.text;
        // The heading the page's title repeats; of several, the longest (the site's name is
        // mostly the shorter one).
        if (titulek.contains(r.text.toLower()) && r.text.size() > opakovany.size())
            opakovany = r.text;
    }
    return !opakovany.isEmpty() ? opakovany : prvni;
}

}

QString PismenaTextu(const QString& text)
{
    return pismena(text);
}

QStringList KliceRadkuPodNadpisem(const QString& text)
{
    return {QLatin1Char('=') + HtmlText::jedenRadek(bezOdrazky(text)).toLower(), QLatin1Char('~') + pismena(text)};
}

ReceptZeSchematu ReceptZRadkuStranky(const _xmlNode* koren, QMultiHash<QString, QString>* nadpisy,
                                     QHash<QString, QString>* nadpisPred)
{
    ReceptZeSchematu r;
    if (!koren)
        return r;
    Ctenar ctenar;
    ctenar.cteni(koren);
    const QList<Radek>& radky = ctenar.radky;
    if (nadpisy || nadpisPred) {
        QSet<QString> polozky;
        for (const Radek& radek : radky)
            if (radek.li)
                polozky.insert(slovaStitku(radek.text));
        for (qsizetype i = 0; i + 1 < radky.size(); ++i) {
            const Radek& radek = radky[i];
            if (radek.li || radek.text.size() > 60 || !(radek.nadpis > 0 || radek.tucne || radek.nadpisovy)
                || polozky.contains(slovaStitku(radek.text)))
                continue;
            if (nadpisy)
                nadpisy->insert(slovaStitku(radek.text), pismena(radky[i + 1].text));
            // The labels and the recipe's name head no group, nor a heading another heading follows.
            const Radek& dalsi = radky[i + 1];
            if (nadpisPred && radek.nadpis != 1 && !stitekSurovin(radek) && !stitekPostupu(radek) && !konecSurovin(radek)
                && !pismena(radek.text).isEmpty() && dalsi.nadpis == 0 && !(dalsi.tucne && !dalsi.li)) {
                for (const QString& klic : KliceRadkuPodNadpisem(dalsi.text))
                    if (!nadpisPred->contains(klic))
                        nadpisPred->insert(klic, textNadpisu(radek.text));
            }
        }
    }
    r.nazev = nazevStranky(radky, koren);

    int nejvic = -1;
    qsizetype konecSurovin = -1;
    for (qsizetype i = 0; i < radky.size(); ++i) {
        if (stitekSurovin(radky[i])) {
            qsizetype konec = i;
            const QStringList polozky = surovinyPoStitku(radky, i, &konec);
            int sMnozstvim = 0;
            for (const QString& p : polozky)
                sMnozstvim += maMnozstvi(p) || mnozstviNaKonci(p) ? 2 : 1;
            if (polozky.size() >= 2 && sMnozstvim > nejvic) {
                nejvic = sMnozstvim;
                r.suroviny = polozky;
                konecSurovin = konec;
            }
        } else if (r.postup.isEmpty() && stitekPostupu(radky[i])) {
            r.postup = postupPoStitku(radky, i);
        }
    }
    // Without a label of its own the method is what follows the ingredients, when it is
    // written in sentences.
    if (r.postup.isEmpty() && konecSurovin >= 0) {
        const QStringList kroky = postupPoStitku(radky, konecSurovin);
        bool vety = false;
        for (const QString& k : kroky)
            vety = vety || (k.size() > 40 && k.contains(QLatin1Char(' ')));
        if (vety)
            r.postup = kroky;
    }
    if (r.suroviny.isEmpty())
        r.suroviny = seznamSMnozstvim(radky);
    return r;
}
