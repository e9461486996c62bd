/*
 * Drives the navigation tree and the recipe grid of the main window against a known set of ten
 * recipes, R01 to R10. A click on a node picks a condition, the condition fills the grid, and the
 * tests then read back the listed ids, the heading, the status line and the SQL text. Header
 * clicks reorder the current list, and typed letters move the selection within it. Sort order,
 * layout and settings are shared state kept in the database, so some tests close and reopen the
 * window to see them survive. Nodes, grid rows and grid columns count from 1, while Qt's own model
 * and header indexes count from 0.
 */
#include "MainWindowFixture.h"
#include "support/KeptEnergy.h"

#include "core/Database.h"
#include "core/RecipeListQuery.h"
#include "core/SearchNode.h"
#include "core/SqlConnection.h"
#include "core/SqlFunctions.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "mainwindow/FSplash.h"
#include "mainwindow/MainWindowSetup.h"
#include "toolkit/AppWindows.h"
#include "core/WindowRegistry.h"
#include "mainwindow/NavigationNodes.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include "core/Categories.h"
#include "toolkit/IconMap.h"
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using Ids = QSet<QString>;

TEST_F(MainWindowFixture, StartsListingAllRecipesSortedByName)
{
    // VsechnyRecPoSpusteni is on in the shipped settings.
    EXPECT_EQ(w->grid()->rows(), 10);
    EXPECT_EQ(listedIds().first(), "R01"); // Bramborová polévka
    EXPECT_EQ(listedIds().at(1), "R07");   // Čaj s citronem: Č after B, before K
    EXPECT_EQ(listedIds().last(), "R09");  // Zelný salát
    // The heading is the node's text behind one leading space, which the expected value has to
    // include.
    EXPECT_EQ(w->FNadpis()->text(), " " + TextLokalizace("01901"));
    // The status line is built from a text before the number and a text after it; both change with
    // the count, as CountTexts checks.
    EXPECT_EQ(w->statusText(4), TextLokalizace("11304") + " 10 " + TextLokalizace("11302"));
    EXPECT_TRUE(w->node(1)->isExpanded());
    EXPECT_EQ(w->selectedRow(), 1);
}

TEST_F(MainWindowFixture, EachKindOfNodeListsItsRecipes)
{
    // Node numbers are positions in the whole tree, counted from 1, so inserting a node shifts the
    // numbers of those after it.
    struct Case {
        int node;
        Ids expected;
    } cases[] = {
        {11, {"R01", "R02"}},        // category 2
        {12, {"R03", "R04", "R05"}}, // group 3: its sub-categories, not its own number
        {28, {"R03"}},               // sub-category 21
        {63 + 2, {"R07"}},           // sub-category 73
        {68, {"R06", "R08"}},        // one star
        {70, {"R01", "R03"}},        // three stars
        {71, {"R07", "R09"}},        // up to 10 minutes
        {72, {"R02", "R05"}},        // 30 minutes is "up to 30"
        {73, {"R01", "R08"}},
        {74, {"R06", "R10"}},
        {76, {"R03", "R04"}},                     // 121 minutes is "over 2 hours"
        {78, {"R04", "R06", "R08", "R10"}},       // difficulty 2
        {5, {"R01", "R03"}},                      // favourites
        {6, {"R01", "R04", "R05", "R06", "R10"}}, // new: last 30 days, today included
        {7, {"R05", "R06"}},                      // last imported
    };
    for (const Case& c : cases) {
        w->KlikUzlu(c.node);
        // Compared as sets: this test is about which recipes a node selects, and the order is left
        // to the sorting tests.
        EXPECT_EQ(listedSet(), c.expected) << "node " << c.node;
        EXPECT_EQ(w->FNadpis()->text(), " " + w->node(c.node)->text(0)) << c.node;
    }
}

