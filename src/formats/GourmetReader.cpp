/*
 * Reads recipes from a gourmetDoc XML file and hands them to the caller in file order. Each recipe
 * element goes through recept, which fills a Cekajici and puts it at the end of the queue in Stav.
 * An ingredient may refer to another recipe by ID alone, even one further on in the file, so a
 * recipe waits in the queue until the titles it needs are known or the queue grows too large. Stav
 * lives for one read, and the last call to predat must follow the XML reading to empty the queue.
 */
#include "formats/GourmetReader.h"

#include "formats/HtmlText.h"
#include "formats/MealMasterReader.h"
#include "formats/RecipeXml.h"
#include "formats/SchemaRecipe.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <deque>

namespace {

constexpr qsizetype kNejvetsiObrazek = 24 << 20; // base64 characters of one picture
constexpr size_t kNejdelsiFronta = 1000;         // recipes held for a reference to a later one
constexpr qint64 kNejviceDrzeno = 64LL << 20;    // bytes those recipes may hold, their pictures included

// About the bytes a recipe holds.
qint64 velikost(const ReceptZeSouboru& r)
{
    // QString keeps two bytes per character, hence the doubling below; picture data counts as it
    // is. The sum is an estimate that leaves out the overhead of strings and lists.
    qint64 znaku = r.recept.nazev.size() + r.poznamka.size() + r.vytezek.size();
    for (const QStringList* texty : {&r.recept.suroviny, &r.recept.postup, &r.recept.kategorie, &r.recept.klicovaSlova})
        for (const QString& t : *texty)
            znaku += t.size();
    return r.obrazekData.size() + 2 * znaku;
}

// A recipe waiting for the titles of recipes it names as ingredients.
struct Cekajici {
    ReceptZeSouboru recept;
    struct Odkaz {
        int radek; // index into recept.recept.suroviny
        QString id, mnozstvi, jednotka;
    };
    // Each entry points at an empty placeholder line in suroviny. The indexes hold because lines
    // are only appended while the recipe is read, and empty ones are removed only when it is
    // handed over.
    QVector<Odkaz> odkazy;
    qint64 velikost = 0; // bytes held
};

// What one read shares between its recipes. Titles stay in `nazvy` after their recipe has been
// handed over, so a later reference back to it is still filled in. CteniGourmet sets the members
// by position, so their order matters.
struct Stav {
    PrijemReceptu prijem;
    PrijemOdmitnuti odmitnuty;
    QHash<QString, QString> nazvy; // recipe id → title
    std::deque<Cekajici> fronta;
    int cislo = 0;
    qint64 drzeno = 0; // by the recipes in `fronta`

    // Fills in what is known; true when nothing is left to wait for.
    bool doplnit(Cekajici& c)
    {
        // Going backwards, remove(i) shifts only entries that were already looked at.
        for (qsizetype i = c.odkazy.size() - 1; i >= 0; --i) {
            const auto& o = c.odkazy[i];
            const auto nazev = nazvy.constFind(o.id);
            if (nazev == nazvy.constEnd())
                continue;
            c.recept.recept.suroviny[o.radek] = RadekSuroviny(o.mnozstvi, o.jednotka, *nazev);
            c.odkazy.remove(i);
        }
        return c.odkazy.isEmpty();
    }

