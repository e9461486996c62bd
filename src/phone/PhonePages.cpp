/*
 * Turns a recipe, a shopping list or a menu into a set of files keyed by name, which a PhoneServer
 * can then serve. ObsahZadani() reads a JSON request and picks the kind; recipes are loaded by
 * NacteniReceptuNaMobil(), and the strana... functions write the HTML. The empty name is the first
 * page, and links between files are relative, so the pages work under whatever path prefix the
 * server uses. Amounts are scaled here for each number of servings and the script only picks among
 * them. An empty set means that the request named nothing that can be shown.
 */
#include "phone/PhonePages.h"

#include "core/Database.h"
#include "core/Language.h"
#include "core/Pictures.h"
#include "core/Region.h"
#include "core/Servings.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "core/TextUtils.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {
const QByteArray kHtml = QByteArrayLiteral("text/html; charset=utf-8");

QString esc(const QString& s)
{
    // Covers <, >, & and the double quote but not the apostrophe, so attributes in the templates
    // must stay in double quotes.
    return s.toHtmlEscaped();
}

QString hlava(const QString& titulek)
{
    // The script needs defer: it reads document.body and looks up elements as soon as it runs, so
    // the document has to be parsed by then. The file names are relative and resolve beside the
    // page, behind the token in the address.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"cs\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<meta name=\"referrer\" content=\"no-referrer\">"
                          "<title>%1</title><link rel=\"icon\" href=\"ikona.svg\" type=\"image/svg+xml\">"
                          "<link rel=\"stylesheet\" href=\"styl.css\">"
                          "<script src=\"stranka.js\" defer></script></head>\n")
        .arg(esc(titulek));
}

// Texts the script shows, handed over in attributes of the body.
QString textySkriptu()
{
    return QStringLiteral(" data-zkopirovano=\"%1\" data-dobehla=\"%2\"")
        .arg(esc(TextLokalizace(QStringLiteral("NM025"))), esc(TextLokalizace(QStringLiteral("NM027"))));
}

void pridatSpolecne(QHash<QString, SouborNaMobil>& soubory)
{
    // These names must match the links written by hlava().
    soubory.insert(QStringLiteral("styl.css"), {StylNaMobil(), QByteArrayLiteral("text/css; charset=utf-8")});
    soubory.insert(QStringLiteral("ikona.svg"), {IkonaNaMobil(), QByteArrayLiteral("image/svg+xml")});
    soubory.insert(QStringLiteral("stranka.js"), {SkriptNaMobil(), QByteArrayLiteral("text/javascript; charset=utf-8")});
}

QString htmlKroku(const QString& krok)
{
    QString out;
    // The pieces joined together give back the whole step, so text outside the times is neither
    // lost nor repeated. The number is filled in before the text: a chained arg() would otherwise
    // look for its marks inside the recipe's own words.
    for (const UsekKroku& u : RozborKroku(krok)) {
        if (u.sekundy > 0)
            out += QStringLiteral("<button type=\"button\" class=\"minutka\" data-s=\"%1\">%2</button>")
                       .arg(u.sekundy)
                       .arg(esc(u.text));
        else
            out += esc(u.text);
    }
    return out;
}

