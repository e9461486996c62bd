/*
 * Drives the main window's commands through key presses, menu actions and focus changes, then
 * compares the grid, status text, database and dialogs with what each should have left. The tests
 * count on a starting list of ten recipes, with grid rows numbered from 1 and the recipe's id in
 * column 2. Picked ids and queues live in shared variables (VybraneID, TiskFrontaID,
 * KosikFrontaID) that both the tests and the window write, so the order of setting and triggering
 * matters. A dialog's answer has to be set before the command that asks, because the question is
 * answered while the command runs.
 */
#include "MainWindowFixture.h"

#include "core/AppConfig.h"
#include "core/Database.h"
#include "toolkit/IconMap.h"
#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "printing/RichDocument.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

namespace {
// Builds the marked part of the status text, whose wording has three number forms: 1, 2 to 4, and
// the rest. So 1 takes 11343 and 11318, 2 takes 11344 and 11319, and 10 takes 11342 and 11302.
// Zero would fall into the middle form, but is not passed: with no marks the status text is base()
// alone.
QString markedText(int n)
{
    const char* a = n == 1 ? "11343" : n <= 4 ? "11344" : "11342";
    const char* b = n == 1 ? "11318" : n <= 4 ? "11319" : "11302";
    return TextLokalizace(a) + " " + QString::number(n) + " " + TextLokalizace(b);
}
}

class CommandsTest : public MainWindowFixture {
protected:
    // Turns the marks into one "x" or "-" per row so that a whole pattern can be compared at once.
    // Rows start at 1 but the list at 0, so entry 0 is row 1.
    QStringList marks() const
    {
        QStringList m;
        for (int r = 1; r <= w->grid()->rows(); ++r)
            m << (w->grid()->isMarked(r) ? "x" : "-");
        return m;
    }
    // The status text for the full list of ten with nothing marked. Tests that delete rows must
    // build the text with the new count themselves.
    QString base() const { return TextLokalizace("11304") + " 10 " + TextLokalizace("11302"); }
};

