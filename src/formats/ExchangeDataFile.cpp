/*
 * Writes and reads the data file of a recipe package. ZapisMVD gathers records as text in memory,
 * copying each recipe's picture to the temporary folder on the way, and touches the data file
 * itself only in ulozit, which refuses if a picture copy failed earlier. Reading goes the other
 * way: NacteniMVD loads the text, RozborMVD splits it with the CSV reader, takes the version off
 * the first value and then brings categories and picture names into today's form. Writer and
 * reader share the field order and the version mark, so a change to one side needs the other.
 */
#include "formats/ExchangeDataFile.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/FaultText.h"
#include "core/ProgramFolder.h"
#include "core/RecipeRecords.h"
#include "core/SafeFile.h"
#include "core/TextEncoding.h"
#include "formats/DelimitedText.h"
#include "core/ExchangeFiles.h"
#include "archives/Packages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {
const QString kKonecRadku = QStringLiteral("\r\n");
}

const QStringList& NazvyPoliMVD()
{
    // The order is the file format: zapsatRecept lists its values in the same order, and the older
    // 14-field layout is simply the first 14 names, so a new name can only go at the end.
    static const QStringList nazvy{QStringLiteral("ID"),
                                   QStringLiteral("Kategorie"),
                                   QStringLiteral("Nazev"),
                                   QStringLiteral("Suroviny"),
                                   QStringLiteral("Postup"),
                                   QStringLiteral("PocetOsob"),
                                   QStringLiteral("CasovaNarocnost"),
                                   QStringLiteral("Hodnoceni"),
                                   QStringLiteral("Narocnost"),
                                   QStringLiteral("Autor"),
                                   QStringLiteral("Vyzkouseno"),
                                   QStringLiteral("Obrazek"),
                                   QStringLiteral("Puvod"),
                                   QStringLiteral("Odeslano"),
                                   QStringLiteral("Poznamka"),
                                   QStringLiteral("Neprepocitavat")};
    return nazvy;
}

QStringList NazvyPoliMVD(int pocet)
{
    return NazvyPoliMVD().mid(0, pocet);
}

QString ZaznamMVD(const QStringList& hodnoty)
{
    QString radek;
    for (qsizetype i = 0; i < hodnoty.size(); ++i) {
        if (i > 0)
            radek += QLatin1Char('|');
        // The values `a"b` and `c` become `"a""b"|"c"`. Quoting every value is what lets a "|" or
        // a line break inside a recipe text survive reading.
        radek += QLatin1Char('"') + QString(hodnoty[i]).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    }
    return radek + kKonecRadku;
}

void ZapisMVD::zapsatHodnoty(QStringList hodnoty)
{
    // A shorter list is filled up with empty values and a longer one cut, so hodnoty[0] exists
    // below even for an empty list. The first record with ID 12 then starts with `12;1`.
    hodnoty.resize(kPocetPoliMVD);
    if (m_pocet == 0)
        hodnoty[0] += QLatin1Char(';') + QString::number(kVerzeMVD);
    m_text += ZaznamMVD(hodnoty);
    ++m_pocet;
}

bool ZapisMVD::zapsatRecept(const QString& id)
{
    const QString klic = id.trimmed();
    ZaznamReceptu r;
    NacteniReceptu(klic, r, Surovy);
    // The loader leaves the record alone for an ID that is not stored.
    if (klic.isEmpty() || VysledekDotazu().rowCount() == 0)
        return false;
    const QString obrazek = r.Obrazek.isEmpty() ? QString() : m_obrazky.najit(r.Obrazek);
    if (obrazek.isEmpty())
        r.Obrazek.clear();
    zapsatHodnoty({klic, r.Kategorie, r.Nazev, r.Suroviny, r.Postup, r.PocetOsob, r.CasovaNarocnost, r.Hodnoceni,
                   r.Narocnost, r.Autor, r.Vyzkouseno, r.Obrazek, r.Puvod, r.Odeslano, r.Poznamka, r.Neprepocitavat});
    if (!obrazek.isEmpty()) {
        QDir().mkpath(CestaTmpZip());
        // The copy takes its name from the record, not from the disk: if the recipe says
        // `Kolac.jpg` and the file is `kolac.JPG`, the package holds `Kolac.jpg`, matching the
        // data file.
        const QString cil = CestaTmpZip() + QLatin1Char('/') + r.Obrazek;
        if (!KopieSouboru(obrazek, cil)) {
            // errno is taken at once, before the file checks below can change it. Only the first
            // failure is kept; the record stays written, and ulozit reports the failure later.
            const int kod = errno;
            if (m_chybaObrazku.isEmpty() && QFileInfo(obrazek).isReadable())
                m_chybaObrazku = NelzeZapsat(cil, kod);
        }
    }
    return true;
}

