/*
 * Seeds three recipes on a started core, empties the shared ID lists and keeps copies of the two
 * settings that printing tests may change. Settings and lists live outside the fixture object, so
 * TearDown() puts the settings back and empties the lists again before the base class clears up.
 */
#include "PrintFixture.h"

#include "support/Seed.h"

#include "core/PickedRecipes.h"
#include "core/Settings.h"

void PrintFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    startCore();
    m_scaling = Konfigurace(5);
    m_servings = PocetPorci();
    SeedRecipe a = Recipe(QStringLiteral("A1"), QStringLiteral("Bramboráky"), 1, 30, 1, 3, false, true, false, 0,
                          QStringLiteral("Jana Nováková"));
    a.suroviny = QStringLiteral("1 kg brambor\r\n2 vejce\r\nNa smažení:\r\n1 dl oleje\r\n");
    a.postup = QStringLiteral("Brambory nastrouháme.\r\nSmažíme dozlatova.");
    SeedRecipe b = Recipe(QStringLiteral("B2"), QStringLiteral("Cukrová poleva"), 2, 5, 0, 0, false, false, false, 0);
    // Blanks at both ends and the quotes belong to the stored text, so this recipe gives the tests
    // untidy input.
    b.suroviny = QStringLiteral("  200 g cukru\r\n'trocha' vody  ");
    b.postup = QStringLiteral("Rozmícháme.");
    SeedRecipe c = Recipe(QStringLiteral("C3"), QStringLiteral("Voda"), 2, 1, 0, 0, false, false, false, 0);
    SeedRecipes({a, b, c});
    ExecOrFail(QStringLiteral("UPDATE Recepty SET PocetOsob = 2 WHERE ID = 'A1'"));
    // NULL rather than 0: no number of servings is stored at all.
    ExecOrFail(QStringLiteral("UPDATE Recepty SET PocetOsob = NULL, Neprepocitavat = 1 WHERE ID = 'B2'"));
    VybraneID().clear();
    TiskFrontaID().clear();
    KosikFrontaID().clear();
    VytvareniDokumentu() = false;
}

void PrintFixture::TearDown()
{
    Konfigurace(5) = m_scaling;
    PocetPorci() = m_servings;
    VybraneID().clear();
    TiskFrontaID().clear();
    KosikFrontaID().clear();
    ProgramFolderFixture::TearDown();
}
