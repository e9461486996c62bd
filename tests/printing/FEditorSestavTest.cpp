// The print layout editor and its item picker over the shipped layout: reorder, format, save
// (the next print document follows), close without saving, items taken back, a failed save.
#include "PrintWindowFixture.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/SqlConnection.h"
#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "core/WindowRegistry.h"
#include "printing/FEditorSestav.h"
#include "printing/FPolozky.h"
#include "printing/FPrint.h"
#include "printing/FormatToolbar.h"
#include "printing/PrintDocument.h"
#include "printing/PrintLayout.h"
#include "printing/PrintingWidgets.h"
#include "printing/RichDocument.h"
#include "toolkit/QuorixButton.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

// Reads the database itself, so it sees what was saved and not what the editor holds in memory.
// The column name goes into the statement as it stands; the key is quoted as a literal.
QString value(const QString& column, const QString& key)
{
    return ProvedeniSQL("SELECT " + column + " FROM Sestava WHERE Lng=" + LiteralSQL(key)).toString();
}

// Keys in the order shown on screen, taken from the items because the visible text holds only the
// names.
QStringList keys(QListWidget* list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << KlicPolozkySeznamu(PolozkaRadku(list->item(i)));
    return all;
}

// Finds the button by object name anywhere below `w`. The name must exist there, as the result is
// used at once.
void click(QWidget* w, const char* name)
{
    w->findChild<QAbstractButton*>(name)->click();
}

bool pressed(FEditorSestav* e, const char* key)
{
    return e->format()->action(QLatin1String(key))->isChecked();
}

// The whole layout as text, to compare before and after.
QString table()
{
    // Five rows stand for the layout, among them SS207, which starts hidden, and SS109, which the
    // failed save test blocks. FAlignment is not compared.
    QString all;
    for (const char* key : {"SS102", "SS201", "SS101", "SS207", "SS109"})
        for (const char* column : {"Zobrazovat", "Poradi", "FBold", "FItalic", "FSize", "FColor", "FFont", "NovyRadek"})
            all += value(column, key) + "|";
    return all;
}
}

class FEditorSestavTest : public PrintWindowFixture {
protected:
    // The editor keeps its unsaved edits after its window closes, so it is unloaded here, before
    // the fixture goes; otherwise the next test could start with the edits of this one.
    void TearDown() override
    {
        FEditorSestav::unload();
        PrintWindowFixture::TearDown();
    }
};