// The nodes' conditions are the texts the list, the header click and the stored searches have
// always had, and each reads back into a search tree that writes it again.
TEST(NavigationConditions, TextsOfTheNodes)
{
    // The nodes are built without a window or a database here, which lets their conditions be
    // checked as plain text.
    const QVector<NavigationNode> nodes = UzlyStromu({});
    // Node numbers start at 1 and the vector at 0, so node 11 is element 10.
    auto tagOf = [&](int index) { return nodes.at(index - 1).tag; };
    // The group's condition names each of its sub-categories, 21 to 44, joined by OR. The group's
    // own number 3 is not among them.
    QStringList group;
    for (int k = 21; k <= 44; ++k)
        group << "Kategorie=" + QString::number(k);
    // The last four cases get their condition from a function, with the number of days and today's
    // day number passed in. With 7 days and today 45000 the range starts at 45000 - 7 = 44993. The
    // text "x" is no number, so 30 days apply and the range starts at 44970. Element 4 is node 5
    // and element 5 is node 6.
    const struct {
        QString condition;
        QString expected;
    } cases[] = {
        {tagOf(11), "Kategorie=2"},
        {tagOf(12), group.join(" OR ")},
        {tagOf(28), "Kategorie=21"},
        {tagOf(7), "AktualNet=1"},
        {tagOf(70), "Hodnoceni=3"},
        {tagOf(71), "CasovaNarocnost<=10"},
        {tagOf(72), "CasovaNarocnost>10 AND CasovaNarocnost<=30"},
        {tagOf(75), "CasovaNarocnost>90 AND CasovaNarocnost<=120"},
        {tagOf(76), "CasovaNarocnost>120"},
        {tagOf(78), "Narocnost=2"},
        {PrikazUzlu(nodes.at(4), "30", 45000).condition, "Oblibeny=1"},
        {PodminkaRazeni(&nodes.at(4), "30", 45000), "Oblibeny=1"},
        {PrikazUzlu(nodes.at(5), "7", 45000).condition, "Datum BETWEEN 44993 AND 45000"},
        {PodminkaNovych("x", 45000), "Datum BETWEEN 44970 AND 45000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.condition, c.expected);
        // The round trip must give the identical text, not just an equivalent condition, so the
        // writer has to keep the spacing, the order and the absence of brackets.
        EXPECT_EQ(SqlOf(ParseCondition(c.condition)), c.expected);
    }
}

TEST_F(MainWindowFixture, NewRecipesNodeFollowsSetting)
{
    // An empty, non-numeric or negative setting falls back to 30 days, which gives the same five
    // recipes as the default.
    for (const char* days : {"", "abc", "-4"}) {
        Konfigurace(34) = days;
        w->KlikUzlu(6);
        EXPECT_EQ(listedSet(), Ids({"R01", "R04", "R05", "R06", "R10"})) << days;
    }
    Konfigurace(34) = "1";
    w->KlikUzlu(6);
    // One day back means yesterday and today, since both ends of the range are included.
    EXPECT_EQ(listedSet(), Ids({"R05", "R10"}));
    Konfigurace(34) = "0";
    w->KlikUzlu(6);
    // Zero is a valid setting and means today alone; it does not fall back to 30.
    EXPECT_EQ(listedSet(), Ids({"R05"}));
}

TEST_F(MainWindowFixture, LastSearchNode)
{
    w->KlikUzlu(80); // nothing stored yet: every recipe
    EXPECT_EQ(w->grid()->rows(), 10);
    ExecOrFail("UPDATE NastaveniRoz SET ValueN = " + HodnotaSQL("Nazev LIKE |%česneč%|")
               + " WHERE NameN = 'PosledniHledani'");
    w->KlikUzlu(80);
    EXPECT_EQ(listedSet(), Ids({"R02"}));
    // The stored form writes apostrophes as "|".
    ExecOrFail("UPDATE NastaveniRoz SET ValueN = " + HodnotaSQL("Nazev = |O||Brienův koláč|")
               + " WHERE NameN = 'PosledniHledani'");
    w->KlikUzlu(80);
    // The doubled bar inside the text turns into a doubled apostrophe, which SQL reads as one, so
    // the name looked for is O'Brienův koláč.
    EXPECT_EQ(listedSet(), Ids({"R10"}));
}

TEST_F(MainWindowFixture, RootNodeWithoutTagKeepsTheList)
{
    // Lists category 2 first, so there is a list that the click on the untagged node can leave in
    // place.
    w->KlikUzlu(11);
    w->KlikUzlu(2);
    EXPECT_EQ(listedSet(), Ids({"R01", "R02"}));
    // The heading is cleared even though the rows stay, and the status line still counts the two
    // recipes.
    EXPECT_EQ(w->FNadpis()->text(), "");
    EXPECT_EQ(w->statusText(4), TextLokalizace("11321") + " 2 " + TextLokalizace("11319"));
}

TEST_F(MainWindowFixture, CountTexts)
{
    // The texts around the number follow the Czech plural: one form for 1, another for 2 to 4 and
    // a third from 5 up. The counts 1, 4 and 5 hit each form, with 4 and 5 on either side of a
    // boundary.
    struct Case {
        int node;
        const char* a;
        int n;
        const char* b;
    } cases[] = {{28, "11320", 1, "11318"}, {78, "11321", 4, "11319"}, {6, "11304", 5, "11302"}};
    for (const Case& c : cases) {
        w->KlikUzlu(c.node);
        EXPECT_EQ(w->statusText(4), TextLokalizace(c.a) + " " + QString::number(c.n) + " " + TextLokalizace(c.b));
    }
    w->KlikUzlu(69 + 100 - 100 + 0); // two stars
    w->KlikUzlu(66);                 // sub-category 81: nothing
    EXPECT_EQ(w->grid()->rows(), 0);
    // With no rows there is nothing to select, and row 0 stands for that because real rows start
    // at 1.
    EXPECT_EQ(w->selectedRow(), 0);
    // An empty list says so, in the status line and in the grid's empty area.
    EXPECT_EQ(w->statusText(4), "Nebyl nalezen žádný recept");
    // The note is a child of the view's viewport and is found by its object name, so renaming the
    // label breaks this lookup.
    auto* note = w->gridView()->viewport()->findChild<QLabel*>("FPrazdnySeznam");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "Nebyl nalezen žádný recept");
    w->KlikUzlu(28);
    // Filling the list again must hide the note, or it would lie over the rows.
    EXPECT_FALSE(note->isVisible());
}

