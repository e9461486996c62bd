#include "core/Database.h"
#include "core/RecipeRecords.h"
#include "core/SafeFile.h"
#include "exports/PrubehExportu.h"
#include "imports/ImportCategories.h"
#include "formats/MealMasterReader.h"
#include "formats/MealMasterWriter.h"
#include "exports/MealMasterExport.h"

#include <QHash>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>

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
    SqlQuery q(db, QStringLiteral("SELECT ID,Nazev,Kategorie,Suroviny,Postup,PocetOsob FROM Recepty WHERE ID IN (")
                       + hodnoty.join(QLatin1Char(',')) + QLatin1Char(')'));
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

// The file's bytes for `recepty` in their order (nullptr left out), written and encoded in slices
// on the thread pool: the writing costs more than the reading.
QByteArray zapisDavky(const QVector<const ZaznamReceptu*>& recepty, const QString& sada)
{
    struct Dil {
        qsizetype od, po;
        QByteArray bajty;
    };
    const qsizetype pocet = recepty.size();
    const qsizetype dilu = qBound(1, QThread::idealThreadCount(), 8);
    QVector<Dil> dily;
    for (qsizetype d = 0; d < dilu; ++d)
        dily.append({pocet * d / dilu, pocet * (d + 1) / dilu, {}});
    QtConcurrent::blockingMap(dily, [&](Dil& dil) {
        QString text;
        for (qsizetype i = dil.od; i < dil.po; ++i)
            if (recepty.at(i))
                text += ZapisMM(*recepty.at(i));
        // Each recipe ends with a line end: slices encode as the whole would.
        dil.bajty = KodovaniMM(text, sada);
    });
    QByteArray vysledek;
    qsizetype velikost = 0;
    for (const Dil& dil : std::as_const(dily))
        velikost += dil.bajty.size();
    vysledek.reserve(velikost);
    for (const Dil& dil : std::as_const(dily))
        vysledek += dil.bajty;
    return vysledek;
}
}

QString& ZnakovaSadaExportuMM()
{
    static QString sada = QStringLiteral("UTF-8");
    return sada;
}

int ReceptySeZtratouMM(const QString& vybraneID, const QString& sada)
{
    const QString nazev = ZnakovaSadaMM(sada);
    const QStringList ids = SeznamID(vybraneID);
    SqlConnection* db = Spojeni();
    // UTF-8 holds every character; an unknown set is written as UTF-8.
    if (ids.isEmpty() || !db || nazev.isEmpty() || nazev == QLatin1String("UTF-8"))
        return 0;
    std::atomic<int> pocet = 0;
    for (int od = 0; od < ids.size(); od += kDavka) {
        const QHash<QString, ZaznamReceptu> recepty = nacteniDavky(*db, ids.mid(od, kDavka));
        QVector<const ZaznamReceptu*> davka;
        davka.reserve(recepty.size());
        for (const ZaznamReceptu& r : recepty)
            davka.append(&r);
        // The recipe as the export writes it: a letter cut off with a long title is not lost.
        QtConcurrent::blockingMap(davka, [&](const ZaznamReceptu* r) {
            qsizetype ztraceno = 0;
            KodovaniMM(ZapisMM(*r), nazev, nullptr, &ztraceno);
            if (ztraceno > 0)
                ++pocet;
        });
    }
    return pocet;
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
    // Each batch is written while the next one is read.
    QFuture<QByteArray> zapis;
    const auto pripojit = [&] {
        if (!zapis.isValid())
            return;
        const bool prvni = obsah.isEmpty();
        obsah += zapis.result();
        // The file's size guessed from the first batch.
        if (prvni && kDavka < ids.size())
            obsah.reserve(obsah.size() * (ids.size() / kDavka + 1) * 11 / 10);
    };
    for (int od = 0; od < ids.size(); od += kDavka) {
        const QStringList davka = ids.mid(od, kDavka);
        auto recepty = std::make_shared<const QHash<QString, ZaznamReceptu>>(nacteniDavky(*db, davka));
        QVector<const ZaznamReceptu*> poradi(davka.size(), nullptr);
        for (int i = 0; i < davka.size(); ++i) {
            const auto it = recepty->constFind(davka.at(i));
            if (it != recepty->constEnd())
                poradi[i] = &it.value();
        }
        pripojit();
        zapis = QtConcurrent::run([recepty, poradi, sada] { return zapisDavky(poradi, sada); });
        for (int i = 0; i < davka.size(); ++i) {
            scope.krok(od + i + 1);
            ++(poradi.at(i) ? vysledek.zapsano : vysledek.vynechano);
        }
    }
    pripojit();
    if (vysledek.zapsano == 0) {
        vysledek.stav = VysledekExportu::NicKZapisu;
        return vysledek;
    }
    QString chyba;
    const bool zapsano = SafeFile::write(cesta, obsah, &chyba);
    return VysledekZapisu(vysledek, zapsano, cesta, chyba);
}
