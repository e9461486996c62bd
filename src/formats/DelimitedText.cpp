/*
 * Splits delimited text into a table of texts with one scanner that runs twice. NacteniCSV first
 * runs RozborCSV in counting mode to learn the field limit and the last record index, builds a
 * table with that many fields and one record, then lets the same scan fill it, adding records as
 * it goes. Both runs must step through records alike, because the second takes the record index
 * found by the first as its limit. Rows before the start row are cut off at the end.
 */
#include "formats/DelimitedText.h"

#include "core/TextEncoding.h"

bool RozborCSV(const QString& text, const QString& oddelovac, qint64& limitZaznamu, int& limitPoli, PoleImportu& tabulka,
               bool pocitani)
{
    const bool maOddelovac = oddelovac.size() == 1;
    const QChar oddelovacZnak = maOddelovac ? oddelovac.front() : QChar();
    const QChar konecZaznamu = text.contains(QLatin1Char('\r')) ? QLatin1Char('\r') : QLatin1Char('\n');
    const QChar* znaky = text.constData();
    const qsizetype delka = text.size();

    int f = 0;
    qint64 r = 0;
    int limit = kNejvyssiPole;
    bool uvozovky = false;
    QString* bunka = nullptr; // the cell (f, r) while filling, null beyond the table

    auto vybratBunku = [&] {
        // f and r can run past the table, and counting fills none; the null cell lets the scan go
        // on tracking quotes and records without storing text.
        bunka = !pocitani && f < tabulka.pocetPoli() && r < tabulka.pocetZaznamu() ? &tabulka(f, static_cast<int>(r))
                                                                                   : nullptr;
    };
    vybratBunku();

    // Plain characters are taken in runs: a run ends at the next character with a meaning.
    qsizetype usek = -1;
    auto dopsat = [&](qsizetype konec) {
        if (usek >= 0 && bunka)
            bunka->append(znaky + usek, konec - usek);
        usek = -1;
    };

    for (qsizetype p = 0; p < delka; ++p) {
        const QChar c = znaky[p];
        const bool oddelovac = maOddelovac && c == oddelovacZnak;
        if (c != QLatin1Char('"') && !oddelovac && c != konecZaznamu) {
            if (usek < 0 && bunka && f <= limit)
                usek = p;
            continue;
        }
        dopsat(p);
        if (c == QLatin1Char('"')) {
            // Past the limit a quote opens nothing, so a surplus field cannot swallow the record
            // end; delimiters there are skipped too, and f stops at limit + 1.
            if (f > limit)
                continue;
            if (!uvozovky) {
                uvozovky = true;
            } else if (p + 1 < delka && znaky[p + 1] == QLatin1Char('"')) {
                if (bunka)
                    bunka->append(c);
                ++p;
            } else {
                uvozovky = false;
            }
        } else if (oddelovac) {
            if (f > limit)
                continue;
            if (uvozovky) {
                if (bunka)
                    bunka->append(c);
            } else {
                ++f;
                vybratBunku();
            }
        } else {
            if (uvozovky) {
                if (bunka && f <= limit)
                    bunka->append(c);
                continue;
            }
            // With `a|b` as the first record, f is 1 at its end, so later records keep fields 0
            // and 1.
            if (r == 0)
                limit = qMin(f, kNejvyssiPole);
            f = 0;
            // Stopping before r moves on hands back the index of the last record read.
            if (r == limitZaznamu)
                break;
            ++r;
            if (!pocitani)
                tabulka.pridatZaznam();
            vybratBunku();
            if (konecZaznamu == QLatin1Char('\r') && p + 1 < delka && znaky[p + 1] == QLatin1Char('\n'))
                ++p;
        }
    }
    dopsat(delka);

    bool ok = true;
    // A record end at the end of the text opens one more record: `a` and CR LF leave r at 1 with
    // record 1 empty, which is cut off here.
    if (!pocitani && r < tabulka.pocetZaznamu() && tabulka.prazdnyZaznam(static_cast<int>(r))) {
        if (r == 0)
            ok = false; // the only record is empty: it stays, and the reading failed
        else
            tabulka.zmenitPocetZaznamu(static_cast<int>(r));
    }
    limitPoli = limit;
    limitZaznamu = r;
    return ok;
}

bool NacteniCSV(const QString& soubor, const QString& oddelovac, int& posledniPole, qint64 limitZaznamu,
                PoleImportu& tabulka, int pocatecniRadek)
{
    const QString text = TextEncoding::withoutNul(soubor);
    posledniPole = 0;
    qint64 posledniZaznam = qMax<qint64>(0, limitZaznamu);
    int limitPoli = kNejvyssiPole;
    PoleImportu zadna;
    RozborCSV(text, oddelovac, posledniZaznam, limitPoli, zadna, true);

    PoleImportu plna(limitPoli + 1, 1);
    int limitPlneni = kNejvyssiPole;
    const bool ok = RozborCSV(text, oddelovac, posledniZaznam, limitPlneni, plna, false);

    const int start = qMax(1, pocatecniRadek);
    const int posledni = plna.posledniZaznam();
    if (posledni < start - 1) {
        tabulka = PoleImportu(1, 0);
        posledniPole = 0;
        return ok;
    }
    // Start row 3 with last index 9 takes 9 - 3 + 2 = 8 records, indexes 2 to 9.
    tabulka = start == 1 ? std::move(plna) : plna.vyber(start - 1, posledni - start + 2);
    posledniPole = limitPoli;
    return ok;
}