TEST_F(MainWindowFixture, GridShowsCellsAsStored)
{
    w->KlikUzlu(1);
    const int row = listedIds().indexOf("R01") + 1;
    RecipeGridModel* g = w->grid();
    // The model index counts from 0, so its column 2 is the category, column 3 for text(). The
    // cell shows the category's name, while the database stores its number.
    EXPECT_EQ(g->data(g->index(row - 1, 2), Qt::DisplayRole).toString(), NazvyKategorii(2));
    EXPECT_EQ(g->text(row, 5), "40");
    EXPECT_EQ(g->text(row, 10), "True");
    // An icon's key is a name for the column followed by the stored value, as in Narocnost with 1.
    EXPECT_EQ(RecipeGridModel::iconKey(6, g->text(row, 6)), "Narocnost1");
    EXPECT_EQ(RecipeGridModel::iconKey(8, g->text(row, 8)), "Puvod0");
    EXPECT_EQ(RecipeGridModel::iconKey(9, g->text(row, 9)), "Obrazek");
    EXPECT_EQ(RecipeGridModel::iconKey(11, g->text(row, 11)), "Hodnoceni3");
    // A rating or difficulty of 0 means none and gets no icon, unlike the origin above, where 0 is
    // a value with an icon of its own.
    EXPECT_EQ(RecipeGridModel::iconKey(11, "0"), "");
    EXPECT_EQ(RecipeGridModel::iconKey(11, ""), "");
    EXPECT_EQ(RecipeGridModel::iconKey(6, "0"), "");
    // Dates are stored as day numbers counted from 30 December 1899. Day 39083 is 1 January 2007,
    // so 39118, 35 days later, is 5 February.
    EXPECT_EQ(RecipeGridModel::displayText(12, "39118"), "5.2.2007");
    EXPECT_EQ(RecipeGridModel::displayText(12, ""), "");
}