TEST_F(CommandsTest, MarkingWithKeysAndCountText)
{
    QTableView* grid = w->gridView();
    grid->setFocus();
    w->selectRow(1);
    QTest::keyClick(grid, Qt::Key_Insert); // marks row 1, moves to row 2
    EXPECT_TRUE(w->grid()->isMarked(1));
    EXPECT_EQ(w->selectedRow(), 2);
    EXPECT_EQ(w->statusText(4), base() + " / " + markedText(1));
    EXPECT_TRUE(w->statusBold());
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier); // toggles row 2, then moves
    EXPECT_TRUE(w->grid()->isMarked(2));
    EXPECT_EQ(w->pocetOznacenych(), 2);
    EXPECT_EQ(w->statusText(4), base() + " / " + markedText(2));

    // Shift+Home toggles rows 1 to the selected one: x x - -> - - x
    w->selectRow(3);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(marks().mid(0, 4), QStringList({"-", "-", "x", "-"}));
    // Rows 1 and 2 lose their marks and row 3 gains one, so the count goes 2 - 2 + 1 = 1.
    EXPECT_EQ(w->pocetOznacenych(), 1);

    // Ctrl+A with row 1 unmarked marks everything; again unmarks everything.
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->pocetOznacenych(), 10);
    EXPECT_EQ(w->statusText(4), base() + " / " + markedText(10));
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->pocetOznacenych(), 0);
    EXPECT_EQ(w->statusText(4), base());
    EXPECT_FALSE(w->statusBold());
    // Nothing is marked here, so plain Ctrl+A would give 10; a count of 0 shows that the added
    // Shift keeps it from marking.
    QTest::keyClick(grid, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(w->pocetOznacenych(), 0);

    // Insert on the last row toggles it and stays there; Shift+End there toggles only it.
    w->selectRow(10);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(w->selectedRow(), 10);
    EXPECT_TRUE(w->grid()->isMarked(10));
    // From the last row to the end is the single row 10, which Insert has just marked, so toggling
    // it brings the count back to 0.
    QTest::keyClick(grid, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(w->pocetOznacenych(), 0);
}

TEST_F(CommandsTest, BulkMarkingFromTheMenu)
{
    w->OznacitRadek(2);
    w->OznacitRadek(2); // already marked: no change
    EXPECT_EQ(w->pocetOznacenych(), 1);
    // Inverting works on all ten rows: 1 marked becomes 9, and a second inversion returns to 1.
    w->runMenuCommand("MInverzeOzaceni");
    EXPECT_EQ(w->pocetOznacenych(), 9);
    EXPECT_FALSE(w->grid()->isMarked(2));
    w->runMenuCommand("MInverzeOzaceni");
    EXPECT_EQ(w->pocetOznacenych(), 1);
    w->runMenuCommand("MOznacitVse");
    EXPECT_EQ(w->pocetOznacenych(), 10);
    w->runMenuCommand("MOdznacitVse");
    EXPECT_EQ(w->pocetOznacenych(), 0);
    EXPECT_EQ(w->statusText(4), base());
    // A refill drops every mark.
    w->OznacitRadek(4);
    w->RefresGridu();
    EXPECT_EQ(w->pocetOznacenych(), 0);
    EXPECT_EQ(marks().count("x"), 0);
}

TEST_F(CommandsTest, QueueFromMarkedOrSelectedRows)
{
    w->selectRow(5);
    // With no marks, the selected row's id is what goes into VybraneID.
    w->OznaceneRecepty();
    EXPECT_EQ(VybraneID(), w->grid()->text(5, 2));
    w->OznacitRadek(2);
    w->OznacitRadek(4);
    // Row 7 is selected but not marked. As soon as marks exist they alone count, joined by commas
    // in row order.
    w->selectRow(7);
    w->OznaceneRecepty();
    EXPECT_EQ(VybraneID(), w->grid()->text(2, 2) + "," + w->grid()->text(4, 2));

    TiskFrontaID() = "R01,R10";
    // Ids are matched whole and with case: R1 is the start of R10, yet is not found in "R01,R10".
    // The second argument picks the queue, false for TiskFrontaID and true for KosikFrontaID.
    EXPECT_TRUE(JeVSeznamu("R10", false));
    EXPECT_FALSE(JeVSeznamu("R1", false));
    EXPECT_FALSE(JeVSeznamu("r10", false));
    EXPECT_FALSE(JeVSeznamu("R10", true));
    KosikFrontaID().clear();
    EXPECT_FALSE(JeVSeznamu("R01", true));

    w->KlikUzlu(66); // empty list
    // A leftover value is planted so that emptying VybraneID can be told from leaving it alone; a
    // stale id would otherwise be used by the next command.
    VybraneID() = "old";
    w->OznaceneRecepty();
    EXPECT_EQ(VybraneID(), "");
}

TEST_F(CommandsTest, ContextMenuFlagsAreWrittenAndShown)
{
    // The row found by name and the R05 in the SQL below must be the same recipe, since each
    // change is looked for in both places.
    const int row = w->HledaniVGridu("Kuřecí");
    ASSERT_GT(row, 0);
    // Reads the stored value from the database, so a change that reached only the grid would fail.
    // Flags come back as the texts "True" and "False".
    auto value = [](const char* column) {
        return VariantText(ProvedeniSQL(QString("SELECT %1 FROM Recepty WHERE ID='R05'").arg(column)));
    };
    // Sets the menu's check marks from the recipe's present values, so it is called again before
    // the checks are read after a change.
    w->PripravaPopMenu();
    EXPECT_FALSE(w->menuAction("MPopVyzkouseno")->isChecked());
    EXPECT_FALSE(w->menuAction("MPopHodnoceni1")->isChecked());

    // Rating an untried recipe marks it tried too (AutomatVyzkouseno is "1").
    w->menuAction("MPopHodnoceni2")->trigger();
    EXPECT_EQ(value("Hodnoceni"), "2");
    EXPECT_EQ(value("Vyzkouseno"), "True");
    EXPECT_EQ(w->grid()->text(row, 11), "2");
    EXPECT_EQ(w->grid()->text(row, 10), "True");
    w->PripravaPopMenu();
    EXPECT_TRUE(w->menuAction("MPopHodnoceni2")->isChecked());
    EXPECT_FALSE(w->menuAction("MPopHodnoceni3")->isChecked());
    EXPECT_TRUE(w->menuAction("MPopVyzkouseno")->isChecked());

    w->menuAction("MPopVyzkouseno")->trigger(); // the action flips its check first, like the menu
    EXPECT_EQ(value("Vyzkouseno"), "False");
    EXPECT_EQ(w->grid()->text(row, 10), "False");

    w->menuAction("MPopNarocnost3")->trigger();
    EXPECT_EQ(value("Narocnost"), "3");
    EXPECT_EQ(w->grid()->text(row, 6), "3");

    w->menuAction("MPopOblibeny")->trigger();
    EXPECT_EQ(value("Oblibeny"), "True");
    w->PripravaPopMenu();
    EXPECT_TRUE(w->menuAction("MPopOblibeny")->isChecked());

    // With the setting off only the rating changes.
    Konfigurace(2) = "0";
    w->PripravaPopMenu();
    w->menuAction("MPopHodnoceni1")->trigger();
    EXPECT_EQ(value("Hodnoceni"), "1");
    // It was switched to "False" above, so with the setting still on, this rating would have
    // turned it back to "True".
    EXPECT_EQ(value("Vyzkouseno"), "False");
}

TEST_F(CommandsTest, RowRefreshKeepsMarkAndIgnoresMissingRecipes)
{
    w->OznacitRadek(3);
    const QString id = w->grid()->text(3, 2);
    // The change goes straight to the database, so the grid can only learn of it through
    // RefresRadku.
    ExecOrFail("UPDATE Recepty SET Nazev = 'Změněno', Hodnoceni = 0 WHERE ID = " + HodnotaSQL(id));
    w->RefresRadku(3);
    EXPECT_EQ(w->grid()->text(3, 4), "Změněno");
    // A rating of 0 has no icon, so the key for column 11 is empty.
    EXPECT_EQ(RecipeGridModel::iconKey(11, w->grid()->text(3, 11)), "");
    EXPECT_TRUE(w->grid()->isMarked(3));
    EXPECT_EQ(w->pocetOznacenych(), 1);
    ExecOrFail("DELETE FROM Recepty WHERE ID = " + HodnotaSQL(id));
    w->RefresRadku(3);
    // With the recipe gone from the table there is nothing to read, and the row keeps the text it
    // last showed.
    EXPECT_EQ(w->grid()->text(3, 4), "Změněno");
    // Row 0 is below the first row; the call must pass without a message.
    w->RefresRadku(0);
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(CommandsTest, DeletingOneRecipeRemovesItsRowInPlace)
{
    w->selectRow(4);
    // Both ids are read before deleting, since afterwards row 4 holds what was row 5.
    const QString gone = w->grid()->text(4, 2);
    const QString next = w->grid()->text(5, 2);
    Dialogs::setNextAnswer(Msg::Yes);
    QTest::keyClick(w->gridView(), Qt::Key_Delete);
    EXPECT_FALSE(listedIds().contains(gone));
    EXPECT_EQ(w->grid()->rows(), 9);
    // The selection stays at the same place in the list, where the following recipe has moved up.
    EXPECT_EQ(w->selectedId(), next);
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT count(*) FROM Recepty WHERE ID = " + HodnotaSQL(gone))), "0");
    EXPECT_EQ(w->statusText(4), TextLokalizace("11304") + " 9 " + TextLokalizace("11302"));

    // The last row: removed, the row above selected.
    w->selectRow(9);
    const QString above = w->grid()->text(8, 2);
    Dialogs::setNextAnswer(Msg::Yes);
    w->runMenuCommand("MVymazat");
    EXPECT_EQ(w->grid()->rows(), 8);
    EXPECT_EQ(w->selectedId(), above);

    // Answering No changes nothing.
    Dialogs::setNextAnswer(Msg::No);
    w->runMenuCommand("MVymazat");
    EXPECT_EQ(w->grid()->rows(), 8);
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT count(*) FROM Recepty")), "8");
}

TEST_F(CommandsTest, DeletingMarkedRecipesRequeriesTheList)
{
    w->OznacitRadek(1);
    w->OznacitRadek(2);
    w->OznacitRadek(3);
    const QStringList gone = listedIds().mid(0, 3);
    // Row 6 is selected but unmarked, so it must survive: only the three marked recipes go,
    // leaving 7 of 10.
    w->selectRow(6);
    Dialogs::setNextAnswer(Msg::Yes);
    w->runMenuCommand("MVymazat");
    EXPECT_EQ(w->grid()->rows(), 7);
    for (const QString& id : gone)
        EXPECT_FALSE(listedIds().contains(id));
    EXPECT_EQ(w->pocetOznacenych(), 0);

    // One marked row that is not the selected one: the marked recipe goes, the list is queried again.
    w->OznacitRadek(2);
    const QString marked = w->grid()->text(2, 2);
    w->selectRow(5);
    const QString selected = w->selectedId();
    Dialogs::setNextAnswer(Msg::Yes);
    w->runMenuCommand("MVymazat");
    EXPECT_FALSE(listedIds().contains(marked));
    EXPECT_TRUE(listedIds().contains(selected));
    EXPECT_EQ(w->pocetOznacenych(), 0);
}

// Here the marked and the selected row are the same one. Its mark has to leave the count together
// with the row, or the status text would still report one marked recipe.
TEST_F(CommandsTest, DeletingTheOnlyMarkedSelectedRowLowersTheCount)
{
    w->selectRow(2);
    w->OznacitRadek(2);
    Dialogs::setNextAnswer(Msg::Yes);
    w->runMenuCommand("MVymazat");
    EXPECT_EQ(w->pocetOznacenych(), 0);
    EXPECT_EQ(w->grid()->rows(), 9);
    EXPECT_FALSE(w->statusText(4).contains("/"));
}

TEST_F(CommandsTest, DocumentIndicators)
{
    EXPECT_EQ(w->indicatorIcon(2), "TiskN");
    EXPECT_EQ(w->indicatorIcon(3), "KosikN");
    // Setting the document's text does not fill the queue, so an id is put there by hand to see
    // later whether it is cleared.
    TiskFrontaID() = "R01";
    w->FReceptPrint()->setText("Bramborová polévka");
    EXPECT_EQ(w->indicatorIcon(2), "TiskA");
    w->FNakupniListekPrint()->setText("1 kg brambor");
    EXPECT_EQ(w->indicatorIcon(3), "KosikA");

    VytvareniDokumentu() = true; // a builder at work: nothing follows its changes
    w->FReceptPrint()->setText("");
    EXPECT_EQ(w->indicatorIcon(2), "TiskA");
    EXPECT_EQ(TiskFrontaID(), "R01");
    // The flag must be off again before the next steps, or emptying the document would be ignored
    // there too.
    VytvareniDokumentu() = false;

    // The document is already empty, so it is filled first to give a real change from text to
    // nothing, which resets the icon and clears the queue.
    w->FReceptPrint()->setText("x");
    w->FReceptPrint()->setText("");
    EXPECT_EQ(w->indicatorIcon(2), "TiskN");
    EXPECT_EQ(TiskFrontaID(), "");
    KosikFrontaID() = "R02";
    w->FNakupniListekPrint()->setText("");
    EXPECT_EQ(KosikFrontaID(), "");
}

TEST_F(CommandsTest, ServingsBox)
{
    QLineEdit* box = w->FTPocetPorci();
    EXPECT_FALSE(Ikona("Novy").isNull());
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "4");
    // The number is taken over when the box loses focus, not while it is edited. Hence the box
    // gets focus before the text is set, the grid takes focus afterwards, and pending events are
    // processed before anything is checked.
    auto leaveWith = [&](const QString& text) {
        box->setFocus();
        box->setText(text);
        w->gridView()->setFocus();
        QApplication::processEvents();
    };
    leaveWith("6"); // empty print document: no question
    EXPECT_EQ(PocetPorci(), 6);
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    w->FReceptPrint()->setText("recept");
    // The print document now holds text, so a new number asks first. No puts 6 back in the box and
    // keeps the document; Yes takes 2 and empties it.
    Dialogs::setNextAnswer(Msg::No);
    leaveWith("2");
    EXPECT_EQ(PocetPorci(), 6);
    EXPECT_EQ(box->text(), "6");
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages()[0].title, "Počet porcí");
    EXPECT_FALSE(w->FReceptPrint()->isEmpty());

    Dialogs::setNextAnswer(Msg::Yes);
    leaveWith("2");
    EXPECT_EQ(PocetPorci(), 2);
    EXPECT_TRUE(w->FReceptPrint()->isEmpty());

    // An empty box and zero are not valid counts: the last good number, 2, stays and is written
    // back into the box.
    for (const char* bad : {"", "0"}) {
        leaveWith(bad);
        EXPECT_EQ(PocetPorci(), 2) << bad;
        EXPECT_EQ(box->text(), "2");
    }
    // Letters are refused as they are typed.
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, "a1b2");
    EXPECT_EQ(box->text(), "12");
}

