// The meal planner's window on the offscreen platform, over a real database and main window.
#include "MenuWindowFixture.h"
#include "support/KeptEnergy.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "core/SqlConnection.h"
#include "core/WindowRegistry.h"
#include "menuplanner/MenuConditions.h"
#include "menuplanner/MenuOutputPanels.h"
#include "menuplanner/MenuRestrictions.h"
#include "recipes/FRead.h"
#include "toolkit/CheckList.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

namespace {
// Base colour expected of a list or text box without the focus;
// TheFocusedFieldTakesTheActiveColour compares against it after the focus has moved on.
const QColor kField(0xF3, 0xF3, 0xF3);
// IDs a random soup course may propose. Random draws differ from run to run, so the tests check
// membership in this list instead of one fixed ID.
const QStringList kSoups = {"M03", "M04", "M20", "M21", "M22"};

// Runs the current date through TextDataMenu, so the expected text has the same form as the date
// boxes, for instance 5.2.2007 without leading zeros.
QString today()
{
    return TextDataMenu(QDate::currentDate());
}

// Rows come back in ascending order, so a result can be compared directly with a literal list.
// Group headings count as rows too: a fully ticked category list includes them.
QList<int> tickedRows(const CheckList* l)
{
    QList<int> rows;
    for (int i = 0; i < l->count(); ++i)
        if (l->isChecked(i))
            rows << i;
    return rows;
}

class FMenuTest : public MenuWindowFixture {
protected:
    // Registers `name` as a command that writes what it saw of the picked-recipe queue.
    void record(const char* name)
    {
        const QString command = QString::fromLatin1(name);
        // The command runs long after record() has returned, so it captures its own QString copy
        // and not the name pointer. It reads VybraneID() at call time; a run with two recipes logs
        // for example "FPrint:M07,M11".
        Okna::registrovat(command, [this, command](const QString&) { calls << command + ':' + VybraneID(); });
    }
    // Steps 0-3 with the modes given (FDleOmezeni, FNahodne, FZadne), then the generation.
    void generate(const std::array<const char*, 4>& modes)
    {
        for (int k = 0; k < 4; ++k) {
            option(modes[k])->click();
            click("FBDalsi");
        }
        // A failed ASSERT returns from this helper only; the calling test goes on and reports its
        // own failures after it.
        ASSERT_EQ(m->krok(), 4);
    }
    // One entry per recorded call, in call order. Tests that look at a later phase clear it first.
    QStringList calls;
};
}

TEST_F(FMenuTest, FourCoursesOneByEachModeFromTheMainWindowToPrinting)
{
    // Each course's forbidden-ingredients box is filled from this setting, so it has to be set
    // before the window opens for the expected starters to hold.
    ExecOrFail("UPDATE Nastaveni SET ValueN = '' WHERE NameN = 'ZakazaneSuroviny'");
    record("TiskReceptu");
    record("FPrint");
    w->updateCommandStates();
    ASSERT_TRUE(w->menuAction("MMenu")->isEnabled());
    ASSERT_TRUE(w->menuAction("SmartButMenu")->isEnabled());

    // An ASSERT that fails inside the callback leaves only the callback. This flag is set on its
    // last line, so the check after the trigger stops the test before it reads calls that were not
    // made.
    bool drove = false;
    QString proposedSoup;
    // The callback is handed over before the menu action is triggered, because the modal window
    // lives inside that trigger call and the code after it runs once the window is gone.
    whileModal("FMenu", [&](QWidget* window) {
        m = qobject_cast<FMenu*>(window);
        ASSERT_NE(m, nullptr);
        // Starter by restrictions: recipes with eggs among the ingredients.
        click("FDleOmezeni");
        retype(box("FTSuroviny"), "vejce");
        click("FBDalsi");
        // Soup at random.
        EXPECT_EQ(c<QLabel>("FNadpis")->text(), TextLokalizace("ME001"));
        click("FNahodne");
        click("FBDalsi");
        // No main course.
        click("FZadne");
        click("FBDalsi");
        // Dessert by restrictions: only the drinks' group of categories.
        click("FDleOmezeni");
        click("FCKategorie");
        CheckList* categories = list("FTKategorie");
        ASSERT_TRUE(categories->isEnabled());
        // Ticking the category box ticks every row, headings included, so the restriction is
        // narrowed by taking groups away.
        EXPECT_EQ(tickedRows(categories).size(), categories->count());
        // Clearing a heading clears its whole group. What stays ticked is the second group, whose
        // categories are stored as 71, 72 and 73.
        categories->item(0)->setCheckState(Qt::Unchecked); // the first group's heading
        click("FBDalsi");

        // Step 4: the proposals.
        ASSERT_EQ(m->krok(), 4);
        EXPECT_TRUE(c<QGroupBox>("FFPredkrm")->isVisible());
        EXPECT_FALSE(c<QFrame>("FFProces")->isVisible());
        EXPECT_EQ(entries("FSPredkrm"), QStringList({"Tatarák"}));
        EXPECT_EQ(combo("FSPredkrm")->currentIndex(), 0);
        const QStringList soups = entries("FSPolevka");
        EXPECT_GE(soups.size(), 1);
        // Five is the number of soups in kSoups. The set comparison below proves that no soup is
        // proposed twice, however the draws fall.
        EXPECT_LE(soups.size(), 5);
        EXPECT_EQ(QSet<QString>(soups.begin(), soups.end()).size(), soups.size());
        // A course in mode none keeps its place in the window, but its group, list and show button
        // are off and the list is empty.
        EXPECT_FALSE(c<QGroupBox>("FFHlavni")->isEnabled());
        EXPECT_FALSE(combo("FSHlavni")->isEnabled());
        EXPECT_FALSE(button("Command2")->isEnabled());
        EXPECT_EQ(combo("FSHlavni")->count(), 0);
        EXPECT_EQ(entries("FSDezert"), QStringList({"Limonáda"}));
        // The soup is random, so its name is remembered here and compared later with the name of
        // the ID that reached the printing command.
        proposedSoup = combo("FSPolevka")->currentText();

        // Step 5: print the menu.
        click("FBDalsi");
        ASSERT_EQ(m->krok(), 5);
        EXPECT_FALSE(button("FBDalsi")->isEnabled());
        click("FBOdrazka0");
        drove = true;
    });
    w->menuAction("MMenu")->trigger();
    ASSERT_TRUE(drove);

    // The print builder and then the print window saw the menu's recipes in course order.
    ASSERT_EQ(calls.size(), 2);
    // Cuts off the command name and its colon, leaving for instance "M01,M20,M10". The skipped
    // main course adds no empty entry, so three parts are expected and not four.
    const QStringList ids = calls[0].mid(QStringLiteral("TiskReceptu:").size()).split(',');
    ASSERT_EQ(ids.size(), 3) << calls[0].toStdString();
    EXPECT_EQ(ids[0], "M01");
    EXPECT_TRUE(kSoups.contains(ids[1])) << ids[1].toStdString();
    EXPECT_EQ(ids[2], "M10");
    EXPECT_EQ(calls[1], "FPrint:" + ids.join(','));
    // Looks the printed ID up in the database to prove that the soup handed on is the one that was
    // selected on the screen.
    EXPECT_EQ(proposedSoup, VariantText(ProvedeniSQL("SELECT Nazev FROM Recepty WHERE ID=" + LiteralSQL(ids[1]))));

    // The store keeps every course for the next showing.
    const UlozisteOmezeni& store = OmezeniMenu();
    // The mode is stored as "1" for restrictions, "2" for random and "3" for none, as the three
    // modes clicked above show.
    EXPECT_EQ(store.pole(Predkrm, Omezeni::Rezim), "1");
    EXPECT_EQ(store.pole(Predkrm, Omezeni::Suroviny), "vejce");
    EXPECT_EQ(store.pole(Polevka, Omezeni::Rezim), "2");
    EXPECT_EQ(store.pole(HlavniJidlo, Omezeni::Rezim), "3");
    // Categories are stored as codes joined by CR LF. The second group's heading was still ticked
    // when Next was clicked, yet it is not among them.
    EXPECT_EQ(store.pole(Dezert, Omezeni::Kategorie), "71\r\n72\r\n73");
}