TEST(ListStatement, Shapes)
{
    // Without a sort column there is no ORDER BY at all, and the direction passed in is ignored.
    EXPECT_EQ(
        RecipeListQuery::Statement("", "", "ASC"),
        "SELECT ID,Kategorie,Nazev,CasovaNarocnost,Narocnost,Autor,Puvod,Obrazek,Vyzkouseno,Hodnoceni,Datum FROM Recepty;");
    // The whole text is compared, including the two spaces before FROM that appear when there is a
    // condition. Sorting by name adds the Czech collation, which puts Č after C; the rating below
    // is sorted without it.
    EXPECT_EQ(RecipeListQuery::Statement("Oblibeny=1", "Nazev", "DESC"),
              "SELECT ID,Kategorie,Nazev,CasovaNarocnost,Narocnost,Autor,Puvod,Obrazek,Vyzkouseno,Hodnoceni,Datum  FROM "
              "Recepty WHERE Oblibeny=1 ORDER BY Nazev COLLATE CZECH DESC;");
    EXPECT_EQ(RecipeListQuery::Statement("", "Hodnoceni", "ASC"),
              "SELECT ID,Kategorie,Nazev,CasovaNarocnost,Narocnost,Autor,Puvod,Obrazek,Vyzkouseno,Hodnoceni,Datum FROM "
              "Recepty ORDER BY Hodnoceni ASC;");
}

TEST_F(MainWindowFixture, HeaderClickSortsAndToggles)
{
    w->KlikUzlu(78); // difficulty 2: R04 121 min, R06 90, R08 60, R10 61
    QHeaderView* header = w->gridView()->horizontalHeader();
    const int cas = w->grid()->columnOfKey("CasovaNarocnost");
    // sectionClicked is the header's signal. Calling it has the effect of a user's click, and its
    // section number is one less than the grid's column.
    header->sectionClicked(cas - 1);
    EXPECT_EQ(RazeniSloupec(), "CasovaNarocnost");
    EXPECT_EQ(RazeniSmer(), "ASC");
    EXPECT_EQ(w->grid()->headerIcon(cas), "RazeniV");
    // Ascending by time: 60, 61, 90 and 121 minutes.
    EXPECT_EQ(listedIds(), QStringList({"R08", "R10", "R06", "R04"}));
    header->sectionClicked(cas - 1);
    EXPECT_EQ(RazeniSmer(), "DESC");
    EXPECT_EQ(w->grid()->headerIcon(cas), "RazeniS");
    EXPECT_EQ(listedIds(), QStringList({"R04", "R06", "R10", "R08"}));
    // The sort mark stands on the sorted column, so the name column must have lost its own.
    EXPECT_EQ(w->grid()->headerIcon(w->grid()->columnOfKey("Nazev")), "");
    // Another column starts ascending again.
    header->sectionClicked(w->grid()->columnOfKey("Nazev") - 1);
    EXPECT_EQ(RazeniSmer(), "ASC");
    EXPECT_EQ(listedIds(), QStringList({"R10", "R08", "R06", "R04"}));
}

TEST_F(MainWindowFixture, HeaderClickResortsNewAndSearchLists)
{
    w->KlikUzlu(6);
    w->gridView()->horizontalHeader()->sectionClicked(w->grid()->columnOfKey("Datum") - 1);
    // Oldest first: R05 is today's recipe and R10 yesterday's. The condition of this node depends
    // on today's date and a setting, so the header click has to work it out again instead of
    // reading a fixed text.
    EXPECT_EQ(listedIds(), QStringList({"R06", "R04", "R01", "R10", "R05"}));
    // The OR matters here: R10 comes from the name and R01 and R02 from category 2, so a resort
    // that kept just one half would lose recipes.
    ExecOrFail("UPDATE NastaveniRoz SET ValueN = " + HodnotaSQL("Nazev LIKE |%koláč%| OR Kategorie=2")
               + " WHERE NameN = 'PosledniHledani'");
    w->KlikUzlu(80);
    w->gridView()->horizontalHeader()->sectionClicked(w->grid()->columnOfKey("Nazev") - 1);
    EXPECT_EQ(listedSet(), Ids({"R01", "R02", "R10"}));
}

