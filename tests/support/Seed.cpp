#include "support/Seed.h"
#include "support/ProgramFolderFixture.h"

#include "core/Database.h"

#include <QDate>

int TodayDayNumber()
{
    return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

void SeedRecipes(const QVector<SeedRecipe>& recipes)
{
    for (const SeedRecipe& r : recipes) {
        ExecOrFail(
            QStringLiteral("INSERT INTO Recepty (ID, Nazev, Kategorie, CasovaNarocnost, Narocnost, Hodnoceni, "
                           "Oblibeny, Vyzkouseno, AktualNet, Datum, Autor, Obrazek, Puvod, PocetOsob, Suroviny, Postup) "
                           "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, 4, %14, %15)")
                .arg(HodnotaSQL(r.id), HodnotaSQL(r.nazev))
                .arg(r.kategorie)
                .arg(r.cas)
                .arg(r.narocnost)
                .arg(r.hodnoceni)
                .arg(r.oblibeny ? 1 : 0)
                .arg(r.vyzkouseno ? 1 : 0)
                .arg(r.aktualNet ? 1 : 0)
                .arg(r.datum)
                .arg(HodnotaSQL(r.autor), HodnotaSQL(r.obrazek))
                .arg(r.puvod)
                .arg(HodnotaSQL(r.suroviny), HodnotaSQL(r.postup)));
    }
}

SeedRecipe Recipe(const QString& id, const QString& nazev, int kategorie, int cas, int narocnost, int hodnoceni,
                  bool oblibeny, bool vyzkouseno, bool aktualNet, int datum, const QString& autor, const QString& obrazek,
                  int puvod)
{
    SeedRecipe r;
    r.id = id;
    r.nazev = nazev;
    r.kategorie = kategorie;
    r.cas = cas;
    r.narocnost = narocnost;
    r.hodnoceni = hodnoceni;
    r.oblibeny = oblibeny;
    r.vyzkouseno = vyzkouseno;
    r.aktualNet = aktualNet;
    r.datum = datum;
    r.autor = autor;
    r.obrazek = obrazek;
    r.puvod = puvod;
    return r;
}