// The body of a recipe page; `obrazek` is the picture's file name or "", `zpet` the page to go
// back to or "".
QString stranaReceptu(const ReceptNaMobil& r, const QString& obrazek, const QString& zpet)
{
    QString h = hlava(r.nazev) + QStringLiteral("<body class=\"recept\"") + textySkriptu() + QStringLiteral(">\n");
    if (!zpet.isEmpty())
        h += QStringLiteral("<p class=\"zpet\"><a href=\"%1\">← %2</a></p>")
                 .arg(esc(zpet), esc(TextLokalizace(QStringLiteral("NM028"))));
    h += QStringLiteral("<h1>%1</h1>\n").arg(esc(r.nazev));
    if (!obrazek.isEmpty())
        h += QStringLiteral("<img class=\"obrazek\" src=\"%1\" alt=\"\">\n").arg(esc(obrazek));

    h += QStringLiteral("<h2>%1</h2>\n").arg(esc(TextLokalizace(QStringLiteral("NM020"))));
    if (r.prepocet) {
        // Every line at every number of servings, scaled here as the program scales them, so that
        // the page shows exactly what the desktop would.
        QJsonArray radky;
        // Row i belongs to the element with data-radek i, and column n - 1 to n servings. Blank
        // lines get a row too, although the list below leaves them out, because skipping one would
        // shift every later row. Twelve lines make 12 arrays of 60 texts, all of which count
        // towards the page's weight.
        for (int i = 0; i < r.suroviny.size(); ++i) {
            QJsonArray porce;
            for (int n = 1; n <= kNejvicePorciNaMobil; ++n)
                porce.append(PrepocetRadku(r.suroviny[i], n, false));
            radky.append(porce);
        }
        // The limit of 5 that chooses between the two words is repeated in the script's ukazat(),
        // and both must agree: 4 takes data-malo, 5 takes data-hodne.
        h += QStringLiteral("<div class=\"porce\"><button type=\"button\" id=\"ubrat\" aria-label=\"%1\">−</button>"
                            "<span><output id=\"pocet\">%2</output> <span id=\"slovo\" data-malo=\"%3\" "
                            "data-hodne=\"%4\">%5</span></span>"
                            "<button type=\"button\" id=\"pridat\" aria-label=\"%6\">+</button></div>\n")
                 .arg(esc(TextLokalizace(QStringLiteral("NM030"))))
                 .arg(r.porce)
                 .arg(esc(TextLokalizace(QStringLiteral("NM022"))), esc(TextLokalizace(QStringLiteral("NM029"))),
                      esc(r.porce < 5 ? TextLokalizace(QStringLiteral("NM022")) : TextLokalizace(QStringLiteral("NM029"))),
                      esc(TextLokalizace(QStringLiteral("NM031"))));
        // HTML entities are not decoded inside a script element, so esc() would spoil the texts
        // here. Writing < as a JSON escape keeps an ingredient containing "</script>" from ending
        // the element early, and JSON.parse() turns it back.
        h += QStringLiteral("<script type=\"application/json\" id=\"mnozstvi\">%1</script>\n")
                 .arg(QString::fromUtf8(QJsonDocument(radky).toJson(QJsonDocument::Compact))
                          .replace(QLatin1String("<"), QLatin1String("\\u003c")));
    }
    const QStringList zobrazene = SurovinyNaPorce(r, r.porce);
    h += QStringLiteral("<ul class=\"odskrtavani\" id=\"suroviny\">\n");
    for (int i = 0; i < zobrazene.size(); ++i) {
        // The index still moves on past a blank line, which keeps data-radek and the tick keys in
        // step with the table of amounts.
        if (zobrazene[i].trimmed().isEmpty())
            continue;
        // "Na posypání:" heads the lines after it and is nothing to tick.
        if (zobrazene[i].trimmed().endsWith(QLatin1Char(':')) && !zobrazene[i].at(0).isDigit()) {
            // A heading keeps its data-radek, since the script rewrites its text along with the
            // others. A line that begins with a digit is an ingredient even when it ends with a
            // colon, and gets a box.
            h += QStringLiteral("<li class=\"nadpis\"><span data-radek=\"%1\">%2</span></li>\n")
                     .arg(i)
                     .arg(esc(zobrazene[i]));
            continue;
        }
        h += QStringLiteral("<li><label><input type=\"checkbox\" data-klic=\"s%1\"><span data-radek=\"%1\">%2</span>"
                            "</label></li>\n")
                 .arg(i)
                 .arg(esc(zobrazene[i]));
    }
    h += QStringLiteral("</ul>\n<h2>%1</h2>\n<p class=\"rada\">%2</p>\n<ol class=\"kroky\">\n")
             .arg(esc(TextLokalizace(QStringLiteral("NM021"))), esc(TextLokalizace(QStringLiteral("NM032"))));
    for (const QString& krok : KrokyPostupu(r.postup))
        h += QStringLiteral("<li>%1</li>\n").arg(htmlKroku(krok));
    h += QStringLiteral("</ol>\n</body></html>\n");
    return h;
}