// Checks the untouched state: step 0, random mode, full default ranges, and restriction inputs
// that are filled in but disabled.
TEST_F(FMenuTest, FirstShowing)
{
    // Must precede open(), since the check below expects this text in the forbidden-ingredients
    // box at the first showing.
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'cibule -česnek' WHERE NameN = 'ZakazaneSuroviny'");
    open();
    EXPECT_EQ(m->windowTitle(), TextLokalizace("ME000"));
    EXPECT_EQ(m->krok(), 0);
    EXPECT_EQ(box("FPozice")->text(), "0");
    EXPECT_EQ(c<QLabel>("FNadpis")->text(), TextLokalizace("ME016"));
    EXPECT_TRUE(option("FNahodne")->isChecked());
    // Asks the window for its own focus child, which Qt remembers per window, so the result does
    // not depend on which window is active.
    EXPECT_EQ(m->focusWidget(), option("FNahodne"));
    EXPECT_FALSE(check("FCKategorie")->isChecked());
    EXPECT_FALSE(check("FCNarocnost")->isChecked());
    EXPECT_FALSE(check("FCHodnoceni")->isChecked());
    EXPECT_FALSE(check("FCVyzkouseno")->isChecked());
    EXPECT_EQ(box("FTCasovaNarocnostOd")->text(), "0");
    EXPECT_EQ(box("FTCasovaNarocnostDo")->text(), "99999");
    EXPECT_EQ(box("FTDatumOd")->text(), "1.1.1900");
    EXPECT_EQ(box("FTDatumDo")->text(), today());
    EXPECT_EQ(box("FTZSuroviny")->text(), "cibule -česnek");
    // The starter has a single category and no group heading, unlike the main course and the
    // dessert.
    EXPECT_EQ(list("FTKategorie")->texts(), QStringList({NazvyKategorii(1)}));
    EXPECT_EQ(list("FTNarocnost")->texts(), PolozkyNarocnostiMenu());
    EXPECT_EQ(list("FTHodnoceni")->texts(), PolozkyHodnoceniMenu());
    // Random mode: every restriction input is off, the labels too.
    for (const char* name : {"FTSuroviny", "FTDatumOd", "FTPoznamka", "FCKategorie", "FTKategorie", "FCVyzkousenoHod"})
        EXPECT_FALSE(c<QWidget>(name)->isEnabled()) << name;
    for (QLabel* l : c<QGroupBox>("FOP")->findChildren<QLabel*>())
        EXPECT_FALSE(l->isEnabled()) << l->text().toStdString();
    EXPECT_FALSE(button("FBZpet")->isEnabled());
    EXPECT_TRUE(button("FBDalsi")->isEnabled());
    EXPECT_EQ(button("FBDalsi")->Caption(), TextLokalizace("91437"));
    // The marker stands at step 0, no tick yet; the side panel takes the window-graphics colour.
    EXPECT_TRUE(c<QFrame>("Shape0")->autoFillBackground());
    EXPECT_FALSE(c<QFrame>("Shape1")->autoFillBackground());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(c<QLabel>(QStringLiteral("Fajfka%1").arg(i).toLatin1().constData())->isVisible()) << i;
    EXPECT_EQ(c<QWidget>("FFFG")->palette().color(QPalette::Window), w->colours().FCAplicationWorkspace);
    EXPECT_TRUE(c<QGroupBox>("FFGenerovani")->isVisible());
    EXPECT_FALSE(c<QGroupBox>("FFPredkrm")->isVisible());
    EXPECT_FALSE(c<QFrame>("FFVystup")->isVisible());
}

