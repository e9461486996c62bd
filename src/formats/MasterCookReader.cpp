/*
 * Reads MasterCook XML, in which <RcpE> records stand below the root <mx2>, and hands each
 * finished recipe to a callback. The entry points differ only in their source; they pass the path
 * of the records and a lambda to the shared XML routines, and the lambda calls recept for one
 * record. recept collects the children in whatever order they come, settles the values that depend
 * on one another after the loop, then calls either `prijem` or `odmitnuty`, or neither after an
 * XML error.
 */
#include "formats/MasterCookReader.h"

#include "formats/RecipeXml.h"

#include <QBuffer>

namespace {

// "1:15" (hours and minutes) in minutes; -1 for none.
int minutyElapsed(const QString& text)
{
    // "1:15" gives 1 * 60 + 15 = 75, and a number without a colon is taken as minutes, "45" as 45.
    // Zero counts as no time.
    const QString t = text.trimmed();
    const qsizetype dvojtecka = t.indexOf(QLatin1Char(':'));
    if (dvojtecka < 0) {
        bool ok = false;
        const int m = t.toInt(&ok);
        return ok && m > 0 ? m : -1;
    }
    bool ok1 = false, ok2 = false;
    const int h = t.left(dvojtecka).toInt(&ok1);
    // Only two characters are read after the colon, so the seconds of "1:15:30" are ignored.
    const int m = t.mid(dvojtecka + 1, 2).toInt(&ok2);
    // The limit on hours also keeps h * 60 far below the range of int.
    if (!ok1 || !ok2 || h < 0 || m < 0 || h > 10000)
        return -1;
    const int celkem = h * 60 + m;
    return celkem > 0 ? celkem : -1;
}

// The children of the element at the reader's depth named `jmeno`, each as one text.
QStringList texty(CtecXml& c, const char* jmeno)
{
    QStringList vysledek;
    const int d = c.hloubka();
    while (c.uvnitr(d))
        if (c.dite(d, jmeno))
            vysledek << c.text();
    return vysledek;
}

void recept(CtecXml& c, QString& nazev, const PrijemReceptu& prijem, const PrijemOdmitnuti& odmitnuty)
{
    const int d = c.hloubka();
    // Taken before the loop moves the reader, so that a rejection points to the start of the
    // record.
    const int radek = static_cast<int>(c.radek());
    ReceptZeSouboru z;
    nazev = c.atribut("name").simplified();
    z.recept.nazev = nazev;
    z.recept.autor = ZnamyAutor(c.atribut("author"));
    int porce = -1;
    QString vytezek, jednotkaVytezku;
    int pripravaMinut = -1;
    QStringList poznamky;
    while (c.uvnitr(d)) {
        // Only start tags exactly one level below the record are handled; anything deeper is left
        // to the branch of its parent.
        if (!c.r.isStartElement() || c.hloubka() != d + 1)
            continue;
        const QStringView jmeno = c.r.name();
        if (jmeno == QLatin1String("Serv")) {
            // Text that is not a number gives 0, which the test after the loop treats like a
            // missing value.
            porce = c.atribut("qty").trimmed().toInt();
        } else if (jmeno == QLatin1String("Yield")) {
            vytezek = c.atribut("qty");
            jednotkaVytezku = c.atribut("unit");
        } else if (jmeno == QLatin1String("PrpT")) {
            pripravaMinut = minutyElapsed(c.atribut("elapsed"));
        } else if (jmeno == QLatin1String("TTim")) {
            z.recept.minuty = minutyElapsed(c.atribut("elapsed"));
        } else if (jmeno == QLatin1String("CatS")) {
            for (const QString& k : texty(c, "CatT"))
                if (!k.simplified().isEmpty())
                    z.recept.kategorie << k.simplified();
        } else if (jmeno == QLatin1String("IngR")) {
            // The attributes are read before texty, which moves the reader on to the children.
            const QString kod = c.atribut("code").trimmed();
            const QString text = c.atribut("name").simplified();
            const QString jednotka = c.atribut("unit");
            const QString mnozstvi = c.atribut("qty");
            const QStringList priprava = texty(c, "IPrp");
            // Code "S" marks a heading within the ingredients; it is stored with a colon at its
            // end, "Sauce" as "Sauce:", without doubling one already there.
            if (kod == QLatin1String("S")) {
                if (!text.isEmpty())
                    z.recept.suroviny << (text.endsWith(QLatin1Char(':')) ? text : text + QLatin1Char(':'));
                continue;
            }
            QString cely = text;
            // Preparations follow the name after commas: "onion" with "chopped" gives "onion,
            // chopped".
            for (const QString& p : priprava)
                if (!p.simplified().isEmpty())
                    cely += (cely.isEmpty() ? QString() : QStringLiteral(", ")) + p.simplified();
            // Code "T" is a line of plain text, so its quantity and unit are not used.
            const QString radekSuroviny = kod == QLatin1String("T") ? cely : RadekSuroviny(mnozstvi, jednotka, cely);
            if (!radekSuroviny.isEmpty())
                z.recept.suroviny << radekSuroviny;
        } else if (jmeno == QLatin1String("DirS")) {
            for (const QString& krok : texty(c, "DirT"))
                z.recept.postup << RadkyTextu(krok);
        } else if (jmeno == QLatin1String("Natn")) {
            const QString n = c.radekTextu();
            if (!n.isEmpty())
                z.recept.klicovaSlova << n;
        } else if (jmeno == QLatin1String("AltS")) {
            const QString popis = (c.atribut("label") + QLatin1Char(' ') + c.atribut("source")).simplified();
            if (!popis.isEmpty())
                poznamky << popis;
        } else if (jmeno == QLatin1String("Desc") || jmeno == QLatin1String("Srce") || jmeno == QLatin1String("CpyR")
                   || jmeno == QLatin1String("Note")) {
            poznamky << RadkyTextu(c.text());
        }
    }
    // Stands before the name check, so a record broken off by bad XML is neither delivered half
    // read nor reported as nameless.
    if (c.r.hasError())
        return;
    if (nazev.isEmpty()) {
        odmitnuty({radek, {}, {}, QLatin1String(KodOdmitnuti::BezNazvu)});
        return;
    }
    // No servings: the yield tells what the recipe makes.
    if (porce > 0)
        z.recept.porce = porce;
    VytezekReceptu(z, vytezek, jednotkaVytezku);
    // The preparation time is only a substitute: it waits until here so that a valid total time
    // wins whichever element comes first.
    if (z.recept.minuty < 0)
        z.recept.minuty = pripravaMinut;
    z.poznamka = poznamky.join(QLatin1Char('\n'));
    prijem(std::move(z));
}

}

