#include "core/SafeFile.h"
#include "exchange/ExportProgress.h"
#include "exchange/MealMasterReader.h"
#include "exchange/MealMasterWriter.h"
#include "exchange/RecipeExports.h"

QString& ZnakovaSadaExportuMM()
{
    static QString sada = QStringLiteral("CP437");
    return sada;
}

VysledekExportu ExportMMF(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh)
{
    const QStringList ids = SeznamID(vybraneID);
    VysledekExportu vysledek;
    if (ids.isEmpty())
        return vysledek;
    PrubehExportu scope(FormatExportu::MMF, ids, prubeh);
    QString text;
    scope.prochazeni(vysledek, [&text](const ZaznamReceptu& r) { text += ZapisMM(r); });
    if (vysledek.zapsano == 0) {
        vysledek.stav = VysledekExportu::NicKZapisu;
        return vysledek;
    }
    QString chyba;
    const bool zapsano = SafeFile::write(cesta, KodovaniMM(text, ZnakovaSadaExportuMM()), &chyba);
    return VysledekZapisu(vysledek, zapsano, cesta, chyba);
}
