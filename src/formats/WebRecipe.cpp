#include "formats/WebRecipe.h"

#include "formats/HtmlText.h"
#include "formats/WebPageLines.h"
#include "formats/WebRecipeLines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>

namespace {

QString atribut(const xmlNode* n, const char* jmeno)
{
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(jmeno));
    if (!v)
        return {};
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

bool maAtribut(const xmlNode* n, const char* jmeno)
{
    return xmlHasProp(n, reinterpret_cast<const xmlChar*>(jmeno)) != nullptr;
}

bool jeJmeno(const xmlNode* n, const char* jmeno)
{
    return n->type == XML_ELEMENT_NODE && n->name && std::strcmp(reinterpret_cast<const char*>(n->name), jmeno) == 0;
}

// The next node of a walk through the whole tree without recursion; `dolu` false skips the
// node's children.
const xmlNode* dalsi(const xmlNode* n, const xmlNode* koren, bool dolu = true)
{
    if (dolu && n->children)
        return n->children;
    while (n && n != koren && !n->next)
        n = n->parent;
    if (!n || n == koren)
        return nullptr;
    return n->next;
}

QByteArray textSkriptu(const xmlNode* skript)
{
    QByteArray text;
    for (const xmlNode* c = skript->children; c; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            text += reinterpret_cast<const char*>(c->content);
    return text;
}

QJsonDocument cteniJson(const QByteArray& text)
{
    QJsonParseError chyba;
    const QByteArray cisty = CisteniJsonLd(text);
    QJsonDocument doc = QJsonDocument::fromJson(cisty, &chyba);
    if (chyba.error == QJsonParseError::NoError)
        return doc;
    const QByteArray bezCarek = BezKoncovychCarek(cisty);
    doc = QJsonDocument::fromJson(bezCarek, &chyba);
    if (chyba.error == QJsonParseError::NoError)
        return doc;
    // Several objects one after another, with or without commas between them.
    doc = QJsonDocument::fromJson("[" + bezCarek + "]", &chyba);
    if (chyba.error == QJsonParseError::NoError)
        return doc;
    return {};
}

QString typPolozky(const QString& itemtype)
{
    QString t = itemtype.trimmed().section(QLatin1Char(' '), 0, 0);
    while (t.endsWith(QLatin1Char('/')))
        t.chop(1);
    return t.section(QLatin1Char('/'), -1);
}

QJsonValue hodnotaMikrodat(const xmlNode* e, const QUrl& adresa)
{
    const char* jmeno = reinterpret_cast<const char*>(e->name);
    auto adresaZ = [&](const char* a) {
        const QString v = atribut(e, a).trimmed();
        if (v.isEmpty())
            return QString();
        const QUrl url(v);
        return (adresa.isValid() && url.isRelative() ? adresa.resolved(url) : url).toString();
    };
    if (std::strcmp(jmeno, "meta") == 0)
        return atribut(e, "content");
    for (const char* zdroj : {"img", "audio", "video", "source", "embed", "iframe", "track"})
        if (std::strcmp(jmeno, zdroj) == 0) {
            const QString s = adresaZ("src");
            return s.isEmpty() ? adresaZ("data-src") : s;
        }
    for (const char* odkaz : {"a", "area", "link"})
        if (std::strcmp(jmeno, odkaz) == 0)
            return adresaZ("href");
    if (std::strcmp(jmeno, "object") == 0)
        return adresaZ("data");
    if ((std::strcmp(jmeno, "data") == 0 || std::strcmp(jmeno, "meter") == 0) && maAtribut(e, "value"))
        return atribut(e, "value");
    if (std::strcmp(jmeno, "time") == 0 && maAtribut(e, "datetime"))
        return atribut(e, "datetime");
    if (maAtribut(e, "content"))
        return atribut(e, "content");
    return HtmlText::textUzlu(e);
}

// The item an element with itemscope makes: its itemprops down to the next items, which
// become objects of their own.
// With `jen` the walk takes only those properties and goes through other items too.
QJsonObject polozkaMikrodat(const xmlNode* polozka, const QUrl& adresa, int hloubka, const QStringList* jen = nullptr)
{
    QJsonObject o;
    const QString typ = typPolozky(atribut(polozka, "itemtype"));
    if (!typ.isEmpty())
        o.insert(QStringLiteral("@type"), typ);
    if (hloubka > 8)
        return o;
    QHash<QString, QJsonArray> hodnoty;
    QStringList poradi;
    const xmlNode* n = polozka->children;
    while (n) {
        bool dolu = true;
        if (n->type == XML_ELEMENT_NODE) {
            const bool rozsah = maAtribut(n, "itemscope");
            const QString vlastnosti = atribut(n, "itemprop").simplified();
            if (!vlastnosti.isEmpty()) {
                const QJsonValue v = rozsah ? QJsonValue(polozkaMikrodat(n, adresa, hloubka + 1))
                                            : hodnotaMikrodat(n, adresa);
                for (const QString& jmeno : vlastnosti.split(QLatin1Char(' '))) {
                    if (jen && !jen->contains(jmeno))
                        continue;
                    if (!poradi.contains(jmeno))
                        poradi << jmeno;
                    hodnoty[jmeno].append(v);
                }
            }
            dolu = !rozsah || (jen && !vlastnosti.isEmpty() && !jen->contains(vlastnosti.section(QLatin1Char(' '), 0, 0)))
                   || (jen && vlastnosti.isEmpty());
        }
        n = dalsi(n, polozka, dolu);
    }
    for (const QString& jmeno : poradi) {
        const QJsonArray& a = hodnoty[jmeno];
        o.insert(jmeno, a.size() == 1 && jmeno != QLatin1String("recipeIngredient") && jmeno != QLatin1String("ingredients")
                            ? a.first()
                            : QJsonValue(a));
    }
    return o;
}

// The parts `recept` lacks taken from `z`.
void doplneni(ReceptZeSchematu& recept, const ReceptZeSchematu& z)
{
    if (recept.nazev.isEmpty())
        recept.nazev = z.nazev;
    if (recept.suroviny.isEmpty())
        recept.suroviny = z.suroviny;
    if (recept.postup.isEmpty())
        recept.postup = z.postup;
    if (recept.porce <= 0)
        recept.porce = z.porce;
    if (recept.minuty < 0)
        recept.minuty = z.minuty;
    if (recept.autor.isEmpty())
        recept.autor = z.autor;
    if (recept.obrazek.isEmpty())
        recept.obrazek = z.obrazek;
    if (recept.kategorie.isEmpty())
        recept.kategorie = z.kategorie;
    if (recept.klicovaSlova.isEmpty())
        recept.klicovaSlova = z.klicovaSlova;
}

QString tridaAId(const xmlNode* n)
{
    return (atribut(n, "class") + QLatin1Char(' ') + atribut(n, "id")).toLower();
}

bool obsahujeSlovo(const QString& text, std::initializer_list<const char*> slova)
{
    for (const char* s : slova)
        if (text.contains(QLatin1String(s)))
            return true;
    return false;
}

// The texts of the elements a container repeats (the same element of the same class, an item
// of a list made of blocks: the amount in one, the name in another), each on one line; wrappers
// of a single element on the way in are passed through. Nothing when it repeats none.
QStringList opakovanePrvky(const xmlNode* kontejner)
{
    for (int hloubka = 0; kontejner && hloubka < 8; ++hloubka) {
        QList<const xmlNode*> deti;
        for (const xmlNode* c = kontejner->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && !jeJmeno(c, "script") && !jeJmeno(c, "style") && !jeJmeno(c, "template"))
                deti << c;
        if (deti.size() == 1) {
            kontejner = deti.first();
            continue;
        }
        if (deti.size() < 2)
            return {};
        QStringList podpisy;
        for (const xmlNode* d : deti)
            podpisy << QString::fromUtf8(reinterpret_cast<const char*>(d->name)) + QLatin1Char('.')
                           + atribut(d, "class").simplified().section(QLatin1Char(' '), 0, 0);
        QHash<QString, int> pocty;
        QString nejcastejsi;
        for (const QString& p : podpisy)
            if (++pocty[p] > pocty.value(nejcastejsi))
                nejcastejsi = p;
        if (pocty.value(nejcastejsi) < 2 || pocty.value(nejcastejsi) * 2 < deti.size())
            return {};
        QStringList polozky;
        for (qsizetype i = 0; i < deti.size(); ++i)
            if (podpisy[i] == nejcastejsi)
                polozky << HtmlText::jedenRadek(HtmlText::textUzlu(deti[i]));
        return polozky;
    }
    return {};
}

// The items of a list container: the texts of its innermost <li>, else of its paragraphs,
// else of the elements it repeats, else its lines.
QStringList polozkyKontejneru(const xmlNode* kontejner, bool* seznam = nullptr)
{
    QStringList li, odstavce;
    const xmlNode* n = kontejner->children;
    while (n) {
        bool dolu = true;
        if (n->type == XML_ELEMENT_NODE) {
            if (jeJmeno(n, "script") || jeJmeno(n, "style") || jeJmeno(n, "button") || jeJmeno(n, "noscript"))
                dolu = false;
            else if (jeJmeno(n, "li")) {
                bool vnorene = false;
                for (const xmlNode* m = dalsi(n, n); m && !vnorene; m = dalsi(m, n))
                    vnorene = jeJmeno(m, "li");
                if (!vnorene) {
                    li << HtmlText::jedenRadek(HtmlText::textUzlu(n));
                    dolu = false;
                }
            } else if (jeJmeno(n, "p")) {
                odstavce << HtmlText::jedenRadek(HtmlText::textUzlu(n));
                dolu = false;
            }
        }
        n = dalsi(n, kontejner, dolu);
    }
    // Paragraphs each in an item of its own beside its amount ("<div><span>2</span><p>eggs</p></div>"):
    // the items.
    if (li.isEmpty() && odstavce.size() >= 2) {
        const QStringList opakovane = opakovanePrvky(kontejner);
        bool obsahuji = opakovane.size() == odstavce.size(), delsi = false;
        for (qsizetype i = 0; obsahuji && i < opakovane.size(); ++i) {
            obsahuji = opakovane[i].contains(odstavce[i]);
            delsi = delsi || opakovane[i].size() > odstavce[i].size();
        }
        if (obsahuji && delsi)
            odstavce = opakovane;
    }
    QStringList vysledek = !li.isEmpty() ? li : odstavce;
    if (seznam)
        *seznam = !vysledek.isEmpty();
    if (vysledek.isEmpty())
        vysledek = opakovanePrvky(kontejner);
    if (vysledek.isEmpty())
        vysledek = HtmlText::textUzlu(kontejner).split(QLatin1Char('\n'));
    vysledek.removeAll(QString());
    return vysledek;
}

bool nadpis(const xmlNode* n)
{
    for (const char* h : {"h1", "h2", "h3", "h4", "h5", "h6", "a", "button", "label", "span"})
        if (jeJmeno(n, h))
            return true;
    return false;
}

qsizetype delkaTextu(const QStringList& polozky)
{
    qsizetype d = 0;
    for (const QString& p : polozky)
        d += p.size();
    return d;
}

// Servings a short text of the page states in words: "4 porce", "Serves 6", "Servings: 8",
// "dla 4 osób", "für 4 Personen".
int porceZeSlov(const xmlNode* n)
{
    if (!n->content)
        return 0;
    const QString text = HtmlText::jedenRadek(QString::fromUtf8(reinterpret_cast<const char*>(n->content)));
    if (text.isEmpty() || text.size() > 40)
        return 0;
    static const QRegularExpression slova(
        QStringLiteral("^(?:(?:pro|na|dla|für|for|pour|para|per|voor)\\s+)?(?:(?:serves|servings?|yields?|makes|porce|"
                       "počet porcí|porcje|liczba porcji|portionen|portioner|portions?|personen|personnes|porciones|"
                       "porzioni)[\\s:]*(\\d+)|(\\d+)\\s*(?:porce|porcí|porcje|porcji|porcja|osoby|osób|osoba|"
                       "portionen|portioner|portions?|personen|personer|personnes|persons|people|servings|porciones|"
                       "personas|porzioni|persone))(?!\\w)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = slova.match(text);
    if (!m.hasMatch())
        return 0;
    const int porce = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt();
    return porce > 0 && porce < 1000 ? porce : 0;
}

bool maCislo(const QString& text)
{
    for (const QChar c : text)
        if (c.isDigit() || (c.unicode() >= 0xBC && c.unicode() <= 0xBE) || (c.unicode() >= 0x2150 && c.unicode() <= 0x215E))
            return true;
    return false;
}

int urovenNadpisu(const xmlNode* n)
{
    for (const char* h : {"h1", "h2", "h3", "h4", "h5", "h6"})
        if (jeJmeno(n, h))
            return h[1] - '0';
    return 0;
}

// A recipe told only by the page's markup, for pages without structured data: of the
// containers whose class or id speaks of ingredients the one with the most items, of those
// that speak of the method the one with the most text; the first <h1> names it.
ReceptZeSchematu receptZeZnacek(const xmlNode* koren)
{
    ReceptZeSchematu r;
    QHash<const xmlNode*, QStringList> skupiny;
    int porceZeSlovStranky = 0;
    const xmlNode* n = koren;
    while (n) {
        if (n->type == XML_TEXT_NODE && porceZeSlovStranky <= 0)
            porceZeSlovStranky = porceZeSlov(n);
        if (n->type == XML_ELEMENT_NODE) {
            if (jeJmeno(n, "script") || jeJmeno(n, "style")
                || ((jeJmeno(n, "nav") || jeJmeno(n, "footer")) && !ObalujeObsah(n))) {
                n = dalsi(n, koren, false);
                continue;
            }
            const QString trida = tridaAId(n);
            if (r.nazev.isEmpty() && jeJmeno(n, "h1"))
                r.nazev = HtmlText::jedenRadek(HtmlText::textUzlu(n));
            // Servings and the total time as the page shows them, the first place of each.
            if (r.porce <= 0 && obsahujeSlovo(trida, {"yield", "serving", "porc", "portion"})) {
                const QString text = HtmlText::jedenRadek(HtmlText::textUzlu(n));
                if (text.size() < 80)
                    r.porce = PorceZVydatnosti(text);
            }
            if (r.minuty < 0 && obsahujeSlovo(trida, {"total-time", "totaltime", "total_time", "celkovy-cas"})) {
                const QString datum = atribut(n, "datetime") + atribut(n, "content");
                const QString text = datum.isEmpty() ? HtmlText::jedenRadek(HtmlText::textUzlu(n)) : datum;
                if (text.size() < 80)
                    r.minuty = MinutyZTrvani(text);
            }
            if (!nadpis(n) && !trida.isEmpty()) {
                if (obsahujeSlovo(trida, {"ingredient", "suroviny", "zutaten", "ingredi", "skladnik", "składnik"})) {
                    bool seznam = false;
                    QStringList polozky = polozkyKontejneru(n, &seznam);
                    // Groups in boxes of the same class one after another, each with a list of
                    // its own, make one list.
                    // The heading of a group may stand between them.
                    const xmlNode* pred = n->prev;
                    while (pred && (pred->type != XML_ELEMENT_NODE || urovenNadpisu(pred) > 0))
                        pred = pred->prev;
                    if (seznam && pred && skupiny.contains(pred) && atribut(pred, "class") == atribut(n, "class"))
                        polozky = skupiny.value(pred) + polozky;
                    if (seznam)
                        skupiny.insert(n, polozky);
                    // Of two as long, the one that shows the amounts.
                    auto sCisly = [](const QStringList& l) { return std::count_if(l.begin(), l.end(), maCislo); };
                    if (polozky.size() >= 2
                        && (polozky.size() > r.suroviny.size()
                            || (polozky.size() == r.suroviny.size() && sCisly(polozky) > sCisly(r.suroviny))))
                        r.suroviny = polozky;
                } else if (obsahujeSlovo(trida, {"instruction", "direction", "method", "preparation", "steps", "postup",
                                                 "zubereitung", "preparac", "bereiding"})) {
                    const QStringList polozky = polozkyKontejneru(n);
                    if (delkaTextu(polozky) > delkaTextu(r.postup) && delkaTextu(polozky) >= 30)
                        r.postup = polozky;
                }
            }
        }
        n = dalsi(n, koren);
    }
    if (r.porce <= 0)
        r.porce = porceZeSlovStranky;
    return r;
}

// A picture that is the site's logo or icon (sites without a picture of their own for the
// page announce that) rather than the recipe's.
bool znakStranky(const QUrl& obrazek)
{
    const QString soubor = obrazek.fileName().toLower();
    return soubor.contains(QLatin1String("logo")) || soubor.contains(QLatin1String("icon"))
           || soubor.startsWith(QLatin1String("cropped-"));
}

// The words of a text in their order, lower-cased, without numbers and signs.
QStringList slovaTextu(const QString& text)
{
    QStringList slova;
    QString slovo;
    for (const QChar c : text + QLatin1Char(' ')) {
        if (c.isLetter()) {
            slovo += c.toLower();
        } else if (!slovo.isEmpty()) {
            slova << slovo;
            slovo.clear();
        }
    }
    return slova;
}

// Whether the ingredients the page shows are the structured ones told better: the same words
// split into more items (structured data that ran the list into one text), or item for item
// the same words with the amounts the structured data dropped.
bool lepeUkazane(const QStringList& strukturovane, const QStringList& ukazane)
{
    if (ukazane.size() < 2)
        return false;
    if (strukturovane.size() == 1) {
        QStringList a, b;
        for (const QString& x : strukturovane)
            a << slovaTextu(x);
        for (const QString& x : ukazane)
            b << slovaTextu(x);
        return !a.isEmpty() && a == b;
    }
    if (ukazane.size() != strukturovane.size())
        return false;
    bool doplnene = false;
    for (qsizetype i = 0; i < ukazane.size(); ++i) {
        // The shown item has the structured words, and at most the unit of its amount more.
        const QStringList x = slovaTextu(strukturovane[i]), y = slovaTextu(ukazane[i]);
        qsizetype k = 0;
        for (const QString& slovo : y)
            if (k < x.size() && slovo == x[k])
                ++k;
        if (k < x.size() || y.size() > x.size() + 2)
            return false;
        if (maCislo(strukturovane[i]) && !maCislo(ukazane[i]))
            return false;
        doplnene = doplnene || (!maCislo(strukturovane[i]) && maCislo(ukazane[i]));
    }
    return doplnene;
}

QStringList bezNadpisu(const QStringList& suroviny)
{
    QStringList l;
    for (const QString& s : suroviny)
        if (!JeNadpisSkupinySurovin(s))
            l << s;
    return l;
}

// Puts the headings the page shows before the first items of its groups (`nadpisPred`, by the
// keys of KliceRadkuPodNadpisem) into a list that has none. Two headings at least, or one
// inside the list: a single heading above the whole list heads nothing.
void vlozeniNadpisu(QStringList& suroviny, const QHash<QString, QString>& nadpisPred)
{
    if (nadpisPred.isEmpty() || suroviny.size() < 2 || std::any_of(suroviny.begin(), suroviny.end(), JeNadpisSkupinySurovin))
        return;
    QSet<QString> polozky;
    for (const QString& s : suroviny)
        polozky.insert(PismenaTextu(s));
    QList<std::pair<qsizetype, QString>> nalezene;
    for (qsizetype i = 0; i < suroviny.size(); ++i)
        for (const QString& klic : KliceRadkuPodNadpisem(suroviny[i])) {
            const auto it = nadpisPred.constFind(klic);
            if (it == nadpisPred.constEnd())
                continue;
            // A heading that names an item of the list is the item shown in bold.
            if (!polozky.contains(PismenaTextu(it.value())))
                nalezene.append({i, NadpisSkupinySurovin(it.value())});
            break;
        }
    if (nalezene.isEmpty() || (nalezene.size() == 1 && nalezene.first().first == 0))
        return;
    for (qsizetype k = nalezene.size() - 1; k >= 0; --k)
        suroviny.insert(nalezene[k].first, nalezene[k].second);
}

struct NalezyStranky {
    QList<QByteArray> jsonLd;
    const xmlNode* mikrodata = nullptr;
    QString ogObrazek;
    QString zakladniAdresa;
};

NalezyStranky pruchod(const xmlNode* koren)
{
    NalezyStranky nalezy;
    const xmlNode* n = koren;
    while (n) {
        if (n->type == XML_ELEMENT_NODE && n->name) {
            if (jeJmeno(n, "script")) {
                const QString typ = atribut(n, "type").section(QLatin1Char(';'), 0, 0).trimmed().toLower();
                if (typ == QLatin1String("application/ld+json"))
                    nalezy.jsonLd << textSkriptu(n);
                n = dalsi(n, koren, false);
                continue;
            }
            // Some pages put their JSON-LD into a meta element's content.
            if (jeJmeno(n, "meta") && atribut(n, "name").trimmed().toLower() == QLatin1String("application/ld+json"))
                nalezy.jsonLd << atribut(n, "content").toUtf8();
            if (jeJmeno(n, "meta") && nalezy.ogObrazek.isEmpty()) {
                const QString vlastnost = (atribut(n, "property") + atribut(n, "name")).trimmed().toLower();
                if (vlastnost == QLatin1String("og:image") || vlastnost == QLatin1String("og:image:url")
                    || vlastnost == QLatin1String("og:image:secure_url"))
                    nalezy.ogObrazek = atribut(n, "content").trimmed();
            }
            if (jeJmeno(n, "base") && nalezy.zakladniAdresa.isEmpty())
                nalezy.zakladniAdresa = atribut(n, "href").trimmed();
            if (!nalezy.mikrodata && maAtribut(n, "itemscope")) {
                const QString typ = atribut(n, "itemtype");
                for (const QString& t : typ.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    if (typPolozky(t).compare(QLatin1String("Recipe"), Qt::CaseInsensitive) == 0)
                        nalezy.mikrodata = n;
            }
        }
        n = dalsi(n, koren);
    }
    return nalezy;
}

}

ReceptZeSchematu CteniReceptuStranky(const QByteArray& bytes, const QUrl& adresa, const QByteArray& typObsahu,
                                     bool podleZnacek)
{
    const QByteArray utf8 = HtmlText::dekodovani(bytes, typObsahu).toUtf8();
    const int volby = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_COMPACT
                      | HTML_PARSE_IGNORE_ENC;
    htmlDocPtr doc = htmlReadMemory(utf8.constData(), int(qMin<qsizetype>(utf8.size(), 1 << 30)), nullptr, "UTF-8", volby);
    if (!doc)
        return {};
    const NalezyStranky nalezy = pruchod(reinterpret_cast<const xmlNode*>(doc));
    QUrl zaklad = adresa;
    if (!nalezy.zakladniAdresa.isEmpty())
        zaklad = adresa.isValid() ? adresa.resolved(QUrl(nalezy.zakladniAdresa)) : QUrl(nalezy.zakladniAdresa);

    QList<QJsonObject> recepty;
    OdkazySchematu odkazy;
    for (const QByteArray& blok : nalezy.jsonLd) {
        const QJsonDocument json = cteniJson(blok);
        HledaniReceptuSchematu(json.isArray() ? QJsonValue(json.array()) : QJsonValue(json.object()), recepty, odkazy);
    }
    // The recipe with the most of its parts: pages also describe a recipe only in short (a
    // review's subject, a list of related recipes) beside the full one.
    ReceptZeSchematu recept;
    auto vaha = [](const ReceptZeSchematu& r) {
        return (r.nazev.isEmpty() ? 0 : 1) + (r.suroviny.isEmpty() ? 0 : 2) + (r.postup.isEmpty() ? 0 : 2);
    };
    for (const QJsonObject& o : recepty) {
        ReceptZeSchematu r = PrevodReceptuSchematu(o, zaklad, odkazy);
        if (vaha(r) > vaha(recept))
            recept = r;
        if (recept.uplny())
            break;
    }
    if (!recept.uplny() && nalezy.mikrodata) {
        QJsonObject mikrodata = polozkaMikrodat(nalezy.mikrodata, zaklad, 0);
        // The parser builds the tree by the older rules of HTML, which can move a recipe's
        // parts out of its element: the properties only a recipe has are also taken from the
        // whole page.
        static const QStringList jenReceptu{QStringLiteral("recipeIngredient"),   QStringLiteral("ingredients"),
                                            QStringLiteral("recipeInstructions"), QStringLiteral("recipeYield"),
                                            QStringLiteral("totalTime"),          QStringLiteral("prepTime"),
                                            QStringLiteral("cookTime"),           QStringLiteral("recipeCategory")};
        const QJsonObject zeStranky = polozkaMikrodat(reinterpret_cast<const xmlNode*>(doc), zaklad, 0, &jenReceptu);
        for (auto it = zeStranky.begin(); it != zeStranky.end(); ++it)
            if (!mikrodata.contains(it.key()))
                mikrodata.insert(it.key(), it.value());
        doplneni(recept, PrevodReceptuSchematu(mikrodata, zaklad));
    }
    const bool strukturovany = !recept.nazev.isEmpty() || !recept.suroviny.isEmpty() || !recept.postup.isEmpty();
    if (podleZnacek) {
        ReceptZeSchematu zeZnacek = receptZeZnacek(reinterpret_cast<const xmlNode*>(doc));
        // The page read as its reader sees it: the main heading, the lines after the labels.
        QMultiHash<QString, QString> nadpisy;
        QHash<QString, QString> nadpisPred;
        ReceptZeSchematu zRadku = ReceptZRadkuStranky(reinterpret_cast<const xmlNode*>(doc), &nadpisy, &nadpisPred);
        NadpisySkupin(zeZnacek.suroviny);
        NadpisySkupin(zRadku.suroviny);
        // A group's heading the structured data lists among the ingredients: the page shows it
        // as a heading before the item that follows it in the list, and it has no amount.
        // A few such headings at most: a list of bare words is a list of ingredients.
        if (recept.suroviny.size() > 2) {
            QStringList sNadpisy;
            qsizetype nadpisu = 0;
            for (qsizetype i = 0; i < recept.suroviny.size(); ++i) {
                const QString& s = recept.suroviny[i];
                const bool nadpis = !maCislo(s) && !JeNadpisSkupinySurovin(s) && i + 1 < recept.suroviny.size()
                                    && nadpisy.contains(s.toLower(), PismenaTextu(recept.suroviny[i + 1]));
                sNadpisy << (nadpis ? NadpisSkupinySurovin(s) : s);
                nadpisu += nadpis ? 1 : 0;
            }
            if ((recept.suroviny.size() - nadpisu) * 4 >= recept.suroviny.size() * 3)
                recept.suroviny = sNadpisy;
        }
        // Structured data that lists only the names of the groups the page shows as headings:
        // the page's own list holds their items.
        bool jenSkupiny = !recept.suroviny.isEmpty();
        for (const QString& s : recept.suroviny)
            jenSkupiny = jenSkupiny && !maCislo(s) && (JeNadpisSkupinySurovin(s) || nadpisy.contains(s.toLower()));
        if (!recept.suroviny.isEmpty())
            for (const QStringList* ukazane : {&zeZnacek.suroviny, &zRadku.suroviny})
                if ((jenSkupiny && ukazane->size() > recept.suroviny.size())
                    || lepeUkazane(bezNadpisu(recept.suroviny), bezNadpisu(*ukazane))) {
                    recept.suroviny = *ukazane;
                    break;
                }
        // The headings of the groups the page shows above them, where the structured data
        // gave the items alone.
        if (strukturovany)
            vlozeniNadpisu(recept.suroviny, nadpisPred);
        if (!zRadku.nazev.isEmpty())
            zeZnacek.nazev = zRadku.nazev;
        if (zRadku.suroviny.size() >= 2)
            zeZnacek.suroviny = zRadku.suroviny;
        if (zeZnacek.postup.isEmpty())
            zeZnacek.postup = zRadku.postup;
        // Without structured data a page is a recipe when its markup shows a heading and a list
        // of ingredients or a method.
        if (!recept.uplny() || recept.porce <= 0 || recept.minuty < 0)
            if (recept.nalezen()
                || (!zeZnacek.nazev.isEmpty() && (zeZnacek.suroviny.size() >= 2 || !zeZnacek.postup.isEmpty())))
                doplneni(recept, zeZnacek);
    }
    // A page that shows its recipe twice (for the screen and for printing) gives its lists twice.
    for (QStringList* seznam : {&recept.suroviny, &recept.postup}) {
        const qsizetype pul = seznam->size() / 2;
        if (pul > 0 && seznam->size() == 2 * pul && seznam->mid(0, pul) == seznam->mid(pul))
            *seznam = seznam->mid(0, pul);
    }
    // The last group of ingredients given once more, in another order.
    for (qsizetype k = recept.suroviny.size() / 2; k >= 3; --k) {
        QStringList konec = recept.suroviny.mid(recept.suroviny.size() - k);
        QStringList predtim = recept.suroviny.mid(recept.suroviny.size() - 2 * k, k);
        konec.sort(Qt::CaseInsensitive);
        predtim.sort(Qt::CaseInsensitive);
        if (konec == predtim) {
            recept.suroviny.resize(recept.suroviny.size() - k);
            break;
        }
    }
    if (recept.nalezen() && !nalezy.ogObrazek.isEmpty()) {
        const QUrl url(nalezy.ogObrazek);
        if (recept.obrazek.isEmpty() || !znakStranky(url))
            recept.obrazek = (zaklad.isValid() && url.isRelative() ? zaklad.resolved(url) : url).toString();
    }
    xmlFreeDoc(doc);
    if (!recept.nalezen())
        return {};
    recept.zeStrukturovanychDat = strukturovany;
    for (QStringList* seznam : {&recept.suroviny, &recept.postup})
        for (QString& radek : *seznam)
            radek = ZlomkyZnaky(radek);
    return recept;
}

ReceptZeSchematu ReceptStranky(const QByteArray& bytes, const QUrl& adresa, const QByteArray& typObsahu)
{
    // A page whose markup only looks like a recipe (a shop's item, an article) is none.
    ReceptZeSchematu r = CteniReceptuStranky(bytes, adresa, typObsahu);
    return r.nalezen() && r.zeStrukturovanychDat ? r : ReceptZeSchematu();
}