// Decides by the root element alone; the file name is ignored.
bool PoznaMasterCook(const QByteArray& zacatek, const QString&)
{
    return KorenXml(zacatek, "mx2");
}

StavCteni CteniMasterCook(QIODevice& vstup, const PrijemReceptu& prijem, const PrijemOdmitnuti& odmitnuty)
{
    return CteniZaznamuXml(
        vstup, {"mx2", "RcpE"}, [&](CtecXml& c, QString& nazev) { recept(c, nazev, prijem, odmitnuty); }, odmitnuty);
}

StavCteni CteniMasterCook(const QString& cesta, const QString&, const PrijemReceptu& prijem,
                          const PrijemOdmitnuti& odmitnuty)
{
    return CteniSouboruXml(
        cesta, {"mx2", "RcpE"}, [&](CtecXml& c, QString& nazev) { recept(c, nazev, prijem, odmitnuty); }, odmitnuty);
}

StavCteni CteniMasterCookZDat(const QByteArray& data, const PrijemReceptu& prijem, const PrijemOdmitnuti& odmitnuty)
{
    QBuffer b;
    // QBuffer accepts new data only while closed, so this has to precede open.
    b.setData(data);
    b.open(QIODevice::ReadOnly);
    return CteniMasterCook(b, prijem, odmitnuty);
}
