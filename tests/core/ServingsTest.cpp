/*
 * Checks how ingredient amounts are divided down to one serving by PrepocetNaOsobu and multiplied
 * up to the wanted servings by PrepocetPorci, in plain text, a text view and a shopping list. The
 * second step takes its count from the global PocetPorci(), so tests set that before calling it.
 * Slot 5 of Konfigurace switches the scaling on or off. The fixture saves both globals before each
 * test and puts them back afterwards.
 */
#include "core/Servings.h"
#include "core/Settings.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

class Servings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Konfigurace(5) and PocetPorci() are assigned through below, so their values have to be
        // copied before the first write, or TearDown() would have nothing to restore.
        m_slot = Konfigurace(5);
        m_servings = PocetPorci();
        // The slot holds text, not a bool. Tests start with scaling on, and the one for the
        // switched-off setting overwrites this.
        Konfigurace(5) = QStringLiteral("True");
    }
    // gtest also runs this after a failed assertion, so a failing test doesn't pass its servings
    // on to the next one.
    void TearDown() override
    {
        Konfigurace(5) = m_slot;
        PocetPorci() = m_servings;
    }
    QString m_slot;
    int m_servings = 4;
};

// A list target kept in memory. It is a QObject too, so the same object can be passed directly or
// as a QObject*. Counting the writes shows whether an item was left alone or rewritten with the
// same text, which comparing the items can't.
class ShoppingList : public QObject, public ServingsListTarget {
public:
    QStringList items;
    int repaints = 0;
    int writes = 0;
    int servingsItemCount() const override { return items.size(); }
    QString servingsItem(int i) const override { return items[i]; }
    void setServingsItem(int i, const QString& t) override
    {
        items[i] = t;
        ++writes;
    }
    void servingsRepaint() override { ++repaints; }
};

// The text counterpart of the list: its content is read and replaced as one string, not line by
// line.
class FullScreenView : public QObject, public ServingsTextTarget {
public:
    QString text;
    QString servingsText() const override { return text; }
    void setServingsText(const QString& t) override { text = t; }
};
}

// The print document, the full-screen view and the shopping list take a line to one serving and
// then to the servings shown: the amount as written is scaled and rounded once, at the end.
TEST_F(Servings, AmountsAreScaledFromTheAmountAsWrittenAndRoundedOnce)
{
    // Each line goes from `from` servings to one and then to `to`. For 1 kg from 3 to 4 that is 1
    // / 3 * 4 = 1,333..., written 1,33; from 3 to 3 it must come back as 1, not 0,99. 2,5 / 4 =
    // 0,625 is exact and keeps its three places, while 0,1 / 30 = 0,00333... would be 0 at two
    // places and ends as 0,0033.
    const struct {
        QString line;
        double from;
        int to;
        QString scaled;
    } cases[] = {
        // The same servings give the amount as written.
        {QStringLiteral("0,25 cibule"), 4, 4, QStringLiteral("0,25 cibule")},
        {QStringLiteral("1,5 hrnek"), 4, 4, QStringLiteral("1,5 hrnek")},
        {QStringLiteral("0,333 l vody"), 3, 3, QStringLiteral("0,333 l vody")},
        {QStringLiteral("0,3 l vody"), 7, 7, QStringLiteral("0,3 l vody")},
        {QStringLiteral("1 kg mouky"), 3, 3, QStringLiteral("1 kg mouky")},
        {QStringLiteral("0,0625 lžičky"), 6, 6, QStringLiteral("0,0625 lžičky")},
        // Other servings: exact results stay exact, the others end at two places.
        {QStringLiteral("1,5 hrnek"), 4, 6, QStringLiteral("2,25 hrnek")},
        {QStringLiteral("1 kg mouky"), 4, 2, QStringLiteral("0,5 kg mouky")},
        {QStringLiteral("1 kg mouky"), 3, 4, QStringLiteral("1,33 kg mouky")},
        {QStringLiteral("2 vejce"), 2, 6, QStringLiteral("6 vejce")},
        {QStringLiteral("1,5 l mléka"), 3, 4, QStringLiteral("2 l mléka")},
        {QStringLiteral("250g cukru"), 4, 1, QStringLiteral("62,5g cukru")},
        {QStringLiteral("2,5 dl smetany"), 4, 1, QStringLiteral("0,625 dl smetany")},
        {QStringLiteral("1 lžíce oleje"), 7, 1, QStringLiteral("0,14 lžíce oleje")},
        {QStringLiteral("2 lžíce oleje"), 3, 1, QStringLiteral("0,67 lžíce oleje")},
        // A small amount that two places would turn into 0 keeps four.
        {QStringLiteral("0,1 lžičky soli"), 30, 1, QStringLiteral("0,0033 lžičky soli")},
        // Lines without an amount, and amounts that are no number.
        {QStringLiteral("vejce 2"), 4, 2, QStringLiteral("vejce 2")},
        {QStringLiteral(" 2 vejce"), 4, 2, QStringLiteral(" 2 vejce")},
        {QStringLiteral(""), 4, 2, QStringLiteral("")},
        {QStringLiteral("1,2,5 vajec"), 4, 2, QStringLiteral("? 1,2,5 vajec")},
        {QStringLiteral(", sůl"), 4, 2, QStringLiteral("? , sůl")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.line) + " from " + std::to_string(c.from) + " to " + std::to_string(c.to));
        // A fresh copy, since the call can write to the variable it is given, as the zero servings
        // test shows.
        double servings = c.from;
        QString text = PrepocetNaOsobu(c.line, servings, false);
        // Has to be set before PrepocetPorci, which takes no count of its own.
        PocetPorci() = c.to;
        PrepocetPorci(text);
        EXPECT_EQ(s(text), s(c.scaled));
        // The shopping list scales the basket's one-serving items the same way.
        ShoppingList list;
        double from = c.from;
        list.items = QStringList{PrepocetNaOsobu(c.line, from, true)};
        PrepocetPorci(list);
        EXPECT_EQ(s(list.items.first()), s(c.scaled));
    }
}