TEST_F(CommandsTest, EveryEnabledMenuItemHasACommand)
{
    // Commands whose windows come later are disabled until they are registered.
    EXPECT_FALSE(w->menuAction("MMenu")->isEnabled());
    EXPECT_FALSE(w->menuAction("SmartButMenu")->isEnabled());
    EXPECT_FALSE(w->menuAction("SmartButTisk")->isEnabled());
    QStringList checked;
    QList<QAction*> actions = w->menuBar()->actions();
    // Submenu actions are appended to the list being walked, so nested menus are reached without
    // recursion. The loop goes by index because appending may move the list's storage and would
    // break iterators.
    for (int i = 0; i < actions.size(); ++i) {
        QAction* a = actions[i];
        if (a->menu()) {
            actions += a->menu()->actions();
            continue;
        }
        if (a->isSeparator() || !a->isEnabled() || a->objectName() == "MKonec")
            continue;
        EXPECT_TRUE(w->runMenuCommand(a->objectName())) << a->objectName().toStdString();
        checked << a->objectName();
    }
    for (QAction* a : w->toolbar()->actions()) {
        if (!a->isSeparator() && a->isEnabled() && !a->objectName().isEmpty()) {
            EXPECT_TRUE(w->runMenuCommand(a->objectName())) << a->objectName().toStdString();
        }
    }
    // Proof that the walk reached real items; with an empty list every check above would pass
    // unnoticed.
    EXPECT_TRUE(checked.contains("MOznacitVse"));
    EXPECT_TRUE(checked.contains("MKategorie28"));

    // Once a window plugs in, its command comes alive.
    bool opened = false;
    Okna::registrovat("FMenu", [&](const QString&) { opened = true; });
    // Called after registering and before the state is read. A disabled QAction ignores trigger(),
    // so the window could not open otherwise.
    w->updateCommandStates();
    EXPECT_TRUE(w->menuAction("MMenu")->isEnabled());
    w->menuAction("MMenu")->trigger();
    EXPECT_TRUE(opened);
}