    // Hands recipes over in file order as soon as nothing they name is missing; everything
    // at the end (a name never defined leaves its line out).
    void predat(bool vse)
    {
        // Only the front is ever examined, so a waiting recipe also holds back finished ones
        // behind it; that keeps the file order. Once the queue passes 1000 recipes or 64 MiB, the
        // front goes out even with names missing, until both limits are met again.
        while (!fronta.empty()) {
            if (CteniZruseno()) {
                fronta.clear();
                return;
            }
            Cekajici& c = fronta.front();
            if (!doplnit(c) && !vse && fronta.size() <= kNejdelsiFronta && drzeno <= kNejviceDrzeno)
                return;
            // The size noted at queueing is subtracted, not a new one: filling in titles has
            // changed the texts since, and a fresh sum would no longer match what was added.
            drzeno -= c.velikost;
            QStringList& s = c.recept.recept.suroviny;
            for (qsizetype i = c.odkazy.size() - 1; i >= 0; --i)
                s[c.odkazy[i].radek].clear();
            // This must come after the last use of the line indexes, which it shifts. It also
            // drops a filled-in line that came out empty.
            s.removeAll(QString());
            prijem(std::move(c.recept));
            fronta.pop_front();
        }
    }
};

// Text whose markup came escaped once more than XML needs: decode it once.
void odstavceMarkupu(const QString& text, QStringList& vysledek)
{
    QString t = text;
    if (!t.contains(QLatin1Char('<')) && t.contains(QLatin1String("&lt;"))) {
        t.replace(QLatin1String("&lt;"), QLatin1String("<"));
        t.replace(QLatin1String("&gt;"), QLatin1String(">"));
        t.replace(QLatin1String("&quot;"), QLatin1String("\""));
        t.replace(QLatin1String("&apos;"), QLatin1String("'"));
        t.replace(QLatin1String("&#39;"), QLatin1String("'"));
        // The ampersand goes last: `&amp;lt;` thus becomes `&lt;`, whereas decoding it first would
        // let the text turn into `<` in a second step.
        t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    }
    // The text's own line breaks part its paragraphs; markup inside a line is dropped.
    for (const QString& radek : RadkyTextu(t))
        vysledek << RadkyTextu(HtmlText::textZMarkupu(radek));
}

// "1/2 hours", "1 1/2 hours", "15 min" in minutes; -1 for none.
int minuty(const QString& text)
{
    // The whole number before a fraction belongs to the match, so `1 1/2` is converted as one
    // amount and not as 1 followed by 1/2.
    static const QRegularExpression zlomek(QStringLiteral("(\\d+\\s+)?\\d+/\\d+"));
    QString t = text;
    QRegularExpressionMatch m;
    qsizetype od = 0;
    while ((m = zlomek.match(t, od)).hasMatch()) {
        const QString cislo = MnozstviMM(m.captured(0));
        t.replace(m.capturedStart(0), m.capturedLength(0), cislo);
        // The search goes on behind the inserted number, so converted text is not matched again.
        od = m.capturedStart(0) + cislo.size();
    }
    return MinutyZTrvani(t);
}

void surovina(CtecXml& c, QStringList& suroviny)
{
    const int d = c.hloubka();
    QString kolik, jednotka, co;
    while (c.uvnitr(d)) {
        if (c.dite(d, "amount"))
            kolik = c.radekTextu();
        else if (c.dite(d, "unit"))
            jednotka = c.radekTextu();
        else if (c.dite(d, "item"))
            co = c.radekTextu();
    }
    // The parts are joined only after the element has ended, so their order in the file does not
    // matter.
    const QString s = RadekSuroviny(kolik, jednotka, co);
    if (!s.isEmpty())
        suroviny << s;
}

void odkaz(CtecXml& c, Cekajici& cekajici)
{
    // The attributes belong to the element the reader stands on, so they are fetched before
    // reading its text moves the reader on.
    const QString id = c.atribut("refid").trimmed();
    const QString kolik = c.atribut("amount"), jednotka = c.atribut("unit");
    const QString text = c.radekTextu();
    QStringList& s = cekajici.recept.recept.suroviny;
    // A reference with text of its own needs no title and becomes a line at once; without an ID
    // there would be nothing to wait for.
    if (!text.isEmpty() || id.isEmpty()) {
        const QString r = RadekSuroviny(kolik, jednotka, text);
        if (!r.isEmpty())
            s << r;
        return;
    }
    // The index is taken before the placeholder is appended: with three lines so far it is 3,
    // exactly where the empty line lands. This keeps the ingredient at its place in the list.
    cekajici.odkazy.append({static_cast<int>(s.size()), id, kolik, jednotka});
    s << QString();
}

void seznamSurovin(CtecXml& c, Cekajici& cekajici)
{
    // This is the same list that odkaz appends to, so plain ingredients, references and group
    // headings stay in file order.
    QStringList& s = cekajici.recept.recept.suroviny;
    const int d = c.hloubka();
    while (c.uvnitr(d)) {
        if (c.dite(d, "ingredient")) {
            surovina(c, s);
        } else if (c.dite(d, "ingref")) {
            odkaz(c, cekajici);
        } else if (c.dite(d, "inggroup")) {
            const int g = c.hloubka();
            while (c.uvnitr(g)) {
                if (c.dite(g, "groupname")) {
                    const QString t = c.radekTextu();
                    // Groups are flattened: the name `Sauce` becomes the line `Sauce:` ahead of
                    // its ingredients.
                    if (!t.isEmpty())
                        s << (t.endsWith(QLatin1Char(':')) ? t : t + QLatin1Char(':'));
                } else if (c.dite(g, "ingredient")) {
                    surovina(c, s);
                } else if (c.dite(g, "ingref")) {
                    odkaz(c, cekajici);
                }
            }
        }
    }
}

void recept(CtecXml& c, QString& nazev, Stav& stav)
{
    const int d = c.hloubka();
    // The line is noted at the start of the recipe, since the reader stands at its end by the time
    // a missing title is reported.
    const int radek = static_cast<int>(c.radek());
    const QString id = c.atribut("id").trimmed();
    // Recipes rejected later are counted too, so the number gives the recipe's position in the
    // file.
    ++stav.cislo;
    Cekajici cekajici;
    ReceptZeSouboru& z = cekajici.recept;
    QStringList poznamky;
    int priprava = -1, vareni = -1;
    while (c.uvnitr(d)) {
        // Only direct children count; a title nested deeper must not replace the recipe's own.
        if (!c.r.isStartElement() || c.hloubka() != d + 1)
            continue;
        const QStringView jmeno = c.r.name();
        if (jmeno == QLatin1String("title")) {
            z.recept.nazev = c.radekTextu();
            nazev = z.recept.nazev;
        } else if (jmeno == QLatin1String("category")) {
            // The program writes a recipe's categories into one element, parted by commas.
            for (const QString& k : c.radekTextu().split(QLatin1Char(',')))
                if (!k.trimmed().isEmpty())
                    z.recept.kategorie << k.trimmed();
        } else if (jmeno == QLatin1String("cuisine")) {
            const QString t = c.radekTextu();
            if (!t.isEmpty())
                z.recept.klicovaSlova << t;
        } else if (jmeno == QLatin1String("source") || jmeno == QLatin1String("link")) {
            poznamky << RadkyTextu(c.text());
        } else if (jmeno == QLatin1String("yields") || jmeno == QLatin1String("servings")) {
            // `6-8 pieces` splits into `6-8 ` and `pieces`. A text that does not start with a
            // digit is passed on whole as the second part, with no amount.
            static const QRegularExpression re(QStringLiteral("^([0-9][0-9 ./-]*)(.*)$"));
            const QString t = c.radekTextu();
            const QRegularExpressionMatch m = re.match(t);
            if (m.hasMatch())
                VytezekReceptu(z, m.captured(1), m.captured(2));
            else
                VytezekReceptu(z, QString(), t);
        } else if (jmeno == QLatin1String("preptime")) {
            priprava = minuty(c.radekTextu());
        } else if (jmeno == QLatin1String("cooktime")) {
            vareni = minuty(c.radekTextu());
        } else if (jmeno == QLatin1String("image")) {
            QByteArray b64 = c.text(kNejvetsiObrazek).toLatin1();
            // Line breaks and blanks are usual in long base64 text, but the strict decoding below
            // would fail on them. Data that still does not decode costs the recipe its picture,
            // not the recipe itself.
            b64.replace('\n', QByteArray())
                .replace('\r', QByteArray())
                .replace('\t', QByteArray())
                .replace(' ', QByteArray());
            const auto data = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
            if (data && !data.decoded.isEmpty()) {
                z.obrazekData = data.decoded;
                // Without an ID the position stands in: the third recipe gets the base name
                // `gourmet-3`.
                z.obrazekNazev = NazevObrazku(QStringLiteral("gourmet-") + (id.isEmpty() ? QString::number(stav.cislo) : id),
                                              z.obrazekData);
                z.recept.obrazek = z.obrazekNazev;
            }
        } else if (jmeno == QLatin1String("ingredient-list")) {
            seznamSurovin(c, cekajici);
        } else if (jmeno == QLatin1String("instructions")) {
            odstavceMarkupu(c.text(), z.recept.postup);
        } else if (jmeno == QLatin1String("modifications")) {
            odstavceMarkupu(c.text(), poznamky);
        }
    }
    // After an XML error the recipe may be cut short, so it is not queued.
    if (c.r.hasError())
        return;
    if (z.recept.nazev.isEmpty()) {
        stav.odmitnuty({radek, {}, {}, QLatin1String(KodOdmitnuti::BezNazvu)});
        return;
    }
    // -1 marks a missing time and counts as 0 beside a known one: 15 minutes of preparation alone
    // give 15. With both missing the field stays untouched.
    if (priprava >= 0 || vareni >= 0)
        z.recept.minuty = qMax(priprava, 0) + qMax(vareni, 0);
    z.poznamka = poznamky.join(QLatin1Char('\n'));
    // Entered before predat runs, so recipes waiting for this title can leave the queue right
    // away. If an ID occurs twice, the later title replaces the earlier one.
    if (!id.isEmpty())
        stav.nazvy.insert(id, z.recept.nazev);
    // Measured once notes, texts and picture are all in, and added to the total before the move
    // empties the recipe.
    cekajici.velikost = velikost(cekajici.recept);
    stav.drzeno += cekajici.velikost;
    stav.fronta.push_back(std::move(cekajici));
    stav.predat(false);
}

}

