// The printed shopping list's text and formats, with the E-number legend from the real database.
#include "printing/ShoppingPrintout.h"

#include "support/ProgramFolderFixture.h"

#include "core/Database.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"

namespace {
// Day and month have one digit each, so the expected 5.3.2025 also proves that the heading's date
// is not padded with zeros.
const QDate kDay(2025, 3, 5);

// The E-numbers of a category straight from table Ecka.
QString numbersOf(int category)
{
    // The order matters as much as the numbers, because the legend is compared as one whole string
    // with this result built into it.
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT E FROM Ecka WHERE Kategorie=%1 ORDER BY E").arg(category));
    QStringList numbers;
    while (q.next())
        numbers << QStringLiteral("E") + q.text(0);
    return numbers.join(QLatin1Char(','));
}

class ShoppingPrintout : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        // GoogleTest calls this override alone, so without this line the base fixture's own
        // preparation would be skipped.
        ProgramFolderFixture::SetUp();
        startCore();
    }
};
}

TEST_F(ShoppingPrintout, HeadingAndLinesWithoutLegend)
{
    // The last argument switches the legend off whatever setting 32 holds. The empty third line is
    // kept and prints as a bare ---.
    const VytiskNakupu v = SestaveniVytiskuNakupu({"3,5 kg mouky", "2 vejce", ""}, kDay, false);
    EXPECT_EQ(v.text(), QStringLiteral("Nákupní seznam (5.3.2025)\r\n---3,5 kg mouky\r\n---2 vejce\r\n---"));
    // The heading is one section, and the list lines together are the other.
    ASSERT_EQ(v.useky.size(), 2);
    EXPECT_TRUE(v.useky[0].tucne);
    EXPECT_EQ(v.useky[0].text, QStringLiteral("Nákupní seznam (5.3.2025)"));
    EXPECT_FALSE(v.useky[1].tucne);
    EXPECT_FALSE(v.useky[0].legenda || v.useky[1].legenda);
}

TEST_F(ShoppingPrintout, EmptyListIsTheHeadingAlone)
{
    // No line break may follow the heading here: the breaks come with the lines, and there are
    // none.
    const VytiskNakupu v = SestaveniVytiskuNakupu({}, QDate(2024, 12, 31), false);
    EXPECT_EQ(v.text(), QStringLiteral("Nákupní seznam (31.12.2024)"));
}

TEST_F(ShoppingPrintout, LegendFollowsInSmallPrint)
{
    // An empty category would leave the same gap in the expected text, and the comparison below
    // would prove little.
    for (int k = 1; k <= 4; ++k)
        ASSERT_FALSE(numbersOf(k).isEmpty()) << "category " << k << " has E-numbers in the shipped table";
    const VytiskNakupu v = SestaveniVytiskuNakupu({"1 l mléka"}, kDay, true);
    const QString legend = QStringLiteral("\r\n\r\n") + TextLokalizace(QStringLiteral("EC008")) + QStringLiteral("\r\n")
                           + TextLokalizace(QStringLiteral("EC010")) + QStringLiteral(": ") + numbersOf(1)
                           + QStringLiteral("\r\n") + TextLokalizace(QStringLiteral("EC011")) + QStringLiteral(": ")
                           + numbersOf(2) + QStringLiteral("\r\n") + TextLokalizace(QStringLiteral("EC012"))
                           + QStringLiteral(": ") + numbersOf(3) + QStringLiteral("\r\n")
                           + TextLokalizace(QStringLiteral("EC013")) + QStringLiteral(": ") + numbersOf(4);
    EXPECT_EQ(v.text(), QStringLiteral("Nákupní seznam (5.3.2025)\r\n---1 l mléka") + legend);
    // Heading, list, legend heading and the category lines in one section. The blank lines before
    // the legend belong to its heading.
    ASSERT_EQ(v.useky.size(), 4);
    // The legend's heading is bold, the category lines are not; both are small.
    EXPECT_EQ(v.useky[2].text, QStringLiteral("\r\n\r\n") + TextLokalizace(QStringLiteral("EC008")));
    EXPECT_TRUE(v.useky[2].tucne && v.useky[2].legenda);
    EXPECT_TRUE(!v.useky[3].tucne && v.useky[3].legenda);
    EXPECT_TRUE(v.useky[3].text.contains(QStringLiteral("E102")));
}

TEST_F(ShoppingPrintout, SettingDecidesTheLegend)
{
    // A new collection prints the list alone: the legend is for those who ask for it.
    EXPECT_EQ(Konfigurace(32), QStringLiteral("False"));
    const QString kept = Konfigurace(32);
    Konfigurace(32) = QStringLiteral("False");
    // Without the third argument the setting decides. It is read at the call, so changing it
    // between two calls is enough.
    EXPECT_FALSE(SestaveniVytiskuNakupu({"1 l mléka"}, kDay).text().contains(TextLokalizace(QStringLiteral("EC008"))));
    Konfigurace(32) = QStringLiteral("True");
    EXPECT_TRUE(SestaveniVytiskuNakupu({"1 l mléka"}, kDay).text().contains(TextLokalizace(QStringLiteral("EC008"))));
    Konfigurace(32) = kept;
}
