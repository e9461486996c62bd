// The print document and the basket of the main window, filled by the print and basket commands.
#include "MainWindowFixture.h"

#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "printing/RichDocument.h"

#include <QAction>
#include <QTextDocument>

namespace {
// Gives R01 and R02 known ingredients and servings, then lists the whole collection so that rowOf
// can find both recipes.
class SharedDocumentsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the updates need its open database and the click
        // needs its window.
        MainWindowFixture::SetUp();
        // char(13,10) is a CR LF pair, so R01 holds two ingredient lines against the single one of
        // R02; the basket test counts on that.
        ExecOrFail("UPDATE Recepty SET Suroviny = '1 kg brambor' || char(13,10) || '2 cibule', PocetOsob = 2 "
                   "WHERE ID = 'R01'");
        ExecOrFail("UPDATE Recepty SET Suroviny = '5 stroužků česneku', PocetOsob = 4 WHERE ID = 'R02'");
        w->KlikUzlu(1);
    }
    // Grid rows count from 1 and list positions from 0. An id that is not listed gives -1 + 1 = 0,
    // which is no row.
    int rowOf(const QString& id) const { return static_cast<int>(listedIds().indexOf(id)) + 1; }
};
}

TEST_F(SharedDocumentsTest, PrintCommandsAppendTheMarkedRecipesOnce)
{
    ASSERT_TRUE(Okna::existuje("TiskReceptu"));
    ASSERT_TRUE(Okna::existuje("NakupniKosik"));
    EXPECT_TRUE(w->menuAction("MPopTisk")->isEnabled());
    EXPECT_TRUE(w->menuAction("SmartButTiskFronta")->isEnabled());
    EXPECT_FALSE(w->FReceptPrint()->document()->isUndoRedoEnabled());
    EXPECT_FALSE(w->FNakupniListekPrint()->document()->isUndoRedoEnabled());

    w->OznacitRadek(rowOf("R01"));
    w->OznacitRadek(rowOf("R02"));
    // Read before the command runs, so the later comparison shows that the command put the old
    // status text back.
    const QString before = w->statusText(4);
    w->menuAction("MPopTisk")->trigger();
    const QString text = w->FReceptPrint()->text();
    EXPECT_TRUE(text.contains("Bramborová polévka"));
    EXPECT_TRUE(text.contains("Česnečka"));
    EXPECT_LT(text.indexOf("Bramborová polévka"), text.indexOf("Česnečka"));
    EXPECT_EQ(TiskFrontaID(), "R01,R02");
    EXPECT_EQ(w->indicatorIcon(2), "TiskA");
    EXPECT_EQ(w->statusText(4), before); // the progress text was put back

    // The toolbar's command adds nothing that is already there.
    w->menuAction("SmartButTiskFronta")->trigger();
    EXPECT_EQ(w->FReceptPrint()->text(), text);

    // Emptying the document empties the list, so the recipes can come again.
    w->FReceptPrint()->setText("");
    EXPECT_EQ(TiskFrontaID(), "");
    EXPECT_EQ(w->indicatorIcon(2), "TiskN");
}

TEST_F(SharedDocumentsTest, BasketCommandsAppendIngredientLines)
{
    w->selectRow(rowOf("R02"));
    w->menuAction("MPopKosik")->trigger();
    EXPECT_EQ(KosikFrontaID(), "R02");
    EXPECT_EQ(w->indicatorIcon(3), "KosikA");
    w->selectRow(rowOf("R01"));
    w->menuAction("SmartButKosikFronta")->trigger();
    EXPECT_EQ(KosikFrontaID(), "R02,R01");
    const QString basket = w->FNakupniListekPrint()->text();
    // One line from R02 and two from R01 make three parts; a line break after the last ingredient
    // would make a fourth.
    EXPECT_EQ(basket.split("\r\n").size(), 3) << basket.toStdString();
    EXPECT_TRUE(basket.contains("česneku"));
    EXPECT_TRUE(basket.contains("brambor"));
}

TEST_F(SharedDocumentsTest, TheRecipeWindowQueuesItsRecipeThroughTheRegistry)
{
    // The recipe window sets the queue to its recipe and runs the builder by name.
    VybraneID() = "R02";
    EXPECT_TRUE(Okna::otevrit("TiskReceptu"));
    EXPECT_EQ(TiskFrontaID(), "R02");
    EXPECT_TRUE(w->FReceptPrint()->text().startsWith("Česnečka"));
    EXPECT_TRUE(Okna::otevrit("NakupniKosik"));
    EXPECT_EQ(w->FNakupniListekPrint()->text().trimmed().isEmpty(), false);
}

TEST_F(SharedDocumentsTest, BuildersLeaveWithTheMainWindow)
{
    FMain::destroy();
    // The window is gone after destroy(), so the fixture's pointer must not keep its address.
    w = nullptr;
    EXPECT_FALSE(Okna::existuje("TiskReceptu"));
    EXPECT_FALSE(Okna::existuje("NakupniKosik"));
}
