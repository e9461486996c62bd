// The commands and the count of panel 4 follow the grid however its rows and selection change.
#include "MainWindowFixture.h"

#include "core/Database.h"
#include "core/Language.h"
#include "core/Settings.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <functional>

namespace {
// "11304 10 11302": the count text of panel 4 for n listed recipes.
QString countText(int n)
{
    // An empty list leaves the panel blank instead of showing a zero. The tests below for up to 4
    // rely on zero having been dealt with here.
    if (n == 0)
        return QString();
    // Czech has separate forms for 1, for 2 to 4 and for 5 and more: 2 gives 11321 and 11319,
    // while 11 gives 11304 and 11302.
    const char* a = n == 1 ? "11320" : n <= 4 ? "11321" : "11304";
    const char* b = n == 1 ? "11318" : n <= 4 ? "11319" : "11302";
    return TextLokalizace(a) + " " + QString::number(n) + " " + TextLokalizace(b);
}

// Follows the same three forms for marked rows, with the same nouns as countText. There is no
// branch for zero, so call it with 1 or more.
QString markedText(int n)
{
    const char* a = n == 1 ? "11343" : n <= 4 ? "11344" : "11342";
    const char* b = n == 1 ? "11318" : n <= 4 ? "11319" : "11302";
    return TextLokalizace(a) + " " + QString::number(n) + " " + TextLokalizace(b);
}

// The commands of the menu bar and the context menu that act on the selected recipe.
const char* const kOnRecipe[] = {"MZobrazit",        "MZobrazitFull",  "MOpravit",    "MVymazat",  "MPopZobrazit",
                                 "MPopZobrazitShow", "MPopOpravit",    "MPopTisk",    "MPopKosik", "MPopEmail",
                                 "MPopVymazat",      "MPopVyzkouseno", "MPopOblibeny"};
// Kept apart from kOnRecipe because these stay enabled with no recipe selected; a press must then
// come to nothing by itself.
const char* const kToolbar[] = {"SmartButNovy",    "SmartButZobrazit", "SmartButZobrazitFull", "SmartButOpravit",
                                "SmartButVymazat", "SmartButTisk",     "SmartButTiskFronta",   "SmartButKosikFronta",
                                "SmartButNajit",   "SmartButMenu"};
}

class SelectionTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Every window the commands open is there, as in the finished program.
        for (const char* name : {"FRead.view", "FRead.edit", "FRead.new", "FShowRecept", "FPrint", "TiskReceptu",
                                 "NakupniKosik", "FSearch", "FMenu", "FSendRecept"})
            Okna::registrovat(QLatin1String(name), [](const QString&) {});
        // The window was opened by the base SetUp, before these handlers were registered, so the
        // states of its commands have to be worked out again.
        w->updateCommandStates();
        w->resize(1200, 760);
        // Lets the new size reach the grid before clickRow asks for cell positions.
        QApplication::processEvents();
    }
    // Rows are counted from 1 here and from 0 in the model, so clickRow(3) clicks model row 2.
    void clickRow(int row)
    {
        QTableView* view = w->gridView();
        const QRect cell = view->visualRect(w->grid()->index(row - 1, 3));
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    // A recipe saved elsewhere (as the recipe window saves one).
    void addRecipe(const QString& id, int kategorie)
    {
        // Writes to the database and leaves the grid alone: the recipe appears after
        // insertRecipeFirst or a fresh load. The id goes into the SQL as it stands, so it must
        // hold no apostrophe.
        ExecOrFail("INSERT INTO Recepty (ID, Nazev, Kategorie, Datum) VALUES ('" + id + "', 'Nový " + id + "', "
                   + QString::number(kategorie) + ", 40000)");
    }
};

