/*
 * Turns <recipe> elements into records with a set of nested loops, one function per element, all
 * moving the same forward-only CtecXml. Each function notes the depth while its start tag is
 * current, loops until that element closes and leaves the reader on the end tag, where the
 * caller's loop goes on. The entry points differ just in where the bytes come from and end in the
 * same recept(), which hands a finished record to one callback or a nameless one to the other. XML
 * errors are left to the shared loop that called it.
 */
#include "formats/RecipeMlReader.h"

#include "formats/RecipeXml.h"
#include "formats/SchemaRecipe.h"

#include <QBuffer>

namespace {

// `d` is the parent's depth, so an element of the same name nested deeper does not match.
bool je(const CtecXml& c, int d, const char* jmeno)
{
    return c.dite(d, jmeno);
}

// <qty> as text, a range (<range><q1>1</q1><q2>2</q2></range>) as "1-2".
QString mnozstvi(CtecXml& c)
{
    // To be called on the start tag: the depth read here is what ends the loop at the matching end
    // tag.
    const int d = c.hloubka();
    QString text, od, po;
    while (c.uvnitr(d)) {
        if (c.r.isCharacters())
            c.pridatZnaky(text);
        else if (c.r.isStartElement() && c.r.name() == QLatin1String("q1"))
            od = c.radekTextu();
        else if (c.r.isStartElement() && c.r.name() == QLatin1String("q2"))
            po = c.radekTextu();
    }
    // A range needs both ends; <q1> without <q2> counts as a plain amount.
    if (!od.isEmpty() && !po.isEmpty())
        return od + QLatin1Char('-') + po;
    return od.isEmpty() ? text.simplified() : od;
}

// One <ing>: the first <amt> (a second one is the same in other units), <item>, <prep>.
QString surovina(CtecXml& c)
{
    const int d = c.hloubka();
    QString kolik, jednotka, co, priprava;
    bool mnozstviCteno = false;
    while (c.uvnitr(d)) {
        if (je(c, d, "amt") && !mnozstviCteno) {
            // Set before reading, so a second <amt> is passed over: its <qty> lies two levels
            // below <ing> and no branch here matches it.
            mnozstviCteno = true;
            const int a = c.hloubka();
            while (c.uvnitr(a)) {
                if (je(c, a, "qty"))
                    kolik = mnozstvi(c);
                else if (je(c, a, "unit"))
                    jednotka = c.radekTextu();
            }
        } else if (je(c, d, "item")) {
            co = c.radekTextu();
        } else if (je(c, d, "prep")) {
            priprava = c.radekTextu();
        }
    }
    // "butter" with "softened" becomes "butter, softened"; without an <item> the preparation
    // stands alone, with no leading comma.
    if (!priprava.isEmpty())
        co += (co.isEmpty() ? QString() : QStringLiteral(", ")) + priprava;
    return RadekSuroviny(kolik, jednotka, co);
}

void suroviny(CtecXml& c, QStringList& vysledek)
{
    const int d = c.hloubka();
    while (c.uvnitr(d)) {
        if (je(c, d, "ing")) {
            // An <ing> with nothing in it gives an empty line, which is dropped.
            const QString s = surovina(c);
            if (!s.isEmpty())
                vysledek << s;
        } else if (je(c, d, "ing-div")) {
            const int g = c.hloubka();
            while (c.uvnitr(g)) {
                if (je(c, g, "title")) {
                    const QString t = c.radekTextu();
                    // A group title joins the same list as the ingredients, marked by its colon:
                    // "Sauce" becomes "Sauce:", and "Sauce:" stays as it is.
                    if (!t.isEmpty())
                        vysledek << (t.endsWith(QLatin1Char(':')) ? t : t + QLatin1Char(':'));
                } else if (je(c, g, "ing")) {
                    const QString s = surovina(c);
                    if (!s.isEmpty())
                        vysledek << s;
                }
            }
        }
    }
}

// <directions> as plain text or as <step>s, <dir-div> with a title as its own item.
void postup(CtecXml& c, QStringList& vysledek)
{
    const int d = c.hloubka();
    QString volny;
    while (c.uvnitr(d)) {
        // Just the text directly in <directions>; the text of a step is used up by c.text() in its
        // own branch.
        if (c.r.isCharacters() && c.hloubka() == d) {
            c.pridatZnaky(volny);
        } else if (je(c, d, "step")) {
            vysledek << RadkyTextu(c.text());
        } else if (je(c, d, "dir-div")) {
            const int g = c.hloubka();
            while (c.uvnitr(g)) {
                if (je(c, g, "title"))
                    vysledek << RadkyTextu(c.text());
                else if (je(c, g, "step"))
                    vysledek << RadkyTextu(c.text());
            }
        }
    }
    // The blanks between <step> elements were collected too, but RadkyTextu() drops empty lines,
    // so directions made of steps alone gain nothing here.
    vysledek << RadkyTextu(volny);
}

void hlavicka(CtecXml& c, ReceptZeSouboru& z, QStringList& poznamky)
{
    const int d = c.hloubka();
    // -1 means that no time was read, which keeps it apart from a real 0.
    int celkem = -1, soucet = -1;
    while (c.uvnitr(d)) {
        if (je(c, d, "title")) {
            z.recept.nazev = c.radekTextu();
        } else if (je(c, d, "categories")) {
            const int k = c.hloubka();
            while (c.uvnitr(k))
                if (je(c, k, "cat")) {
                    const QString t = c.radekTextu();
                    if (!t.isEmpty())
                        z.recept.kategorie << t;
                }
        } else if (je(c, d, "yield")) {
            const int y = c.hloubka();
            QString kolik, jednotka;
            while (c.uvnitr(y)) {
                // Plain "4 servings" is gathered here whole and taken apart in VytezekReceptu(); a
                // <qty> replaces what was gathered before it.
                if (c.r.isCharacters() && c.hloubka() == y)
                    c.pridatZnaky(kolik);
                else if (je(c, y, "qty"))
                    kolik = mnozstvi(c);
                else if (je(c, y, "unit"))
                    jednotka = c.radekTextu();
            }
            VytezekReceptu(z, kolik, jednotka);
        } else if (je(c, d, "preptime")) {
            // The attribute has to be read before c.text(), which moves the reader off the start
            // tag.
            const bool total = c.atribut("type").compare(QLatin1String("total"), Qt::CaseInsensitive) == 0;
            const int m = MinutyZTrvani(c.text());
            // A negative result is skipped. Times of other types add up, so 15 and 30 give 45.
            if (m >= 0) {
                if (total)
                    celkem = m;
                else
                    soucet = qMax(soucet, 0) + m;
            }
        } else if (je(c, d, "source")) {
            poznamky << RadkyTextu(c.text());
        }
    }
    // A stated total wins over the sum: parts of 15 and 30 with a total of 60 give 60.
    z.recept.minuty = celkem >= 0 ? celkem : soucet;
}

void recept(CtecXml& c, QString& nazev, const PrijemReceptu& prijem, const PrijemOdmitnuti& odmitnuty)
{
    const int d = c.hloubka();
    // Taken at the start tag, since the reader's line moves on with the record.
    const int radek = static_cast<int>(c.radek());
    ReceptZeSouboru z;
    QStringList poznamky;
    while (c.uvnitr(d)) {
        if (je(c, d, "head")) {
            hlavicka(c, z, poznamky);
            // Passed out at once, so that a record that breaks later can still be refused under
            // its title.
            nazev = z.recept.nazev;
        } else if (je(c, d, "description") || je(c, d, "note")) {
            poznamky << RadkyTextu(c.text());
        } else if (je(c, d, "ingredients")) {
            suroviny(c, z.recept.suroviny);
        } else if (je(c, d, "directions")) {
            postup(c, z.recept.postup);
        }
    }
    // The calling loop reports this record as refused; handing it over or refusing it here would
    // count it twice.
    if (c.r.hasError())
        return;
    // The XML itself is sound, so no error is raised and the reading goes on with the next record.
    if (z.recept.nazev.isEmpty()) {
        odmitnuty({radek, {}, {}, QLatin1String(KodOdmitnuti::BezNazvu)});
        return;
    }
    z.poznamka = poznamky.join(QLatin1Char('\n'));
    prijem(std::move(z));
}

}

