// The search window on the offscreen platform over a real database and main window.
#include "SearchFixture.h"
#include "support/KeptEnergy.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "toolkit/QuorixButton.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "core/WindowRegistry.h"
#include "recipes/FSearch.h"
#include "recipes/SearchCriteria.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

using Ids = QSet<QString>;

// Drives the search window through its child controls, found by object name, and judges a search
// by what the main window behind it lists. A test normally calls open(), fills the criteria with
// retype(), click() or setChecked(), starts the search with Hledat() or a key or button, and
// compares listedSet() with the recipes expected. The window, the main window and the database are
// shared state, so settings that the window reads on showing must be written before open(). Tests
// that go through a modal showing queue their actions on a timer first, because the opening call
// does not return until the window is gone.
class FSearchTest : public SearchWindowFixture {
protected:
    // Filled by open() and not cleared by FSearch::unload(), so the restart tests use w alone once
    // they have unloaded the window.
    FSearch* s = nullptr;
    // Creates the window and shows it (without a modal loop), as an activation does.
    void open()
    {
        s = FSearch::instance();
        // ASSERT_ macros need a function that returns void, which is why open() hands the window
        // over through s and not as a result.
        ASSERT_NE(s, nullptr);
        s->show();
        s->activateWindow();
        // Focus changes and key presses only behave as for a user once the window is active;
        // before that QApplication::focusWidget() would not follow setFocus().
        ASSERT_TRUE(QTest::qWaitForWindowActive(s));
        QApplication::processEvents();
    }
    // The lookup needs both the object name and the class to match, at any depth below the window.
    // A mismatch gives null, and the name is printed in the failure. EXPECT_ is used since ASSERT_
    // cannot stand in a function that returns a value.
    template <class T>
    T* c(const char* name) const
    {
        T* control = s->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QLineEdit* box(const char* name) const { return c<QLineEdit>(name); }
    CheckList* list(const char* name) const { return c<CheckList>(name); }
    QCheckBox* check(const char* name) const { return c<QCheckBox>(name); }
    QuorixButton* button(const char* name) const { return c<QuorixButton>(name); }
    // Moving the focus also takes it away from the previous control, and that is when the window
    // corrects its boxes and closes its lists. Tests therefore call focus(box("FTNazev")) simply
    // to leave another field.
    void focus(QWidget* widget)
    {
        widget->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Empties the box by keyboard and then enters the new text, so input limits such as digits
    // only are met. The focus stays in the box: corrections made on leaving do not run until the
    // test moves it elsewhere. An empty text leaves the box empty.
    void retype(QLineEdit* b, const QString& text)
    {
        focus(b);
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        NapsatText(b, text);
    }
    // Header rows are counted like ordinary ones, so a fully ticked group gives one more than its
    // number of items.
    int checkedCount(CheckList* l) const
    {
        int n = 0;
        for (int i = 0; i < l->count(); ++i)
            n += l->isChecked(i) ? 1 : 0;
        return n;
    }
    // The search kept for the last-search node. Comparing it before and after shows whether a
    // search got as far as storing itself.
    QString storedSearch() const
    {
        return VariantText(ProvedeniSQL("SELECT ValueN FROM NastaveniRoz WHERE NameN = 'PosledniHledani'"));
    }
};

TEST_F(FSearchTest, FirstShowing)
{
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'cibule -česnek' WHERE NameN = 'ZakazaneSuroviny'");
    // Puts something into the panel first, so that finding it empty further down proves that
    // showing the window cleared it.
    w->setStatusText(4, "něco");
    open();
    EXPECT_EQ(s->windowTitle(), TextLokalizace("11204"));
    CheckList* kat = list("FTKategorie");
    ASSERT_EQ(kat->count(), 59);
    EXPECT_EQ(checkedCount(kat), 59);
    EXPECT_FALSE(check("FCKategorie")->isChecked());
    for (const char* name : {"FTKategorie", "FTNarocnost", "FTHodnoceni", "FTPuvod"}) {
        CheckList* l = list(name);
        EXPECT_FALSE(l->isEnabled()) << name;
        EXPECT_FALSE(l->isOpen()) << name;
        EXPECT_EQ(l->currentItem(), nullptr) << name;
        // Row 0 starts ticked in all four lists. In the three shorter ones it is the sole tick,
        // while the category list starts with its 59 rows ticked.
        EXPECT_TRUE(l->isChecked(0)) << name;
    }
    EXPECT_EQ(checkedCount(list("FTNarocnost")), 1);
    EXPECT_EQ(checkedCount(list("FTHodnoceni")), 1);
    EXPECT_EQ(checkedCount(list("FTPuvod")), 1);
    EXPECT_EQ(list("FTHodnoceni")->texts(), PolozkyHodnoceni());
    EXPECT_EQ(box("FTCasovaNarocnostOd")->text(), "0");
    EXPECT_EQ(box("FTCasovaNarocnostDo")->text(), "99999");
    EXPECT_EQ(box("FTDatumOd")->text(), "1.1.1900");
    EXPECT_EQ(box("FTDatumDo")->text(), Region::formatDate(QDate::currentDate()));
    EXPECT_EQ(box("FTZSuroviny")->text(), "cibule -česnek");
    EXPECT_EQ(w->statusText(4), "");
    EXPECT_EQ(s->focusWidget(), box("FTNazev"));
    EXPECT_EQ(check("FCVyzkousenoHod")->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(check("FCVyzkousenoHod")->isEnabled());
    EXPECT_EQ(button("FBOK")->Caption(), TextLokalizace("91421"));
    EXPECT_EQ(button("FBClose")->Caption(), TextLokalizace("91412"));
    // The focused field wears the active colour, the others the field colour.
    EXPECT_EQ(box("FTNazev")->palette().color(QPalette::Base), w->colours().FCFToolTip);
    EXPECT_EQ(box("FTAutor")->palette().color(QPalette::Base), QColor(0xF3, 0xF3, 0xF3));
    // The left panel takes the window-graphics colour.
    EXPECT_EQ(c<QWidget>("FFFG")->palette().color(QPalette::Window), w->colours().FCAplicationWorkspace);
    // A window left as it is searches by time, date and the forbidden ingredients.
    s->Hledat();
    // Without forbidden words the same time and date ranges let in S01 to S06 and S10, as the
    // energy test shows. The words "cibule -česnek" therefore take out S01, S02, S03 and S05.
    EXPECT_EQ(listedSet(), Ids({"S04", "S06", "S10"}));
}

// Tab walks the criteria from the top row to the bottom one; switched-off lists and the grey
// tried value box are passed over.
TEST_F(FSearchTest, TabWalksTheCriteriaFromTopToBottom)
{
    open();
    focus(box("FTNazev"));
    QStringList walked;
    // The start box is not recorded: the name is read after the key, so the first entry is the
    // stop that follows FTNazev and sixteen presses give sixteen names.
    for (int i = 0; i < 16; ++i) {
        // The key goes to whichever widget has the focus now, since the previous press has moved
        // it on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(walked, QStringList({"FCKategorie", "FTSuroviny", "FTZSuroviny", "FTPostup", "FTCasovaNarocnostOd",
                                   "FTCasovaNarocnostDo", "FTEnergieOd", "FTEnergieDo", "FCNarocnost", "FCHodnoceni",
                                   "FCPuvod", "FTDatumOd", "FTDatumDo", "FTAutor", "FTPoznamka", "FCVyzkouseno"}));
}

TEST_F(FSearchTest, CategoryHeadersTickTheirItems)
{
    open();
    CheckList* kat = list("FTKategorie");
    // One click on the switch does three things to the list: it enables it, gives it the focus and
    // thereby opens it.
    check("FCKategorie")->click();
    EXPECT_TRUE(kat->isEnabled());
    EXPECT_EQ(s->focusWidget(), kat);
    EXPECT_TRUE(kat->isOpen());

    // Row 0 acts on the whole list, so clearing it takes the count from 59 to 0 and gives the
    // group check below a clean start.
    kat->setChecked(0, false);
    EXPECT_EQ(checkedCount(kat), 0);
    // Headers are found by their text, the upper-case group name between "===" marks, so the test
    // does not depend on how many rows the groups above have.
    const int group7 = static_cast<int>(kat->texts().indexOf("===" + TextLokalizace("S1007").toUpper() + "==="));
    kat->setChecked(group7, true);
    // The header and its eleven items, rows group7 to group7 + 11, make twelve.
    EXPECT_EQ(checkedCount(kat), 12);
    for (int i = group7; i <= group7 + 11; ++i)
        EXPECT_TRUE(kat->isChecked(i)) << i;
    EXPECT_FALSE(kat->isChecked(group7 + 12)); // group 8's header
    EXPECT_EQ(kat->currentRow(), group7);
    // An ordinary item changes no other one; a group header does not follow its items.
    kat->setChecked(group7 + 1, false);
    EXPECT_EQ(checkedCount(kat), 11);
    EXPECT_TRUE(kat->isChecked(group7));
    EXPECT_EQ(kat->currentRow(), group7 + 1);

    // Eleven are left: the header and ten items. The header is handed to the search as a category
    // too, although no item is tied to its tick any more.
    EXPECT_EQ(s->kriteria().kategorie.size(), 11);
    s->Hledat();
    EXPECT_EQ(listedSet(), Ids({"S06"})); // 52; the two of 51 are no longer ticked
    check("FCKategorie")->click();
    // With the default lower bound of 0 a recipe that has no time is left out. Emptying the box
    // lifts the bound, which is how S08 gets into the list below.
    box("FTCasovaNarocnostOd")->clear();
    s->Hledat();
    EXPECT_EQ(listedSet(), Ids({"S01", "S02", "S03", "S04", "S05", "S06", "S08", "S09", "S10"}));
}

TEST_F(FSearchTest, ListsOpenWithTheFocusAndCloseAfter)
{
    open();
    for (const char* name : {"FCKategorie", "FCNarocnost", "FCHodnoceni", "FCPuvod"})
        check(name)->click();
    CheckList* kat = list("FTKategorie");
    CheckList* nar = list("FTNarocnost");
    CheckList* hod = list("FTHodnoceni");
    focus(kat);
    EXPECT_TRUE(kat->isOpen());
    // An ordinary text box serves as the measure of one closed row, so the checks hold for
    // whatever font and style the platform uses. A closed list may differ from it by up to 4
    // pixels.
    const int closed = c<QWidget>("FTAutor")->height();
    EXPECT_GT(kat->height(), 5 * closed);
    focus(box("FTNazev"));
    EXPECT_FALSE(kat->isOpen());
    EXPECT_LE(kat->height(), closed + 4);
    focus(nar);
    EXPECT_TRUE(nar->isOpen());
    EXPECT_EQ(nar->palette().color(QPalette::Base), w->colours().FCFToolTip);
    focus(hod);
    EXPECT_TRUE(hod->isOpen());
    EXPECT_FALSE(nar->isOpen());
    focus(box("FTAutor"));
    EXPECT_FALSE(hod->isOpen());
    EXPECT_EQ(hod->palette().color(QPalette::Base), QColor(0xF3, 0xF3, 0xF3));
    // A click on a closed list opens it and ticks nothing.
    const QStringList before = hod->checkedTexts();
    // Item views take their mouse events on the viewport, and a click sent to the list itself
    // would not reach the rows. The point lies near the top left corner, over the first row.
    QTest::mouseClick(hod->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 6));
    EXPECT_TRUE(hod->isOpen());
    EXPECT_EQ(hod->checkedTexts(), before);
    // Open, a click on an item's text or on its box ticks or clears it.
    const QRect second = hod->visualItemRect(hod->item(1));
    // visualItemRect() is given in viewport coordinates, so its centre can be clicked directly.
    // The shift of 20 pixels keeps the point on the text, away from the box at the left.
    QTest::mouseClick(hod->viewport(), Qt::LeftButton, Qt::NoModifier, second.center() + QPoint(20, 0));
    EXPECT_TRUE(hod->isChecked(1));
    QTest::mouseClick(hod->viewport(), Qt::LeftButton, Qt::NoModifier, second.center() + QPoint(20, 0));
    EXPECT_FALSE(hod->isChecked(1));
    // Space acts on the current row, which the two clicks have made row 1; it was cleared just
    // before, so the key ticks it again.
    QTest::keyClick(hod, Qt::Key_Space);
    EXPECT_TRUE(hod->isChecked(1));
    // Switching the criterion off disables the list.
    check("FCHodnoceni")->click();
    EXPECT_FALSE(hod->isEnabled());
}