// Next writes the current step to the store and Back does not; either way the step that comes up
// is filled from the store. The test goes through that with texts, lists and the two-part tried
// restriction.
TEST_F(FMenuTest, StepsKeepWhatWasStoredAndBackLosesChanges)
{
    open();
    click("FBDalsi");
    ASSERT_EQ(m->krok(), 1);
    EXPECT_TRUE(c<QLabel>("Fajfka0")->isVisible());
    EXPECT_FALSE(c<QLabel>("Fajfka1")->isVisible());
    EXPECT_TRUE(c<QFrame>("Shape1")->autoFillBackground());
    click("FDleOmezeni");
    retype(box("FTSuroviny"), "cibule");
    retype(box("FTPoznamka"), "rychlé");
    click("FCHodnoceni");
    // Row 3 is stored as "3", and coming back ticks the same row again.
    list("FTHodnoceni")->setChecked(3, true);
    click("FCVyzkouseno");
    EXPECT_EQ(check("FCVyzkousenoHod")->checkState(), Qt::Checked);
    // Ticking FCVyzkouseno turned its value box on. The outer box decides whether the restriction
    // applies and the inner one which value is wanted, so clearing the inner one stores "0" and
    // does not drop the restriction.
    click("FCVyzkousenoHod");
    EXPECT_EQ(check("FCVyzkousenoHod")->checkState(), Qt::Unchecked);
    click("FBDalsi");
    EXPECT_EQ(OmezeniMenu().pole(Polevka, Omezeni::Hodnoceni), "3");
    EXPECT_EQ(OmezeniMenu().pole(Polevka, Omezeni::Vyzkouseno), "0");

    click("FBZpet");
    ASSERT_EQ(m->krok(), 1);
    EXPECT_TRUE(option("FDleOmezeni")->isChecked());
    EXPECT_EQ(box("FTSuroviny")->text(), "cibule");
    EXPECT_EQ(box("FTPoznamka")->text(), "rychlé");
    EXPECT_TRUE(check("FCHodnoceni")->isChecked());
    EXPECT_TRUE(list("FTHodnoceni")->isEnabled());
    EXPECT_EQ(tickedRows(list("FTHodnoceni")), QList<int>({3}));
    EXPECT_TRUE(check("FCVyzkouseno")->isChecked());
    EXPECT_EQ(check("FCVyzkousenoHod")->checkState(), Qt::Unchecked);
    EXPECT_TRUE(check("FCVyzkousenoHod")->isEnabled());

    // A change left by Back is lost.
    retype(box("FTSuroviny"), "houby");
    // Back leaves "houby" unstored. The Next that follows stores step 0 and loads step 1 from the
    // store, where "cibule" still stands.
    click("FBZpet");
    click("FBDalsi");
    EXPECT_EQ(box("FTSuroviny")->text(), "cibule");

    // Closing and showing again starts at step 0 with everything kept, dates included.
    retype(box("FTDatumOd"), "5.2.2007");
    // The new date has to go through Next to reach the store; typed and left in the box, it would
    // be lost at closing.
    click("FBDalsi");
    // FBClose hides the window and keeps the object, so m stays valid here and the dates survive.
    // Closing by the window's close box behaves differently, see CloseBoxUnloadsAndTheStoreStays.
    click("FBClose");
    EXPECT_FALSE(m->isVisible());
    open();
    EXPECT_EQ(m->krok(), 0);
    click("FBDalsi");
    EXPECT_EQ(box("FTSuroviny")->text(), "cibule");
    EXPECT_EQ(box("FTDatumOd")->text(), "5.2.2007");
}

TEST_F(FMenuTest, AnEmptiedForbiddenFieldComesBackFromTheSetting)
{
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'ořechy' WHERE NameN = 'ZakazaneSuroviny'");
    open();
    click("FDleOmezeni");
    retype(box("FTZSuroviny"), "");
    click("FBDalsi");
    // Next stores the emptied field as it is. The setting's text comes in when the step is loaded
    // again, so the store and the box differ at this point.
    EXPECT_EQ(OmezeniMenu().pole(Predkrm, Omezeni::ZakazaneSuroviny), "");
    click("FBZpet");
    EXPECT_EQ(box("FTZSuroviny")->text(), "ořechy");
}