TEST_F(Servings, ZeroServingsCountAsFour)
{
    // Zero would mean a division by zero, so 4 is used: 2 / 4 = 0,5. The variable is set to 4 as
    // well, which tells the caller the count that was used; a plain 0.0 is accepted too.
    double servings = 0;
    EXPECT_EQ(s(PrepocetNaOsobu(QStringLiteral("2 kg brambor"), servings, false)), "0,5 kg brambor");
    EXPECT_EQ(servings, 4);
    EXPECT_EQ(s(PrepocetNaOsobu(QStringLiteral("2 kg brambor"), 0.0, false)), "0,5 kg brambor");
}

TEST_F(Servings, HeadingsStayInPrintAndLeaveTheBasket)
{
    // A line ending in a colon is a heading, even with blanks around it. With false it stays
    // exactly as written, blanks included; with true the whole line goes. "sůl" has neither colon
    // nor amount and stays both times.
    const QString text = QStringLiteral("Těsto:\r\n500 g mouky\r\n  Náplň:  \r\n2 jablka\r\nsůl");
    EXPECT_EQ(s(PrepocetNaOsobu(text, 2.0, false)),
              s(QStringLiteral("Těsto:\r\n250 g mouky\r\n  Náplň:  \r\n1 jablka\r\nsůl")));
    EXPECT_EQ(s(PrepocetNaOsobu(text, 2.0, true)), s(QStringLiteral("250 g mouky\r\n1 jablka\r\nsůl")));
}

TEST_F(Servings, TextTargetsDropOneFinalLineBreak)
{
    PocetPorci() = 3;
    // Only the line break at the very end is dropped; the one between the lines stays. The line
    // with "@" doesn't start with an amount, so it isn't scaled and keeps its mark.
    QString text = QStringLiteral("1 kg mouky\r\n@2 vejce\r\n");
    PrepocetPorci(text);
    EXPECT_EQ(s(text), s(QStringLiteral("3 kg mouky\r\n@2 vejce"))); // "@" means nothing here

    FullScreenView view;
    view.text = QStringLiteral("0,5 l mléka\r\nNáplň:\r\n0,25 kg tvarohu");
    // Passed as a plain QObject*, so the call has to find the text interface by itself.
    PrepocetPorci(static_cast<QObject*>(&view));
    EXPECT_EQ(s(view.text), s(QStringLiteral("1,5 l mléka\r\nNáplň:\r\n0,75 kg tvarohu")));
}

