/*
 * Sets up a main window over three known recipes for tests of the recipe window, and takes it down
 * again. The rows and the one picture file are written first, then the window registry and the
 * shared selection are reset, and only then is the main window created. Tests open the recipe
 * window through openRecipe and read results back from the table or the grid.
 */
#include "RecipeWindowFixture.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/PickedRecipes.h"
#include "core/SqlConnection.h"
#include "core/WindowRegistry.h"
#include "recipes/FJednotky.h"
#include "recipes/FRead.h"
#include "recipes/RecipeWindowSetup.h"

#include <QApplication>
#include <QImage>
#include <QTest>

void RecipeWindowFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    startCore();
    // Stored texts are cleaned: no apostrophes or double quotes, CR LF between lines.
    ExecOrFail(QStringLiteral(
        "INSERT INTO Recepty (ID, Nazev, Kategorie, CasovaNarocnost, Narocnost, Autor, Puvod, Hodnoceni, Suroviny, "
        "Postup, Obrazek, PocetOsob, Vyzkouseno, Poznamka, Neprepocitavat, Oblibeny, Datum, Odeslano, AktualNet) VALUES "
        "('R01', 'Bramborová polévka', 2, 40, 1, 'Babička', 1, 3, '500 g brambor\r\n1 l vody\r\n2 lžíce hladké mouky', "
        "'Brambory oloupejte a nakrájejte na kostky.\r\nVařte doměkka, zahustěte jíškou.', NULL, 4, 1, "
        "'Nejlepší je druhý den', 0, 1, 45323, 1, 0)"));
    // R02 has a picture, no author and no note, and is excluded from recalculation. Odeslano and
    // AktualNet are left to the table's defaults.
    ExecOrFail(QStringLiteral(
        "INSERT INTO Recepty (ID, Nazev, Kategorie, CasovaNarocnost, Narocnost, Autor, Puvod, Hodnoceni, Suroviny, "
        "Postup, Obrazek, PocetOsob, Vyzkouseno, Poznamka, Neprepocitavat, Oblibeny, Datum) VALUES "
        "('R02', 'Svíčková na smetaně', 21, 180, 3, NULL, 0, 2, '1 kg hovězí svíčkové\r\n200 ml smetany', "
        "'Maso prošpikujte a upečte.', 'R02.JPG', 6, 0, NULL, 1, 0, 40000)"));
    // R03 covers the gaps: no ingredients, no date, and a picture name for which no file is
    // written.
    ExecOrFail(QStringLiteral(
        "INSERT INTO Recepty (ID, Nazev, Kategorie, CasovaNarocnost, Narocnost, Autor, Puvod, Hodnoceni, Suroviny, "
        "Postup, Obrazek, PocetOsob, Vyzkouseno, Poznamka, Neprepocitavat, Oblibeny, Datum) VALUES "
        "('R03', 'Česnečka', 2, 15, 0, NULL, 2, 5, NULL, 'Česnek utřete se solí.', 'chybi.jpg', 2, 0, NULL, 0, 0, NULL)"));
    // R02's picture was packed on another system: its stored name differs in letter case.
    QImage picture(800, 600, QImage::Format_RGB32);
    // A pattern instead of one flat colour. Red runs from 180 to 239 and green from 90 to 169, so
    // both stay within a byte; the pixel at x 70, y 85 gets 190 and 95.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(180 + x % 60, 90 + y % 80, 40));
    ASSERT_TRUE(picture.save(path(QStringLiteral("Pictures/r02.jpg")), "JPG"));
    // The registry, the selected id and the change flag are shared by the whole program, so
    // whatever an earlier test left in them is cleared here.
    Okna::zapomenout();
    RegistraceOknaReceptu();
    VybraneID().clear();
    ZmenaReceptu() = false;
    Dialogs::clear();
    w = FMain::instance();
    w->show();
    QApplication::processEvents();
}

void RecipeWindowFixture::TearDown()
{
    // The other windows go before the main window, and the folder with the database goes last, so
    // it outlasts the windows that were built on it.
    FRead::destroy();
    FJednotky::destroy();
    FMain::destroy();
    w = nullptr;
    Okna::zapomenout();
    ProgramFolderFixture::TearDown();
}

void RecipeWindowFixture::openRecipe(const QString& entry, const QString& id, std::function<void(FRead*)> steps)
{
    // An empty id leaves the current selection as it is, which suits opening a new recipe.
    if (!id.isEmpty())
        VybraneID() = id;
    // The steps must be waiting before the window opens, because a modal window holds up the call
    // to otevrit until it closes.
    const auto outcome = whenShown(QStringLiteral("FRead"),
                                   [steps](QWidget* window) { steps(static_cast<FRead*>(window)); });
    ASSERT_TRUE(Okna::otevrit(entry));
    // Without this check, a window that did not appear would let the test pass with its steps
    // skipped.
    EXPECT_TRUE(outcome->ran);
}

QVariant RecipeWindowFixture::column(const QString& id, const QString& name) const
{
    return ProvedeniSQL(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM Recepty WHERE ID = ") + HodnotaSQL(id));
}

int RecipeWindowFixture::gridRow(const QString& id) const
{
    // Recipes start at row 1 and column 2 holds the id, which leaves 0 free to mean not listed.
    for (int r = 1; r <= w->grid()->rows(); ++r)
        if (w->grid()->text(r, 2) == id)
            return r;
    return 0;
}
