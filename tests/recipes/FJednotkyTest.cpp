/*
 * Drives the unit converter window with texts such as "250 g" and checks the amount, the two unit
 * lists and the result. The text goes into FInZnak while the window is hidden, and showing the
 * window splits it into amount and unit and converts. The first unit decides which group of units
 * the second list offers. One instance serves successive showings, so a test sees what the showing
 * before it left behind. The window's own button only hides it, while the close box and
 * Okna::zavritVse unload it, and the next use starts empty.
 */
#include "RecipeWindowFixture.h"

#include "core/Language.h"
#include "toolkit/QuorixButton.h"
#include "core/WindowRegistry.h"
#include "recipes/FJednotky.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// Adds helpers that work on the converter directly. Tests that need the modal way in go through
// Okna::otevrit instead.
class FJednotkyTest : public RecipeWindowFixture {
protected:
    // Hands `text` to the converter and shows it (without a modal loop, so that the test can
    // look at it), as the callers do.
    FJednotky* hand(const QString& text)
    {
        FJednotky* c = FJednotky::instance();
        // Qt ignores show() on a window that is already visible, so without hiding it first a
        // second text would not be taken over.
        c->hide();
        // The text has to be in place before show(), since it is the showing that applies it.
        c->FInZnak()->setText(text);
        c->show();
        QApplication::processEvents();
        return c;
    }
    QStringList items(const QComboBox* list) const
    {
        QStringList l;
        for (int i = 0; i < list->count(); ++i)
            l << list->itemText(i);
        return l;
    }
    static void choose(QComboBox* list, const QString& text)
    {
        // The entry must match in full, including letter case. A failed assertion leaves this
        // helper alone, and the calling test goes on with the old choice.
        const int i = list->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        list->setCurrentIndex(i);
    }
    // The whole weight group in the order of the list. Gram stands first and is therefore the
    // target unit chosen by default.
    const QStringList kWeights = {"gram (g)", "dekagram (dkg)", "kilogram (kg)", "unce (oz)", "libra (lb)"};
};

TEST_F(FJednotkyTest, NewWindowTakesAmountAndUnitAndConvertsAtOnce)
{
    FJednotky* c = hand("250 g");
    EXPECT_EQ(c->windowTitle(), TextLokalizace("JD000"));
    EXPECT_EQ(c->FBClose()->Caption(), TextLokalizace("91412"));
    // Every unit of the three groups: 5 weights, 8 volumes and 4 counts make 17.
    EXPECT_EQ(c->FCJednotka1()->count(), 17);
    EXPECT_EQ(c->FTMnozstvi1()->text(), "250");
    EXPECT_EQ(c->FCJednotka1()->currentText(), "gram (g)");
    EXPECT_EQ(items(c->FCJednotka2()), kWeights);
    EXPECT_EQ(c->FCJednotka2()->currentText(), "gram (g)");
    EXPECT_EQ(c->FTMonzstvi2()->text(), "250");
    choose(c->FCJednotka2(), "kilogram (kg)");
    // 250 / 1000 = 0,25, shown with a decimal comma. The ounces below are rounded to two places:
    // 250 / 28,35 is about 8,82.
    EXPECT_EQ(c->FTMonzstvi2()->text(), "0,25");
    choose(c->FCJednotka2(), "unce (oz)");
    EXPECT_EQ(c->FTMonzstvi2()->text(), "8,82");
}

TEST_F(FJednotkyTest, LaterShowingsApplyOnlyWhatTheTextBrings)
{
    // No blank is needed between amount and unit. 1,5 kg first shows as 1500 because the target
    // starts at gram.
    FJednotky* c = hand("1,5kg");
    EXPECT_EQ(c->FTMnozstvi1()->text(), "1,5");
    EXPECT_EQ(c->FCJednotka1()->currentText(), "kilogram (kg)");
    EXPECT_EQ(c->FTMonzstvi2()->text(), "1500");
    choose(c->FCJednotka2(), "dekagram (dkg)");
    EXPECT_EQ(c->FTMonzstvi2()->text(), "150");

    // The rows build on each other, so their order counts. "300" keeps both units and gives 300 kg
    // = 30000 dkg, then "g" keeps the 300 and gives 30 dkg. "2 hrnky" finds the unit hrnek by
    // another form of the word, and 2 x 250 ml = 500.
    const struct {
        const char* text;
        const char* amount;
        const char* unit1;
        const char* unit2;
        const char* result;
    } steps[] = {
        {"", "1,5", "kilogram (kg)", "dekagram (dkg)", "150"},      // nothing handed: all stays
        {"300", "300", "kilogram (kg)", "dekagram (dkg)", "30000"}, // only the amount
        {"g", "300", "gram (g)", "dekagram (dkg)", "30"},           // only the unit, same group
        {"200 g mouky", "200", "gram (g)", "dekagram (dkg)", "20"}, // no unit has "g mouky"
        {" 50 kg", "200", "gram (g)", "dekagram (dkg)", "20"},      // leading blank: no amount
        {"2 hrnky", "2", "hrnek", "mililitr (ml)", "500"},          // another group: list refilled
    };
    for (const auto& s : steps) {
        hand(QString::fromUtf8(s.text));
        EXPECT_EQ(c->FTMnozstvi1()->text(), QString::fromUtf8(s.amount)) << s.text;
        EXPECT_EQ(c->FCJednotka1()->currentText(), QString::fromUtf8(s.unit1)) << s.text;
        EXPECT_EQ(c->FCJednotka2()->currentText(), QString::fromUtf8(s.unit2)) << s.text;
        EXPECT_EQ(c->FTMonzstvi2()->text(), QString::fromUtf8(s.result)) << s.text;
    }
}

