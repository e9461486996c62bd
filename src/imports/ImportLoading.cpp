/*
 * Reads the file chosen in the import wizard and turns it into records, either for a short preview
 * or for the full load. Both routes get their text from NacteniSouboru, and delimited text then
 * goes through NacteniCSV with a different record limit. The preview returns its own result, while
 * the load replaces the caller's DataImportu and rewrites the field order in the choices. The load
 * therefore needs the type, path, separator and start row to be in the slots beforehand. A package
 * is unpacked into the work folder first, and its data file is read from there.
 */
#include "imports/ImportLoading.h"

#include "core/Language.h"
#include "core/TextEncoding.h"
#include "formats/DelimitedText.h"
#include "formats/ExchangeDataFile.h"
#include "core/ExchangeFiles.h"
#include "archives/Packages.h"
#include "imports/RecipeFileImport.h"
#include "formats/TaggedText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The fields the delimited reader keeps of a record.
constexpr int kNejvicePoli = kNejvyssiPole + 1;

// Text that is no number counts as 1, and so does a number below 1: "7" gives 7, "0" and "x" give
// 1. The preview differs, as it refuses text that is no number.
int prvniZaznam(const QString& text)
{
    bool ok = false;
    const int cislo = text.trimmed().toInt(&ok);
    return ok ? qMax(1, cislo) : 1;
}

// The first data file in the work folder, by name ("" when there is none).
QString datovySouborBalicku()
{
    // RozbaleniMVF has to run first, because this looks only at what lies in the work folder.
    QDir dir(CestaTmpZip());
    const QStringList soubory = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& s : soubory)
        if (s.endsWith(QLatin1String(".mvd"), Qt::CaseInsensitive))
            return dir.filePath(s);
    return QString();
}

// Meant for PrilisVelky and NeniText; for the other states ZpravaOSouboru has no text and the
// message would be empty.
VysledekNacteni souborNenacten(StavSouboru stav, const QString& cesta)
{
    VysledekNacteni v;
    v.stav = VysledekNacteni::SouborNenacten;
    v.zprava = ZpravaOSouboru(stav, cesta);
    v.titulek = TextLokalizace(QStringLiteral("IM000"));
    return v;
}
}

StavSouboru NacteniSouboru(const QString& cesta, QString& text)
{
    // Cleared first, so that every early return leaves the caller with an empty text.
    text.clear();
    QFile soubor(cesta);
    if (cesta.isEmpty() || !soubor.open(QIODevice::ReadOnly))
        return StavSouboru::Chybi;
    if (soubor.size() > kNejvetsiTextovySoubor)
        return StavSouboru::PrilisVelky;
    // Read with a cap too: the size of a special file says nothing.
    const QByteArray obsah = soubor.read(kNejvetsiTextovySoubor + 1);
    // The read asks for one byte more than the limit, so a file of exactly the limit passes and a
    // longer one shows itself by that extra byte.
    if (obsah.size() > kNejvetsiTextovySoubor)
        return StavSouboru::PrilisVelky;
    // Checked on the raw bytes before decoding, so UTF-16 text with plain Latin letters is refused
    // too, as it holds NUL bytes.
    if (obsah.contains('\0'))
        return StavSouboru::NeniText;
    text = TextEncoding::decode(obsah);
    return StavSouboru::Nacten;
}

QString ZpravaOSouboru(StavSouboru stav, const QString& cesta)
{
    const QString nazev = QFileInfo(cesta).fileName();
    switch (stav) {
    case StavSouboru::PrilisVelky:
        return TextLokalizace(QStringLiteral("BA006")).arg(nazev);
    case StavSouboru::NeniText:
        return TextLokalizace(QStringLiteral("IM101")).arg(nazev);
    case StavSouboru::Nacten:
    case StavSouboru::Chybi:
        break;
    }
    return QString();
}

QString ZpravaSloupcuNavic(int sloupcuNavic)
{
    return sloupcuNavic > 0 ? TextLokalizace(QStringLiteral("IM102")) : QString();
}

int PocetPoliPrvnihoZaznamu(const QString& text, const QString& oddelovac)
{
    // One CR anywhere in the text makes CR the record end; with CR LF pairs the record thus ends
    // before the LF.
    const QChar konec = text.contains(QLatin1Char('\r')) ? QLatin1Char('\r') : QLatin1Char('\n');
    // A separator that is empty or longer than one character divides nothing, and the count stays
    // 1.
    const bool maOddelovac = oddelovac.size() == 1;
    int pole = 1;
    bool uvozovky = false;
    for (qsizetype p = 0; p < text.size(); ++p) {
        const QChar c = text.at(p);
        // Inside quotes a doubled quote is skipped as a pair and leaves the state alone. With ";"
        // the record a;"b;""c""";d gives 3, since the separator after b is still inside the
        // quotes.
        if (c == QLatin1Char('"')) {
            if (uvozovky && p + 1 < text.size() && text.at(p + 1) == QLatin1Char('"'))
                ++p;
            else
                uvozovky = !uvozovky;
        } else if (!uvozovky && maOddelovac && c == oddelovac.front()) {
            ++pole;
        } else if (!uvozovky && c == konec) {
            // Reached only outside quotes, so a line break within a quoted field does not end the
            // record.
            break;
        }
    }
    return pole;
}