bool PoznaGourmet(const QByteArray& zacatek, const QString&)
{
    return KorenXml(zacatek, "gourmetDoc");
}

StavCteni CteniGourmet(QIODevice& vstup, const PrijemReceptu& prijem, const PrijemOdmitnuti& odmitnuty)
{
    Stav stav{prijem, odmitnuty, {}, {}, 0, 0};
    const StavCteni vysledek = CteniZaznamuXml(
        vstup, {"gourmetDoc", "recipe", kNejvetsiObrazek, kNejvetsiObrazek + kNejvetsiZaznamXml},
        [&](CtecXml& c, QString& nazev) { recept(c, nazev, stav); }, odmitnuty);
    // This runs whatever the result of the reading was, so recipes completed before an error are
    // still delivered; after a cancellation predat discards them instead.
    stav.predat(true);
    return vysledek;
}

StavCteni CteniGourmet(const QString& cesta, const QString&, const PrijemReceptu& prijem, const PrijemOdmitnuti& odmitnuty)
{
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly))
        return StavCteni::Nelze;
    return CteniGourmet(f, prijem, odmitnuty);
}

StavCteni CteniGourmetZDat(const QByteArray& data, const PrijemReceptu& prijem, const PrijemOdmitnuti& odmitnuty)
{
    QBuffer b;
    // The data has to be set before opening, because QBuffer ignores setData while it is open.
    b.setData(data);
    b.open(QIODevice::ReadOnly);
    return CteniGourmet(b, prijem, odmitnuty);
}
