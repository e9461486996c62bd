// The shopping list window from the real main window: the basket built, scaled and merged,
// lines moved, ordered, edited and inserted, and the list printed to PDF.
#include "PdfText.h"
#include "PrintWindowFixture.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "printing/FShopping.h"
#include "printing/RichDocument.h"
#include "toolkit/QuorixButton.h"

#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

QStringList lines(const QListWidget* list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << list->item(i)->text();
    return all;
}

bool enabled(QWidget* w, const char* name)
{
    return w->findChild<QWidget*>(name)->isEnabled();
}

void click(QWidget* w, const char* name)
{
    w->findChild<QAbstractButton*>(name)->click();
}
}

class FShoppingTest : public PrintWindowFixture {
protected:
    void SetUp() override
    {
        PrintWindowFixture::SetUp();
        // The value is kept so that a test may change setting 32, the legend switch, and leave
        // nothing behind for the next.
        m_legend = Konfigurace(32);
    }
    void TearDown() override
    {
        FShopping::unload();
        Konfigurace(32) = m_legend;
        PrintWindowFixture::TearDown();
    }
    QString m_legend;
};

TEST_F(FShoppingTest, AnEmptyBasketIsFilledFromTheSelectedRecipeScaledAndEmptiedOnClosing)
{
    // Scaling is on. The recipe is stored for 2 servings with 1 kg, 2 eggs and 1 dl, so four
    // servings double each amount: 2 kg, 4 eggs, 2 dl.
    Konfigurace(5) = "True";
    PocetPorci() = 4;
    w->selectRow(rowOf("A1"));
    // A marker in status panel 4: filling the basket must leave this text alone, which the check
    // inside the window confirms.
    w->setStatusText(4, "3 recepty");
    const auto outcome = WhenModalShown("FShopping", [&](QWidget* window) {
        auto* f = static_cast<FShopping*>(window);
        EXPECT_EQ(f->windowTitle(), TextLokalizace("NL002"));
        // Per serving in the basket (heading line left out), times four servings here.
        EXPECT_EQ(lines(f->FSeznam1()), QStringList({"2 kg brambor", "4 vejce", "2 dl oleje"}));
        EXPECT_TRUE(f->FSeznam2()->count() == 0);
        // Set because the window filled the basket itself; such a fill is dropped on closing, so
        // afterwards the basket, its queue and the indicator are empty again.
        EXPECT_TRUE(f->NoKosik);
        EXPECT_FALSE(w->FNakupniListekPrint()->isEmpty());
        EXPECT_EQ(w->statusText(4), "3 recepty");
        EXPECT_TRUE(enabled(f, "FPridat") && enabled(f, "FPridatVse"));
        // The right list is what gets printed, so while it is empty neither printing nor moving
        // back is offered.
        EXPECT_FALSE(enabled(f, "FOdebrat") || enabled(f, "FOdebratVse") || enabled(f, "FBTisk"));
        click(f, "FBClose");
    });
    ASSERT_TRUE(w->menuAction("MNakListek")->isEnabled());
    w->menuAction("MNakListek")->trigger();
    ASSERT_TRUE(outcome->ran);
    EXPECT_FALSE(outcome->leftOpen);
    EXPECT_TRUE(w->FNakupniListekPrint()->isEmpty());
    EXPECT_EQ(KosikFrontaID(), "");
    EXPECT_EQ(w->indicatorIcon(3), "KosikN");
}

