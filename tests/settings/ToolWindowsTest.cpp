// The body-mass index, blood-alcohol and E-number windows driven through their controls.
#include "SettingsWindowFixture.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/WindowRegistry.h"
#include "mainwindow/FMain.h"
#include "settings/FAlkoholTest.h"
#include "settings/FBMI.h"
#include "settings/FEcka.h"
#include "settings/FSetings.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/QuorixButton.h"

#include <QComboBox>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

// Feeds the tool windows by keystrokes and clicks, so input filters, focus changes and key
// handling all take part. instance() gives the same window until destroy(), and a pointer from
// before destroy() must not be used again.
class ToolWindowsTest : public SettingsWindowFixture {
protected:
    // Hiding first makes show() a real showing even when the window is already up, so whatever it
    // does on being shown runs again. The wait for activation comes before any typing, because
    // focus moves only in an active window.
    template <typename W>
    W* showTool()
    {
        W* w = W::instance();
        w->hide();
        w->show();
        activate(w);
        QApplication::processEvents();
        return w;
    }
    // Types into a box and leaves it with Tab, as the user does.
    static void enter(QLineEdit* box, const char* text)
    {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Tab);
    }
};

// Covers both sexes because the limits differ: an index of 24,2 is BM011 for a man and BM012 for a
// woman.
TEST_F(ToolWindowsTest, BodyMassIndexResults)
{
    FBMI* w = showTool<FBMI>();
    EXPECT_EQ(w->windowTitle(), TextLokalizace("BM000"));
    EXPECT_TRUE(w->FTZena()->isChecked()); // nothing stored yet: a woman
    struct Case {
        bool man;
        const char* height;
        const char* weight;
        const char* index;
        const char* categoryKey;
        const char* range;
    };
    // The index is weight over the square of height in metres: 70 / (1.70 * 1.70) = 24.2. The
    // ranges agree with an index of 20 to 24.9 for men and 19 to 23.9 for women, so a man of 170
    // cm gets 20 * 2.89 = 57.8 and 24.9 * 2.89 = 72 kg. A trailing zero is not printed.
    const Case cases[] = {
        {true, "170", "70", "24,2", "BM011", "57,8 - 72 kg"},
        {false, "170", "70", "24,2", "BM012", "54,9 - 69,1 kg"},
        {true, "180", "58", "17,9", "BM010", "64,8 - 80,7 kg"},
        {false, "160", "102", "39,8", "BM014", "48,6 - 61,2 kg"},
        {true, "160", "102", "39,8", "BM013", "51,2 - 63,7 kg"},
        {true, "300", "70", "", "", ""}, // a height of 300 or more shows nothing
        {true, "170", "0", "", "", ""},  // "0" shows nothing
        {false, "", "70", "", "", ""},   // nor an empty box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.height) + " cm, " + c.weight + " kg");
        (c.man ? w->FTMuz() : w->FTZena())->click();
        // The boxes still hold the previous case until both are filled, so results are read only
        // afterwards. The last three cases thereby show that old results are wiped.
        enter(w->FTVyska(), c.height);
        enter(w->FTHmotnost(), c.weight);
        EXPECT_EQ(w->FInfo1()->text(), QString::fromLatin1(c.index));
        EXPECT_EQ(w->FInfo2()->text(), *c.categoryKey ? TextLokalizace(QString::fromLatin1(c.categoryKey)) : QString());
        EXPECT_EQ(w->FInfo3()->text(), QString::fromLatin1(c.range));
    }
    // Clicking the other sex recomputes at once.
    enter(w->FTVyska(), "170");
    enter(w->FTHmotnost(), "70");
    w->FTZena()->click();
    EXPECT_EQ(w->FInfo2()->text(), TextLokalizace("BM012"));
    w->FTMuz()->click();
    EXPECT_EQ(w->FInfo2()->text(), TextLokalizace("BM011"));
    // Only digits, three at most.
    enter(w->FTVyska(), "1a7b05");
    EXPECT_EQ(w->FTVyska()->text(), "170");
}

