// The RTF export: the recipes laid out by the print layout in a rich-text document of their own,
// saved as RTF.
#include "exchange/RecipeExports.h"

#include "core/Colours.h"
#include "core/PickedRecipes.h"
#include "core/ProgressSink.h"
#include "core/RecipeRecords.h"
#include "printing/PrintDocument.h"
#include "printing/PrintLayout.h"
#include "printing/RichDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>

namespace {
// One shown item of the layout and the format changes it makes, as the print document's writer
// applies them after the item's text is in (values left empty change nothing).
struct FormatPolozky {
    QString polozka;
    bool novyRadek = false;
    QTextCharFormat zmeny;
    std::optional<Qt::Alignment> zarovnani;
    // The formats last derived from the format met at the end: recipe after recipe it is the
    // same, and formats used again are found in the document without being built anew.
    QTextCharFormat naKonci;
    QTextCharFormat zaklad;
    QTextCharFormat text;
    bool odvozeno = false;
};

bool ano(const QString& hodnota)
{
    return hodnota == QLatin1String("True");
}

FormatPolozky formatPolozky(const PolozkaSestavy& p)
{
    FormatPolozky f;
    f.polozka = p.Polozka;
    f.novyRadek = ano(p.NovyRadek);
    bool ok = false;
    const int kod = p.FAlignment.trimmed().toInt(&ok);
    if (ok)
        f.zarovnani = kod == RichDocument::Right    ? Qt::AlignRight
                      : kod == RichDocument::Centre ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
    if (!p.FFont.isEmpty())
        f.zmeny.setFontFamilies(QStringList{p.FFont});
    const double velikost = QString(p.FSize).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok && velikost > 0)
        f.zmeny.setFontPointSize(std::min(velikost, 1638.0));
    f.zmeny.setFontWeight(ano(p.FBold) ? QFont::Bold : QFont::Normal);
    const qlonglong barva = p.FColor.trimmed().toLongLong(&ok);
    if (ok && barva >= 0 && barva <= 0xFFFFFF)
        f.zmeny.setForeground(BarvaZBGR(p.FColor));
    f.zmeny.setFontItalic(ano(p.FItalic));
    f.zmeny.setFontUnderline(ano(p.FUnderline));
    return f;
}

// The format of what is written next at the end: that of the last character.
QTextCharFormat formatNaKonci(const QTextCursor& konec)
{
    QTextCharFormat f = konec.charFormat();
    f.clearProperty(QTextFormat::ObjectIndex);
    f.clearProperty(QTextFormat::ObjectType);
    return f;
}

// Appends one recipe at the end of the document exactly as the print document's writer lays it
// out (ZapisReceptu), but straight through one cursor: laying out item by item through a
// selection would cost more with every recipe of a long export.
void zapsatRecept(QTextCursor& konec, const ZaznamReceptu& r, QVector<FormatPolozky>& formaty)
{
    for (int k = 0; k < formaty.size(); ++k) {
        FormatPolozky& f = formaty[k];
        if (k == 0 && !konec.document()->isEmpty()) {
            // Three line breaks in 10 points between recipes.
            QTextCharFormat deset = formatNaKonci(konec);
            deset.setFontPointSize(10);
            for (int i = 0; i < 3; ++i)
                konec.insertBlock(konec.blockFormat(), deset);
        }
        // What follows starts plain: no underline, 10 points.
        const QTextCharFormat naKonci = formatNaKonci(konec);
        if (!f.odvozeno || naKonci != f.naKonci) {
            f.naKonci = naKonci;
            f.zaklad = naKonci;
            f.zaklad.setFontUnderline(false);
            f.zaklad.setFontPointSize(10);
            f.text = f.zaklad;
            f.text.merge(f.zmeny);
            f.odvozeno = true;
        }
        if (k > 0) {
            if (f.novyRadek)
                konec.insertBlock(konec.blockFormat(), f.zaklad);
            else
                konec.insertText(QStringLiteral(" "), f.zaklad);
        }
        const int zacatek = konec.position();
        konec.insertText(TextPolozky(f.polozka, r), f.text);
        if (f.zarovnani) {
            const int kon = konec.position();
            QTextCursor odstavce(konec.document());
            odstavce.setPosition(zacatek);
            odstavce.setPosition(kon > zacatek ? kon - 1 : zacatek, QTextCursor::KeepAnchor);
            QTextBlockFormat zarovnani;
            zarovnani.setAlignment(*f.zarovnani);
            odstavce.mergeBlockFormat(zarovnani);
        }
    }
}
}

VysledekExportu ExportRTF(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh)
{
    VysledekExportu vysledek;
    RichDocument dokument;
    dokument.document()->setUndoRedoEnabled(false);
    const QStringList ids = SeznamID(vybraneID);
    if (!ids.isEmpty()) {
        ProgressScope scope(prubeh, ids.size(), TitulekExportu(FormatExportu::RTF),
                            TitulekExportu(FormatExportu::RTF) + QStringLiteral(" ..."), QLatin1String(kObrazekExportu));
        QVector<PolozkaSestavy> sestava;
        if (!NacteniTiskoveSestavy(sestava)) {
            vysledek.stav = VysledekExportu::ChybaZapisu;
            return vysledek;
        }
        QVector<FormatPolozky> formaty;
        formaty.reserve(sestava.size());
        for (const PolozkaSestavy& p : std::as_const(sestava))
            formaty.append(formatPolozky(p));
        QTextCursor konec(dokument.document());
        konec.beginEditBlock();
        ZaznamReceptu r;
        VytvareniDokumentu() = true;
        for (int i = 0; i < ids.size(); ++i) {
            scope.step(i + 1);
            if (!NacteniUlozenehoReceptu(ids.at(i), r)) {
                ++vysledek.vynechano;
                continue;
            }
            zapsatRecept(konec, r, formaty);
            ++vysledek.zapsano;
        }
        konec.endEditBlock();
        VytvareniDokumentu() = false;
    }
    dokument.select(0, 0);
    // An empty queue still gives a document, without text.
    QString chyba;
    if (!dokument.saveFile(cesta, &chyba)) {
        vysledek.stav = VysledekExportu::ChybaZapisu;
        vysledek.chyba = chyba;
        return vysledek;
    }
    vysledek.stav = VysledekExportu::Zapsano;
    vysledek.cesta = cesta;
    return vysledek;
}