NahledImportu NahledDat(const QString& cesta, const QString& oddelovac, const QString& prvniZaznam)
{
    NahledImportu nahled;
    bool cislo = false;
    const int start = prvniZaznam.trimmed().toInt(&cislo);
    // Decided before the file is touched: `soubor` then keeps its initial Nacten although nothing
    // was read.
    if (!cislo) {
        nahled.proveden = false;
        return nahled;
    }
    QString text;
    // No early return on a failed read: the text is then empty, the reader runs on it all the
    // same, and `soubor` tells the caller why.
    nahled.soubor = NacteniSouboru(cesta, text);
    int posledniPole = 0;
    const bool ok = NacteniCSV(text, oddelovac, posledniPole, kLimitNahledu, nahled.zaznamy, qMax(1, start));
    // posledniPole is a zero-based index: 4 means 5 columns.
    nahled.pocetSloupcu = posledniPole + 1;
    // A separator that divides no record leaves every record in one column.
    nahled.chyba = !ok || (nahled.zaznamy.pocetZaznamu() > 0 && posledniPole == 0);
    nahled.sloupcuNavic = qMax(0, PocetPoliPrvnihoZaznamu(text, oddelovac) - kNejvicePoli);
    return nahled;
}

DataImportu& ZaznamyImportu()
{
    static DataImportu data;
    return data;
}

VysledekNacteni NacteniImportu(VolbyImportu& volby, const QString& poradiPoli, DataImportu& data)
{
    // Recipe files branch off before the reset below, so their loader receives `data` as the last
    // load left it.
    if (JeTypSouboruReceptu(volby.typ()))
        return NacteniSouboruReceptu(volby, data);
    // Reset before any reading, so that a load that fails part-way cannot leave the previous
    // file's records for the later steps.
    data = DataImportu();
    data.zaznamy = PoleImportu(1, 0);
    volby[SlotImportu::PoradiPoli].clear();
    const QString typ = volby.typ();
    const QString cesta = volby[SlotImportu::Cesta];
    VysledekNacteni vysledek;
    QString text;

    if (JeOddelovanyTyp(typ)) {
        volby[SlotImportu::PoradiPoli] = poradiPoli;
        const StavSouboru stav = NacteniSouboru(cesta, text);
        // Chybi is let through on purpose of the flow below: an empty text goes to the reader and
        // the result stays Nacteno.
        if (stav == StavSouboru::PrilisVelky || stav == StavSouboru::NeniText)
            return souborNenacten(stav, cesta);
        const QString oddelovac = OddelovacImportu(volby);
        int posledniPole = 0;
        NacteniCSV(text, oddelovac, posledniPole, kLimitNacteni, data.zaznamy, prvniZaznam(volby[SlotImportu::PrvniZaznam]));
        vysledek.sloupcuNavic = qMax(0, PocetPoliPrvnihoZaznamu(text, oddelovac) - kNejvicePoli);
    } else if (typ == QLatin1String("TGX")) {
        volby[SlotImportu::PoradiPoli] = PoradiPoliTGX();
        const StavSouboru stav = NacteniSouboru(cesta, text);
        if (stav == StavSouboru::PrilisVelky || stav == StavSouboru::NeniText)
            return souborNenacten(stav, cesta);
        NacteniTGX(text, data.zaznamy);
    } else if (typ == QLatin1String("MVF")) {
        volby[SlotImportu::PoradiPoli] = PoradiPoliMVF(kPocetPoliMVD);
        // The user's package is only read: a missing one is named, never created.
        if (!QFileInfo::exists(cesta)) {
            vysledek.stav = VysledekNacteni::SouborNenacten;
            vysledek.zprava = TextLokalizace(QStringLiteral("BA010")).arg(QFileInfo(cesta).fileName());
            vysledek.titulek = TextLokalizace(QStringLiteral("IM000"));
            return vysledek;
        }
        const bool rozbaleno = RozbaleniMVF(cesta);
        const QString datovy = rozbaleno ? datovySouborBalicku() : QString();
        // A package that does not unpack and one without a data file end in the same message.
        if (datovy.isEmpty()) {
            vysledek.stav = VysledekNacteni::ChybaBalicku;
            vysledek.zprava = TextLokalizace(QStringLiteral("IM031")) + QLatin1Char('!');
            vysledek.titulek = TextLokalizace(QStringLiteral("IM000"));
            return vysledek;
        }
        data.datovySoubor = datovy;
        // A package ignores the start row of an earlier delimited import; the slot is overwritten
        // and keeps "1" afterwards.
        volby[SlotImportu::PrvniZaznam] = QStringLiteral("1");
        const StavSouboru stav = NacteniSouboru(datovy, text);
        if (stav == StavSouboru::PrilisVelky || stav == StavSouboru::NeniText)
            return souborNenacten(stav, datovy);
        DatovySoubor soubor = RozborMVD(text);
        data.zaznamy = std::move(soubor.zaznamy);
        data.verzeBalicku = soubor.verze;
        data.balicekNovejsi = soubor.stav == DatovySoubor::Odmitnut;
        // The order for kPocetPoliMVD fields was set above; an older data file is recognised by
        // its last zero-based index, one less than its field count, and gets the shorter order
        // instead.
        if (soubor.posledniPole == kPocetPoliMVDStarych - 1)
            volby[SlotImportu::PoradiPoli] = PoradiPoliMVF(kPocetPoliMVDStarych);
    }
    // Any other type has no reader: no record.
    return vysledek;
}