TEST_F(Servings, ShoppingListItems)
{
    PocetPorci() = 4;
    ShoppingList list;
    // In a list "@" means the amount is final: the mark is removed and 1 stays 1 despite 4
    // servings. 0,33 * 4 gives 1,32. Amounts that can't be used get "? " in front and keep their
    // text.
    list.items = {QStringLiteral("@1 kg mouky"), QStringLiteral("0,33 kg cukru"), QStringLiteral("sůl"),
                  QStringLiteral("1,2,5 vajec"), QStringLiteral("99999999999999999 g mouky")};
    PrepocetPorci(static_cast<QObject*>(&list));
    EXPECT_EQ(list.items, QStringList({QStringLiteral("1 kg mouky"), QStringLiteral("1,32 kg cukru"), QStringLiteral("sůl"),
                                       QStringLiteral("? 1,2,5 vajec"), QStringLiteral("? 99999999999999999 g mouky")}));
    // One repaint for the whole pass, however many items were written.
    EXPECT_EQ(list.repaints, 1);

    // The mark comes off whatever the servings are.
    PocetPorci() = 7;
    list.items = {QStringLiteral("@1 kg mouky")};
    PrepocetPorci(list);
    EXPECT_EQ(s(list.items.first()), "1 kg mouky");
}

TEST_F(Servings, BasketMarksLinesThatMustNotScale)
{
    // Every line gets the mark, even an empty one, which becomes a lone "@".
    EXPECT_EQ(s(OznaceniNeprepocitat(QStringLiteral("1 kg mouky\r\n\r\nsůl"))),
              s(QStringLiteral("@1 kg mouky\r\n@\r\n@sůl")));
    PocetPorci() = 3;
    ShoppingList list;
    // Split at the line breaks because a list target holds one line per item. The marks then
    // cancel out: with 3 servings the amounts come back unscaled.
    list.items = OznaceniNeprepocitat(QStringLiteral("1 kg mouky\r\n2 vejce")).split(QStringLiteral("\r\n"));
    PrepocetPorci(list);
    EXPECT_EQ(list.items, QStringList({QStringLiteral("1 kg mouky"), QStringLiteral("2 vejce")}));
}

TEST_F(Servings, NothingChangesWhileTheSettingIsOff)
{
    Konfigurace(5) = QStringLiteral("False");
    PocetPorci() = 3;
    double servings = 0;
    // With the setting off even the heading stays, although true asks for its removal, and the
    // zero servings aren't replaced by 4.
    EXPECT_EQ(s(PrepocetNaOsobu(QStringLiteral("1 kg\r\nTěsto:"), servings, true)), s(QStringLiteral("1 kg\r\nTěsto:")));
    EXPECT_EQ(servings, 0);
    EXPECT_EQ(s(OznaceniNeprepocitat(QStringLiteral("1 kg"))), "1 kg");
    QString text = QStringLiteral("1 kg\r\n");
    PrepocetPorci(text);
    EXPECT_EQ(s(text), s(QStringLiteral("1 kg\r\n")));
    ShoppingList list;
    list.items = {QStringLiteral("@1 kg")};
    PrepocetPorci(list);
    // The item keeps its "@": with the setting off the list isn't touched at all.
    EXPECT_EQ(list.writes, 0);
    EXPECT_EQ(list.repaints, 0);
}

TEST_F(Servings, NothingChangesForNoServings)
{
    // Here zero doesn't count as 4 as it does in PrepocetNaOsobu; the call leaves everything as it
    // is, marks included, instead of multiplying amounts down to 0.
    PocetPorci() = 0;
    QString text = QStringLiteral("1 kg mouky");
    PrepocetPorci(text);
    EXPECT_EQ(s(text), "1 kg mouky");
    ShoppingList list;
    list.items = {QStringLiteral("@1 kg")};
    PrepocetPorci(list);
    EXPECT_EQ(list.writes, 0);
}

TEST_F(Servings, OtherWindowsAreLeftAlone)
{
    PocetPorci() = 2;
    QObject other;
    // The name is a text that could be scaled, so a change to an object that is no target would
    // show.
    other.setObjectName(QStringLiteral("1 kg"));
    PrepocetPorci(&other);
    EXPECT_EQ(s(other.objectName()), "1 kg");
    // A null pointer has to be accepted and do nothing.
    PrepocetPorci(static_cast<QObject*>(nullptr));
}