QString stranaNakupu(const QStringList& radky)
{
    QString h = hlava(TextLokalizace(QStringLiteral("NM023"))) + QStringLiteral("<body class=\"nakup\"") + textySkriptu()
                + QStringLiteral(">\n");
    h += QStringLiteral("<h1>%1</h1>\n").arg(esc(TextLokalizace(QStringLiteral("NM023"))));
    h += QStringLiteral("<p><button type=\"button\" id=\"kopirovat\">%1</button> <span id=\"hlaseni\"></span></p>\n")
             .arg(esc(TextLokalizace(QStringLiteral("NM024"))));
    bool otevreny = false;
    int polozka = 0;
    auto otevrit = [&] {
        if (!otevreny)
            h += QStringLiteral("<ul class=\"odskrtavani\">\n");
        otevreny = true;
    };
    // Lists are opened only when an item comes, so a heading directly after another leaves no
    // empty list between them. A leading @ is a mark in the incoming line and is not shown.
    for (const QString& radek : radky) {
        const QString text = radek.startsWith(QLatin1Char('@')) ? radek.mid(1) : radek;
        if (text.trimmed().isEmpty())
            continue;
        // A line ending with ":" heads a group, as the list window's own lines do.
        if (text.trimmed().endsWith(QLatin1Char(':'))) {
            if (otevreny)
                h += QStringLiteral("</ul>\n");
            otevreny = false;
            h += QStringLiteral("<h2>%1</h2>\n").arg(esc(text.trimmed()));
            continue;
        }
        otevrit();
        // polozka counts the items alone, so headings take no number: the first item after two
        // headings is still n0. The script stores ticks under these keys.
        h += QStringLiteral("<li><label><input type=\"checkbox\" data-klic=\"n%1\"><span>%2</span></label></li>\n")
                 .arg(polozka++)
                 .arg(esc(text));
    }
    if (otevreny)
        h += QStringLiteral("</ul>\n");
    // Also reached when the input held nothing but headings; they stay on the page above this
    // message.
    if (polozka == 0)
        h += QStringLiteral("<p>%1</p>\n").arg(esc(TextLokalizace(QStringLiteral("NM033"))));
    h += QStringLiteral("</body></html>\n");
    return h;
}

SouborNaMobil html(const QString& text)
{
    return {text.toUtf8(), kHtml};
}

// What one page may weigh with everything it loads.
constexpr int kNejvicNaStranku = 150 * 1024;

// Adds a recipe's page and picture under `stranka` and `obrazek`. The picture gets what the page,
// its script and style leave of the limit, so that a long recipe makes its picture smaller.
void pridatRecept(QHash<QString, SouborNaMobil>& soubory, const ReceptNaMobil& r, const QString& stranka,
                  const QString& obrazek, const QString& zpet)
{
    // The page is built once with the picture's link just to be measured. With 20000 bytes of page
    // and 15000 of shared files, 153600 - 35000 - 2048 leaves 116552, and the picture is then held
    // to its own cap of 92160. The result is signed and may go below zero for a very long recipe,
    // which the next test catches.
    const qsizetype zbytek = kNejvicNaStranku - html(stranaReceptu(r, obrazek, zpet)).data.size() - StylNaMobil().size()
                             - SkriptNaMobil().size() - IkonaNaMobil().size() - 2048;
    const QByteArray jpg = r.obrazek.isNull() || zbytek < 8 * 1024
                               ? QByteArray()
                               : ObrazekNaMobil(r.obrazek, 720, static_cast<int>(std::min<qsizetype>(zbytek, 90 * 1024)));
    // The size is tested again because ObrazekNaMobil() can return more than it was asked for once
    // the picture is at its smallest.
    if (!jpg.isEmpty() && jpg.size() <= zbytek)
        soubory.insert(obrazek, {jpg, QByteArrayLiteral("image/jpeg")});
    // The final page links to the picture only if it was really stored, so it never points to a
    // missing file.
    const bool sObrazkem = soubory.contains(obrazek);
    soubory.insert(stranka, html(stranaReceptu(r, sObrazkem ? obrazek : QString(), zpet)));
}

// Group 1 is the number, or the lower end of a range, group 2 the upper end and group 3 the unit.
// The closing lookahead refuses a unit that runs on into a longer word: "5 minutek" does not
// match.
const QRegularExpression& casovyUdaj()
{
    // "30 minut", "1 hodinu", "10–15 min", "1,5 hodiny", "45 s"
    static const QRegularExpression re(QStringLiteral(
                                           "(\\d+(?:,\\d+)?)(?:\\s*[–—-]\\s*(\\d+(?:,\\d+)?))?\\s*"
                                           "(hodin[auy]?|hod\\.?|minut[auy]?|min\\.?|sekund[auy]?|sek\\.?)(?![\\p{L}])"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::UseUnicodePropertiesOption);
    return re;
}
}