TEST_F(CommandsTest, CategoryMenuFiltersLikeTheTree)
{
    w->runMenuCommand("MKategorie28");
    EXPECT_EQ(listedSet(), QSet<QString>({"R03"}));
    EXPECT_EQ(w->strom()->currentItem(), w->node(28));
    // Returns false because MKategorie has no command of its own, unlike the numbered entries.
    EXPECT_FALSE(w->runMenuCommand("MKategorie"));
    w->runMenuCommand("MCasNarocnost6");
    // Each filter replaces the one before instead of narrowing it: the list grows from R03 alone
    // to R03 and R04.
    EXPECT_EQ(listedSet(), QSet<QString>({"R03", "R04"}));
    w->runMenuCommand("MHodnoceni3");
    EXPECT_EQ(listedSet(), QSet<QString>({"R01", "R03"}));
}

TEST_F(CommandsTest, CommandsOnAnEmptyGridDoNothing)
{
    bool opened = false;
    Okna::registrovat("FRead.edit", [&](const QString&) { opened = true; });
    Okna::registrovat("FShowRecept", [&](const QString&) { opened = true; });
    Okna::registrovat("FRead.new", [&](const QString&) { opened = true; });
    w->KlikUzlu(66);
    w->OpravaReceptu();
    w->ZobrazeniShowRecept();
    // Editing and viewing need a selected recipe and must stop without one. A new recipe needs
    // none, so the same flag turns true only after NovyRecept.
    EXPECT_FALSE(opened);
    w->NovyRecept();
    EXPECT_TRUE(opened);
}