TEST_F(MainWindowFixture, TypeAheadFindsByNamePrefix)
{
    QTableView* grid = w->gridView();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_V);
    EXPECT_EQ(w->selectedId(), "R04");
    QTest::keyClick(grid, Qt::Key_E);
    // Status field 5 shows the letters typed so far, and each further letter narrows the same
    // search.
    EXPECT_EQ(w->statusText(5), "ve");
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_EQ(w->statusText(5), "v");
    QTest::keyClick(grid, Qt::Key_Space); // not added
    EXPECT_EQ(w->statusText(5), "v");
    QTest::keyClick(grid, Qt::Key_Backspace);
    // Once the last letter is deleted there is nothing to look for, and the selection goes back to
    // the first row.
    EXPECT_EQ(w->selectedRow(), 1);
    // Czech letters, typed one by one.
    QKeyEvent s(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("Š"));
    // The letter travels as the event's text with key code 0, because keyClick has no plain key
    // for Š. The search must therefore read the text and not the key.
    QApplication::sendEvent(grid, &s);
    EXPECT_EQ(w->selectedId(), "R06");
    // A selection change by the user starts the text anew.
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(w->statusText(5), "");
}

TEST_F(MainWindowFixture, LayoutIsSavedAndRestored)
{
    w->gridView()->setColumnWidth(3, 321);
    // The first click sorts ascending and the second turns it to descending, the less usual state,
    // so a restored default could not pass for the saved one.
    w->gridView()->horizontalHeader()->sectionClicked(w->grid()->columnOfKey("Hodnoceni") - 1);
    w->gridView()->horizontalHeader()->sectionClicked(w->grid()->columnOfKey("Hodnoceni") - 1);
    // Read before closing, as the window's measures are what the close is expected to store.
    const int tree = w->treeWidthTwips();
    // Closing writes the layout to the settings and raises the flag that the program is ending.
    w->close();
    EXPECT_TRUE(UkonceniProgramu());
    EXPECT_EQ(NacteniNastaveni("width2"), "321"); // pixels, as the grid measures them
    EXPECT_EQ(NacteniNastaveni("vychozirazeni"), "Hodnoceni");
    EXPECT_EQ(NacteniNastaveni("VychoziRazeniSmer"), "DESC");
    EXPECT_EQ(NacteniNastaveni("WidthStrom"), QString::number(tree));

    // The flag is lowered and the settings are read again before the window opens, as in a new
    // start; otherwise the window would see the values loaded earlier.
    UkonceniProgramu() = false;
    NacteniKonfigurace();
    openWindow();
    EXPECT_EQ(w->gridView()->columnWidth(3), 321);
    EXPECT_EQ(w->grid()->headerIcon(w->grid()->columnOfKey("Hodnoceni")), "RazeniS");
    EXPECT_EQ(RazeniSmer(), "DESC");
    // The descending order is applied to the rows too, not just to the header's mark: the best
    // rating stands in row 1.
    EXPECT_EQ(w->grid()->text(1, 11), "3");
}