TEST_F(FSearchTest, TimeBoxesKeepTheirOrder)
{
    open();
    QLineEdit* from = box("FTCasovaNarocnostOd");
    QLineEdit* to = box("FTCasovaNarocnostDo");
    retype(to, "60");
    // Moving here leaves the upper box at 60. When this box is left in turn, 120 is above 60 and
    // the upper bound is raised to 120. The box edited last wins and the other one follows, as the
    // 30 below shows in the opposite direction.
    retype(from, "120");
    focus(box("FTNazev"));
    EXPECT_EQ(from->text(), "120");
    EXPECT_EQ(to->text(), "120");
    retype(to, "30");
    focus(box("FTNazev"));
    EXPECT_EQ(from->text(), "30");
    // An emptied box gets its widest value back on leaving: 99999 for the upper bound here, 0 for
    // the lower one next.
    retype(to, "");
    focus(box("FTNazev"));
    EXPECT_EQ(to->text(), "99999");
    retype(from, "");
    focus(box("FTNazev"));
    EXPECT_EQ(from->text(), "0");
    // Only digits go in.
    retype(from, "1a5");
    // Read while the focus is still in the box, so the letter was refused as it was typed and not
    // removed on leaving. The digits around it stay: "1a5" gives 15.
    EXPECT_EQ(from->text(), "15");
}

