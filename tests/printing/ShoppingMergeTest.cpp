// Merging the shopping list's lines: amounts, keys, sums in ten-thousandths.
#include "printing/ShoppingMerge.h"

#include "core/Region.h"
#include "core/Settings.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {
std::string s(const QStringList& l)
{
    return ("[" + l.join(QStringLiteral("|")) + "]").toStdString();
}

// The amount length as the rule reads: test 1, 2, 3, ... leading characters with the number test.
qsizetype naiveLength(const QString& line)
{
    for (qsizetype count = 1; count <= line.size(); ++count)
        if (!Region::isNumeric(line.left(count)))
            return count - 1;
    return line.size();
}

// Recalculation on, `servings` servings; put back afterwards.
class ScaledServings {
public:
    explicit ScaledServings(int servings) : m_slot(Konfigurace(5)), m_servings(PocetPorci())
    {
        Konfigurace(5) = QStringLiteral("True");
        PocetPorci() = servings;
    }
    ~ScaledServings()
    {
        Konfigurace(5) = m_slot;
        PocetPorci() = m_servings;
    }

private:
    QString m_slot;
    int m_servings;
};
}

TEST(ShoppingMerge, AmountLengthIsTheNumberTestOnEachLeadingPart)
{
    const struct {
        const char* line;
        int length;
    } cases[] = {
        {"1,5 kg mouka", 4}, // trailing blank belongs to the amount
        {"250g cukru", 3},   // unit right after the digits
        {"2  vejce", 3},     // several blanks
        {"mouka", 0},        // starts with a letter
        {" 2 vejce", 0},     // a leading blank alone is no number
        {"-1 kg", 0},        // a sign alone is no number
        {",5 l mléka", 0},   // a comma alone is no number
        {"1,2,5 kg", 3},     // the second comma ends it
        {"5 5 vajec", 2},    // a digit after a blank ends it
        {"12", 2},           // the whole line is a number
        {"3,", 2},           // "3," reads as a number
        {"@2 vejce", 0},     // marked lines have none
        {"", 0},
        {"１ kg", 0}, // only ASCII digits count
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(DelkaMnozstvi(line), c.length) << c.line;
        EXPECT_EQ(DelkaMnozstvi(line), naiveLength(line)) << c.line;
    }
}

TEST(ShoppingMerge, AmountLengthAgreesWithTheNumberTestOnRandomLines)
{
    // The one-pass reading must give what testing every leading part gives.
    const QString alphabet = QStringLiteral("0123456789,, +-\tkgé");
    QRandomGenerator rng(20240611);
    for (int i = 0; i < 20000; ++i) {
        QString line;
        const int length = rng.bounded(9);
        for (int k = 0; k < length; ++k)
            line += alphabet[rng.bounded(static_cast<int>(alphabet.size()))];
        ASSERT_EQ(DelkaMnozstvi(line), naiveLength(line)) << '"' << line.toStdString() << '"';
    }
}

TEST(ShoppingMerge, LineParts)
{
    RozborRadku r = RozborRadkuNakupu(QStringLiteral("1,5 kg Mouka "));
    EXPECT_EQ(r.mnozstvi, "1,5 ");
    EXPECT_EQ(r.zbytek, "kg Mouka ");
    EXPECT_EQ(r.klic, "kg mouka");
    EXPECT_TRUE(r.jeCislo);
    EXPECT_EQ(r.hodnota, 15000);

    r = RozborRadkuNakupu(QStringLiteral("1,2,5 kg mouka"));
    EXPECT_EQ(r.mnozstvi, "");
    EXPECT_EQ(r.klic, "1,2,5 kg mouka");
    EXPECT_FALSE(r.jeCislo);

    r = RozborRadkuNakupu(QStringLiteral("0,00005 l octa")); // the fifth decimal rounds half to even
    EXPECT_TRUE(r.jeCislo);
    EXPECT_EQ(r.hodnota, 0);
}