QString ZapisMVD::Obrazky::najit(const QString& nazev)
{
    if (!JeHolyNazevSouboru(nazev))
        return QString();
    if (!m_nacteno) {
        // One listing of Pictures for the whole package instead of one per missing picture.
        m_slozka = ProgramPath(QStringLiteral("Pictures"));
        const QStringList soubory = QDir(m_slozka).entryList(QDir::Files | QDir::Hidden);
        for (const QString& s : soubory) {
            m_presne.insert(s);
            // Of several names that differ only in case, the first one listed stays.
            if (!m_bezVelikosti.contains(s.toLower()))
                m_bezVelikosti.insert(s.toLower(), s);
        }
        m_nacteno = true;
    }
    // An exact match wins over one that differs in case.
    if (m_presne.contains(nazev))
        return m_slozka + QLatin1Char('/') + nazev;
    const QString jiny = m_bezVelikosti.value(nazev.toLower());
    return jiny.isEmpty() ? QString() : m_slozka + QLatin1Char('/') + jiny;
}

QByteArray ZapisMVD::data() const
{
    return TextEncoding::encodeCp1250Exact(m_text);
}

bool ZapisMVD::ulozit(const QString& cesta, QString* chyba) const
{
    if (!m_chybaObrazku.isEmpty()) {
        if (chyba)
            *chyba = m_chybaObrazku;
        return false;
    }
    return SafeFile::write(cesta, data(), chyba);
}

QString DatovySoubor::hodnota(int zaznam, const QString& pole) const
{
    const qsizetype i = nazvyPoli.indexOf(pole);
    return i < 0 ? QString() : zaznamy.hodnota(static_cast<int>(i), zaznam);
}

DatovySoubor RozborMVD(const QString& text)
{
    DatovySoubor soubor;
    soubor.stav = DatovySoubor::Nacten;
    if (!NacteniCSV(text, QStringLiteral("|"), soubor.posledniPole, kLimitNacteni, soubor.zaznamy, 1))
        soubor.zaznamy = PoleImportu(soubor.zaznamy.pocetPoli(), 0); // nothing but an empty record
    // A last index of 13 means the older layout; any other count gets all 16 names, and hodnota
    // gives "" for those the file lacks.
    soubor.nazvyPoli = NazvyPoliMVD(soubor.posledniPole == kPocetPoliMVDStarych - 1 ? kPocetPoliMVDStarych : kPocetPoliMVD);
    if (soubor.zaznamy.pocetZaznamu() == 0)
        return soubor;

    QString& prvni = soubor.zaznamy(0, 0);
    const qsizetype strednik = prvni.indexOf(QLatin1Char(';'));
    // `12;1` leaves 12 as the ID and sets version 1. `12;2` is refused with version 2, `12;x` with
    // -1, both before any value below is converted. Without a semicolon the version stays 0.
    if (strednik >= 0) {
        bool ok = false;
        const int verze = prvni.mid(strednik + 1).trimmed().toInt(&ok);
        prvni.truncate(strednik);
        // Only the numberings this program knows are read.
        if (!ok || verze < 0 || verze > kVerzeMVD) {
            soubor.stav = DatovySoubor::Odmitnut;
            soubor.verze = ok ? verze : -1;
            return soubor;
        }
        soubor.verze = verze;
    }

    const int kategorie = static_cast<int>(soubor.nazvyPoli.indexOf(QLatin1String("Kategorie")));
    const int obrazek = static_cast<int>(soubor.nazvyPoli.indexOf(QLatin1String("Obrazek")));
    for (int r = 0; r < soubor.zaznamy.pocetZaznamu(); ++r) {
        // Only whole numbers are converted; a category already given as text stays. The comparison
        // with the field count protects files with fewer fields, where this column does not exist.
        if (soubor.verze == 0 && kategorie < soubor.zaznamy.pocetPoli()) {
            QString& hodnota = soubor.zaznamy(kategorie, r);
            bool ok = false;
            const int cislo = hodnota.trimmed().toInt(&ok);
            if (ok)
                hodnota = PrevodKategorie(0, cislo);
        }
        if (obrazek < soubor.zaznamy.pocetPoli()) {
            QString& hodnota = soubor.zaznamy(obrazek, r);
            hodnota = NazevObrazkuZeSouboru(hodnota);
        }
    }
    return soubor;
}

DatovySoubor NacteniMVD(const QString& cesta)
{
    QString text;
    // A default DatovySoubor carries the state Chyba, which tells a failed read from a file
    // without records.
    if (!NacteniTextovehoSouboru(cesta, text))
        return DatovySoubor();
    return RozborMVD(text);
}