TEST_F(FSearchTest, DateBoxes)
{
    open();
    QLineEdit* from = box("FTDatumOd");
    // The spaced form is understood as a date and rewritten in the program's own format on
    // leaving, without a message.
    retype(from, "5. 2. 2007");
    focus(box("FTNazev"));
    EXPECT_EQ(from->text(), "5.2.2007");
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    retype(from, "x");
    // T puts in today's date in place of whatever the box holds, here an "x", and the letter
    // itself is not typed. Shift+T does the same.
    QTest::keyClick(from, Qt::Key_T);
    EXPECT_EQ(from->text(), Region::formatDate(QDate::currentDate()));
    QTest::keyClick(from, Qt::Key_T, Qt::ShiftModifier);
    EXPECT_EQ(from->text(), Region::formatDate(QDate::currentDate()));

    // The form is right but February has no 31st day, so the text is no date. Leaving the box
    // brings the message and puts the focus back into it.
    retype(from, "31.2.2020");
    focus(box("FTNazev"));
    QApplication::processEvents();
    ASSERT_EQ(Dialogs::messages().size(), 1);
    const Dialogs::Shown m = Dialogs::messages().first();
    EXPECT_EQ(m.text,
              TextLokalizace("11402") + " '" + TextLokalizace("91449") + "' " + TextLokalizace("11423").toLower() + "!");
    EXPECT_EQ(m.title, TextLokalizace("11410"));
    EXPECT_EQ(m.style, Msg::OkOnly | Msg::Critical);
    EXPECT_EQ(s->focusWidget(), from);

    // Find does not run while a date box holds no date: the message is not shown twice.
    const QString before = storedSearch();
    // The stored search is read before and after, because an unchanged value shows that Find
    // stopped before it stored anything.
    button("FBOK")->click();
    EXPECT_EQ(Dialogs::messages().size(), 1);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(storedSearch(), before);
    // Pressing Enter in the box is a new attempt and says it again.
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_EQ(Dialogs::messages().size(), 2);
    EXPECT_TRUE(s->isVisible());
}