TEST_F(MainWindowFixture, GarbageSortSettingsAreNotUsed)
{
    // The window is closed before the settings are changed, since closing stores its own layout
    // and would overwrite these values.
    w->close();
    UkonceniProgramu() = false;
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'Nazev; DROP TABLE Recepty' WHERE NameN = 'vychozirazeni'");
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'sideways' WHERE NameN = 'VychoziRazeniSmer'");
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'abc' WHERE NameN = 'WidthStrom'");
    NacteniKonfigurace();
    openWindow();
    // The column name goes into the ORDER BY text, so a stored value that is not a column is
    // replaced by Nazev, and an unknown direction by ASC.
    EXPECT_EQ(RazeniSloupec(), "Nazev");
    EXPECT_EQ(RazeniSmer(), "ASC");
    // All ten recipes are still listed, and the bad values raise no message to the user.
    EXPECT_EQ(w->grid()->rows(), 10);
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(MainWindowFixture, WebLinksInIdOrder)
{
    ExecOrFail("UPDATE Web SET Nazev = 'Desátý', Odkaz = 'https://example.org/10' WHERE ID = '10'");
    // Opened again after the update, because the tree takes its links from the table when it is
    // built.
    openWindow();
    QTreeWidgetItem* web = w->node(9);
    ASSERT_GE(web->childCount(), 5);
    // Compared as text, "10" would come right after "1"; by number it follows the four shipped
    // links and is child 4, counted from 0.
    EXPECT_EQ(web->child(4)->text(0), "Desátý"); // after the four shipped links, by number
    EXPECT_EQ(w->nodeIndex(web->child(0)), 82);
}

TEST_F(MainWindowFixture, ExpandingChangesIconsExceptRatingToNew)
{
    w->node(8)->setExpanded(true);
    // QIcon has no comparison of its own. Copies of one icon share a cache key, so equal keys mean
    // the same icon.
    EXPECT_EQ(w->node(8)->icon(0).cacheKey(), Ikona("Recept").cacheKey());
    w->node(8)->setExpanded(false);
    EXPECT_EQ(w->node(8)->icon(0).cacheKey(), Ikona("Recepty").cacheKey());
    w->node(2)->setExpanded(true);
    // The root nodes 2 to 6 of the test's name keep their icon when they open; node 2 stands for
    // them here.
    EXPECT_EQ(w->node(2)->icon(0).cacheKey(), Ikona("Hodnoc").cacheKey());
}

TEST_F(MainWindowFixture, SplashClosesOnTimerOrKey)
{
    // A QPointer becomes null when its object is deleted, so the checks below tell a splash that
    // is gone from one that is merely hidden.
    QPointer<FSplash> splash = FSplash::showSplash(w);
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->timer()->interval(), 2500);
    EXPECT_TRUE(splash->timer()->isActive());
    // Waits 200 ms beyond the timer's 2500 ms, leaving time for the close and the deletion.
    QTest::qWait(2700);
    EXPECT_TRUE(splash.isNull());

    splash = FSplash::showSplash(w);
    QTest::keyClick(splash, Qt::Key_X);
    QApplication::processEvents();
    EXPECT_TRUE(splash.isNull());

    splash = FSplash::showSplash(w);
    QTest::mouseClick(splash->link(), Qt::LeftButton);
    // A click on the link opens its address and leaves the splash standing, unlike a key press.
    EXPECT_FALSE(splash.isNull());
    EXPECT_EQ(Dialogs::openedUrls().last(), splash->link()->text());
    splash->close();
}

TEST_F(ProgramFolderFixture, StartsIntoTheMainWindowWithTheSplash)
{
    // The main window is registered before Main runs, because Main is expected to end with it on
    // the screen.
    RegistraceHlavnihoOknaProgramu();
    // Main hands over the lock through this pointer, and the test keeps it until its end.
    std::unique_ptr<QLockFile> lock;
    ASSERT_EQ(Main(path("morvelina"), ZobrazeniHlavnihoOkna, &lock), StartResult::Started);
    ASSERT_TRUE(FMain::exists());
    FMain* w = FMain::instance();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Morvelina");
    QPointer<FSplash> splash = w->findChild<FSplash*>();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    // The splash must go by itself; 4000 ms leaves a margin over its 2500 ms timer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 4000));
    // Backup, restore and help are there from the start.
    EXPECT_TRUE(w->menuAction("MZalohovani")->isEnabled());
    EXPECT_TRUE(w->menuAction("MObnova")->isEnabled());
    EXPECT_TRUE(w->menuAction("MObsah")->isEnabled());
    w->close();
    // Ending the application takes away both the window and the database connection, which the two
    // checks after it confirm.
    UkonceniAplikace();
    EXPECT_FALSE(FMain::exists());
    EXPECT_EQ(Spojeni(), nullptr);
    Okna::zapomenout();
}