TEST_F(FShoppingTest, LinesMergeMoveAndAreEdited)
{
    Konfigurace(5) = "False";
    // Lines merge when unit and name agree, ignoring case: 1,5 + 2 + 1 gives 4,5 kg, in the place
    // and spelling of the first. The 500 g line stays apart because its unit differs, a line
    // without an amount counts as 1, so "sůl" and "2 sůl" give 3, and the line marked @ keeps its
    // mark.
    w->FNakupniListekPrint()->setText("1,5 kg mouka\r\n2 kg Mouka\r\n@3 vejce\r\n1 kg mouka\r\n500 g mouka\r\nsůl\r\n2 sůl");
    const auto outcome = WhenModalShown("FShopping", [&](QWidget* window) {
        auto* f = static_cast<FShopping*>(window);
        QListWidget* left = f->FSeznam1();
        QListWidget* right = f->FSeznam2();
        EXPECT_FALSE(f->NoKosik);
        ASSERT_EQ(lines(left), QStringList({"4,5 kg mouka", "@3 vejce", "500 g mouka", "3 sůl"}));
        // Without a selection the first line becomes selected and nothing moves.
        left->clearSelection();
        left->setCurrentRow(-1);
        click(f, "FPridat");
        EXPECT_EQ(right->count(), 0);
        EXPECT_EQ(left->currentRow(), 0);
        // Now the first line is selected, so the second click moves it and the line after it
        // becomes current.
        click(f, "FPridat");
        EXPECT_EQ(lines(right), QStringList({"4,5 kg mouka"}));
        EXPECT_EQ(left->currentItem()->text(), "@3 vejce");
        EXPECT_TRUE(enabled(f, "FBTisk"));
        // Enter moves the current line alone, Shift+Insert all that are left; the order of the
        // lines is kept.
        QTest::keyClick(left, Qt::Key_Return);
        QTest::keyClick(left, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(left->count(), 0);
        EXPECT_FALSE(enabled(f, "FPridat") || enabled(f, "FPridatVse"));
        ASSERT_EQ(lines(right), QStringList({"4,5 kg mouka", "@3 vejce", "500 g mouka", "3 sůl"}));

        // Ordering: the buttons and Shift with the arrows.
        right->setFocus();
        right->setCurrentRow(3);
        QTest::keyClick(right, Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_EQ(lines(right), QStringList({"4,5 kg mouka", "@3 vejce", "3 sůl", "500 g mouka"}));
        EXPECT_EQ(right->currentRow(), 2);
        // The line goes from row 2 to 1 to 0, and the third click changes nothing.
        click(f, "FNahoru");
        click(f, "FNahoru");
        click(f, "FNahoru"); // the first line stays first
        EXPECT_EQ(lines(right), QStringList({"3 sůl", "4,5 kg mouka", "@3 vejce", "500 g mouka"}));
        right->setCurrentRow(3);
        click(f, "FDolu");
        EXPECT_EQ(right->currentRow(), 3);

        // Editing: Enter replaces the selected line, Ctrl+Enter inserts after it; empty is refused.
        right->setCurrentRow(2);
        f->FEditText()->setText("3 vejce");
        QTest::keyClick(f->FEditText(), Qt::Key_Return);
        EXPECT_EQ(right->item(2)->text(), "3 vejce");
        // After a replacement the selection goes on to the next line, so a list can be edited line
        // by line; the insertion that follows therefore lands after row 3, at row 4.
        EXPECT_EQ(right->currentRow(), 3);
        f->FEditText()->setText(QString::fromUtf8("1 l mléka"));
        QTest::keyClick(f->FEditText(), Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(right->item(4)->text(), QString::fromUtf8("1 l mléka"));
        EXPECT_EQ(right->currentRow(), 4);
        f->FEditText()->clear();
        click(f, "FOkEditText");
        click(f, "FInsertText");
        EXPECT_EQ(right->count(), 5);

        // Back to the left: Delete moves the selected line, Shift+Delete all of them.
        right->setFocus();
        right->setCurrentRow(4);
        // Removing the last line leaves the new last line current, so a key pressed next has a
        // line to act on.
        QTest::keyClick(right, Qt::Key_Delete);
        EXPECT_EQ(lines(left), QStringList({QString::fromUtf8("1 l mléka")}));
        EXPECT_EQ(right->currentRow(), 3);
        QTest::keyClick(right, Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(right->count(), 0);
        EXPECT_EQ(left->count(), 5);
        EXPECT_FALSE(enabled(f, "FBTisk") || enabled(f, "FOdebrat"));

        // Clearing empties the basket and the left list.
        click(f, "FBVymazat");
        EXPECT_EQ(left->count(), 0);
        EXPECT_TRUE(w->FNakupniListekPrint()->isEmpty());
        click(f, "FBClose");
    });
    Okna::otevrit("FShopping");
    ASSERT_TRUE(outcome->ran);
    EXPECT_FALSE(outcome->leftOpen);
}

TEST_F(FShoppingTest, ThePrintoutGoesToPdfWithAndWithoutTheLegend)
{
    Konfigurace(5) = "False";
    VybraneID() = "A1";
    Okna::otevrit("TiskReceptu");
    // Kept to show at the end of each round that printing the shopping list does not change the
    // recipe document.
    const QString printDocument = w->FReceptPrint()->text();
    const QString date = QDate::currentDate().toString("d.M.yyyy");
    // The order of the rounds matters: the message about the missing printer is shown once in a
    // run, so the first round sees two messages and the second one. Clearing the messages in each
    // round keeps the counts apart.
    for (const bool legend : {false, true}) {
        SCOPED_TRACE(legend);
        Konfigurace(32) = legend ? "True" : "False";
        w->FNakupniListekPrint()->setText("1,5 kg mouka\r\n2 kg Mouka\r\n3 vejce");
        const QString pdf = pdfPath(legend ? "s-eckami.pdf" : "bez-ecek.pdf");
        answerPrintDialog(pdf);
        Dialogs::clear();
        const auto outcome = WhenModalShown("FShopping", [&](QWidget* window) {
            auto* f = static_cast<FShopping*>(window);
            click(f, "FPridatVse");
            click(f, "FBTisk");
            click(f, "FBClose");
        });
        Okna::otevrit("FShopping");
        ASSERT_TRUE(outcome->ran);
        // No printer here: said once in the run, before the first print; then the PDF printer,
        // and which file it wrote.
        ASSERT_EQ(Dialogs::messages().size(), legend ? 1 : 2);
        if (!legend) {
            EXPECT_TRUE(Dialogs::messages()[0].text.startsWith(TextLokalizace("11341") + ".\n"));
        }
        EXPECT_EQ(Dialogs::messages().last().text, TextLokalizace("UV107").arg(QDir::toNativeSeparators(pdf)));
        const QString text = Collapsed(PdfText(pdf));
        // The expected text after line breaks have been collapsed: heading with today's date, then
        // each line behind three dashes. The two flour lines have merged, 1,5 + 2 = 3,5 kg.
        const QString list = TextLokalizace("NL002") + " (" + date + ") ---3,5 kg mouka ---3 vejce";
        if (legend) {
            EXPECT_TRUE(text.startsWith(list + " " + TextLokalizace("EC008"))) << s(text);
            EXPECT_TRUE(text.contains(TextLokalizace("EC010") + ": ")) << s(text);
            EXPECT_TRUE(text.contains(TextLokalizace("EC013") + ": ")) << s(text);
        } else {
            // Without the legend the list must be the whole text; with it, the legend follows the
            // list directly.
            EXPECT_EQ(s(text), s(list));
        }
        // The print document itself is untouched.
        EXPECT_EQ(s(w->FReceptPrint()->text()), s(printDocument));
    }
}

TEST_F(FShoppingTest, TheStatusBarIndicatorsOpenTheirWindows)
{
    for (const char* panel : {"StatusPanel2", "StatusPanel3"}) {
        SCOPED_TRACE(panel);
        const QString window = QLatin1String(panel) == "StatusPanel2" ? "FPrint" : "FShopping";
        // Each window is given its close click in advance, since the click on the indicator
        // returns only after the modal window has closed.
        const auto outcome = WhenModalShown(window, [&](QWidget* shown) { click(shown, "FBClose"); });
        QWidget* indicator = w->findChild<QWidget*>(panel);
        ASSERT_TRUE(indicator);
        QTest::mouseClick(indicator, Qt::LeftButton);
        EXPECT_TRUE(outcome->ran);
        EXPECT_FALSE(outcome->leftOpen);
    }
}