TEST_F(FJednotkyTest, TypedAmountIsFilteredAndRecomputed)
{
    FJednotky* c = hand("1 l");
    // From litre to decilitre the factor is 10, so the kept 1,23 must give 12,3.
    choose(c->FCJednotka2(), "decilitr (dl)");
    QLineEdit* amount = c->FTMnozstvi1();
    // Letters and a second comma are dropped. A lone "0" or "," leaves the result empty, while
    // "00" and "0,0" give 0.
    const struct {
        const char* typed;
        const char* kept;
        const char* result;
    } cases[] = {
        {"1a2", "12", "120"}, {"1,2,3", "1,23", "12,3"}, {"0", "0", ""}, {"00", "00", "0"}, {"0,0", "0,0", "0"},
        {",", ",", ""},       {"2,5", "2,5", "25"},
    };
    for (const auto& k : cases) {
        amount->clear();
        amount->setFocus();
        QTest::keyClicks(amount, QString::fromLatin1(k.typed));
        EXPECT_EQ(amount->text(), QString::fromLatin1(k.kept)) << k.typed;
        // The cursor must stay behind the last character even when one was refused, or the next
        // key would land in the wrong place.
        EXPECT_EQ(amount->cursorPosition(), amount->text().size()) << k.typed;
        EXPECT_EQ(c->FTMonzstvi2()->text(), QString::fromLatin1(k.result)) << k.typed;
    }
    // At most six characters.
    amount->clear();
    QTest::keyClicks(amount, "12345678");
    EXPECT_EQ(amount->text(), "123456");
}

TEST_F(FJednotkyTest, ChoosingUnitsKeepsOrRefillsTheSecondList)
{
    FJednotky* c = hand("1 g");
    choose(c->FCJednotka2(), "kilogram (kg)");
    choose(c->FCJednotka1(), "dekagram (dkg)"); // same group: the chosen target stays
    EXPECT_EQ(c->FCJednotka2()->currentText(), "kilogram (kg)");
    // The amount is still 1, and 1 dkg = 0,01 kg.
    EXPECT_EQ(c->FTMonzstvi2()->text(), "0,01");
    choose(c->FCJednotka1(), "čajová lžička (ČL)"); // another group: its units, the first chosen
    EXPECT_EQ(c->FCJednotka2()->currentText(), "mililitr (ml)");
    EXPECT_EQ(c->FCJednotka2()->count(), 8);
    EXPECT_EQ(c->FTMonzstvi2()->text(), "5");
    choose(c->FCJednotka2(), "polévková lžíce (PL)");
    // A teaspoon is 5 ml and a tablespoon 15 ml, so 5 / 15 is rounded to 0,33.
    EXPECT_EQ(c->FTMonzstvi2()->text(), "0,33"); // a third
    choose(c->FCJednotka1(), "tucet");
    EXPECT_EQ(items(c->FCJednotka2()), QStringList({"kus (ks)", "pár", "tucet", "kopa"}));
    EXPECT_EQ(c->FTMonzstvi2()->text(), "12");
}

TEST_F(FJednotkyTest, OwnButtonHidesAndKeepsStateCloseBoxUnloads)
{
    // Shown modally through the registry, as the recipe window and the full-screen view do.
    auto outcome = whenShown("FJednotky", [](QWidget* window) {
        auto* c = static_cast<FJednotky*>(window);
        EXPECT_EQ(c->FTMnozstvi1()->text(), "3");
        EXPECT_EQ(c->FCJednotka1()->currentText(), "decilitr (dl)");
        EXPECT_EQ(QApplication::focusWidget(), c->FTMnozstvi1());
        QTest::mouseClick(c->FBClose(), Qt::LeftButton);
    });
    // The call is modal, so the callback above has to be registered first. It looks at the window
    // and closes it, and only then does this line return.
    ASSERT_TRUE(Okna::otevrit("FJednotky", "3 dl"));
    EXPECT_TRUE(outcome->ran);
    EXPECT_FALSE(outcome->leftOpen);
    ASSERT_TRUE(FJednotky::exists());
    EXPECT_EQ(FJednotky::instance()->FTMnozstvi1()->text(), "3");

    // A new callback is set for the second showing. The empty text handed over below brings
    // nothing, so the 3 dl must still stand.
    outcome = whenShown("FJednotky", [](QWidget* window) {
        auto* c = static_cast<FJednotky*>(window);
        EXPECT_EQ(c->FTMnozstvi1()->text(), "3"); // kept from the last showing
        EXPECT_EQ(c->FCJednotka1()->currentText(), "decilitr (dl)");
        c->close(); // the title-bar close box
    });
    Okna::otevrit("FJednotky", "");
    EXPECT_TRUE(outcome->ran);
    EXPECT_FALSE(FJednotky::exists());

    // Built anew: no amount, no selection, no result.
    FJednotky* c = hand("");
    EXPECT_EQ(c->FTMnozstvi1()->text(), "");
    EXPECT_EQ(c->FCJednotka1()->currentIndex(), -1);
    EXPECT_EQ(c->FTMonzstvi2()->text(), "");
}

TEST_F(FJednotkyTest, UnloadedWithTheOtherWindows)
{
    hand("1 g");
    ASSERT_TRUE(FJednotky::exists());
    // FRead was not opened in this test. Its name in the list must not keep the converter from
    // being unloaded.
    Okna::zavritVse({"FRead", "FJednotky"});
    EXPECT_FALSE(FJednotky::exists());
}