// Covers how headings and categories act on each other, what is stored of them, and that each
// course gets its own list: 25 rows for the main course, 16 for the dessert.
TEST_F(FMenuTest, CategoryHeadingsTickTheirGroupAndNeverGetStored)
{
    open();
    click("FBDalsi");
    click("FBDalsi");
    ASSERT_EQ(m->krok(), 2);
    click("FDleOmezeni");
    CheckList* categories = list("FTKategorie");
    ASSERT_EQ(categories->count(), 25);
    EXPECT_TRUE(JeNadpisKategorii(categories->item(0)->text()));
    click("FCKategorie");
    // Ticking the box also moves the focus into the list and drops it open, so the choice can
    // follow at once.
    EXPECT_EQ(m->focusWidget(), categories);
    EXPECT_TRUE(categories->isOpen());
    EXPECT_EQ(tickedRows(categories).size(), 25);
    categories->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(tickedRows(categories).isEmpty());
    categories->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(tickedRows(categories).size(), 25);
    // The link runs one way only: a heading sets its group, but clearing a single category leaves
    // the heading ticked.
    categories->item(5)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(categories->isChecked(0));
    EXPECT_EQ(categories->currentRow(), 5);
    // Clears the group through its heading, so that just the three rows ticked next remain.
    categories->item(0)->setCheckState(Qt::Unchecked);
    categories->item(1)->setCheckState(Qt::Checked);
    categories->item(3)->setCheckState(Qt::Checked);
    categories->item(24)->setCheckState(Qt::Checked);
    click("FBDalsi");
    // Rows 1, 3 and 24 become codes 21, 23 and 44: here the code is the row number plus 20, as the
    // heading occupies row 0.
    EXPECT_EQ(OmezeniMenu().pole(HlavniJidlo, Omezeni::Kategorie), "21\r\n23\r\n44");

    // Dessert: each heading toggles only its own group.
    click("FDleOmezeni");
    click("FCKategorie");
    CheckList* desserts = list("FTKategorie");
    ASSERT_EQ(desserts->count(), 16);
    // Row of the second heading in the 16-row dessert list. Clearing it must leave rows 0 to 11
    // ticked, which is the whole first group with its heading.
    const int second = 12;
    ASSERT_TRUE(JeNadpisKategorii(desserts->item(second)->text()));
    desserts->item(second)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(tickedRows(desserts), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // Coming back to the main course shows exactly the three stored categories, although the
    // dessert's box was ticked.
    click("FBZpet");
    EXPECT_TRUE(check("FCKategorie")->isChecked());
    EXPECT_EQ(tickedRows(list("FTKategorie")), QList<int>({1, 3, 24}));
    EXPECT_FALSE(list("FTKategorie")->isOpen());
}

// An empty selection is stored as an empty field, the same as an unticked box. That is why both
// boxes come back unticked after Back.
TEST_F(FMenuTest, ABoxTickedWithNothingSelectedIsNoRestriction)
{
    open();
    click("FDleOmezeni");
    click("FCNarocnost");
    EXPECT_TRUE(list("FTNarocnost")->isEnabled());
    EXPECT_TRUE(tickedRows(list("FTNarocnost")).isEmpty());
    click("FCKategorie");
    // Ticking the category box selects everything, so the starter's only row has to be cleared by
    // hand. The difficulty list starts with nothing ticked and needs no such step.
    list("FTKategorie")->setChecked(0, false);
    click("FBDalsi");
    EXPECT_EQ(OmezeniMenu().pole(Predkrm, Omezeni::Narocnosti), "");
    EXPECT_EQ(OmezeniMenu().pole(Predkrm, Omezeni::Kategorie), "");
    click("FBZpet");
    EXPECT_FALSE(check("FCNarocnost")->isChecked());
    EXPECT_FALSE(list("FTNarocnost")->isEnabled());
    EXPECT_FALSE(check("FCKategorie")->isChecked());
}

// A list is enabled when restrictions mode is on and its own box is ticked. Leaving the mode and
// returning must bring back just that combination, not enable all the lists.
TEST_F(FMenuTest, ModeSwitchEnablesExactlyTheTickedLists)
{
    open();
    click("FDleOmezeni");
    click("FCHodnoceni");
    for (const char* name : {"FTSuroviny", "FTCasovaNarocnostOd", "FTDatumDo", "FCKategorie", "FCVyzkouseno"})
        EXPECT_TRUE(c<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(list("FTHodnoceni")->isEnabled());
    EXPECT_FALSE(list("FTNarocnost")->isEnabled());
    EXPECT_FALSE(list("FTKategorie")->isEnabled());
    EXPECT_FALSE(check("FCVyzkousenoHod")->isEnabled());
    for (const char* mode : {"FZadne", "FNahodne"}) {
        click(mode);
        for (QWidget* input : c<QGroupBox>("FOP")->findChildren<QWidget*>()) {
            // The restriction inputs carry the name of their container in the DataMember property.
            // findChildren is recursive and also returns other widgets inside the group, which
            // this test passes over.
            if (input->property("DataMember").toString() != "FOP")
                continue;
            EXPECT_FALSE(input->isEnabled()) << mode << " " << input->objectName().toStdString();
        }
    }
    click("FDleOmezeni");
    EXPECT_TRUE(list("FTHodnoceni")->isEnabled());
    EXPECT_FALSE(list("FTNarocnost")->isEnabled());
    EXPECT_FALSE(list("FTKategorie")->isEnabled());
    for (QLabel* l : c<QGroupBox>("FOP")->findChildren<QLabel*>())
        EXPECT_TRUE(l->isEnabled()) << l->text().toStdString();
}

// In restrictions mode Tab walks the restrictions from the top row to the bottom one;
// switched-off lists and the grey tried value box are passed over.
TEST_F(FMenuTest, TabWalksTheRestrictionsFromTopToBottom)
{
    open();
    click("FDleOmezeni");
    focus(check("FCKategorie"));
    QStringList walked;
    for (int i = 0; i < 12; ++i) {
        // Each key goes to the widget that has the focus at that moment, so the target is read
        // anew in every round.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(walked, QStringList({"FTSuroviny", "FTZSuroviny", "FTCasovaNarocnostOd", "FTCasovaNarocnostDo", "FTEnergieOd",
                                   "FTEnergieDo", "FCNarocnost", "FCHodnoceni", "FCVyzkouseno", "FTDatumOd", "FTDatumDo",
                                   "FTPoznamka"}));
}

// The range is put right when the focus leaves a box, and the box just typed into wins: the other
// one follows it.
TEST_F(FMenuTest, TimeBoxesKeepTheirRange)
{
    open();
    click("FDleOmezeni");
    QLineEdit* from = box("FTCasovaNarocnostOd");
    QLineEdit* to = box("FTCasovaNarocnostDo");
    // Each row gives the box typed into, its new text, what the other box held before, and both
    // texts expected afterwards.
    const struct {
        QLineEdit* typed;
        const char* text;
        const char* otherBefore;
        const char* from;
        const char* to;
    } cases[] = {
        {from, "50", "30", "50", "50"}, // from above to: to follows
        {to, "20", "50", "20", "20"},   // to below from: from follows
        {from, "", "60", "0", "60"},    // an empty from reads 0
        {to, "", "10", "10", "99999"},  // an empty to reads 99999
        {from, "15", "45", "15", "45"}, // a sound range stays
    };
    for (const auto& t : cases) {
        QLineEdit* other = t.typed == from ? to : from;
        // Set directly, without moving the focus there, so the range check is not triggered by
        // this box. It also makes each row independent of the one before.
        other->setText(QString::fromLatin1(t.otherBefore));
        retype(t.typed, QString::fromLatin1(t.text));
        // Leaving the typed box sets off the correction. With "50" typed as the lower bound and
        // "30" above it, both read 50 afterwards.
        focus(box("FTSuroviny"));
        EXPECT_EQ(from->text(), t.from) << t.text;
        EXPECT_EQ(to->text(), t.to) << t.text;
    }
    // Only digits go in.
    retype(from, "1a2");
    // The letter is refused while typing, so the text is right before the focus has left the box.
    EXPECT_EQ(from->text(), "12");
}

