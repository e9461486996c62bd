/*
 * Runs the export of picked recipes in a chosen format and words the message shown afterwards.
 * Export clears leftovers beside the target and passes the queue to the function for the format;
 * CSV, TGX and TXT are built here, the others elsewhere. Those three gather the whole text in
 * memory, count recipes written and left out, and hand both to ZapisExportu, which encodes and
 * writes the file in one go. The VysledekExportu that comes back is what ZpravaPoExportu needs to
 * choose between an error, a done message and silence.
 */
#include "exports/RecipeExports.h"
#include "exports/PrubehExportu.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/RecipeRecords.h"
#include "core/Restore.h"
#include "core/SafeFile.h"
#include "core/Settings.h"
#include "core/TextEncoding.h"
#include "exports/SchemaExport.h"
#include "formats/TaggedTextExport.h"
#include "printing/PrintDocument.h"
#include "printing/PrintLayout.h"

#include <QFileInfo>

namespace {
const QString kKonecRadku = QStringLiteral("\r\n");

// Works on a copy, since replace changes the string in place; the value 5" tin comes out as "5""
// tin".
QString vUvozovkach(const QString& hodnota)
{
    // A double quote inside is doubled, as spreadsheets and the import read it.
    return QLatin1Char('"') + QString(hodnota).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Every value is quoted, whether it needs it or not, so semicolons and line breaks within
// ingredients or steps stay inside their field.
QString radekCSV(const QStringList& hodnoty)
{
    QStringList pole;
    pole.reserve(hodnoty.size());
    for (const QString& h : hodnoty)
        pole.append(vUvozovkach(h));
    return pole.join(QLatin1Char(';')) + kKonecRadku;
}

// The eleven captions stand in the order of the values ExportCSV puts into each row; a column
// added or moved here must change there too.
QString hlavickaCSV()
{
    return radekCSV({TextLokalizace(QStringLiteral("91402")), TextLokalizace(QStringLiteral("91401")),
                     TextLokalizace(QStringLiteral("91406")), TextLokalizace(QStringLiteral("91407")),
                     TextLokalizace(QStringLiteral("91428")), TextLokalizace(QStringLiteral("91403")),
                     TextLokalizace(QStringLiteral("91410")), TextLokalizace(QStringLiteral("91405")),
                     TextLokalizace(QStringLiteral("91408")), TextLokalizace(QStringLiteral("91435")),
                     TextLokalizace(QStringLiteral("91439"))});
}

// One recipe as the plain-text export lays it out: the shown items of the layout, each after
// a line break or a blank, the first after nothing.
QString textReceptu(const ZaznamReceptu& r, const QVector<PolozkaSestavy>& sestava)
{
    QString text;
    for (int k = 0; k < sestava.size(); ++k) {
        const PolozkaSestavy& polozka = sestava.at(k);
        // The separator belongs to the item that follows it, so the first item's NovyRadek has no
        // effect. Only the exact text "True" gives a line break; any other value gives a blank.
        if (k > 0)
            text += polozka.NovyRadek == QLatin1String("True") ? kKonecRadku : QStringLiteral(" ");
        text += TextPolozky(polozka.Polozka, r);
    }
    return text;
}

// How the text of an export is stored: for other installations as they read it, for people's
// editors and spreadsheets in UTF-8 with a byte-order mark, which Linux and Windows tools both
// recognise without asking.
enum class Kodovani { ProInstalace, ProEditory };

QByteArray zakodovat(const QString& text, Kodovani kodovani)
{
    // No byte-order mark goes in front here, unlike the UTF-8 branch below.
    if (kodovani == Kodovani::ProInstalace)
        return TextEncoding::encodeCp1250Exact(text);
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

// Writes the text of the recipes counted in `vysledek`; nothing when there is none.
VysledekExportu ZapisExportu(VysledekExportu vysledek, const QString& cesta, const QString& text, Kodovani kodovani)
{
    // Returning before the write leaves an existing file at the target untouched, and the count of
    // left-out recipes still reaches the caller.
    if (vysledek.zapsano == 0) {
        vysledek.stav = VysledekExportu::NicKZapisu;
        return vysledek;
    }
    QString chyba;
    const bool zapsano = SafeFile::write(cesta, zakodovat(text, kodovani), &chyba);
    return VysledekZapisu(vysledek, zapsano, cesta, chyba);
}
}

QString VzorExportu(FormatExportu format)
{
    // Indexed by the enum's value, so the order must follow FormatExportu: JSON is 5 and gets
    // "*.zip". A new format needs its entry at the same position.
    static const char* const vzory[] = {"*.csv", "*.mvf", "*.tgx", "*.rtf", "*.txt", "*.zip", "*.mmf"};
    return QLatin1String(vzory[static_cast<int>(format)]);
}

QString VychoziNazevExportu(FormatExportu format)
{
    return format == FormatExportu::TGX ? Konfigurace(Setting::ExportUmisteniTGX) : QString();
}

// Zero and all numbers from 5 up share the third form, so 22 takes it as well.
QString ZpravaOPoctuExportovanych(int pocet)
{
    // The verb agrees with the number: "Byl exportován 1 recept.", "Byly exportovány 3 recepty.",
    // "Bylo exportováno 5 receptů."
    const QString veta = pocet == 1                 ? TextLokalizace(QStringLiteral("EX010"))
                         : pocet >= 2 && pocet <= 4 ? TextLokalizace(QStringLiteral("EX011"))
                                                    : TextLokalizace(QStringLiteral("EX012"));
    return veta.arg(PocetReceptuText(pocet)) + QLatin1Char('.');
}

namespace {
// The reason as a sentence of its own; on a full disk it says what to do.
QString DuvodSelhani(const QString& chyba)
{
    if (chyba.isEmpty())
        return chyba;
    QString veta = chyba;
    if (!veta.endsWith(QLatin1Char('.')))
        veta += QLatin1Char('.');
    // A full disk is recognised by the translated text of CZ001 inside the reason, so the advice
    // appears only when the reason holds that text in the current language.
    if (veta.contains(TextLokalizace(QStringLiteral("CZ001"))))
        veta += QLatin1Char(' ') + TextLokalizace(QStringLiteral("EX013"));
    return kKonecRadku + veta;
}
}

// Failures are handled first, so they are told even when `cilZadan` is true. After that a given
// target means silence, and otherwise each format has its own test for whether the export counts
// as done.
ZpravaExportu ZpravaPoExportu(FormatExportu format, const VysledekExportu& vysledek, bool cilZadan)
{
    switch (vysledek.stav) {
    case VysledekExportu::ChybaZapisu:
        return {TextLokalizace(QStringLiteral("EX001")) + QLatin1Char('.') + DuvodSelhani(vysledek.chyba), Msg::Critical};
    case VysledekExportu::ChybaBaleni:
        return {TextLokalizace(QStringLiteral("11336")) + QLatin1Char('.') + DuvodSelhani(vysledek.chyba), Msg::Critical};
    case VysledekExportu::Zapsano:
    case VysledekExportu::NicKZapisu:
        break;
    }
    if (cilZadan)
        return {};
    bool hotovo = false;
    switch (format) {
    case FormatExportu::CSV:
    case FormatExportu::TGX:
    case FormatExportu::MMF:
        // The number of recipes decides here, so a queue whose IDs are all gone ends without a
        // message.
        hotovo = vysledek.zapsano > 0;
        break;
    case FormatExportu::MVF:
    case FormatExportu::RTF:
    case FormatExportu::JSON:
        // The state decides here, because an RTF document can be written with no recipe in it; the
        // message then reports zero.
        hotovo = vysledek.stav == VysledekExportu::Zapsano;
        break;
    case FormatExportu::TXT:
        hotovo = true; // also for an empty queue
        break;
    }
    if (!hotovo)
        return {};
    return {ZpravaOPoctuExportovanych(vysledek.zapsano), Msg::Information};
}

VysledekExportu ExportCSV(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh)
{
    const QStringList ids = SeznamID(vybraneID);
    VysledekExportu vysledek;
    if (ids.isEmpty())
        return vysledek;
    // PrubehExportu keeps a reference to `ids`, so the list must be declared before it and outlive
    // it. The progress stays open until the file has been written, as `scope` ends with the
    // function.
    PrubehExportu scope(FormatExportu::CSV, ids, prubeh);
    // The caption row alone never makes a file: with no recipe written, ZapisExportu drops the
    // text.
    QString text = hlavickaCSV();
    scope.prochazeni(vysledek, [&text](const ZaznamReceptu& r) {
        text += radekCSV({r.Kategorie, r.Nazev, r.Suroviny, r.Postup, r.PocetOsob, r.CasovaNarocnost, r.Hodnoceni,
                          r.Narocnost, r.Autor, r.Vyzkouseno, r.Obrazek});
    });
    return ZapisExportu(vysledek, cesta, text, Kodovani::ProEditory);
}

VysledekExportu ExportTGX(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh)
{
    const QStringList ids = SeznamID(vybraneID);
    VysledekExportu vysledek;
    if (ids.isEmpty())
        return vysledek;
    PrubehExportu scope(FormatExportu::TGX, ids, prubeh);
    QString text;
    // The loop is not left to prochazeni because ZapisReceptuTGX takes an ID, not a loaded record;
    // the progress and both counts are therefore kept here.
    for (int i = 0; i < ids.size(); ++i) {
        scope.krok(i + 1);
        const QString blok = ZapisReceptuTGX(ids.at(i));
        // An empty block is how a recipe that gave no text shows itself; it counts as left out.
        if (blok.isEmpty()) {
            ++vysledek.vynechano;
            continue;
        }
        text += blok;
        ++vysledek.zapsano;
    }
    return ZapisExportu(vysledek, cesta, text, Kodovani::ProInstalace);
}

VysledekExportu ExportTXT(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh)
{
    const QStringList ids = SeznamID(vybraneID);
    VysledekExportu vysledek;
    if (ids.isEmpty())
        return vysledek;
    PrubehExportu scope(FormatExportu::TXT, ids, prubeh);
    QVector<PolozkaSestavy> sestava;
    // Without the layout there is nothing to arrange the recipes by. The export ends as a failed
    // write with no reason given, so the message is the general sentence alone, and the target is
    // not touched.
    if (!NacteniTiskoveSestavy(sestava)) {
        vysledek.stav = VysledekExportu::ChybaZapisu;
        return vysledek;
    }
    QString text;
    // The first line end closes the recipe's last line and the second leaves a blank line after
    // it, also after the last recipe.
    scope.prochazeni(vysledek, [&](const ZaznamReceptu& r) { text += textReceptu(r, sestava) + kKonecRadku + kKonecRadku; });
    return ZapisExportu(vysledek, cesta, text, Kodovani::ProEditory);
}

VysledekExportu Export(FormatExportu format, const QString& vybraneID, const QString& cesta, ProgressSink* prubeh)
{
    // What an earlier export into this folder left when it was killed goes first.
    SafeFile::removeLeftovers(QFileInfo(cesta).absolutePath());
    switch (format) {
    case FormatExportu::CSV:
        return ExportCSV(vybraneID, cesta, prubeh);
    case FormatExportu::MVF:
        return ExportMVF(vybraneID, cesta, prubeh);
    case FormatExportu::TGX:
        return ExportTGX(vybraneID, cesta, prubeh);
    case FormatExportu::RTF:
        return ExportRTF(vybraneID, cesta, prubeh);
    case FormatExportu::TXT:
        return ExportTXT(vybraneID, cesta, prubeh);
    case FormatExportu::JSON:
        return ExportJSON(vybraneID, cesta, prubeh);
    case FormatExportu::MMF:
        return ExportMMF(vybraneID, cesta, prubeh);
    }
    // Reached only by a value without a case above; the default result says NicKZapisu, so a
    // format added to the enum but not here would write nothing.
    return {};
}