// Two windows are nested here: the handler for FPrint opens the editor from the menu, and the
// handler for the editor does the work. Both are set up before Okna::otevrit, and `ran` is
// asserted afterwards, because a handler that never ran would skip its checks without a failure.
TEST_F(FEditorSestavTest, ReorderFormatAndSaveThenThePrintDocumentFollows)
{
    auto editor = WhenModalShown("FEditorSestav", [&](QWidget* window) {
        auto* e = static_cast<FEditorSestav*>(window);
        EXPECT_EQ(e->windowTitle(), TextLokalizace("11313"));
        QListWidget* list = e->FSeznam();
        // Inside a handler a failed ASSERT leaves only the lambda, not the test. The rows used
        // below rely on this count.
        ASSERT_EQ(list->count(), 15);
        // Every row shows its item's name alone; the key stays out of sight.
        EXPECT_EQ(list->item(0)->text(), TextLokalizace("SS102"));
        for (int i = 0; i < list->count(); ++i)
            EXPECT_FALSE(list->item(i)->text().startsWith('(') || list->item(i)->text().contains('\t'))
                << s(list->item(i)->text());
        // The first entry is current: the sample shows it in its format.
        EXPECT_EQ(s(e->FText()->text()), s(TextLokalizace("11205") + " '" + TextLokalizace("SS102") + "'"));
        e->FText()->select(0, 3);
        // Compared as an optional, so a selection that reports no size fails too.
        EXPECT_EQ(e->FText()->selFontSize(), std::optional<double>(18));
        EXPECT_EQ(e->FText()->selAlignment(), std::optional<int>(RichDocument::Centre));
        EXPECT_TRUE(pressed(e, "Tucne"));
        EXPECT_TRUE(pressed(e, "ZarovnaniStred"));
        EXPECT_FALSE(pressed(e, "NovyRadek"));

        // Category to the top, italic, 14 points, blue, on a new line.
        list->setCurrentRow(2);
        // Rows count from 0, so row 2 is the third entry. Two moves take it to the top, and the
        // third click shows that it neither wraps round nor fails.
        EXPECT_EQ(KlicPolozkySeznamu(PolozkaRadku(list->currentItem())), "SS101");
        click(e, "FNahoru");
        click(e, "FNahoru");
        click(e, "FNahoru"); // nothing above the first
        EXPECT_EQ(list->currentRow(), 0);
        // The two entries that were passed slide down and keep their order: SS102, SS201, SS101
        // becomes SS101, SS102, SS201.
        EXPECT_EQ(keys(list).mid(0, 3), QStringList({"SS101", "SS102", "SS201"}));
        e->format()->action("Kurziva")->trigger();
        QComboBox* size = e->format()->size();
        // Qt sends activated only for a choice made by the user, so setting the index from code
        // would not reach the editor. The signal is emitted by hand instead.
        emit size->activated(size->findText("14"));
        // The answer has to be in place before the action is triggered, since the dialog is asked
        // for during the trigger.
        Dialogs::setNextColour(QColor(0, 0, 255));
        e->format()->action("BarvaPisma")->trigger();
        Dialogs::setNextColour(std::nullopt); // a cancelled colour dialog changes nothing
        e->format()->action("BarvaPisma")->trigger();
        e->format()->action("NovyRadek")->trigger();
        e->format()->action("ZarovnaniPravo")->trigger();
        e->format()->action("ZarovnaniPravo")->trigger(); // a pressed one stays pressed
        EXPECT_TRUE(pressed(e, "ZarovnaniPravo"));
        // AktualI indexes PoleSestavy(), not the list on screen: the entry now stands at list row
        // 0, but its data is looked up through AktualI.
        const RadekSestavy& row = PoleSestavy()[e->AktualI];
        EXPECT_EQ(row[Sestava::Lng], "SS101");
        EXPECT_EQ(row[Sestava::FItalic], "True");
        EXPECT_EQ(row[Sestava::FSize], "14");
        // Blue sits in the highest of the three bytes: QColor(0, 0, 255) becomes 255 * 65536 =
        // 16711680. A red, green, blue order would have given 255.
        EXPECT_EQ(row[Sestava::FColor], "16711680");
        EXPECT_EQ(row[Sestava::NovyRadek], "True");
        EXPECT_EQ(row[Sestava::FAlignment], "1");
        // Sizes stop at 80 and 7.
        for (int i = 0; i < 70; ++i)
            e->format()->action("ZvetsitPismo")->trigger();
        // From 14 to 80 there are 66 points, so 70 triggers run past the limit. Likewise the 80
        // triggers below exceed the 73 points down to 7.
        EXPECT_EQ(PoleSestavy()[e->AktualI][Sestava::FSize], "80");
        for (int i = 0; i < 80; ++i)
            e->format()->action("ZmensitPismo")->trigger();
        EXPECT_EQ(PoleSestavy()[e->AktualI][Sestava::FSize], "7");
        // Puts the size back to 14 after the limit checks, because 14 is what the saved row and
        // the printed text are compared with.
        emit size->activated(size->findText("14"));
        // Saving also closes the editor, which `leftOpen` confirms later, so the handler needs no
        // separate close.
        click(e, "FBUlozit");
    });
    auto print = WhenModalShown("FPrint", [&](QWidget* window) {
        auto* p = static_cast<FPrint*>(window);
        ASSERT_TRUE(p->menuAction("MNastaveni")->isEnabled());
        p->menuAction("MNastaveni")->trigger();
        click(p, "FBClose");
    });
    Okna::otevrit("FPrint");
    ASSERT_TRUE(print->ran);
    ASSERT_TRUE(editor->ran);
    EXPECT_FALSE(editor->leftOpen);
    // Poradi counts from 1, so list rows 0, 1 and 2 are saved as 1, 2 and 3.
    EXPECT_EQ(value("Poradi", "SS101"), "1");
    EXPECT_EQ(value("Poradi", "SS102"), "2");
    EXPECT_EQ(value("Poradi", "SS201"), "3");
    // The table gives "true" where the array in memory held "True"; a comparison has to use the
    // spelling of its own side.
    EXPECT_EQ(value("FItalic", "SS101"), "true");
    EXPECT_EQ(value("FSize", "SS101"), "14");
    EXPECT_EQ(value("FColor", "SS101"), "16711680");
    EXPECT_EQ(value("FAlignment", "SS101"), "1");
    EXPECT_EQ(value("NovyRadek", "SS101"), "true");
    // Hidden rows keep their order number.
    EXPECT_EQ(value("Zobrazovat", "SS207"), "false");
    // The 15 shown entries take 1 to 15, so 16 does not collide with them.
    EXPECT_EQ(value("Poradi", "SS207"), "16");

    // The next print document begins with the category, as the layout now says (the name
    // follows on the same line: it does not begin a new one).
    RichDocument d;
    // The document is built straight from the saved layout and the picked recipe, with no window
    // involved.
    VybraneID() = "B2";
    TiskReceptu(d, nullptr);
    ASSERT_TRUE(d.text().startsWith(QString::fromUtf8("Polévky Cukrová poleva"))) << s(d.text().left(40));
    // "Polévky" fills characters 0 to 6 and the space is character 7, so the recipe name starts at
    // 8. Checking both parts shows that the new format stops at the end of its own item.
    d.select(0, 7);
    EXPECT_EQ(d.selItalic(), std::optional<bool>(true));
    EXPECT_EQ(d.selFontSize(), std::optional<double>(14));
    EXPECT_EQ(d.selColor(), std::optional<QColor>(QColor(0, 0, 255)));
    d.select(8, 14);
    EXPECT_EQ(d.selItalic(), std::optional<bool>(false));
    // 18 is the size the sample showed for SS102 at the start, so the edit of SS101 did not spill
    // over.
    EXPECT_EQ(d.selFontSize(), std::optional<double>(18));
}

