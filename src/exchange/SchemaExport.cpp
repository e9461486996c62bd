/*
 * Builds the export in two stages: a pass over the records fills a temporary tree with one folder
 * per recipe, then that tree is zipped and the finished archive moved to the target path. The
 * first failure text lands in `chyba`, and while it is set no further recipe is written and
 * neither the packing nor the move runs.
 */
#include "exchange/SchemaExport.h"

#include "core/FaultText.h"
#include "core/Pictures.h"
#include "core/RecipeRecords.h"
#include "core/SafeFile.h"
#include "exchange/ExportProgress.h"
#include "exchange/RecipeArchives.h"
#include "exchange/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cerrno>

namespace {
// The recipe's picture as full.jpg in `slozka`: a JPEG file as it is, another picture format
// turned into JPEG, for the importers that look for that name. False when there is none.
bool zapisObrazku(const QString& nazev, const QString& slozka)
{
    const QString zdroj = CestaObrazku(nazev);
    if (zdroj.isEmpty() || !QFileInfo(zdroj).isFile())
        return false;
    QFile f(zdroj);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    const QString cil = slozka + QLatin1Char('/') + QLatin1String(kObrazekSchematu);
    // The type is judged from the bytes, not the file's name; JPEG data is copied unchanged, so it
    // loses no quality to a second compression.
    if (PriponaObrazku(data) == QLatin1String("jpg")) {
        QFile out(cil);
        return out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.flush();
    }
    QImage obrazek;
    // JPEG has no transparency, hence the conversion to a format without an alpha channel.
    return obrazek.loadFromData(data) && obrazek.convertToFormat(QImage::Format_RGB32).save(cil, "JPG", 90);
}
}

VysledekExportu ExportJSON(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh)
{
    const QStringList ids = SeznamID(vybraneID);
    VysledekExportu vysledek;
    if (ids.isEmpty())
        return vysledek;
    // The folders are gathered in a work folder of their own and packed from there.
    QTemporaryDir prace;
    // A subfolder, so that the archive created beside it is not inside the tree being packed.
    const QString strom = prace.filePath(QStringLiteral("recepty"));
    if (!prace.isValid() || !QDir().mkpath(strom)) {
        vysledek.stav = VysledekExportu::ChybaZapisu;
        vysledek.chyba = NelzeZapsat(strom, errno);
        return vysledek;
    }
    // Shared by all recipes of the run: two named "Goulash" get the folders "Goulash" and "Goulash
    // (2)".
    QSet<QString> pouzite;
    QString chyba;
    {
        PrubehExportu scope(FormatExportu::JSON, ids, prubeh);
        scope.prochazeni(vysledek, [&](const ZaznamReceptu& r) {
            if (!chyba.isEmpty())
                return;
            const QString slozka = strom + QLatin1Char('/') + NazevSlozkyReceptu(r.Nazev, pouzite);
            QDir().mkpath(slozka);
            // A picture that cannot be had does not fail the export; the recipe is written with no
            // image named.
            const bool obrazek = !r.Obrazek.isEmpty() && zapisObrazku(r.Obrazek, slozka);
            const QByteArray json = QJsonDocument(ReceptJakoSchema(r, obrazek ? QLatin1String(kObrazekSchematu) : QString()))
                                        .toJson(QJsonDocument::Indented);
            QFile f(slozka + QStringLiteral("/recipe.json"));
            // QFile buffers its writes, so a full disk may show only at the flush.
            if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size() || !f.flush())
                chyba = NelzeZapsat(f.fileName(), errno);
        });
    }
    if (vysledek.zapsano == 0) {
        vysledek.stav = VysledekExportu::NicKZapisu;
        return vysledek;
    }
    const QString archiv = prace.filePath(QStringLiteral("recepty.zip"));
    if (chyba.isEmpty()) {
        cZip zip;
        zip.setZipFile(archiv);
        zip.setBasePath(strom);
        zip.setStoreFolderNames(true);
        zip.setRecurseSubDirs(true);
        zip.AddFileSpec(QStringLiteral("*"));
        zip.Zip();
        if (!zip.Success())
            chyba = NelzeZapsat(cesta, zip.SystemovaChyba());
    }
    // The move is tried only when nothing failed before, so an earlier error keeps its text.
    const bool zapsano = chyba.isEmpty() && SafeFile::move(archiv, cesta, &chyba);
    return VysledekZapisu(vysledek, zapsano, cesta, chyba);
}
