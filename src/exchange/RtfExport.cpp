// The RTF export: the recipes laid out by the print layout in a rich-text document of their own,
// saved as RTF.
#include "exchange/RecipeExports.h"

#include "core/PickedRecipes.h"
#include "core/ProgressSink.h"
#include "core/RecipeRecords.h"
#include "printing/PrintDocument.h"
#include "printing/PrintLayout.h"
#include "printing/RichDocument.h"

#include <QTextDocument>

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
        ZaznamReceptu r;
        VytvareniDokumentu() = true;
        for (int i = 0; i < ids.size(); ++i) {
            scope.step(i + 1);
            if (!NacteniUlozenehoReceptu(ids.at(i), r)) {
                ++vysledek.vynechano;
                continue;
            }
            ZapisReceptu(dokument, r, sestava);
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