TEST_F(FMenuTest, DateBoxesTakeOnlyDates)
{
    open();
    click("FDleOmezeni");
    QLineEdit* from = box("FTDatumOd");
    retype(from, "1.1.2001");
    // The T key replaces whatever the box holds with the current date.
    QTest::keyClick(from, Qt::Key_T);
    EXPECT_EQ(from->text(), today());
    // A valid date written with leading zeros is accepted and rewritten in the short form when the
    // focus leaves.
    retype(from, "05.02.2007");
    focus(box("FTSuroviny"));
    EXPECT_EQ(from->text(), "5.2.2007");
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    // Looks like a date but does not exist in the calendar. Leaving the box reports it, naming the
    // field in the message.
    retype(from, "31.2.2007");
    focus(box("FTSuroviny"));
    ASSERT_EQ(Dialogs::messages().size(), 1);
    const Dialogs::Shown shown = Dialogs::messages().first();
    EXPECT_EQ(shown.text,
              TextLokalizace("11402") + " '" + TextLokalizace("91449") + "' " + TextLokalizace("11423").toLower() + "!");
    EXPECT_EQ(shown.title, TextLokalizace("11410"));
    EXPECT_EQ(shown.style, Msg::OkOnly | Msg::Critical);
    // Gives queued events time to run; by then the focus must be back in the faulty box and not in
    // the one clicked.
    QTest::qWait(20);
    EXPECT_EQ(m->focusWidget(), from);

    // Next does not store a course whose date is no date.
    click("FBDalsi");
    EXPECT_EQ(m->krok(), 0);
    // Two in total means that the refused Next reported the date once, not a second time for the
    // focus change.
    EXPECT_EQ(Dialogs::messages().size(), 2);
    // The window shows restrictions mode, but the store still holds "2" for random: a refused step
    // stores nothing, not even the mode.
    EXPECT_EQ(OmezeniMenu().pole(Predkrm, Omezeni::Rezim), "2");
    QTest::qWait(20);
    EXPECT_EQ(m->focusWidget(), from);
    // An empty date is refused as well; the step stays until a real date is typed.
    retype(from, "");
    click("FBDalsi");
    EXPECT_EQ(m->krok(), 0);
    retype(from, "1.1.2020");
    click("FBDalsi");
    EXPECT_EQ(m->krok(), 1);
    EXPECT_EQ(OmezeniMenu().pole(Predkrm, Omezeni::DatumOd), "1.1.2020");
}

TEST_F(FMenuTest, TheFocusedFieldTakesTheActiveColour)
{
    open();
    click("FDleOmezeni");
    click("FCNarocnost");
    // Lets the events queued by the focus change run before the colours are read. The same wait
    // follows each focus change in this test.
    QTest::qWait(10);
    const QColor active = w->colours().FCFToolTip;
    // Lists and text boxes show the active colour through the Base role, check boxes through
    // Window, so each kind is read by its own role.
    EXPECT_EQ(list("FTNarocnost")->palette().color(QPalette::Base), active);
    EXPECT_TRUE(list("FTNarocnost")->isOpen());
    focus(box("FTSuroviny"));
    QTest::qWait(10);
    EXPECT_FALSE(list("FTNarocnost")->isOpen());
    EXPECT_EQ(box("FTSuroviny")->palette().color(QPalette::Base), active);
    EXPECT_EQ(list("FTNarocnost")->palette().color(QPalette::Base), kField);
    EXPECT_EQ(box("FTZSuroviny")->palette().color(QPalette::Base), kField);
    focus(check("FCVyzkouseno"));
    QTest::qWait(10);
    EXPECT_EQ(check("FCVyzkouseno")->palette().color(QPalette::Window), active);
    EXPECT_EQ(box("FTSuroviny")->palette().color(QPalette::Base), kField);
    EXPECT_NE(check("FCKategorie")->palette().color(QPalette::Window), active);
}

// Checks the progress count, the lists for each mode, and that a disabled course is usable again
// in the next generation.
TEST_F(FMenuTest, GenerationTicksTheBarAndModeNoneDisablesTheCourse)
{
    open();
    auto* bar = c<QProgressBar>("FProgres");
    const int before = bar->value();
    generate({"FZadne", "FNahodne", "FDleOmezeni", "FNahodne"});
    // Ticks: twenty draws each for the soup and the dessert, two per course.
    EXPECT_EQ(bar->value(), before + 2 + 2);
    EXPECT_FALSE(button("Command4")->isEnabled());
    EXPECT_EQ(combo("FSPredkrm")->count(), 0);
    // The restrictions course lists every match in name order, the first selected.
    EXPECT_EQ(entries("FSHlavni"), QStringList({"Kuře na paprice", "řízek", "Svíčková"}));
    EXPECT_EQ(combo("FSHlavni")->currentIndex(), 0);
    // Going back from step 5 with the starter off gives the focus to the soup list.
    click("FBDalsi");
    click("FBZpet");
    EXPECT_EQ(m->focusWidget(), combo("FSPolevka"));
    // The menu without a starter: three IDs, two commas.
    combo("FSHlavni")->setCurrentIndex(1);
    record("TiskReceptu");
    record("FPrint");
    click("FBDalsi");
    click("FBOdrazka0");
    ASSERT_EQ(calls.size(), 2);
    // Takes everything after the first colon, that is the IDs without the command name. The soup
    // is checked by membership and the random dessert only by being there.
    const QStringList ids = calls[0].section(':', 1).split(',');
    ASSERT_EQ(ids.size(), 3);
    EXPECT_TRUE(kSoups.contains(ids[0]));
    EXPECT_EQ(ids[1], "M06");

    // Mode none in the next generation is enabled again.
    click("FBClose");
    open();
    generate({"FNahodne", "FZadne", "FZadne", "FZadne"});
    EXPECT_TRUE(button("Command4")->isEnabled());
    EXPECT_TRUE(c<QGroupBox>("FFPredkrm")->isEnabled());
    EXPECT_FALSE(combo("FSPolevka")->isEnabled());
    const QStringList starters = entries("FSPredkrm");
    // Only two starters exist, so the draws find both, but their order is random and either one is
    // right.
    EXPECT_TRUE(starters == QStringList({"Chlebíčky", "Tatarák"}) || starters == QStringList({"Tatarák", "Chlebíčky"}));
}

// Counts the paintings of a widget.
class Paintings : public QObject {
public:
    // Counting starts with construction. Qt drops the filter when this object is destroyed, so it
    // can live on the stack next to a longer-lived widget.
    explicit Paintings(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        count += e->type() == QEvent::Paint ? 1 : 0;
        // Returning false passes each event on, so the widget is still painted as usual.
        return false;
    }
};