// Follows the edits through three openings: removed and left unsaved, still there at the second
// opening, gone at the third because the second one ended with the close box.
TEST_F(FEditorSestavTest, ClosingWithoutSavingKeepsTheTableAndTheEditorRemembers)
{
    const QString before = table();
    auto shown = WhenModalShown("FEditorSestav", [&](QWidget* window) {
        auto* e = static_cast<FEditorSestav*>(window);
        QListWidget* list = e->FSeznam();
        // Row 14 is the last of 15. With it gone the last is row 13, and the selection must move
        // there instead of pointing past the end.
        list->setCurrentRow(14);
        click(e, "FOdstranit"); // the last entry: the new last becomes current
        EXPECT_EQ(list->count(), 14);
        EXPECT_EQ(list->currentRow(), 13);
        list->setCurrentRow(0);
        // The Delete key removes the current entry as the button does. SS102 was first, so SS201
        // moves up.
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(keys(list).first(), "SS201");
        // Answering No keeps the window open with its edits. The answer is set before the click,
        // because the question is asked while the click is handled.
        Dialogs::setNextAnswer(Msg::No);
        click(e, "FBClose");
        ASSERT_TRUE(e->isVisible());
        const Dialogs::Shown question = Dialogs::messages().last();
        EXPECT_EQ(question.text, TextLokalizace("11306") + "?\n" + TextLokalizace("11307") + ".");
        EXPECT_EQ(question.title, TextLokalizace("11313"));
        Dialogs::setNextAnswer(Msg::Yes);
        click(e, "FBClose");
    });
    Okna::otevrit("FEditorSestav");
    ASSERT_TRUE(shown->ran);
    EXPECT_FALSE(shown->leftOpen);
    EXPECT_EQ(s(table()), s(before));

    // Opened again in the same run: the edits are still there. The close box unloads.
    shown = WhenModalShown("FEditorSestav", [&](QWidget* window) {
        auto* e = static_cast<FEditorSestav*>(window);
        // 15 entries less the two removed in the first opening.
        EXPECT_EQ(e->FSeznam()->count(), 13);
        e->close();
    });
    Okna::otevrit("FEditorSestav");
    ASSERT_TRUE(shown->ran);
    EXPECT_FALSE(FEditorSestav::exists());
    shown = WhenModalShown("FEditorSestav", [&](QWidget* window) {
        auto* e = static_cast<FEditorSestav*>(window);
        // After the unload the editor reads the table afresh, and all 15 entries are back because
        // nothing was saved.
        EXPECT_EQ(e->FSeznam()->count(), 15);
        e->close();
    });
    Okna::otevrit("FEditorSestav");
    ASSERT_TRUE(shown->ran);
    EXPECT_EQ(s(table()), s(before));
}