// What is kept depends on how the window goes away: unloading stores height and sex, but only with
// a weight entered, while the close button leaves the window loaded with its inputs.
TEST_F(ToolWindowsTest, BodyMassIndexRemembersSexAndHeightWhenUnloaded)
{
    const QString height = stored("BMIVyska");
    const QString sex = stored("BMIPohlavi");
    FBMI* w = showTool<FBMI>();
    w->FTMuz()->click();
    enter(w->FTVyska(), "182");
    enter(w->FTHmotnost(), "");
    FBMI::destroy(); // an empty weight keeps what is stored
    EXPECT_EQ(stored("BMIVyska"), height);
    EXPECT_EQ(stored("BMIPohlavi"), sex);

    w = showTool<FBMI>();
    w->FTMuz()->click();
    enter(w->FTVyska(), "182");
    enter(w->FTHmotnost(), "80");
    w->close(); // the title-bar close box unloads
    FBMI::destroy();
    EXPECT_EQ(stored("BMIVyska"), "182");
    EXPECT_EQ(stored("BMIPohlavi"), "M");

    w = showTool<FBMI>();
    EXPECT_TRUE(w->FTMuz()->isChecked());
    EXPECT_EQ(w->FTVyska()->text(), "182");
    // With the height already filled in, typing starts at the weight.
    EXPECT_EQ(QApplication::focusWidget(), w->FTHmotnost());
    // The close button only hides: the inputs stay for the next showing.
    enter(w->FTHmotnost(), "80");
    w->FBClose()->click();
    EXPECT_FALSE(w->isVisible());
    w = showTool<FBMI>();
    EXPECT_EQ(w->FTHmotnost()->text(), "80");
}

TEST_F(ToolWindowsTest, BloodAlcoholResults)
{
    FAlkoholTest* w = showTool<FAlkoholTest>();
    EXPECT_EQ(w->windowTitle(), TextLokalizace("AT000"));
    ASSERT_EQ(w->FTMetabolismus()->count(), 3);
    EXPECT_EQ(w->FTMetabolismus()->itemText(0), TextLokalizace("AT007").toLower());
    EXPECT_EQ(w->FTMetabolismus()->currentIndex(), 1); // the stored "1"
    struct Case {
        bool man;
        const char* amount;
        const char* percent;
        const char* weight;
        int metabolism;
        const char* perMille;
        const char* hours;
        const char* adviceKey;
    };
    // The results agree with grams of alcohol over weight times 0.68 for men or 0.55 for women: 5
    // dl at 12 % is 500 * 0.12 * 0.8 = 48 g, and 48 / (80 * 0.68) = 0.8824. The hours are that
    // figure divided by 0.1, 0.15 or 0.2 for metabolism 0, 1 and 2, here 0.8824 / 0.15 = 5.88.
    const Case cases[] = {
        {true, "5", "12", "80", 1, "0,8824", "5,88", "AT012"},
        {false, "5", "12", "80", 1, "1,0909", "7,27", "AT012"},
        {false, "0,5", "40", "60", 1, "0,4848", "3,23", "AT010"},
        {true, "5", "12", "80", 0, "0,8824", "8,82", "AT012"},
        {true, "5", "12", "80", 2, "0,8824", "4,41", "AT012"},
        {false, "1", "5", "80", 1, "0,0909", "0,61", ""}, // below 0.29: no advice
        {true, "3", "40", "60", 1, "2,3529", "15,69", "AT013"},
        {false, "5", "101", "80", 1, "", "", ""}, // above 100 % shows nothing
        {false, "5", "12", "0", 1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " dl, " + c.percent + " %, " + c.weight + " kg");
        (c.man ? w->FTMuz() : w->FTZena())->click();
        w->FTMetabolismus()->setCurrentIndex(c.metabolism);
        // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the
        // user, so the test emits it.
        w->FTMetabolismus()->activated(c.metabolism);
        enter(w->FTMnozstvi(), c.amount);
        enter(w->FTProcento(), c.percent);
        enter(w->FTHmotnost(), c.weight);
        EXPECT_EQ(w->FInfo1()->text(), QString::fromLatin1(c.perMille));
        EXPECT_EQ(w->FInfo2()->text(), QString::fromLatin1(c.hours));
        EXPECT_EQ(w->FInfo3()->toPlainText(), *c.adviceKey ? TextLokalizace(QString::fromLatin1(c.adviceKey)) : QString());
    }
    // The information button says that the result is only an estimate.
    Dialogs::clear();
    w->FBInfo()->click();
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace("AT016"));
    EXPECT_TRUE(Dialogs::messages().first().text.startsWith("Výpočet je jen orientační odhad."));
    EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace("AT000"));
    EXPECT_EQ(Dialogs::messages().first().style, Msg::Information);
    EXPECT_EQ(w->FBInfo()->toolTip(), TextLokalizace("AT017"));
}

// Reads the box with no Tab, so the filter is seen working during typing. In "1,2,5" the second
// comma goes and the 5 stays, giving "1,25"; "123456" stops at five characters.
TEST_F(ToolWindowsTest, AmountBoxKeepsDigitsAndOneComma)
{
    FAlkoholTest* w = showTool<FAlkoholTest>();
    QLineEdit* amount = w->FTMnozstvi();
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"1,2,5", "1,25"}, {"1a2", "12"}, {"vino", ""}, {",5", ",5"}, {"0,75dl", "0,75"}, {"123456", "12345"}};
    for (const auto& c : cases) {
        amount->setFocus();
        amount->clear();
        QTest::keyClicks(amount, QString::fromLatin1(c.typed));
        EXPECT_EQ(amount->text(), QString::fromLatin1(c.kept)) << c.typed;
        // The cursor has to end up behind the text, or the next key would land in the middle of
        // the number.
        EXPECT_EQ(amount->cursorPosition(), amount->text().size()) << c.typed;
    }
    // Percentage and weight take digits only.
    amount->clear();
    QTest::keyClicks(w->FTProcento(), "4x0");
    EXPECT_EQ(w->FTProcento()->text(), "40");
}