TEST(ShoppingMerge, TableOfCases)
{
    const struct {
        const char* what;
        QStringList in;
        QStringList out;
    } cases[] = {
        {"example: flour in two letter cases", {"1,5 kg mouky", "2 kg Mouky"}, {"3,5 kg mouky"}},
        {"three eggs lines, one without amount", {"2 vejce", "vejce", "3 vejce"}, {"5 vejce"}},
        {"a line without amount adds nothing", {"2 vejce", "vejce"}, {"2 vejce"}},
        {"first line without amount counts as 1", {"sůl", "2 sůl"}, {"3 sůl"}},
        {"units differ", {"1 kg mouka", "500 g mouka"}, {"1 kg mouka", "500 g mouka"}},
        {"first occurrence's letters", {"1 kg Mouka", "1 kg mouka"}, {"2 kg Mouka"}},
        {"Czech capitals fold", {"1 hrnek HRÁCHU", "2 hrnek hráchu"}, {"3 hrnek HRÁCHU"}},
        {"order of first occurrence kept",
         {"1 cibule", "2 kg mouky", "1 cibule", "3 mrkve", "1 kg mouky"},
         {"2 cibule", "3 kg mouky", "3 mrkve"}},
        {"blanks around the rest and after the amount; a leading blank is no amount",
         {"1,5  kg mouky  ", "2 kg mouky", "  kg mouky"},
         {"3,5 kg mouky"}},
        {"blank inside the rest is part of the key", {"1 kg  mouky", "1 kg mouky"}, {"1 kg  mouky", "1 kg mouky"}},
        {"unit written onto the number", {"250g cukru", "250 g cukru", "100g cukru"}, {"600 g cukru"}},
        {"amount 1,2,5 is no number", {"1,2,5 kg mouka", "1,2,5 kg mouka", "1 kg mouka"}, {"1,2,5 kg mouka", "1 kg mouka"}},
        {"@-marked lines merge only when equal, without sums",
         {"@2 vejce", "@2 vejce", "@3 vejce", "2 vejce"},
         {"@2 vejce", "@3 vejce", "2 vejce"}},
        {"empty lines become one", {"", "1 kg mouky", "", ""}, {"", "1 kg mouky"}},
        {"sums are exact in ten-thousandths", {"0,1 l mléka", "0,2 l mléka"}, {"0,3 l mléka"}},
        {"four decimals, no trailing zeros", {"0,3333 l mléka", "0,6667 l mléka", "1,50 l mléka"}, {"2,5 l mléka"}},
        {"fifth decimal rounds half to even", {"0,00015 l", "0,00025 l"}, {"0,0004 l"}},
        {"zero amounts sum to 0: first line stays", {"0 vajec", "0 vajec"}, {"0 vajec"}},
        {"first line's amount as written when nothing is added", {"2,50 kg mouky", "kg mouky"}, {"2,50 kg mouky"}},
        {"large amounts", {"999999999999 g", "1 g"}, {"1000000000000 g"}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlouceniRadku(c.in), c.out) << c.what << ": got " << s(SlouceniRadku(c.in));
}

TEST(ShoppingMerge, ProgressNamesEachMergedLine)
{
    QList<int> seen;
    const QStringList out = SlouceniRadku({"1 a", "1 b", "1 a", "1 c"}, [&](int i) { seen << i; });
    EXPECT_EQ(out, QStringList({"2 a", "1 b", "1 c"}));
    EXPECT_EQ(seen, QList<int>({0, 1, 2}));
}

TEST(ShoppingMerge, BasketLinesDropTabsAndKeepEmptyLines)
{
    EXPECT_EQ(RadkyKosiku(QStringLiteral("1 kg\tmouky\r\n\r\n2 vejce\r\n")), QStringList({"1 kgmouky", "", "2 vejce", ""}));
}

TEST(ShoppingMerge, ScaledThenMerged)
{
    const QString basket = QStringLiteral("0,5 kg mouky\r\n@1 kg Mouky\r\n1,2,5 kg mouky\r\n0,25 kg mouky\r\nsůl\r\n");
    {
        ScaledServings on(4);
        // 0,5 and 0,25 are per person, times 4; "@1" only loses its mark and then merges as it
        // stands; "1,2,5" is marked "? "; the trailing CR LF gives one empty line.
        EXPECT_EQ(SestaveniNakupnihoSeznamu(basket), QStringList({"4 kg mouky", "? 1,2,5 kg mouky", "sůl", ""}));
    }
    {
        ScaledServings off(0); // no servings chosen: nothing is scaled and "@" stays
        EXPECT_EQ(SestaveniNakupnihoSeznamu(basket),
                  QStringList({"0,75 kg mouky", "@1 kg Mouky", "1,2,5 kg mouky", "sůl", ""}));
    }
}
