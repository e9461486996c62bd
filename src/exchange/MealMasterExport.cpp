/*
 * Builds the whole export in memory and writes it with one call at the end. ExportMMF reads the
 * recipes in batches through nacteniDavky, turns them into text in the order of the given IDs,
 * encodes each batch and appends it. When no recipe was found, it returns before the file is
 * touched.
 */
#include "core/Database.h"
#include "core/RecipeRecords.h"
#include "core/SafeFile.h"
#include "exchange/ExportProgress.h"
#include "exchange/ImportCategories.h"
#include "exchange/MealMasterReader.h"
#include "exchange/MealMasterWriter.h"
#include "exchange/RecipeExports.h"

#include <QHash>

namespace {
// Recipes read with one statement; a collection's worth of single reads would cost more than
// the writing.
constexpr int kDavka = 500;

// The fields the format carries of the recipes of `ids`, by ID.
QHash<QString, ZaznamReceptu> nacteniDavky(SqlConnection& db, const QStringList& ids)
{
    QStringList hodnoty;
    hodnoty.reserve(ids.size());
    for (const QString& id : ids)
        hodnoty << LiteralSQL(id);
    // Batches hold at least one ID, so the list in the brackets is not empty.
    SqlQuery q(db, QStringLiteral("SELECT ID,Nazev,Kategorie,Suroviny,Postup,PocetOsob FROM Recepty WHERE ID IN (")
                       + hodnoty.join(QLatin1Char(',')) + QLatin1Char(')'));
    // The query promises no order, so rows are looked up by ID and the caller's order decides.
    QHash<QString, ZaznamReceptu> recepty;
    while (q.next()) {
        ZaznamReceptu r;
        r.Nazev = q.text(1);
        r.Kategorie = q.isNull(2) ? QString() : NazevCislaKategorie(q.integer(2));
        r.Suroviny = q.text(3);
        r.Postup = q.text(4);
        r.PocetOsob = q.text(5);
        recepty.insert(q.text(0), std::move(r));
    }
    return recepty;
}
}

QString& ZnakovaSadaExportuMM()
{
    // Callers assign through the returned reference; the choice lasts until the program ends.
    static QString sada = QStringLiteral("CP437");
    return sada;
}

VysledekExportu ExportMMF(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh)
{
    const QStringList ids = SeznamID(vybraneID);
    VysledekExportu vysledek;
    SqlConnection* db = Spojeni();
    if (ids.isEmpty() || !db)
        return vysledek;
    PrubehExportu scope(FormatExportu::MMF, ids, prubeh);
    const QString sada = ZnakovaSadaExportuMM();
    QByteArray obsah;
    for (int od = 0; od < ids.size(); od += kDavka) {
        const QStringList davka = ids.mid(od, kDavka);
        const QHash<QString, ZaznamReceptu> recepty = nacteniDavky(*db, davka);
        // A batch's text is encoded in one go; the file's size guessed from the first batch.
        QString text;
        // After a first batch of 1,000,000 bytes: 1,000,000 / 500 * 500 * 11 / 10 reserves
        // 1,100,000 characters. The empty check also keeps od = 0 out of the division.
        text.reserve(obsah.isEmpty() ? 0 : obsah.size() / od * kDavka * 11 / 10);
        for (int i = 0; i < davka.size(); ++i) {
            scope.krok(od + i + 1);
            const auto it = recepty.constFind(davka.at(i));
            if (it == recepty.constEnd()) {
                ++vysledek.vynechano;
                continue;
            }
            text += ZapisMM(it.value());
            ++vysledek.zapsano;
        }
        obsah += KodovaniMM(text, sada);
        // For 1200 recipes, 1200 / 500 + 1 is 3, so room for three first batches plus a tenth is
        // reserved.
        if (od == 0 && davka.size() < ids.size())
            obsah.reserve(obsah.size() * (ids.size() / davka.size() + 1) * 11 / 10);
    }
    if (vysledek.zapsano == 0) {
        vysledek.stav = VysledekExportu::NicKZapisu;
        return vysledek;
    }
    QString chyba;
    const bool zapsano = SafeFile::write(cesta, obsah, &chyba);
    return VysledekZapisu(vysledek, zapsano, cesta, chyba);
}