TEST(ListStatement, DateRangesStayOffTheDateIndex)
{
    // In SQLite a plus sign before a column leaves its value alone but keeps the planner from
    // using an index on it. The sign is added just to a bracketed Datum BETWEEN range, once for
    // each range, and a comparison such as Datum>=5 stays unchanged. The case with it''s checks
    // that a doubled apostrophe does not end the quoted text; if it did, the range inside the
    // quotes would be rewritten.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT ID FROM Recepty WHERE (Datum BETWEEN 2 AND 45292);",
         "SELECT ID FROM Recepty WHERE (+Datum BETWEEN 2 AND 45292);"},
        {"SELECT ID FROM Recepty WHERE (Nazev LIKE '%x%') AND (Datum BETWEEN 2 AND 9) AND (Datum BETWEEN 3 AND 4);",
         "SELECT ID FROM Recepty WHERE (Nazev LIKE '%x%') AND (+Datum BETWEEN 2 AND 9) AND (+Datum BETWEEN 3 AND 4);"},
        // Quoted text and other columns stay as they are.
        {"SELECT ID FROM Recepty WHERE (Nazev LIKE '%(Datum BETWEEN 1 AND 2)%');",
         "SELECT ID FROM Recepty WHERE (Nazev LIKE '%(Datum BETWEEN 1 AND 2)%');"},
        {"SELECT ID FROM Recepty WHERE (Nazev LIKE 'it''s (Datum BETWEEN 1 AND 2)') AND (Datum BETWEEN 1 AND 2);",
         "SELECT ID FROM Recepty WHERE (Nazev LIKE 'it''s (Datum BETWEEN 1 AND 2)') AND (+Datum BETWEEN 1 AND 2);"},
        {"SELECT ID FROM Recepty WHERE (MojeDatum BETWEEN 1 AND 2) AND (Datum>=5);",
         "SELECT ID FROM Recepty WHERE (MojeDatum BETWEEN 1 AND 2) AND (Datum>=5);"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecipeListQuery::WithoutDateIndex(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The grid lists what the condition selects as the database itself reads it.
TEST_F(MainWindowFixture, DateRangeListsTheRecipesInRange)
{
    // Asks the database directly with the untouched condition and serves as the reference for what
    // the grid should list.
    auto selected = [](const QString& condition) {
        Ids ids;
        SqlQuery q(*Spojeni(), "SELECT ID FROM Recepty WHERE " + condition);
        while (q.next())
            ids.insert(q.text(0));
        return ids;
    };
    auto listed = [this] {
        const QStringList ids = listedIds();
        return Ids(ids.cbegin(), ids.cend());
    };
    // Column 12 gives the stored day number of the first recipe, so the ranges built from it hold
    // at least that recipe whatever day the test runs.
    const QString day = w->grid()->text(1, 12);
    ASSERT_FALSE(day.isEmpty());
    // Two of the conditions carry a date range inside quoted text as well, once after the real
    // range and once before it.
    const QString conditions[] = {
        "(Datum BETWEEN 2 AND 2958465)",
        "(Datum BETWEEN " + day + " AND " + day + ") AND (Nazev NOT LIKE '%(Datum BETWEEN 0 AND 1)%')",
        "(Nazev LIKE '%(Datum BETWEEN 0 AND 1)%') OR (Datum BETWEEN 0 AND " + day + ")",
    };
    for (const QString& condition : conditions) {
        ASSERT_TRUE(w->grid()->fill(condition, "Nazev", "ASC"));
        // Two empty sets would compare equal, so each condition must first be shown to select
        // something.
        EXPECT_FALSE(selected(condition).isEmpty()) << condition.toStdString();
        EXPECT_EQ(listed(), selected(condition)) << condition.toStdString();
        EXPECT_EQ(PosledniSQL(), RecipeListQuery::Statement(condition, "Nazev", "ASC"));
    }
}

TEST_F(MainWindowFixture, TypeAheadWithoutDiacriticsFindsNamesWithThem)
{
    QTableView* grid = w->gridView();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_C);
    QTest::keyClick(grid, Qt::Key_E);
    EXPECT_EQ(w->statusText(5), "ce");
    EXPECT_EQ(w->selectedId(), "R02"); // Česnečka
    // Moving the selection drops the letters typed so far, so the next search starts at "s" and
    // not at "ces".
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_S);
    QTest::keyClick(grid, Qt::Key_T);
    EXPECT_EQ(w->selectedId(), "R06"); // Štrúdl

    // The setting off: the letters are compared as typed.
    SetLikeIgnoresDiacritics(false);
    QTest::keyClick(grid, Qt::Key_Up);
    // Taken after the key that clears the typed text, since that key may move the selection too.
    const QString before = w->selectedId();
    QTest::keyClick(grid, Qt::Key_C);
    QTest::keyClick(grid, Qt::Key_E);
    // With the setting off "ce" no longer matches Česnečka, and letters that match no name leave
    // the selection where it was.
    EXPECT_EQ(w->selectedId(), before);
    // The setting is not tied to the window, so it is put back for the tests that follow.
    SetLikeIgnoresDiacritics(true);
}

