// The exchange package export: the data file and the pictures are gathered in the work folder,
// packed, marked and copied to the target.
#include "exports/PackageExport.h"

#include "core/ProgressSink.h"
#include "core/SafeFile.h"
#include "formats/ExchangeDataFile.h"
#include "archives/Packages.h"

#include <QDir>
#include <QFileInfo>

namespace {
bool stejnySoubor(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}
}

VysledekExportu ExportMVF(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh)
{
    VysledekExportu vysledek;
    // The name is kept whole: only an extension ".mvf" of its own is taken off (and given).
    const bool sPriponou = cesta.endsWith(QLatin1String(".mvf"), Qt::CaseInsensitive);
    const QString zaklad = sPriponou ? cesta.chopped(4) : cesta;
    const QString nazev = QFileInfo(QString(zaklad).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    VycisteniTmpZip();
    QDir().mkpath(CestaTmpZip());
    const QStringList ids = SeznamID(vybraneID);
    if (ids.isEmpty())
        return vysledek;

    ZapisMVD data;
    {
        ProgressScope scope(prubeh, ids.size(), TitulekExportu(FormatExportu::MVF),
                            TitulekExportu(FormatExportu::MVF) + QStringLiteral(" ..."), QLatin1String(kObrazekExportu));
        for (int i = 0; i < ids.size(); ++i) {
            scope.step(i + 1);
            if (data.zapsatRecept(ids.at(i)))
                ++vysledek.zapsano;
            else
                ++vysledek.vynechano;
        }
        if (vysledek.zapsano == 0) {
            VycisteniTmpZip();
            return vysledek;
        }
        QString chyba;
        if (nazev.isEmpty() || !data.ulozit(CestaTmpZip() + QLatin1Char('/') + nazev + QStringLiteral(".mvd"), &chyba)
            || ZabaleniMVF(nazev, &chyba) != 0) {
            VycisteniTmpZip();
            vysledek.stav = VysledekExportu::ChybaBaleni;
            vysledek.chyba = chyba;
            return vysledek;
        }
    }

    const QString balicek = CestaTmpZip() + QLatin1Char('/') + nazev + QStringLiteral(".mvf");
    const QString cil = sPriponou ? cesta : cesta + QStringLiteral(".mvf");
    OznaceniMVF(balicek);
    vysledek.cesta = cil;
    if (stejnySoubor(balicek, cil)) {
        // The target is the work folder's own package: emptying the folder would take it away.
        vysledek.stav = VysledekExportu::Zapsano;
        return vysledek;
    }
    QString chyba;
    if (SafeFile::copy(balicek, cil, &chyba)) {
        vysledek.stav = VysledekExportu::Zapsano;
    } else {
        vysledek.stav = VysledekExportu::ChybaZapisu;
        vysledek.chyba = chyba;
    }
    VycisteniTmpZip();
    return vysledek;
}