TEST_F(ToolWindowsTest, BloodAlcoholRemembersSexAndMetabolismWhenUnloaded)
{
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'abc' WHERE NameN = 'AlkoholMetabolismus'");
    FAlkoholTest* w = showTool<FAlkoholTest>();
    EXPECT_EQ(w->FTMetabolismus()->currentIndex(), 1); // anything else chooses the normal one
    w->FTMuz()->click();
    w->FTMetabolismus()->setCurrentIndex(2);
    FAlkoholTest::destroy();
    EXPECT_EQ(stored("AlkoholPohlavi"), "M");
    EXPECT_EQ(stored("AlkoholMetabolismus"), "2");
    w = showTool<FAlkoholTest>();
    EXPECT_TRUE(w->FTMuz()->isChecked());
    EXPECT_EQ(w->FTMetabolismus()->currentIndex(), 2);
    // Unloaded before the row is changed, because unloading stores the chosen metabolism and would
    // overwrite the -1 with 2.
    FAlkoholTest::destroy();
    ExecOrFail("UPDATE Nastaveni SET ValueN = '-1' WHERE NameN = 'AlkoholMetabolismus'");
    w = showTool<FAlkoholTest>();
    EXPECT_EQ(w->FTMetabolismus()->currentIndex(), -1); // none chosen: nothing is computed
    enter(w->FTMnozstvi(), "5");
    enter(w->FTProcento(), "12");
    enter(w->FTHmotnost(), "80");
    // All three boxes hold valid numbers, so only the unchosen metabolism keeps the result empty.
    EXPECT_EQ(w->FInfo1()->text(), "");
}