// The optional column of kcal per serving: hidden until chosen in the headings' context menu,
// which keeps the choice; it shows the kept values, a lower bound as such and nothing for a
// recipe not worked out yet, and the list sorts by it (recipes without values first).
TEST_F(MainWindowFixture, TheEnergyColumnShowsTheKeptValuesHonestlyAndSorts)
{
    // The number after the id is the kcal per serving. The third value of R04 makes its energy a
    // lower bound, and -1 for R10 stands for a recipe without values.
    KeepEnergy({{"R02", 420.4}, {"R04", 385, 2}, {"R06", 1200}, {"R08", 99.5}, {"R10", -1}});
    w->KlikUzlu(78); // difficulty 2: R04, R06, R08, R10
    QTableView* view = w->gridView();
    RecipeGridModel* g = w->grid();
    const int energy = g->columnOfKey("Energie");
    ASSERT_EQ(energy, 13);
    EXPECT_EQ(g->headerData(energy - 1, Qt::Horizontal, Qt::DisplayRole).toString(), "kcal na porci");
    EXPECT_TRUE(view->isColumnHidden(energy - 1));
    // Looks the row up by id at each call, because sorting moves the recipes between rows.
    auto cell = [&](const char* id, int role) {
        return g->data(g->index(static_cast<int>(listedIds().indexOf(id)), energy - 1), role).toString();
    };
    EXPECT_EQ(cell("R06", Qt::DisplayRole), ""); // hidden: not read

    // The action belongs to the header and is found by its object name; triggering it equals
    // choosing it in the context menu.
    QAction* choice = view->horizontalHeader()->findChild<QAction*>("MSloupecEnergie");
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->text(), "kcal na porci");
    choice->trigger();
    EXPECT_FALSE(view->isColumnHidden(energy - 1));
    EXPECT_TRUE(NacteniPriznaku(Setting::SloupecEnergie));
    // The shown text and the one for screen readers differ on purpose: the sign ≥ is spoken as
    // "nejméně". Values are rounded to whole kcal, so 99.5 gives 100, and a recipe without values
    // is empty in both.
    const struct {
        const char* id;
        const char* shown;
        const char* spoken;
    } cases[] = {{"R04", "≥ 385", "nejméně 385 kcal"},
                 {"R06", "1200", "1200 kcal"},
                 {"R08", "100", "100 kcal"},
                 {"R10", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(cell(c.id, Qt::DisplayRole), QString::fromUtf8(c.shown));
        EXPECT_EQ(cell(c.id, Qt::AccessibleTextRole), QString::fromUtf8(c.spoken));
    }
    EXPECT_EQ(g->data(g->index(0, energy - 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));

    QHeaderView* header = view->horizontalHeader();
    header->sectionClicked(energy - 1);
    EXPECT_EQ(RazeniSloupec(), "Energie");
    EXPECT_EQ(g->headerIcon(energy), "RazeniV");
    // Ascending order goes by the kept numbers: none, 99.5, 385, 1200. The lower bound of R04
    // sorts by its 385 like an exact value.
    EXPECT_EQ(listedIds(), QStringList({"R10", "R08", "R04", "R06"}));
    header->sectionClicked(energy - 1);
    EXPECT_EQ(listedIds(), QStringList({"R06", "R04", "R08", "R10"}));
    // The whole list too, and a search the word index answers.
    w->KlikUzlu(1);
    // The descending order carries over to the newly clicked node: R06 leads with 1200 and R02
    // follows with 420.4, ahead of the 385 of R04.
    EXPECT_EQ(listedIds().first(), "R06");
    EXPECT_EQ(listedIds().indexOf("R02"), 1);
    // Worked out, but without ingredients: no values, not "0".
    EXPECT_EQ(cell("R09", Qt::DisplayRole), "");

    // The same action works as a switch: a second trigger hides the column and stores that choice.
    choice->trigger();
    EXPECT_TRUE(view->isColumnHidden(energy - 1));
    EXPECT_FALSE(NacteniPriznaku(Setting::SloupecEnergie));
}