TEST_F(FSearchTest, TriedSwitch)
{
    open();
    QCheckBox* on = check("FCVyzkouseno");
    QCheckBox* value = check("FCVyzkousenoHod");
    // Switching on turns the value box from its grey third state to ticked, so the search starts
    // out asking for tried recipes.
    on->click();
    EXPECT_TRUE(value->isEnabled());
    EXPECT_EQ(value->checkState(), Qt::Checked);
    EXPECT_EQ(s->focusWidget(), value);
    s->Hledat();
    EXPECT_EQ(listedSet(), Ids({"S01", "S02", "S03"}));
    s->show();
    value->click();
    EXPECT_EQ(value->checkState(), Qt::Unchecked);
    // Clicks go back and forth between ticked and cleared. The third state does not come up by
    // clicking; it returns when the criterion is switched off.
    value->click();
    EXPECT_EQ(value->checkState(), Qt::Checked);
    value->click();
    s->Hledat();
    // S01 to S03 were found as tried and these four as untried. Together they are the seven
    // recipes that the default time and date ranges let in.
    EXPECT_EQ(listedSet(), Ids({"S04", "S05", "S06", "S10"}));
    s->show();
    on->click();
    EXPECT_FALSE(value->isEnabled());
    EXPECT_EQ(value->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(s->kriteria().vyzkousenoZapnuto);
}

TEST_F(FSearchTest, FindListsStoresAndHeadsAndTheLastSearchNodeRepeatsIt)
{
    open();
    retype(box("FTNazev"), "na smetaně");
    retype(box("FTSuroviny"), "?cibule ?mrkev");
    check("FCPuvod")->click();
    // Row 0 is ticked from the start and has to be cleared, so that row 1 is the one origin asked
    // for.
    list("FTPuvod")->setChecked(0, false);
    list("FTPuvod")->setChecked(1, true);
    button("FBOK")->click();
    EXPECT_FALSE(s->isVisible());
    const Ids expected = {"S03", "S05"};
    EXPECT_EQ(listedSet(), expected);
    EXPECT_EQ(w->FNadpis()->text(), " " + TextLokalizace("11211"));
    EXPECT_FALSE(w->statusText(4).isEmpty());
    // The expected text is built from the window's own criteria, so the check covers the way from
    // the controls through the condition to the stored form.
    const QString condition = SestaveniPodminky(s->kriteria());
    EXPECT_EQ(storedSearch(), UlozenyTvarHledani(condition));

    const int last = nodeOf("01908");
    ASSERT_GT(last, 0);
    // Lists all ten recipes first. Otherwise the expected set could simply be left over from the
    // Find button and not come from the last-search node.
    w->KlikUzlu(1);
    EXPECT_EQ(listedSet().size(), 10);
    w->KlikUzlu(last);
    EXPECT_EQ(listedSet(), expected);

    // After a restart of the program the node lists the same recipes.
    FSearch::unload();
    // Both windows go before the database is closed, and the core is started again before the new
    // main window is opened on it.
    FMain::destroy();
    UzavreniDatabaze();
    startCore();
    openMainWindow();
    // The node is looked up again because the tree belongs to the new main window; the number in
    // "last" was for the old one.
    w->KlikUzlu(nodeOf("01908"));
    EXPECT_EQ(listedSet(), expected);
}

TEST_F(FSearchTest, SearchWordsWithPipeAndBackslashSurviveTheRestart)
{
    open();
    retype(box("FTNazev"), "50|50");
    // The doubled backslash is C++ notation, and the box receives a single one. Both characters
    // must come through storing and reading back unchanged, or the node would list something else
    // after the restart.
    retype(box("FTPoznamka"), "c:\\recepty");
    box("FTCasovaNarocnostOd")->clear(); // the recipe has no time
    s->Hledat();
    EXPECT_EQ(listedSet(), Ids({"S08"}));
    FSearch::unload();
    FMain::destroy();
    UzavreniDatabaze();
    startCore();
    openMainWindow();
    w->KlikUzlu(nodeOf("01908"));
    EXPECT_EQ(listedSet(), Ids({"S08"}));
}

TEST_F(FSearchTest, ForbiddenIngredientsAreRefilledOnlyWhenEmpty)
{
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'cibule' WHERE NameN = 'ZakazaneSuroviny'");
    open();
    QLineEdit* forbidden = box("FTZSuroviny");
    EXPECT_EQ(forbidden->text(), "cibule");
    // The box is empty when the window is shown again, so it takes "mrkev", the value of the
    // setting at that moment. Later it holds "vejce" and keeps it, although the setting still says
    // "mrkev". FBClose only hides the window, so this pointer stays valid throughout.
    forbidden->clear();
    button("FBClose")->click();
    EXPECT_FALSE(s->isVisible());
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'mrkev' WHERE NameN = 'ZakazaneSuroviny'");
    open();
    EXPECT_EQ(forbidden->text(), "mrkev");
    retype(forbidden, "vejce");
    button("FBClose")->click();
    open();
    EXPECT_EQ(forbidden->text(), "vejce");
    s->Hledat();
    // Of the seven recipes inside the default ranges, "vejce" leaves out S04 and S06.
    EXPECT_EQ(listedSet(), Ids({"S01", "S02", "S03", "S05", "S10"}));
}

TEST_F(FSearchTest, ThroughTheMainWindowsSearchNode)
{
    // The tree node opens the window modally; Enter in the name box finds.
    bool ran = false;
    // Must be queued before the click on the node. That click blocks in the window's own event
    // loop, where the timer then fires. Enter starts the search and closes the window, which lets
    // KlikUzlu() return.
    QTimer::singleShot(0, [&] {
        FSearch* win = FSearch::instance();
        QLineEdit* name = win->findChild<QLineEdit*>("FTNazev");
        NapsatText(name, "česneč");
        QTest::keyClick(name, Qt::Key_Return);
        ran = true;
    });
    w->KlikUzlu(nodeOf("01907"));
    // Without this flag a window that never opened could pass unnoticed, since the lambda would
    // simply not have run by then.
    EXPECT_TRUE(ran);
    EXPECT_EQ(listedSet(), Ids({"S02"}));
    EXPECT_EQ(w->FNadpis()->text(), " " + TextLokalizace("11211"));
    EXPECT_TRUE(FSearch::exists());
    EXPECT_EQ(FSearch::instance()->findChild<QLineEdit*>("FTNazev")->text(), "česneč");
}

TEST_F(FSearchTest, CloseBoxUnloadsAndTheNextShowingStartsAfresh)
{
    // close() stands for the window's close box. It unloads the window, so the "dort" entered here
    // must be gone at the second showing, while the FBClose button further down keeps the window
    // loaded.
    QTimer::singleShot(0, [&] {
        FSearch* win = FSearch::instance();
        win->findChild<QLineEdit*>("FTNazev")->setText("dort");
        win->close();
    });
    ASSERT_TRUE(Okna::otevrit("FSearch"));
    EXPECT_FALSE(FSearch::exists());
    // Starts as something other than empty, so the empty text expected later can only come from
    // the second window's name box.
    QString name = "?";
    QTimer::singleShot(0, [&] {
        FSearch* win = FSearch::instance();
        name = win->findChild<QLineEdit*>("FTNazev")->text();
        win->findChild<QuorixButton*>("FBClose")->click();
    });
    ASSERT_TRUE(Okna::otevrit("FSearch"));
    EXPECT_EQ(name, "");
    EXPECT_TRUE(FSearch::exists()); // Close only hides
    // The main window's shutdown unloads it.
    Okna::zavritVse({});
    EXPECT_FALSE(FSearch::exists());
}

TEST_F(FSearchTest, AltKeysClickTheButtons)
{
    open();
    retype(box("FTNazev"), "krůtí");
    // The key is sent to the text box that has the focus and still has to reach the button: Alt+H
    // searches and hides the window. Alt+Z below hides it without unloading.
    QTest::keyClick(box("FTNazev"), Qt::Key_H, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(listedSet(), Ids({"S05"}));
    EXPECT_EQ(box("FTNazev")->text(), "krůtí"); // the access key typed nothing
    open();
    QTest::keyClick(box("FTNazev"), Qt::Key_Z, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(FSearch::exists());
}

TEST_F(FSearchTest, WordsWithoutDiacriticsFindTheRecipesWithThemAndNothingFoundSaysSo)
{
    Zaznam gulas;
    gulas.id = "S11";
    gulas.nazev = "Hovězí guláš";
    gulas.kategorie = 21;
    gulas.suroviny = "hovězí maso\r\ncibule\r\nkmín";
    // A date five days back lies inside the default range of 1.1.1900 to today. The second recipe
    // is copied from this one and so shares its date and category.
    gulas.datum = QString::number(today() - 5);
    Zaznam plain = gulas;
    plain.id = "S12";
    plain.nazev = "Gulas z hlívy";
    plain.suroviny = "hlíva\r\ncibule";
    VlozitRecepty({gulas, plain});
    open();
    retype(box("FTNazev"), "gulas");
    s->Hledat();
    EXPECT_EQ(listedSet(), Ids({"S11", "S12"}));
    EXPECT_EQ(w->statusText(4), "Nalezeny 2 recepty");
    // The label is in the grid's viewport even while recipes are listed, only hidden. The pointer
    // can thus be kept and asked again after later searches.
    auto* note = w->gridView()->viewport()->findChild<QLabel*>("FPrazdnySeznam");
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());

    // The stored search, shown again, folds as well.
    w->KlikUzlu(1);
    w->KlikUzlu(nodeOf("01908"));
    EXPECT_EQ(listedSet(), Ids({"S11", "S12"}));

    open();
    retype(box("FTNazev"), "guláš");
    s->Hledat();
    // Folding works one way: a word typed with its marks demands them, so "guláš" finds S11 but
    // not "Gulas z hlívy".
    EXPECT_EQ(listedSet(), Ids({"S11"}));

    // Forbidden words: "cesnek" leaves out "česneku" as "česnek" does.
    open();
    box("FTNazev")->clear();
    retype(box("FTZSuroviny"), "cesnek");
    s->Hledat();
    const Ids withoutPlain = listedSet();
    open();
    retype(box("FTZSuroviny"), "česnek");
    s->Hledat();
    EXPECT_EQ(withoutPlain, listedSet());
    EXPECT_FALSE(withoutPlain.contains("S01"));
    EXPECT_FALSE(withoutPlain.contains("S02"));
    EXPECT_TRUE(withoutPlain.contains("S11"));

    // Nothing found: the status line and the grid's empty area say so.
    open();
    box("FTZSuroviny")->clear();
    retype(box("FTNazev"), "knedliky");
    s->Hledat();
    EXPECT_TRUE(listedSet().isEmpty());
    EXPECT_EQ(w->statusText(4), "Nebyl nalezen žádný recept");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "Nebyl nalezen žádný recept");
    // Listing the recipes through another node has to take away both the note and the status text,
    // or they would stand over a filled grid.
    w->KlikUzlu(1);
    EXPECT_FALSE(note->isVisible());
    EXPECT_NE(w->statusText(4), "Nebyl nalezen žádný recept");

    // The setting off: words are compared as typed.
    UlozeniNastaveniSPridanim(kSearchIgnoresDiacritics, "0");
    // The setting is used from the loaded configuration, so writing it to the database is not
    // enough; it has to be read again before the next search.
    NacteniKonfigurace();
    open();
    retype(box("FTNazev"), "gulas");
    s->Hledat();
    // Capital letters still do not matter: "gulas" finds "Gulas z hlívy", while "Hovězí guláš"
    // drops out for its marks.
    EXPECT_EQ(listedSet(), Ids({"S12"}));
    UlozeniNastaveniSPridanim(kSearchIgnoresDiacritics, "1");
    NacteniKonfigurace();
    open();
    // The window was only hidden and still holds "gulas", so the same word is searched again with
    // the setting back on.
    s->Hledat();
    EXPECT_EQ(listedSet(), Ids({"S11", "S12"}));
}

// The energy range finds recipes by the values kept for them: an empty box is no bound; an
// upper bound takes only recipes whose every ingredient counted, a lower bound takes a lower
// bound that reaches it; a recipe not worked out yet is found by no range. The last search
// keeps the range over a restart.
TEST_F(FSearchTest, TheEnergyRangeFindsRecipesByTheirKeptValues)
{
    // S03 (430, 2) and S05 (120, 1) are the recipes with ingredients that were not counted, and
    // S04 with -1 is the one not worked out. S06 and S10 sit just beside the bounds 300 and 500 to
    // test the rounding.
    KeepEnergy({{"S01", 250}, {"S02", 420}, {"S03", 430, 2}, {"S04", -1}, {"S05", 120, 1}, {"S06", 299.6}, {"S10", 500.4}});
    // Forbidden words would narrow the lists as well, so they are emptied and the energy range
    // alone decides.
    ExecOrFail("UPDATE Nastaveni SET ValueN = '' WHERE NameN = 'ZakazaneSuroviny'");
    open();
    s->Hledat();
    // The window's time and date ranges leave out the recipes without a date or a time.
    const Ids all = listedSet();
    ASSERT_EQ(all, Ids({"S01", "S02", "S03", "S04", "S05", "S06", "S10"}));
    // From 400 without an upper bound finds S02 (420), S03 (430) and S10. Up to 250 finds S01, as
    // the bound itself belongs to the range, but not S05, whose 120 is incomplete. A lower bound
    // of 0 is not the same as an empty box: it drops S04, which has no value.
    const struct {
        const char* from;
        const char* to;
        Ids expected;
    } cases[] = {
        {"300", "500", {"S02", "S06", "S10"}}, // whole kcal as shown: 299,6 is 300, 500,4 is 500
        {"400", "", {"S02", "S03", "S10"}},
        {"", "250", {"S01"}},
        {"0", "", {"S01", "S02", "S03", "S05", "S06", "S10"}},
        {"", "", all},
        {"2000", "", {}},
    };
    for (const auto& c : cases) {
        // Names the range in the failure message, as one line checks all six cases.
        SCOPED_TRACE(std::string(c.from) + "-" + c.to);
        s->show();
        retype(box("FTEnergieOd"), c.from);
        retype(box("FTEnergieDo"), c.to);
        s->Hledat();
        EXPECT_EQ(listedSet(), c.expected);
    }
    // Letters are no number: the box takes none.
    s->show();
    retype(box("FTEnergieOd"), "abc");
    EXPECT_EQ(box("FTEnergieOd")->text(), "");

    retype(box("FTEnergieOd"), "300");
    retype(box("FTEnergieDo"), "500");
    s->Hledat();
    FSearch::unload();
    FMain::destroy();
    UzavreniDatabaze();
    startCore();
    openMainWindow();
    w->KlikUzlu(nodeOf("01908"));
    EXPECT_EQ(listedSet(), Ids({"S02", "S06", "S10"}));
}
