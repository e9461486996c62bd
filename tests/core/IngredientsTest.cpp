/*
 * Checks the text clean-up for recipes: splitting ingredients into lines, decimal points to
 * commas, fractions to decimals, and capitals to sentence case. Each test runs a table of inputs
 * through one function, which takes a string and returns a new one, so the rows do not depend on
 * each other. Many rows are texts that must come back unchanged, because a wrong guess would alter
 * an amount in a recipe.
 */
#include "core/Ingredients.h"

#include <gtest/gtest.h>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}
}

TEST(UpravaSurovin, SplitsIntoLines)
{
    // With 48 letters in front, the comma is the 49th character and still splits. One letter more
    // makes it the 50th, and the line stays whole.
    const QString a49 = QString(48, QLatin1Char('a'));
    // The comma is both a separator and a decimal sign. "200 g mouky, 1,5 l mléka" splits into
    // "200 g mouky", " 1" and "5 l mléka"; the last piece begins with a digit and has no blank
    // before it, so it goes back to the "1" as "1,5 l mléka".
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral(""), QStringLiteral("")},
        // Already in lines: empty lines go, items are trimmed.
        {QStringLiteral("\r\n  200 g mouky  \r\n\r\n 2 vejce\r\n"), QStringLiteral("200 g mouky\r\n2 vejce")},
        // ", " between items: a piece after ", " begins with a blank and never rejoins.
        {QStringLiteral("200 g mouky, 1,5 l mléka, sůl"), QStringLiteral("200 g mouky\r\n1,5 l mléka\r\nsůl")},
        {QStringLiteral("1,5 l mléka"), QStringLiteral("1,5 l mléka")},
        // Line feeds never rejoin, even before a digit.
        {QStringLiteral("200 g mouky\n2 vejce\n1 lžíce cukru"), QStringLiteral("200 g mouky\r\n2 vejce\r\n1 lžíce cukru")},
        {QStringLiteral("mouka;cukr; sůl"), QStringLiteral("mouka\r\ncukr\r\nsůl")},
        {QStringLiteral("mouka  cukr  sůl"), QStringLiteral("mouka\r\ncukr\r\nsůl")},
        {QStringLiteral("mouka|cukr"), QStringLiteral("mouka\r\ncukr")},
        // The line feed is tried before the comma.
        {QStringLiteral("sůl, pepř\nkmín"), QStringLiteral("sůl, pepř\r\nkmín")},
        {QStringLiteral("jen sůl"), QStringLiteral("jen sůl")},
        // A candidate counts only within the first 49 characters.
        {a49 + QStringLiteral(", b"), a49 + QStringLiteral("\r\nb")},
        {a49 + QStringLiteral("a, b"), a49 + QStringLiteral("a, b")},
        // Decimal points become commas; carriage returns left in a line become blanks.
        {QStringLiteral("1.5 l mléka, 0.5 kg cukru"), QStringLiteral("1,5 l mléka\r\n0,5 kg cukru")},
        {QStringLiteral("a\rb\nc"), QStringLiteral("a b\r\nc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.in));
        EXPECT_EQ(s(UpravaSurovin(c.in)), s(c.out));
    }
}

TEST(DesetinnaCarka, PointsBeforeDigits)
{
    // A point changes only with a digit on both sides. ".5" has none before it, and the point in
    // "2. vejce" is followed by a blank, so both stay.
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("1.5"), QStringLiteral("1,5")},
        {QStringLiteral(".5"), QStringLiteral(".5")},
        {QStringLiteral("konec."), QStringLiteral("konec.")},
        {QStringLiteral("2. vejce"), QStringLiteral("2. vejce")},
        {QStringLiteral("0.25 l a 1.5 kg"), QStringLiteral("0,25 l a 1,5 kg")},
        {QStringLiteral("bez tečky"), QStringLiteral("bez tečky")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.in));
        EXPECT_EQ(s(DesetinnaCarka(c.in)), s(c.out));
    }
}

TEST(PrevodZlomku, FractionsBecomeDecimals)
{
    // A whole number before the fraction is added in: "12 3/4" is 12 + 0.75, so "12,75". 7/100
    // fits two places as "0,07", while 1/8 is 0.125, needs three, and stays. All digits before the
    // slash belong to the numerator, so "11/2" is 5,5 and not 1 followed by 1/2. The sixteen-digit
    // numerator stays as typed although it is even.
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("1/2"), QStringLiteral("0,5")},
        {QStringLiteral("2 1/2 hrnku"), QStringLiteral("2,5 hrnku")},
        {QStringLiteral("3/4 kg"), QStringLiteral("0,75 kg")},
        {QStringLiteral("1 1/4"), QStringLiteral("1,25")},
        {QStringLiteral("7/100 l"), QStringLiteral("0,07 l")},
        // Decimals that do not end within two places: the fraction stays.
        {QStringLiteral("1/3"), QStringLiteral("1/3")},
        {QStringLiteral("2/3 cup"), QStringLiteral("2/3 cup")},
        {QStringLiteral("1 1/3"), QStringLiteral("1 1/3")},
        {QStringLiteral("1/8 lžičky"), QStringLiteral("1/8 lžičky")},
        {QStringLiteral("11/2"), QStringLiteral("5,5")},
        {QStringLiteral("cukr 1/2"), QStringLiteral("cukr 0,5")},
        {QStringLiteral("x2 1/2"), QStringLiteral("x2,5")},
        {QStringLiteral("12 3/4 l"), QStringLiteral("12,75 l")},
        {QStringLiteral("1 1/2 a 1/4"), QStringLiteral("1,5 a 0,25")},
        {QStringLiteral("a/b"), QStringLiteral("a/b")},
        {QStringLiteral("/2"), QStringLiteral("/2")},
        {QStringLiteral("1/"), QStringLiteral("1/")},
        {QStringLiteral("1 /2"), QStringLiteral("1 /2")},
        {QStringLiteral("1/0"), QStringLiteral("1/0")}, // no value: stays as typed
        {QStringLiteral("1234567890123456/2"), QStringLiteral("1234567890123456/2")},
        // A date is taken for two fractions in a row.
        {QStringLiteral("1/2/2007"), QStringLiteral("0,5/2007")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.in));
        EXPECT_EQ(s(PrevodZlomku(c.in)), s(c.out));
    }
}

TEST(UpravaVelkychPismen, CapitalsToSentenceCase)
{
    // Words wholly in capitals are lowered, and that includes a single letter: "Koláč A Buchta"
    // loses only the capital of its "A". Mixed words such as "aB" stay. Then the first character
    // is raised, which does nothing to the "2" of "2 vejce". Blanks at the end go, but double
    // blanks inside stay.
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("SMAŽENÝ SÝR S HRANOLKAMI"), QStringLiteral("Smažený sýr s hranolkami")},
        {QStringLiteral("Koláč A Buchta"), QStringLiteral("Koláč a Buchta")},
        {QStringLiteral("Ab aB"), QStringLiteral("Ab aB")},
        {QStringLiteral("svíčková na smetaně"), QStringLiteral("Svíčková na smetaně")},
        {QStringLiteral("ŘÍZEK  ČESNEKOVÝ"), QStringLiteral("Řízek  česnekový")},
        {QStringLiteral("2 VEJCE NA MĚKKO"), QStringLiteral("2 vejce na měkko")},
        {QStringLiteral("DORT "), QStringLiteral("Dort")},
        {QStringLiteral(""), QStringLiteral("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.in));
        EXPECT_EQ(s(UpravaVelkychPismen(c.in)), s(c.out));
    }
}
