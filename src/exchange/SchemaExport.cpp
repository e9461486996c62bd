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
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cerrno>

namespace {
QJsonArray radky(const QString& text)
{
    QJsonArray vysledek;
    for (const QString& r : QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n')))
        if (!r.trimmed().isEmpty())
            vysledek.append(r.trimmed());
    return vysledek;
}

// The leading whole number of a text ("45 min", "4"), 0 for none.
int cislo(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    qsizetype konec = i;
    while (konec < text.size() && konec - i < 9 && text[konec] >= QLatin1Char('0') && text[konec] <= QLatin1Char('9'))
        ++konec;
    return konec > i ? QStringView(text).mid(i, konec - i).toInt() : 0;
}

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
    if (PriponaObrazku(data) == QLatin1String("jpg")) {
        QFile out(cil);
        return out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.flush();
    }
    QImage obrazek;
    return obrazek.loadFromData(data) && obrazek.convertToFormat(QImage::Format_RGB32).save(cil, "JPG", 90);
}
}

QJsonObject ReceptJakoSchema(const ZaznamReceptu& r, const QString& obrazek)
{
    QJsonObject o;
    o.insert(QStringLiteral("@context"), QStringLiteral("http://schema.org"));
    o.insert(QStringLiteral("@type"), QStringLiteral("Recipe"));
    o.insert(QStringLiteral("name"), r.Nazev.trimmed());
    o.insert(QStringLiteral("description"), r.Poznamka.trimmed());
    o.insert(QStringLiteral("recipeCategory"), r.Kategorie);
    o.insert(QStringLiteral("keywords"), QString());
    const int porce = cislo(r.PocetOsob);
    if (porce > 0)
        o.insert(QStringLiteral("recipeYield"), porce);
    const int minuty = cislo(r.CasovaNarocnost);
    if (minuty > 0)
        o.insert(QStringLiteral("totalTime"), QStringLiteral("PT%1H%2M0S").arg(minuty / 60).arg(minuty % 60));
    if (!r.Autor.trimmed().isEmpty())
        o.insert(QStringLiteral("author"), QJsonObject{{QStringLiteral("@type"), QStringLiteral("Person")},
                                                       {QStringLiteral("name"), r.Autor.trimmed()}});
    if (!obrazek.isEmpty())
        o.insert(QStringLiteral("image"), obrazek);
    o.insert(QStringLiteral("recipeIngredient"), radky(r.Suroviny));
    o.insert(QStringLiteral("recipeInstructions"), radky(r.Postup));
    return o;
}

QString NazevSlozkyReceptu(const QString& nazev, QSet<QString>& pouzite)
{
    const QString zaklad = BezpecnyNazevSouboru(nazev);
    QString vysledek = zaklad;
    for (int n = 2; pouzite.contains(vysledek.toLower()); ++n)
        vysledek = zaklad + QStringLiteral(" (%1)").arg(n);
    pouzite.insert(vysledek.toLower());
    return vysledek;
}

VysledekExportu ExportJSON(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh)
{
    const QStringList ids = SeznamID(vybraneID);
    VysledekExportu vysledek;
    if (ids.isEmpty())
        return vysledek;
    // The folders are gathered in a work folder of their own and packed from there.
    QTemporaryDir prace;
    const QString strom = prace.filePath(QStringLiteral("recepty"));
    if (!prace.isValid() || !QDir().mkpath(strom)) {
        vysledek.stav = VysledekExportu::ChybaZapisu;
        vysledek.chyba = NelzeZapsat(strom, errno);
        return vysledek;
    }
    QSet<QString> pouzite;
    QString chyba;
    {
        PrubehExportu scope(FormatExportu::JSON, ids, prubeh);
        scope.prochazeni(vysledek, [&](const ZaznamReceptu& r) {
            if (!chyba.isEmpty())
                return;
            const QString slozka = strom + QLatin1Char('/') + NazevSlozkyReceptu(r.Nazev, pouzite);
            QDir().mkpath(slozka);
            const bool obrazek = !r.Obrazek.isEmpty() && zapisObrazku(r.Obrazek, slozka);
            const QByteArray json = QJsonDocument(ReceptJakoSchema(r, obrazek ? QLatin1String(kObrazekSchematu) : QString()))
                                        .toJson(QJsonDocument::Indented);
            QFile f(slozka + QStringLiteral("/recipe.json"));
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
    const bool zapsano = chyba.isEmpty() && SafeFile::move(archiv, cesta, &chyba);
    return VysledekZapisu(vysledek, zapsano, cesta, chyba);
}
