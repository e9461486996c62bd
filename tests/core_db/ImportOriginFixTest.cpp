// Recipes an earlier build's import wizard stored as the user's own get the origin of imported
// recipes once, when the file is opened; the user's own recipes and those already marked stay.
#include "support/ProgramFolderFixture.h"

#include "core/Database.h"
#include "core/SqlConnection.h"
#include "core/Upgrade.h"

#include <QMap>

namespace {
class ImportOriginFix : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        ExecOrFail("DELETE FROM Recepty");
    }
    static void recipe(const QString& id, const QString& difficulty, int origin, const QString& note)
    {
        ExecOrFail("INSERT INTO Recepty (ID,Nazev,Narocnost,Puvod,Poznamka,Odeslano) VALUES (" + LiteralSQL(id) + ","
                   + LiteralSQL(id) + "," + difficulty + "," + QString::number(origin) + ","
                   + (note.isEmpty() ? QStringLiteral("NULL") : LiteralSQL(note)) + ",0)");
    }
    static QMap<QString, int> origins()
    {
        QMap<QString, int> m;
        SqlQuery q(*Spojeni(), "SELECT ID,Puvod FROM Recepty");
        while (q.next())
            m.insert(q.text(0), q.text(1).toInt());
        return m;
    }
};
}

TEST_F(ImportOriginFix, ImportedRecipesStoredAsOwnAreToldApartOnce)
{
    // The recipe window always writes the difficulty; the wizard's file and page imports never did.
    recipe("vlastni", "0", 0, "");
    recipe("vlastni-s-adresou", "2", 0, "https://recepty.example/gulas");
    recipe("ze-souboru", "NULL", 0, "Výtěžek: 4 porce");
    recipe("ze-stranky", "NULL", 0, "https://recepty.example/gulas");
    recipe("ze-stranky-http", "NULL", 0, "http://recepty.example/bramboraky");
    recipe("adresa-v-textu", "NULL", 0, "Podle https://recepty.example/ upraveno");
    recipe("bez-poznamky", "NULL", 0, "");
    recipe("z-vymeny", "NULL", 1, "");
    recipe("z-internetu", "1", 2, "");

    ASSERT_TRUE(OpravaPuvoduImportu(*Spojeni()));
    const QMap<QString, int> expected{{"vlastni", 0},      {"vlastni-s-adresou", 0}, {"ze-souboru", 1},
                                      {"ze-stranky", 2},   {"ze-stranky-http", 2},   {"adresa-v-textu", 1},
                                      {"bez-poznamky", 1}, {"z-vymeny", 1},          {"z-internetu", 2}};
    EXPECT_EQ(origins(), expected);

    // Once per file: a recipe stored afterwards without a difficulty is left as it came.
    recipe("pozdeji", "NULL", 0, "");
    ASSERT_TRUE(OpravaPuvoduImportu(*Spojeni()));
    EXPECT_EQ(origins().value("pozdeji", -1), 0);
}
