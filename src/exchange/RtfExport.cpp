// The RTF export: the recipes laid out by the print layout in a rich-text document of their own,
// saved as RTF.
#include "exchange/RecipeExports.h"

#include "core/PickedRecipes.h"
#include "core/ProgressSink.h"
#include "core/RecipeRecords.h"
#include "printing/PrintDocument.h"
#include "printing/PrintLayout.h"
#include "printing/RichDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {
// Appends the recipe laid out in `recept` at the end of `dokument`. Each recipe is laid out in a
// small document of its own and copied over whole: laying out item by item at the end of a
// document of thousands of recipes would cost more with every recipe.
void pripojitRecept(QTextDocument& dokument, const QTextDocument& recept)
{
    QTextCursor konec(&dokument);
    konec.movePosition(QTextCursor::End);
    if (!dokument.isEmpty()) {
        // Three line breaks in 10 points between recipes.
        QTextCharFormat deset;
        deset.setFontPointSize(10);
        for (int i = 0; i < 3; ++i)
            konec.insertBlock(konec.blockFormat(), deset);
    }
    const int zacatek = konec.position();
    konec.insertFragment(QTextDocumentFragment(&recept));
    // The recipe's first paragraph keeps its own alignment where it joins the document.
    QTextCursor prvni(&dokument);
    prvni.setPosition(zacatek);
    prvni.setBlockFormat(recept.firstBlock().blockFormat());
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
                            TitulekExportu(FormatExportu::RTF) + QStringLiteral(" ..."),
                            QLatin1String(kObrazekExportu));
        QVector<PolozkaSestavy> sestava;
        if (!NacteniTiskoveSestavy(sestava)) {
            vysledek.stav = VysledekExportu::ChybaZapisu;
            return vysledek;
        }
        RichDocument recept;
        recept.document()->setUndoRedoEnabled(false);
        ZaznamReceptu r;
        VytvareniDokumentu() = true;
        for (int i = 0; i < ids.size(); ++i) {
            scope.step(i + 1);
            if (!NacteniUlozenehoReceptu(ids.at(i), r)) {
                ++vysledek.vynechano;
                continue;
            }
            recept.setText(QString());
            ZapisReceptu(recept, r, sestava);
            // A layout without shown items writes nothing, not even the breaks between recipes.
            if (!sestava.isEmpty())
                pripojitRecept(*dokument.document(), *recept.document());
            ++vysledek.zapsano;
        }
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