ReceptNaMobil NacteniReceptuNaMobil(const QString& id)
{
    // An empty nazev is the sign of failure, for a missing connection as well as for an unknown
    // id. Callers test just that, so a recipe stored without a name counts as missing too.
    ReceptNaMobil r;
    SqlConnection* db = Spojeni();
    if (!db)
        return r;
    SqlQuery q(*db, QStringLiteral("SELECT Nazev,PocetOsob,Postup,Suroviny,Neprepocitavat,Obrazek FROM Recepty WHERE ID=")
                        + LiteralSQL(id));
    if (!q.next())
        return r;
    r.id = id;
    r.nazev = q.text(0);
    const bool pevne = !q.isNull(4) && q.value(4).toBool();
    r.postup = q.text(2).left(99999);
    QString suroviny = UpravaTextu(q.text(3).left(99999));
    qint64 scaled = 0;
    const QString porce = q.isNull(1) ? QStringLiteral("4") : q.text(1);
    double n = Region::toCurrency(porce, &scaled) ? static_cast<double>(scaled) / Region::kCurrencyScale : 0.0;
    // A null or unreadable count, or one not above zero, becomes 4. Others are rounded and held to
    // 1 to 60: 2.5 gives 3, 0.4 gives 1 and 100 gives 60.
    const int vlastni = n <= 0 ? 4 : std::clamp(static_cast<int>(std::lround(n)), 1, kNejvicePorciNaMobil);
    r.prepocet = !pevne && SettingOn(Setting::PouzivatPrepocitaniReceptu);
    if (r.prepocet) {
        // The amounts are brought to one serving with the unrounded n, not with vlastni, so
        // rounding the count for display does not alter them. A positive PocetPorci() then takes
        // precedence over the recipe's own count.
        suroviny = PrepocetNaOsobu(suroviny, n, false);
        r.porce = PocetPorci() > 0 ? std::min(PocetPorci(), kNejvicePorciNaMobil) : vlastni;
    } else {
        r.porce = vlastni;
    }
    // A lone \n does not split here and would stay inside a line. Empty text gives a list of one
    // empty line, which the page skips.
    r.suroviny = suroviny.split(QStringLiteral("\r\n"));
    r.obrazek = NacteniObrazku(q.text(5));
    return r;
}

QStringList SurovinyNaPorce(const ReceptNaMobil& recept, int porce)
{
    if (!recept.prepocet)
        return recept.suroviny;
    QStringList out;
    // Uses the same call as the table in the page, so the text first shown equals what the script
    // writes for that count.
    for (const QString& radek : recept.suroviny)
        out << PrepocetRadku(radek, porce, false);
    return out;
}

QVector<UsekKroku> RozborKroku(const QString& krok)
{
    QVector<UsekKroku> out;
    // od marks the end of what has been put out so far. "Vařte 30 minut." gives "Vařte " with 0,
    // "30 minut" with 1800 and "." with 0.
    qsizetype od = 0;
    auto it = casovyUdaj().globalMatch(krok);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString jednotka = m.captured(3).toLower();
        const double kolik = Region::toNumber(m.captured(1), 0.0);
        // The pattern admits only units beginning with h, m or s, so the first letter decides.
        // Group 2 is not used: "10–15 min" gives 600 seconds.
        const int nasobek = jednotka.startsWith(QLatin1String("h"))   ? 3600
                            : jednotka.startsWith(QLatin1String("m")) ? 60
                                                                      : 1;
        const int sekundy = static_cast<int>(std::lround(kolik * nasobek));
        // A refused time leaves od where it was, so its words go out with the next piece as plain
        // text. 24 hours still makes a button, 25 hours does not.
        if (sekundy <= 0 || sekundy > 24 * 3600)
            continue;
        if (m.capturedStart() > od)
            out.append({krok.mid(od, m.capturedStart() - od), 0});
        out.append({m.captured(0), sekundy});
        od = m.capturedEnd();
    }
    if (od < krok.size())
        out.append({krok.mid(od), 0});
    return out;
}

QStringList KrokyPostupu(const QString& postup)
{
    QStringList kroky;
    for (const QString& radek : postup.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!radek.trimmed().isEmpty())
            kroky << radek.trimmed();
    // Splits at white space after a full stop, exclamation or question mark when a capital
    // follows: "Pečte 10 min. Podávejte." makes two steps, while "10 min. do zlatova" stays whole.
    // The marks are only looked at, not consumed, so the punctuation remains.
    if (kroky.size() == 1) {
        static const QRegularExpression veta(QStringLiteral("(?<=[.!?])\\s+(?=\\p{Lu})"),
                                             QRegularExpression::UseUnicodePropertiesOption);
        kroky = kroky.first().split(veta, Qt::SkipEmptyParts);
    }
    return kroky;
}