// Separates the bar's value from its painting: with many rows the value moves often, while the
// repaints are limited by time.
TEST_F(FMenuTest, TheBarTicksEveryTenRowsButIsPaintedOnlyAsOftenAsTheEyeFollows)
{
    // Fifteen hundred more main courses: a hundred and fifty ticks more.
    std::vector<QByteArray> ids;
    // The entries get raw pointers into ids. All the strings are therefore built first, and ids
    // has to live until SeedMenuRecipes has read them.
    QVector<MenuRecipe> many;
    for (int i = 0; i < 1500; ++i)
        ids.push_back("MNOHO" + QByteArray::number(i));
    for (const QByteArray& id : ids)
        many.append({id.constData(), "Guláš", 22, 30, 1, 1, false, 40000, "cibule", nullptr});
    SeedMenuRecipes(many);
    open();
    auto* bar = c<QProgressBar>("FProgres");
    // Installed after open(), so paintings from the first showing of the window are not counted.
    Paintings paintings(bar);
    QElapsedTimer clock;
    clock.start();
    generate({"FZadne", "FZadne", "FDleOmezeni", "FZadne"});
    const qint64 ms = clock.elapsed();
    EXPECT_GE(combo("FSHlavni")->count(), 1500);
    // At most one painting every 40 ms (and the one the bar gets when it shows).
    EXPECT_LE(paintings.count, ms / 40 + 3) << ms << " ms";
}

// The list holds a note in place of recipes. It is selected like a normal entry, so the show
// button, the printing and the queue must each refuse to take it for a recipe.
TEST_F(FMenuTest, ACourseWithoutMatchesSaysSoInItsOneEntry)
{
    open();
    click("FDleOmezeni");
    retype(box("FTSuroviny"), "šafrán");
    click("FBDalsi");
    for (int k = 1; k < 4; ++k) {
        click("FZadne");
        click("FBDalsi");
    }
    ASSERT_EQ(m->krok(), 4);
    EXPECT_EQ(entries("FSPredkrm"), QStringList({TextLokalizace("ME023")}));
    EXPECT_EQ(combo("FSPredkrm")->currentIndex(), 0);
    EXPECT_FALSE(button("Command4")->isEnabled());
    // Show and the outputs take nothing from it.
    Okna::registrovat("FRead.view", [this](const QString&) { calls << "FRead.view"; });
    // The button is disabled, and clicking it must not open the recipe window.
    button("Command4")->click();
    EXPECT_TRUE(calls.isEmpty());
    // Registered before Next, because step 5 looks up the printing commands when it is entered.
    // Otherwise the bullet would be off for that reason and the check would prove nothing.
    record("TiskReceptu");
    record("FPrint");
    click("FBDalsi");
    click("FBOdrazka0");
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(FMenuTest, ShowOpensTheSelectedRecipeInViewMode)
{
    open();
    generate({"FZadne", "FZadne", "FDleOmezeni", "FZadne"});
    // Entry 2 in name order is "Svíčková", ID M05, which the queue and the recipe window must
    // show.
    combo("FSHlavni")->setCurrentIndex(2);
    QString caption, name;
    // Starts as true, so the check fails if the callback never runs.
    bool editable = true;
    // Copies the values out while the recipe window is open; they are compared after the modal
    // call has ended.
    whileModal("FRead", [&](QWidget* read) {
        caption = read->windowTitle();
        name = read->findChild<QLineEdit*>("FTNazev")->text();
        editable = read->findChild<QLineEdit*>("FTNazev")->isEnabled() || read->findChild<QWidget*>("FBSave")->isVisible();
    });
    click("Command2");
    EXPECT_EQ(VybraneID(), "M05");
    EXPECT_EQ(name, "Svíčková");
    EXPECT_EQ(caption, TextLokalizace("11324") + " - Svíčková");
    EXPECT_FALSE(editable);
    // Back on step 4 with the same selection.
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->krok(), 4);
    EXPECT_EQ(combo("FSHlavni")->currentIndex(), 2);
}

// Checks that the bullets depend on registered commands, and that the check box decides whether
// the old document is emptied before the new menu is added.
TEST_F(FMenuTest, PrintAndShoppingListHandTheMenuOn)
{
    open();
    generate({"FZadne", "FZadne", "FDleOmezeni", "FDleOmezeni"});
    click("FBDalsi");
    // Without the printing commands the bullets stay off.
    EXPECT_FALSE(button("FBOdrazka0")->isEnabled());
    EXPECT_FALSE(button("FBOdrazka1")->isEnabled());
    EXPECT_FALSE(button("FBOdrazka2")->isEnabled());
    EXPECT_FALSE(check("FOdstranitStare")->isVisible());

    // A print builder that appends the queue to the print document, as the real one does.
    QTextDocument* print = w->sharedDocument(MainWindowServices::SharedDocument::ReceptPrint);
    QTextDocument* basket = w->sharedDocument(MainWindowServices::SharedDocument::NakupniListekPrint);
    Okna::registrovat("TiskReceptu", [&](const QString&) {
        calls << "TiskReceptu:" + VybraneID();
        calls << "fronta:" + TiskFrontaID();
        print->setPlainText(print->toPlainText() + VybraneID() + "\n");
        TiskFrontaID() = VybraneID();
    });
    record("FPrint");
    Okna::registrovat("NakupniKosik", [&](const QString&) {
        calls << "NakupniKosik:" + VybraneID();
        basket->setPlainText(basket->toPlainText() + VybraneID() + "\n");
    });
    record("FShopping");
    print->setPlainText("staré recepty");
    // A stale ID in the queue. Its absence from the log below proves that emptying the document
    // cleared the queue too.
    TiskFrontaID() = "M99";
    // Back and Next enter step 5 again, which makes it look at the commands registered in the
    // meantime.
    click("FBZpet");
    click("FBDalsi");
    EXPECT_TRUE(button("FBOdrazka0")->isEnabled());
    EXPECT_TRUE(button("FBOdrazka1")->isEnabled());
    EXPECT_TRUE(check("FOdstranitStare")->isVisible());
    EXPECT_TRUE(check("FOdstranitStare")->isChecked());
    EXPECT_EQ(m->focusWidget(), button("FBOdrazka0"));

    // Ticked: the old print document goes first.
    click("FBOdrazka0");
    // (Emptying the document made the main window forget the recipes printed before.)
    EXPECT_EQ(calls, QStringList({"TiskReceptu:M07,M11", "fronta:", "FPrint:M07,M11"}));
    EXPECT_EQ(print->toPlainText(), "M07,M11\n");
    // Cleared: the menu is appended.
    check("FOdstranitStare")->click();
    calls.clear();
    click("FBZpet");
    // The selection can change only at step 4, hence the Back before it. The second dessert is
    // M09.
    combo("FSDezert")->setCurrentIndex(1);
    click("FBDalsi");
    EXPECT_FALSE(check("FOdstranitStare")->isChecked());
    click("FBOdrazka0");
    // The queue still holds the first menu, M07,M11, because nothing was emptied this time; the
    // document grows by a second line.
    EXPECT_EQ(calls, QStringList({"TiskReceptu:M07,M09", "fronta:M07,M11", "FPrint:M07,M09"}));
    EXPECT_EQ(print->toPlainText(), "M07,M11\nM07,M09\n");

    // The shopping list the same way with the basket.
    calls.clear();
    basket->setPlainText("mouka");
    // Ticked again, the box applies to the document of the bullet clicked: the basket loses
    // "mouka", while the print document keeps both lines.
    check("FOdstranitStare")->setChecked(true);
    click("FBOdrazka1");
    EXPECT_EQ(calls, QStringList({"NakupniKosik:M07,M09", "FShopping:M07,M09"}));
    EXPECT_EQ(basket->toPlainText(), "M07,M09\n");
    EXPECT_EQ(print->toPlainText(), "M07,M11\nM07,M09\n");
}