TEST_F(ToolWindowsTest, ENumberLookupWhileTyping)
{
    // A number with a category but no description, for the case where the category text stands
    // alone.
    ExecOrFail("INSERT INTO Ecka (E, Kategorie, Popis) VALUES (1999, 0, NULL)");
    FEcka* w = showTool<FEcka>();
    EXPECT_EQ(w->windowTitle(), TextLokalizace("EC000"));
    EXPECT_EQ(QApplication::focusWidget(), w->FTEcko());
    const QString warning = TextLokalizace("EC001") + "!!\n";
    struct Case {
        const char* typed;
        const char* picture;
        QString text;
        bool bold;
    };
    // One or two digits show nothing yet. The text key pads the number to four digits, so 100 uses
    // E0100. Pictures o1 to o4 come with the warning in front and bold text, o0 without.
    const Case cases[] = {
        {"1", "", "", false},
        {"10", "", "", false},
        {"100", "o0", TextLokalizace("EC002") + ".\n\n" + TextLokalizace("E0100") + ".", false},
        {"102", "o1", warning + TextLokalizace("EC003") + ".\n\n" + TextLokalizace("E0102") + ".", true},
        {"220", "o2", warning + TextLokalizace("EC004") + ".\n\n" + TextLokalizace("E0220") + ".", true},
        {"123", "o3", warning + TextLokalizace("EC005") + ".\n\n" + TextLokalizace("E0123") + ".", true},
        {"128", "o4", warning + TextLokalizace("EC006") + ".\n\n" + TextLokalizace("E0128") + ".", true},
        {"998", "", TextLokalizace("EC007") + ".", false}, // unknown: "not listed" without a category picture
        {"9999", "", TextLokalizace("EC007") + ".", false},
        {"1999", "o0", TextLokalizace("EC002") + ".", false}, // no description: the category alone
        {"", "", "", false},                                  // emptied: picture and text go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        w->FTEcko()->clear();
        // The lookup runs while typing, so 1999 passes through 199 first, and the final state must
        // show no trace of it.
        QTest::keyClicks(w->FTEcko(), QString::fromLatin1(c.typed));
        EXPECT_EQ(w->obrazek(), QString::fromLatin1(c.picture));
        EXPECT_EQ(w->Obr()->pixmap().isNull(), !*c.picture);
        EXPECT_EQ(w->FInfo()->toPlainText(), c.text);
        EXPECT_EQ(w->FInfo()->font().bold(), c.bold);
    }
    EXPECT_TRUE(TextLokalizace("E0102").startsWith("Tartrazin"));
    // Text input: only digits, four at most.
    w->FTEcko()->clear();
    QTest::keyClicks(w->FTEcko(), "E1a0b2");
    EXPECT_EQ(w->FTEcko()->text(), "102");
    EXPECT_EQ(w->obrazek(), "o1");
    QTest::keyClicks(w->FTEcko(), "345");
    // 102 takes one more digit, and the 4 and 5 are refused.
    EXPECT_EQ(w->FTEcko()->text(), "1023");
    // The five pictures differ from one another.
    QSet<QByteArray> pictures;
    for (const char* number : {"100", "102", "220", "123", "128"}) {
        w->FTEcko()->setText(QString::fromLatin1(number));
        const QImage image = w->Obr()->pixmap().toImage();
        // The image is measured in device pixels: 48 by 48 becomes 96 by 96 at a ratio of 2.
        EXPECT_EQ(image.size(), QSize(48, 48) * image.devicePixelRatio());
        // The bytes are copied, because the set outlives image. Equal pictures would fall together
        // into one entry and lower the count.
        pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(pictures.size(), 5);
    // The close button hides; the number stays for the next showing.
    w->FBClose()->click();
    w = showTool<FEcka>();
    EXPECT_EQ(w->FTEcko()->text(), "128");
}

// Runs the menu commands with their real modal dialogs, then closes the main window to see that it
// unloads the tools.
TEST_F(ToolWindowsTest, MainWindowMenuOpensTheToolsAndTheSettings)
{
    FMain* main = FMain::instance();
    main->show();
    QApplication::processEvents();
    main->updateCommandStates();
    const struct {
        const char* key;
        const char* window;
    } items[] = {{"MBMI", "FBMI"}, {"MAlkohol", "FAlkoholTest"}, {"MEcka", "FEcka"}, {"MNastaveni", "FSetings"}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.key);
        ASSERT_TRUE(main->menuAction(item.key)->isEnabled());
        QString shown;
        bool modal = false;
        // Queued before the command, because runMenuCommand() does not return while the dialog is
        // open. The callback runs inside that modal loop, notes the dialog and clicks its close
        // button, which lets the command return.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            // With no modal window the name stays empty and the comparison below fails.
            if (!w)
                return;
            shown = w->objectName();
            modal = w->isModal();
            w->findChild<QuorixButton*>("FBClose")->click();
        });
        ASSERT_TRUE(main->runMenuCommand(item.key));
        EXPECT_EQ(shown, QString::fromLatin1(item.window));
        EXPECT_TRUE(modal);
    }
    // Closing the main window unloads them, and the calculators store their inputs.
    FBMI::instance()->FTMuz()->click();
    FBMI::instance()->FTVyska()->setText("175");
    FBMI::instance()->FTHmotnost()->setText("70");
    main->close();
    QApplication::processEvents();
    EXPECT_FALSE(FBMI::exists());
    EXPECT_FALSE(FSetings::exists());
    EXPECT_EQ(stored("BMIVyska"), "175");
    EXPECT_EQ(stored("BMIPohlavi"), "M");
    FMain::destroy();
}

// Each window has to open its own help page, by the picture and by F1, and hide on Alt+Z.
TEST_F(ToolWindowsTest, HelpPictureF1AndAltKeys)
{
    const struct {
        QDialog* (*show)();
        const char* page;
    } windows[] = {
        {[]() -> QDialog* { return FSetings::instance(); }, "nastaveni.htm"},
        {[]() -> QDialog* { return FBMI::instance(); }, "bmi.htm"},
        {[]() -> QDialog* { return FAlkoholTest::instance(); }, "alkohol.htm"},
        {[]() -> QDialog* { return FEcka::instance(); }, "ecka.htm"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.page);
        QDialog* d = w.show();
        d->show();
        activate(d);
        d->findChild<QuorixButton*>("HelpImage")->click();
        ASSERT_TRUE(HelpViewer::existing());
        EXPECT_EQ(HelpViewer::existing()->currentPage(), QString::fromLatin1(w.page));
        // Deleted so that F1 has to open a viewer of its own instead of finding this one.
        delete HelpViewer::existing();
        activate(d);
        QTest::keyClick(d, Qt::Key_F1);
        ASSERT_TRUE(HelpViewer::existing());
        EXPECT_EQ(HelpViewer::existing()->currentPage(), QString::fromLatin1(w.page));
        delete HelpViewer::existing();
        // Alt+Z is the close button: the window hides and stays loaded.
        activate(d);
        // The key goes to the focused widget as real typing would, or to the dialog when nothing
        // has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Z, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_TRUE(FBMI::exists());
    // Alt+U saves the settings.
    FSetings* s = showSettings();
    activate(s);
    child<QLineEdit>(s, "FTZakazaneSuroviny")->setText("koriandr");
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : s, Qt::Key_U, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(stored("ZakazaneSuroviny"), "koriandr");
}
