/*
 * Seeds and reads back recipes for the exchange tests through the shared connection Spojeni(), so
 * the database must be open before the calls that use it. Stored recipes are returned as plain
 * text lists, which tests compare whole or by column constant.
 */
#include "ImportExportSupport.h"

#include "core/Database.h"
#include "support/Seed.h"

#include <QFile>

void SeedExportRecipes(const QString& pictures)
{
    SeedRecipe a = Recipe("E1", QStringLiteral("Guláš"), 21, 90, 2, 3, false, true, false, 40000, QStringLiteral("Máma"),
                          "gulas.jpg", 1);
    a.suroviny = QStringLiteral("500 g masa\r\n2 cibule");
    a.postup = QStringLiteral("Dusíme.\r\nPodáváme.");
    SeedRecipe b = Recipe("E2", QStringLiteral("Čaj"), 13, 5, 0, 0, false, false, false, 40001, QString(), "chybi.jpg");
    SeedRecipe c = Recipe("E3", QStringLiteral("Salát „po domácku“"), 5, 0, 1, 1, false, false, false, 40002,
                          QStringLiteral("Jana Nováková"));
    c.suroviny = QStringLiteral("1 okurka\r\n2 rajčata\r\nsůl");
    c.postup = QStringLiteral("Nakrájíme a osolíme.");
    SeedRecipes({a, b, c});
    ExecOrFail("UPDATE Recepty SET Poznamka='Pozor, pálí' WHERE ID='E1'");
    // These updates need the rows SeedRecipes() has just stored. The two NULLs in E3 are the empty
    // number fields that the package round trip expects back as 0.
    ExecOrFail("UPDATE Recepty SET CasovaNarocnost=NULL, PocetOsob=NULL, Odeslano=1, Neprepocitavat=1 WHERE ID='E3'");
    WriteAll(pictures + QStringLiteral("/gulas.jpg"), "JPEG-gulas");
}

QString FixturePath(const QString& name)
{
    // MORVELINA_SOURCE_DIR has to be a string literal, as it is joined with the next one at
    // compile time.
    return QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/exchange/") + name;
}

QByteArray Fixture(const QString& name)
{
    return ReadAll(FixturePath(name));
}

QStringList StoredRecipe(const QString& id)
{
    // The column order must match the enum in the header; a column added in one place only shifts
    // the later indexes unnoticed.
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID,Nazev,Kategorie,CasovaNarocnost,Narocnost,Autor,Puvod,Hodnoceni,"
                                          "PocetOsob,Suroviny,Postup,Poznamka,Obrazek,Vyzkouseno,Oblibeny,"
                                          "Neprepocitavat,Odeslano,AktualNet FROM Recepty WHERE ID=")
                               + LiteralSQL(id));
    if (!q.next())
        return {};
    QStringList values;
    for (int i = 0; i < q.columnCount(); ++i)
        values << q.text(i);
    return values;
}

int RecipeCount()
{
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT COUNT(*) FROM Recepty"));
    // -1 keeps a query without a row from passing as an empty table.
    return q.next() ? static_cast<int>(q.integer(0)) : -1;
}

void RecordingProgress::begin(int max, const QString& cap, const QString& inf, const QString& icon)
{
    ++begun;
    maximum = max;
    caption = cap;
    info = inf;
    iconKey = icon;
}