// The export bullet works in two stages: the first click shows the formats, and later clicks
// export with the chosen one. Choosing a format only flashes the bullet.
TEST_F(FMenuTest, ExportBulletShowsItsOptionsFlashesAndExports)
{
    open();
    generate({"FZadne", "FDleOmezeni", "FZadne", "FZadne"});
    record("ExportMVF");
    record("ExportCSV");
    click("FBDalsi");
    ASSERT_TRUE(button("FBOdrazka2")->isEnabled());
    for (const char* name : {"FTCTXT", "FTCRTF", "FTCCSV", "FTCMVF", "FTCTGX"})
        EXPECT_FALSE(option(name)->isVisible()) << name;

    // The first click only shows the options; those not registered stay off.
    click("FBOdrazka2");
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(option("FTCMVF")->isVisible());
    EXPECT_TRUE(option("FTCMVF")->isEnabled());
    EXPECT_FALSE(option("FTCTXT")->isEnabled());

    // Choosing one flashes the bullet white three times in 600 ms and ends in its colour.
    QuorixButton* bullet = button("FBOdrazka2");
    QList<QColor> seen;
    // The slot is connected after the window's own, and Qt calls slots in the order of connection,
    // so it reads the colour that the tick has just set.
    QObject::connect(m->findChild<QTimer*>("Timer"), &QTimer::timeout, [&] { seen << bullet->BackColor(); });
    click("FTCMVF");
    EXPECT_EQ(bullet->BackColor(), PanelVystupuMenu::barvaOdrazky());
    QTimer* timer = m->findChild<QTimer*>("Timer");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    // Waits in short steps until the timer stops, 100 times 50 ms at most, so a timer that keeps
    // running fails the test and does not hang it.
    for (int i = 0; i < 100 && timer->isActive(); ++i)
        QTest::qWait(50);
    EXPECT_FALSE(timer->isActive());
    const QColor white = PanelVystupuMenu::barvaStisku();
    const QColor normal = PanelVystupuMenu::barvaOdrazky();
    // Six ticks of 100 ms alternate white and normal, which makes the 600 ms; the seventh stops
    // the timer and leaves the normal colour.
    ASSERT_EQ(seen.size(), 7);
    EXPECT_EQ(seen.mid(0, 6), QList<QColor>({white, normal, white, normal, white, normal}));
    EXPECT_EQ(bullet->BackColor(), normal);

    // The second click exports the menu; each further click again.
    click("FBOdrazka2");
    click("FBOdrazka2");
    // Turns the name of the first proposed soup back into its ID, to compare it with what the
    // export command received.
    const QString first = VariantText(
        ProvedeniSQL("SELECT ID FROM Recepty WHERE Nazev = " + LiteralSQL(combo("FSPolevka")->itemText(0))));
    EXPECT_EQ(first, "M20");
    EXPECT_EQ(calls, QStringList({"ExportMVF:" + first, "ExportMVF:" + first}));
    EXPECT_TRUE(option("FTCMVF")->isChecked());

    // Back to step 5: the options are hidden and cleared again.
    click("FBZpet");
    click("FBDalsi");
    EXPECT_FALSE(option("FTCMVF")->isVisible());
    EXPECT_FALSE(option("FTCMVF")->isChecked());
}

// Follows the colour of a bullet and its label through focus, hover, press and release. The
// commands are registered before step 5 is entered so that the bullets are enabled.
TEST_F(FMenuTest, BulletsLightUpUnderTheMouseAndTheFocus)
{
    record("TiskReceptu");
    record("FPrint");
    record("NakupniKosik");
    record("FShopping");
    record("ExportTXT");
    open();
    // All four courses are off, so the menu is empty while the bullets stay usable; the last
    // checks rely on that.
    generate({"FZadne", "FZadne", "FZadne", "FZadne"});
    click("FBDalsi");
    QuorixButton* b[3] = {button("FBOdrazka0"), button("FBOdrazka1"), button("FBOdrazka2")};
    QLabel* l[3] = {c<QLabel>("lblLabel0"), c<QLabel>("lblLabel1"), c<QLabel>("lblLabel2")};
    const QColor normal = PanelVystupuMenu::barvaOdrazky();
    const QColor grey = PanelVystupuMenu::barvaZvyrazneni();
    // Step 5 gives the focus to bullet 0.
    EXPECT_EQ(b[0]->BackColor(), grey);
    EXPECT_TRUE(l[0]->font().underline());
    EXPECT_EQ(l[0]->palette().color(QPalette::WindowText), QColor(Qt::black));

    focus(b[1]);
    EXPECT_EQ(b[0]->BackColor(), normal);
    EXPECT_EQ(b[1]->BackColor(), grey);
    EXPECT_FALSE(l[0]->font().underline());
    EXPECT_EQ(l[0]->palette().color(QPalette::WindowText), PanelVystupuMenu::barvaPopisku());
    // Moving the focus to a button outside the panel must leave no bullet highlighted.
    focus(button("FBZpet"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b[i]->BackColor(), normal) << i;
        EXPECT_FALSE(l[i]->font().underline()) << i;
    }

    const QPointF centre = b[2]->rect().center();
    // A move without a pressed button, sent straight to the bullet, so the test does not depend on
    // where the real pointer is.
    QMouseEvent move(QEvent::MouseMove, centre, b[2]->mapToGlobal(centre), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b[2], &move);
    EXPECT_EQ(b[2]->BackColor(), grey);
    EXPECT_TRUE(l[2]->font().underline());
    QTest::mousePress(b[2], Qt::LeftButton, {}, b[2]->rect().center());
    EXPECT_EQ(b[2]->BackColor(), PanelVystupuMenu::barvaStisku());
    QTest::mouseRelease(b[2], Qt::LeftButton, {}, b[2]->rect().center());
    // Release has a colour of its own, apart from the pressed one. Press and release together also
    // make a click, which is what shows the export options below.
    EXPECT_EQ(b[2]->BackColor(), PanelVystupuMenu::barvaUvolneni());
    // A menu without recipes prints nothing; the export only shows its options.
    EXPECT_TRUE(option("FTCTXT")->isVisible());
    click("FBOdrazka0");
    EXPECT_TRUE(calls.isEmpty());
}