TEST_F(SelectionTest, CommandsFollowTheSelectionHoweverItChanges)
{
    struct Case {
        const char* how;
        std::function<void()> change;
        bool hasRecipe;
    };
    // The cases run in order on one window, each starting from what the one before left behind, so
    // moving or removing one can change the outcome of those after it.
    const Case cases[] = {
        {"a mouse click on row 3", [&] { clickRow(3); }, true},
        {"the selection cleared", [&] { w->gridView()->clearSelection(); }, false},
        {"a mouse click on row 5 with none selected", [&] { clickRow(5); }, true},
        {"the Down key", [&] { QTest::keyClick(w->gridView(), Qt::Key_Down); }, true},
        {"a list without recipes", [&] { w->KlikUzlu(66); }, false},
        {"all recipes listed again", [&] { w->ZobrazitVsechnyRecepty(); }, true},
        {"a refresh after the selection was cleared",
         [&] {
             // The refresh is expected to select a row again, although nothing was selected before
             // it.
             w->gridView()->clearSelection();
             w->RefresGridu();
         },
         true},
        {"the selection set by the program", [&] { w->selectRow(7); }, true},
        {"the selected recipe deleted",
         [&] {
             // The answer has to be waiting before the command asks its question. After the
             // deletion another recipe must be selected.
             Dialogs::setNextAnswer(Msg::Yes);
             w->runMenuCommand("SmartButVymazat");
         },
         true},
        {"a new recipe put in above an empty list",
         [&] {
             // Node 66 has no recipes, so the new one is the sole candidate for the selection.
             w->KlikUzlu(66);
             addRecipe("N1", 1);
             w->insertRecipeFirst("N1");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.change();
        QApplication::processEvents();
        EXPECT_EQ(!w->selectedId().isEmpty(), c.hasRecipe);
        for (const char* key : kOnRecipe)
            EXPECT_EQ(w->menuAction(key)->isEnabled(), c.hasRecipe) << key;
        // The toolbar's ten buttons are always there to press.
        for (const char* key : kToolbar)
            EXPECT_TRUE(w->menuAction(key)->isEnabled()) << key;
    }
}

TEST_F(SelectionTest, ToolbarButtonsWithoutARecipeDoNothing)
{
    int opened = 0;
    for (const char* name : {"FRead.view", "FRead.edit", "FShowRecept"})
        Okna::registrovat(QLatin1String(name), [&](const QString&) { ++opened; });
    w->KlikUzlu(66);
    ASSERT_EQ(w->grid()->rows(), 0);
    // No window, no message and still 10 recipes: even the delete button must stop before its
    // question.
    for (const char* key : {"SmartButZobrazit", "SmartButZobrazitFull", "SmartButOpravit", "SmartButVymazat"})
        w->menuAction(key)->trigger();
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT count(*) FROM Recepty")), "10");
}

TEST_F(SelectionTest, CountFollowsNewDeletedAndRefreshedRows)
{
    struct Case {
        const char* how;
        std::function<void()> change;
        QString expected;
    };
    // The state carries over from case to case. The recipes in the database go from 10 to 11 with
    // N1, 12 with N2, 11 after N2 is deleted, 12 with N3 and 10 once the two marked ones are gone.
    const Case cases[] = {
        {"a new recipe above the whole list",
         [&] {
             addRecipe("N1", 1);
             w->insertRecipeFirst("N1");
         },
         countText(11)},
        {"a new recipe above a list of one",
         [&] {
             w->NacteniReceptuDoGridu("Kategorie=21", RazeniSloupec());
             // N2 is of category 1 and the list holds category 21, yet a recipe put in first is
             // listed and counted all the same: 1 and 1 make 2.
             addRecipe("N2", 1);
             w->insertRecipeFirst("N2");
         },
         countText(2)},
        {"the selected recipe deleted",
         [&] {
             // Row 1 is N2, just put in at the top, so the list goes back to its one recipe.
             w->selectRow(1);
             Dialogs::setNextAnswer(Msg::Yes);
             w->runMenuCommand("MVymazat");
         },
         countText(1)},
        {"a refresh after a recipe was added elsewhere",
         [&] {
             // N1 moves into the listed category behind the grid's back. The refresh reads the
             // same condition again and finds 2.
             ExecOrFail("UPDATE Recepty SET Kategorie = 21 WHERE ID = 'N1'");
             w->RefresGridu();
         },
         countText(2)},
        {"a new recipe while two rows are marked",
         [&] {
             w->ZobrazitVsechnyRecepty();
             // The marks must outlast the insertion above them, so the panel shows 12 listed and 2
             // marked.
             w->OznacitRadek(2);
             w->OznacitRadek(3);
             addRecipe("N3", 2);
             w->insertRecipeFirst("N3");
         },
         countText(12) + " / " + markedText(2)},
        {"a marked recipe deleted through the marks",
         [&] {
             // Deleting goes by the marks when there are some: both marked recipes go, and 12
             // becomes 10.
             Dialogs::setNextAnswer(Msg::Yes);
             w->runMenuCommand("MVymazat");
         },
         countText(10)},
        {"a new recipe before the first list",
         [&] {
             // With this setting off the window opens without a list. Its two empty rows are no
             // recipes, so the count after the insertion is 1 and not 3.
             Konfigurace(25) = "False";
             openWindow();
             ASSERT_EQ(w->grid()->rows(), 2); // the two empty rows
             addRecipe("N4", 3);
             w->insertRecipeFirst("N4");
         },
         countText(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.change();
        // No events are run between the change and this check, so the count must be right as soon
        // as the change returns.
        EXPECT_EQ(w->statusText(4), c.expected);
    }
}