TEST_F(CommandsTest, MarkedRowsTakeTheMarkedColours)
{
    w->OznacitRadek(2);
    RecipeGridModel* g = w->grid();
    // Model indexes count from 0, so index(1, 3) is the window's row 2 and index(0, 3) is the
    // unmarked row 1.
    EXPECT_EQ(g->data(g->index(1, 3), Qt::BackgroundRole).value<QColor>(), w->colours().FCButtonShadow);
    EXPECT_EQ(g->data(g->index(1, 3), Qt::ForegroundRole).value<QColor>(), w->colours().FCOznacText);
    EXPECT_EQ(w->colours().FCButtonShadow, QColor(255, 236, 179)); // BarvaOznacenyRadek of the shipped settings
    // An unmarked row gives no colour at all, which leaves the view to paint its usual background.
    EXPECT_FALSE(g->data(g->index(0, 3), Qt::BackgroundRole).isValid());
    w->OdznacitRadek(2);
    EXPECT_FALSE(g->data(g->index(1, 3), Qt::BackgroundRole).isValid());
}

TEST_F(CommandsTest, PrintingWithAnEmptyPrintDocumentTakesThePickedRecipesFirst)
{
    QStringList opened;
    // Notes the queue at the moment the window opens, so recipes added only afterwards would not
    // count.
    Okna::registrovat("FPrint", [&](const QString&) { opened << TiskFrontaID(); });
    w->updateCommandStates();
    struct Case {
        const char* command;
        QList<int> marked;
        int selected;
        QString already; // what the print document held before
        QString expected;
    };
    const QString r2 = w->grid()->text(2, 2), r4 = w->grid()->text(4, 2), r5 = w->grid()->text(5, 2);
    const Case cases[] = {
        {"MTisk", {}, 5, "", r5},                                       // Ctrl+P on the selected recipe
        {"SmartButTisk", {}, 5, "", r5},                                // the toolbar's print button
        {"MTisk", {2, 4}, 7, "", r2 + "," + r4},                        // the marked ones, not the selected
        {"MTisk", {}, 5, w->grid()->text(1, 2), w->grid()->text(1, 2)}, // a document that holds some: as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.expected.toStdString());
        // The document is emptied before the queue is set, because emptying it also clears
        // TiskFrontaID and would wipe the case's starting value.
        w->FReceptPrint()->setText(QString());
        TiskFrontaID() = c.already;
        if (!c.already.isEmpty())
            w->FReceptPrint()->setText("Bramborová polévka");
        w->OdznacitVse();
        for (int row : c.marked)
            w->OznacitRadek(row);
        w->selectRow(c.selected);
        opened.clear();
        ASSERT_TRUE(w->menuAction(c.command)->isEnabled());
        w->menuAction(c.command)->trigger();
        // The print window opened on a document that holds the recipes.
        ASSERT_EQ(opened, QStringList{c.expected});
        EXPECT_FALSE(w->FReceptPrint()->isEmpty());
    }
    // The handler writes to this test's local list, so it is removed before that list goes out of
    // scope.
    Okna::odregistrovat("FPrint");
}

TEST_F(CommandsTest, AWebLinkWithoutABrowserSaysSo)
{
    // A browser that starts: nothing to say.
    w->menuAction("MWebMorvelina")->trigger();
    EXPECT_EQ(Dialogs::openedUrls(), QStringList{AppConfig::webBaseUrl()});
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    // Pairs an action with the message expected when nothing can open the link. The web message
    // names the whole address; the mail one names only the part between "mailto:" and "?".
    struct Case {
        std::function<void()> open;
        QString text;
    };
    const Case cases[] = {
        {[&] { w->menuAction("MWebMorvelina")->trigger(); }, TextLokalizace("UV108").arg(AppConfig::webBaseUrl())},
        {[] { Dialogs::openUrl("mailto:recepty@morvelina.example?subject=Recept"); },
         TextLokalizace("UV109").arg("recepty@morvelina.example")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Drops the messages of the round before, so that exactly one can be expected from this
        // one.
        Dialogs::clear();
        Dialogs::setUrlsOpen(false);
        c.open();
        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(Dialogs::messages().first().text, c.text);
        EXPECT_EQ(Dialogs::messages().first().style, Msg::Exclamation);
    }
    Dialogs::clear();
}