TEST_F(FEditorSestavTest, HiddenItemsComeBackThroughThePicker)
{
    // Starts at -1 so that a second picker that never ran cannot pass for one that offered a valid
    // number of items.
    int offeredAgain = -1;
    auto shown = WhenModalShown("FEditorSestav", [&](QWidget* window) {
        auto* e = static_cast<FEditorSestav*>(window);
        QListWidget* list = e->FSeznam();
        list->setCurrentRow(1);
        const int sample = e->AktualI;
        // The picker opens from inside the editor's handler, so its own handler must be set up
        // before the key press that opens it.
        auto picker = WhenModalShown("FPolozky", [&](QWidget* w2) {
            auto* p = static_cast<FPolozky*>(w2);
            EXPECT_EQ(p->windowTitle(), TextLokalizace("11314"));
            QListWidget* offered = p->FSeznam();
            // The picker offers the hidden items only: 9 here beside the 15 in the list.
            ASSERT_EQ(offered->count(), 9);
            EXPECT_EQ(offered->item(0)->text(), TextLokalizace("SS207"));
            for (int i = 0; i < offered->count(); ++i)
                EXPECT_FALSE(offered->item(i)->text().contains('\t')) << s(offered->item(i)->text());
            EXPECT_EQ(offered->currentRow(), 0);
            offered->item(0)->setCheckState(Qt::Checked);
            offered->item(1)->setCheckState(Qt::Checked);
            click(p, "FBOK");
        });
        // The ticked items go in before the current row and keep the picker's order. With SS201
        // current at row 1, SS207 and SS107 take rows 1 and 2, and SS201 moves to row 3.
        QTest::keyClick(list, Qt::Key_Insert);
        ASSERT_TRUE(picker->ran);
        EXPECT_FALSE(picker->leftOpen);
        EXPECT_EQ(keys(list).mid(0, 4), QStringList({"SS102", "SS207", "SS107", "SS201"}));
        EXPECT_EQ(e->AktualI, sample); // the sample stays where it was
        // Taken items are no longer offered; OK with nothing ticked only closes.
        picker = WhenModalShown("FPolozky", [&](QWidget* w2) {
            auto* p = static_cast<FPolozky*>(w2);
            offeredAgain = p->FSeznam()->count();
            click(p, "FBOK");
        });
        click(e, "FPridat");
        ASSERT_TRUE(picker->ran);
        EXPECT_FALSE(picker->leftOpen);
        // 15 entries plus the two taken. The second OK, with nothing ticked, added none.
        EXPECT_EQ(list->count(), 17);
        click(e, "FBUlozit");
    });
    Okna::otevrit("FEditorSestav");
    ASSERT_TRUE(shown->ran);
    // Nine items less the two taken leave seven.
    EXPECT_EQ(offeredAgain, 7);
    EXPECT_EQ(value("Zobrazovat", "SS207"), "true");
    // Row 1 is saved as 2, and the entries behind it follow; SS201 goes from 2 to 4.
    EXPECT_EQ(value("Poradi", "SS207"), "2");
    EXPECT_EQ(value("Poradi", "SS107"), "3");
    EXPECT_EQ(value("Poradi", "SS201"), "4");
    // SS208 was never ticked, so saving must leave it hidden.
    EXPECT_EQ(value("Zobrazovat", "SS208"), "false");
}

