// The RTF export: the recipes laid out by the print layout in a rich-text document of their own,
// saved as RTF.
#include "exchange/RecipeExports.h"
#include "exchange/ExportProgress.h"

#include "core/PickedRecipes.h"
#include "core/ProgressSink.h"
#include "core/RecipeRecords.h"
#include "printing/PrintDocument.h"
#include "printing/PrintItemFormat.h"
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

FormatPolozky formatPolozky(const PolozkaSestavy& p)
{
    const VzhledPolozky v = VzhledPolozkySestavy(p);
    FormatPolozky f;
    f.polozka = p.Polozka;
    f.novyRadek = v.novyRadek;
    if (v.zarovnani)
        f.zarovnani = *v.zarovnani == RichDocument::Right    ? Qt::AlignRight
                      : *v.zarovnani == RichDocument::Centre ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
    if (!v.pismo.isEmpty())
        f.zmeny.setFontFamilies(QStringList{v.pismo});
    if (v.velikost)
        f.zmeny.setFontPointSize(std::min(*v.velikost, 1638.0));
    f.zmeny.setFontWeight(v.tucne ? QFont::Bold : QFont::Normal);
    if (v.barva)
        f.zmeny.setForeground(*v.barva);
    f.zmeny.setFontItalic(v.kurziva);
    f.zmeny.setFontUnderline(v.podtrzeni);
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
        PrubehExportu scope(FormatExportu::RTF, ids, prubeh);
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
        VytvareniDokumentu() = true;
        scope.prochazeni(vysledek, [&](const ZaznamReceptu& r) { zapsatRecept(konec, r, formaty); });
        konec.endEditBlock();
        VytvareniDokumentu() = false;
    }
    dokument.select(0, 0);
    // An empty queue still gives a document, without text.
    QString chyba;
    const bool zapsano = dokument.saveFile(cesta, &chyba);
    return VysledekZapisu(vysledek, zapsano, cesta, chyba);
}