// Closing by the close box destroys the window, while the restrictions outlive it in the store.
// Only the dates start again from their defaults.
TEST_F(FMenuTest, CloseBoxUnloadsAndTheStoreStays)
{
    ExecOrFail("UPDATE Nastaveni SET ValueN = '' WHERE NameN = 'ZakazaneSuroviny'");
    bool drove = false;
    whileModal("FMenu", [&](QWidget* window) {
        m = qobject_cast<FMenu*>(window);
        click("FDleOmezeni");
        retype(box("FTPoznamka"), "neděle");
        retype(box("FTDatumOd"), "1.1.2010");
        click("FBDalsi");
        m->close();
        drove = true;
    });
    // Opens the window through the registry and returns after the callback has closed it, so
    // exists() can be checked straight after.
    Okna::otevrit("FMenu");
    ASSERT_TRUE(drove);
    EXPECT_FALSE(FMenu::exists());
    // A new window starts its dates afresh; the rest of the store is kept.
    EXPECT_EQ(OmezeniMenu().pole(Predkrm, Omezeni::Poznamka), "neděle");
    open();
    EXPECT_EQ(box("FTPoznamka")->text(), "neděle");
    EXPECT_TRUE(option("FDleOmezeni")->isChecked());
    EXPECT_EQ(box("FTDatumOd")->text(), "1.1.1900");
}

TEST_F(FMenuTest, HelpOpensThePlannersPage)
{
    open();
    for (const bool byKey : {false, true}) {
        // In the second round the help viewer has been in front, so the planner must be active
        // again before F1 is sent to it.
        m->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m));
        if (byKey)
            QTest::keyClick(m, Qt::Key_F1);
        else
            click("HelpImage");
        HelpViewer* viewer = HelpViewer::existing();
        ASSERT_NE(viewer, nullptr) << byKey;
        EXPECT_EQ(viewer->currentPage(), "menu.htm") << byKey;
        // Deleted in each round, so that the viewer found next time is one opened by F1 and not
        // the one left by the click.
        delete viewer;
    }
}

// Alt+D goes on, Alt+T goes back and Alt+Z closes. Events are processed after each key so that the
// step has changed before it is read.
TEST_F(FMenuTest, AccessKeysMoveThroughTheSteps)
{
    open();
    QTest::keyClick(m, Qt::Key_D, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(m->krok(), 1);
    QTest::keyClick(m, Qt::Key_T, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(m->krok(), 0);
    EXPECT_TRUE(m->isVisible());
    QTest::keyClick(m, Qt::Key_Z, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_FALSE(m->isVisible());
}

// A course by restrictions with an energy range proposes only the recipes whose kept energy
// per serving lies in it; the store keeps the range, and a range open above also takes a
// recipe whose values are a lower bound that reaches it.
TEST_F(FMenuTest, TheEnergyRangeRestrictsACourseByTheKeptValues)
{
    // The flag 1 on M04 marks its 250 as a lower bound. M22 has -1 and turns up in neither result.
    KeepEnergy({{"M03", 150}, {"M04", 250, 1}, {"M20", 280}, {"M21", 400}, {"M22", -1}});
    ExecOrFail("UPDATE Nastaveni SET ValueN = '' WHERE NameN = 'ZakazaneSuroviny'");
    open();
    click("FZadne");
    click("FBDalsi");
    click("FDleOmezeni");
    retype(box("FTZSuroviny"), "");
    retype(box("FTEnergieOd"), "100");
    retype(box("FTEnergieDo"), "300");
    click("FBDalsi");
    for (int k = 2; k < 4; ++k) {
        click("FZadne");
        click("FBDalsi");
    }
    ASSERT_EQ(m->krok(), 4);
    const QStringList soups = entries("FSPolevka");
    // Of the kept values, M03 with 150 and M20 with 280 fit 100 to 300, and 400 is too much. Sets
    // are compared because the order is not the point here.
    EXPECT_EQ(QSet<QString>(soups.begin(), soups.end()), QSet<QString>({"Česnečka", "Cibulačka"}));
    EXPECT_EQ(OmezeniMenu().pole(Polevka, Omezeni::EnergieOd), "100");
    EXPECT_EQ(OmezeniMenu().pole(Polevka, Omezeni::EnergieDo), "300");

    // A copy, so the changes below do not touch the store that the window uses.
    UlozisteOmezeni store = OmezeniMenu();
    store.pole(Polevka, Omezeni::EnergieDo).clear();
    store.pole(Polevka, Omezeni::EnergieOd) = "200";
    // Bramboračka has no date: the course's date range would leave it out.
    store.pole(Polevka, Omezeni::DatumOd).clear();
    store.pole(Polevka, Omezeni::DatumDo).clear();
    QStringList found;
    // Runs the course's condition directly as a WHERE clause, without the window, since only the
    // selection of rows is being tested.
    SqlQuery q(*Spojeni(), "SELECT Nazev FROM Recepty WHERE " + PodminkaOmezeniChodu(store, Polevka).sql);
    while (q.next())
        found << q.text(0);
    // With 200 as the lower end and no upper one, 250, 280 and 400 pass and 150 does not. The 250
    // counts although it is a lower bound, because the real value can only be higher.
    EXPECT_EQ(QSet<QString>(found.begin(), found.end()), QSet<QString>({"Bramboračka", "Cibulačka", "Chřestová"}));
}