// In SQLite, ABORT undoes only the statement that failed and keeps earlier ones of the same
// transaction. The table can match `before` only if the save takes back the rows it had already
// written as well.
TEST_F(FEditorSestavTest, AFailedStatementLeavesTheOldLayoutWhole)
{
    const QString before = table();
    // The database refuses to change one row: every row stays as it was.
    ASSERT_TRUE(Spojeni()->exec("CREATE TRIGGER odmitnuti BEFORE UPDATE ON Sestava WHEN NEW.Lng='SS109' "
                                "BEGIN SELECT RAISE(ABORT, 'zamceno'); END"));
    auto shown = WhenModalShown("FEditorSestav", [&](QWidget* window) {
        auto* e = static_cast<FEditorSestav*>(window);
        // The edit changes SS101 and its neighbour, not SS109. The save still fails because it
        // writes the untouched rows too.
        e->FSeznam()->setCurrentRow(2);
        click(e, "FNahoru");
        e->format()->action("Kurziva")->trigger();
        // Called directly to get the result: false, with the window still open so that the edits
        // are not lost.
        EXPECT_FALSE(e->Ulozit());
        EXPECT_TRUE(e->isVisible());
        e->close();
    });
    Okna::otevrit("FEditorSestav");
    ASSERT_TRUE(shown->ran);
    EXPECT_EQ(s(table()), s(before));
}

TEST_F(FEditorSestavTest, ClosingAsksOnlyAfterAChange)
{
    auto shown = WhenModalShown("FEditorSestav", [&](QWidget* window) {
        auto* e = static_cast<FEditorSestav*>(window);
        QListWidget* list = e->FSeznam();
        // Looking through the items changes nothing; nor does a move undone.
        for (int row : {3, 7, 0})
            list->setCurrentRow(row);
        // Down and up again brings the entry back to row 2, so the order equals the saved one and
        // there is nothing to ask about.
        list->setCurrentRow(2);
        click(e, "FDolu");
        click(e, "FNahoru");
        // Drops earlier messages, so the list checked below holds only what this close brought up.
        Dialogs::clear();
        click(e, "FBClose");
        EXPECT_TRUE(Dialogs::messages().isEmpty());
    });
    Okna::otevrit("FEditorSestav");
    ASSERT_TRUE(shown->ran);
    EXPECT_FALSE(shown->leftOpen);

    // A format changed, then saved: closing afterwards asks nothing either.
    shown = WhenModalShown("FEditorSestav", [&](QWidget* window) {
        auto* e = static_cast<FEditorSestav*>(window);
        e->FSeznam()->setCurrentRow(1);
        e->format()->action("Kurziva")->trigger();
        Dialogs::clear();
        Dialogs::setNextAnswer(Msg::No);
        click(e, "FBClose");
        // Exactly one question for the changed format. The answer No leaves the window open, which
        // the save below needs.
        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_TRUE(e->isVisible());
        // A successful save makes the present state the new reference, so the next close finds no
        // difference.
        ASSERT_TRUE(e->Ulozit());
        Dialogs::clear();
        click(e, "FBClose");
        EXPECT_TRUE(Dialogs::messages().isEmpty());
    });
    Okna::otevrit("FEditorSestav");
    ASSERT_TRUE(shown->ran);
    EXPECT_FALSE(shown->leftOpen);
}
