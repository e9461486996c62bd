// Recipes the import wizard stores (a web page, a recipe file, a package, a delimited file) carry
// the origin of imported recipes, so that sending the user's own recipes to the maker never
// offers them; the user's own recipe still goes.
#include "core/Database.h"
#include "core/SqlConnection.h"
#include "formats/ExchangeDataFile.h"
#include "imports/ImportSaving.h"
#include "imports/RecipeFileImport.h"
#include "imports/WebImport.h"
#include "online/OwnRecipesMail.h"
#include "support/HttpServer.h"
#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
class ImportOrigin : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        ExecOrFail("DELETE FROM Recepty");
    }
    // The records of `data` stored as the wizard's saving step stores them.
    static void save(VolbyImportu& volby, DataImportu& data)
    {
        const VysledekUlozeni v = UlozeniImportu(volby, data, VolbyUlozeni());
        EXPECT_GT(v.ulozeno, 0) << v.text.toStdString();
    }
    static void records(VolbyImportu& volby, DataImportu& data, const QString& type, const QStringList& order,
                        const QVector<QStringList>& rows)
    {
        volby = VolbyImportu();
        volby[SlotImportu::Typ] = type;
        volby[SlotImportu::PoradiPoli] = order.join(QLatin1Char(';'));
        data = DataImportu();
        data.zaznamy = PoleImportu(static_cast<int>(order.size()), static_cast<int>(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int f = 0; f < order.size(); ++f)
                data.zaznamy(f, r) = rows[r].value(f);
    }
    static QString origin(const QString& name)
    {
        SqlQuery q(*Spojeni(), "SELECT Puvod FROM Recepty WHERE Nazev=" + LiteralSQL(name));
        return q.next() ? q.text(0) : QStringLiteral("none");
    }
    static QString idOf(const QString& name)
    {
        SqlQuery q(*Spojeni(), "SELECT ID FROM Recepty WHERE Nazev=" + LiteralSQL(name));
        return q.next() ? q.text(0) : QString();
    }
};
}

TEST_F(ImportOrigin, ImportedRecipesAreNeverOfferedAsTheUsersOwn)
{
    VolbyImportu volby;
    DataImportu data;

    // A web page served on 127.0.0.1.
    HttpServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(
        server.put("gulas.html",
                   QStringLiteral("<html><head><script type=\"application/ld+json\">{\"@context\":\"https://schema.org\","
                                  "\"@type\":\"Recipe\",\"name\":\"Guláš ze stránky\",\"recipeIngredient\":[\"1 kg masa\"],"
                                  "\"recipeInstructions\":\"Dusíme.\"}</script></head><body></body></html>")
                       .toUtf8()));
    volby[SlotImportu::Typ] = QStringLiteral("WEB");
    const VysledekWebu web = NacteniWebu({server.url("gulas.html")}, volby, data);
    ASSERT_TRUE(web.chyby.isEmpty()) << web.chyby.first().duvod.toStdString();
    save(volby, data);

    // A recipe file of another cookbook.
    const QString file = path("in/recepty.mmf");
    QDir().mkpath(path("in"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Zelnice ze souboru\r\n"
            " Categories: Soups\r\n   Servings: 4\r\n\r\n    500 g  Zeli\r\n\r\nUvarit.\r\nMMMMM\r\n");
    f.close();
    volby = VolbyImportu();
    volby[SlotImportu::Typ] = QStringLiteral("MMF");
    volby[SlotImportu::Cesta] = file;
    ASSERT_EQ(NacteniSouboruReceptu(volby, data).stav, VysledekNacteni::Nacteno);
    save(volby, data);

    // A package whose sender's own recipe (origin 0) and internet recipe (origin 2) come in.
    QStringList own = {"PKG1", "2", "Koláč z balíčku", "", "Upéct.", "4", "60", "0", "1", "Eva", "0", "", "0", "0", "", "0"};
    QStringList net = {"PKG2", "2", "Buchty z balíčku", "", "Upéct.", "4", "60", "0", "1", "Eva", "0", "", "2", "1",
                       "",     "0"};
    records(volby, data, "MVF", NazvyPoliMVD(), {own, net});
    save(volby, data);

    // A delimited text file without an origin column.
    records(volby, data, "CSV", {"Nazev", "Postup"}, {{"Bramboráky z CSV", "Smažíme."}});
    save(volby, data);

    // The user's own recipe, as the recipe window stores it.
    ExecOrFail("INSERT INTO Recepty (ID,Nazev,Kategorie,Narocnost,Puvod,Postup,Odeslano,Datum) "
               "VALUES ('VLASTNI','Můj perník',2,1,0,'Péct.',0,45000)");

    EXPECT_EQ(origin("Guláš ze stránky").toStdString(), "2");
    EXPECT_EQ(origin("Zelnice ze souboru").toStdString(), "1");
    EXPECT_EQ(origin("Koláč z balíčku").toStdString(), "1");
    EXPECT_EQ(origin("Buchty z balíčku").toStdString(), "2");
    EXPECT_EQ(origin("Bramboráky z CSV").toStdString(), "1");
    EXPECT_EQ(NeodeslaneReceptyID(), QStringList{"VLASTNI"});
    EXPECT_EQ(PocetNeodeslanychReceptu(), 1);
}