QByteArray ObrazekNaMobil(const QImage& obrazek, int sirka, int nejvic)
{
    if (obrazek.isNull())
        return {};
    QImage maly = obrazek.width() > sirka ? obrazek.scaledToWidth(sirka, Qt::SmoothTransformation) : obrazek;
    maly = maly.convertToFormat(QImage::Format_RGB32);
    // Tries qualities 70, 55, 40 and 25, then narrows the picture by a quarter and begins again;
    // setting 85 becomes 70 through the loop's own step. Widths go 720, 540, 405, 303, 227, 170,
    // 127. At 160 or less the last attempt is returned even if it exceeds nejvic, which guarantees
    // an end. A failed save leaves data empty, and that is returned as no picture.
    for (int kvalita = 70;; kvalita -= 15) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        maly.save(&buffer, "JPG", kvalita);
        if (data.size() <= nejvic)
            return data;
        if (kvalita <= 25) {
            if (maly.width() <= 160)
                return data;
            maly = maly.scaledToWidth(maly.width() * 3 / 4, Qt::SmoothTransformation);
            kvalita = 85;
        }
    }
}

QHash<QString, SouborNaMobil> ObsahReceptu(const ReceptNaMobil& recept)
{
    QHash<QString, SouborNaMobil> soubory;
    pridatSpolecne(soubory);
    pridatRecept(soubory, recept, QString(), QStringLiteral("obrazek.jpg"), QString());
    return soubory;
}

QHash<QString, SouborNaMobil> ObsahNakupu(const QStringList& radky)
{
    QHash<QString, SouborNaMobil> soubory;
    pridatSpolecne(soubory);
    soubory.insert(QString(), html(stranaNakupu(radky)));
    return soubory;
}

QHash<QString, SouborNaMobil> ObsahMenu(const QVector<ChodNaMobil>& chody)
{
    QHash<QString, SouborNaMobil> soubory;
    pridatSpolecne(soubory);
    QString h = hlava(TextLokalizace(QStringLiteral("NM026"))) + QStringLiteral("<body class=\"menu\"") + textySkriptu()
                + QStringLiteral(">\n");
    h += QStringLiteral("<h1>%1</h1>\n<ul class=\"chody\">\n").arg(esc(TextLokalizace(QStringLiteral("NM026"))));
    for (int i = 0; i < chody.size(); ++i) {
        const ChodNaMobil& c = chody[i];
        h += QStringLiteral("<li><span class=\"chod\">%1</span>").arg(esc(c.nazev));
        const ReceptNaMobil r = c.id.isEmpty() ? ReceptNaMobil{} : NacteniReceptuNaMobil(c.id);
        // A course without a readable recipe keeps its place in the menu, as plain text without a
        // link.
        if (r.nazev.isEmpty()) {
            h += QStringLiteral("<span class=\"nic\">%1</span></li>\n")
                     .arg(esc(c.recept.isEmpty() ? TextLokalizace(QStringLiteral("NM034")) : c.recept));
            continue;
        }
        // Numbered by the course's position, not by the pages made: if the second of three courses
        // has no recipe, the files are recept-1.html and recept-3.html. The same recipe in two
        // courses gets two pages, each with its own weight limit.
        const QString stranka = QStringLiteral("recept-%1.html").arg(i + 1);
        h += QStringLiteral("<a href=\"%1\">%2</a></li>\n").arg(stranka, esc(r.nazev));
        pridatRecept(soubory, r, stranka, QStringLiteral("obrazek-%1.jpg").arg(i + 1), QStringLiteral("./"));
    }
    h += QStringLiteral("</ul>\n</body></html>\n");
    soubory.insert(QString(), html(h));
    return soubory;
}

QHash<QString, SouborNaMobil> ObsahZadani(const QString& zadani)
{
    // Malformed JSON yields an empty object, so druh is empty and the function falls through to
    // the empty set at the end.
    const QJsonObject o = QJsonDocument::fromJson(zadani.toUtf8()).object();
    const QString druh = o.value(QLatin1String("druh")).toString();
    if (druh == QLatin1String("recept")) {
        const ReceptNaMobil r = NacteniReceptuNaMobil(o.value(QLatin1String("id")).toString());
        return r.nazev.isEmpty() ? QHash<QString, SouborNaMobil>{} : ObsahReceptu(r);
    }
    if (druh == QLatin1String("nakup")) {
        QStringList radky;
        for (const QJsonValue& v : o.value(QLatin1String("radky")).toArray())
            radky << v.toString();
        return ObsahNakupu(radky);
    }
    if (druh == QLatin1String("menu")) {
        QVector<ChodNaMobil> chody;
        for (const QJsonValue& v : o.value(QLatin1String("chody")).toArray()) {
            const QJsonObject c = v.toObject();
            chody.append({c.value(QLatin1String("nazev")).toString(), c.value(QLatin1String("recept")).toString(),
                          c.value(QLatin1String("id")).toString()});
        }
        return ObsahMenu(chody);
    }
    return {};
}