// The file name is not used: Gourmet files can end in .xml too, and the root element tells them
// apart.
bool PoznaRecipeMl(const QByteArray& zacatek, const QString&)
{
    return KorenXml(zacatek, "recipeml");
}

StavCteni CteniRecipeMl(QIODevice& vstup, const PrijemReceptu& prijem, const PrijemOdmitnuti& odmitnuty)
{
    return CteniZaznamuXml(
        vstup, {"recipeml", "recipe"}, [&](CtecXml& c, QString& nazev) { recept(c, nazev, prijem, odmitnuty); }, odmitnuty);
}

// The character set argument is ignored, because the XML source settles the encoding from the
// bytes.
StavCteni CteniRecipeMl(const QString& cesta, const QString&, const PrijemReceptu& prijem, const PrijemOdmitnuti& odmitnuty)
{
    return CteniSouboruXml(
        cesta, {"recipeml", "recipe"}, [&](CtecXml& c, QString& nazev) { recept(c, nazev, prijem, odmitnuty); }, odmitnuty);
}

// The buffer is local, which works because all records are handed over before the call returns.
StavCteni CteniRecipeMlZDat(const QByteArray& data, const PrijemReceptu& prijem, const PrijemOdmitnuti& odmitnuty)
{
    QBuffer b;
    b.setData(data);
    b.open(QIODevice::ReadOnly);
    return CteniRecipeMl(b, prijem, odmitnuty);
}
