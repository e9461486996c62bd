/*
 * Runs the text, date, number and currency helpers over tables of inputs and expected results.
 * Each loop names the current row with SCOPED_TRACE, and the EXPECT checks let later rows run
 * after a failure, so one run shows each row that broke. Texts are compared as UTF-8 standard
 * strings. The expected results have the Czech form, with a decimal comma and the day before the
 * month. The tests keep their values local and need no order among themselves.
 */
#include "core/Region.h"
#include "core/TextUtils.h"

#include <QDateTime>
#include <limits>
#include <gtest/gtest.h>

namespace {
// Turns a QString into UTF-8 bytes, so that the checks compare with plain literals and a failure
// prints readable text.
std::string s(const QString& q)
{
    return q.toStdString();
}
}

// Blanks and line breaks are stripped from both ends in whatever order they alternate: " \r\n  \n
// " shrinks to nothing, which a single pass for blanks and one for breaks would not manage. Quotes
// and apostrophes are content, even when they stand at the very edge.
TEST(UpravaTextu, CleansEndsAndKeepsQuotes)
{
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral(" \r\n  \n "), QStringLiteral("")},
        {QStringLiteral("   "), QStringLiteral("")},
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral(" \r\nBabiččin 'koláč' a \"buchty\"\r\n "), QStringLiteral("Babiččin 'koláč' a \"buchty\"")},
        {QStringLiteral("\r\n 'x' \r\n"), QStringLiteral("'x'")},
        {QStringLiteral("Dědečkův ´´nejlepší´´"), QStringLiteral("Dědečkův ´´nejlepší´´")}, // as an older version stored it
        {QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb")},                               // inner line breaks stay
        {QStringLiteral("\tsůl\t"), QStringLiteral("\tsůl\t")},                             // tabs are not blanks
        {QStringLiteral("\"\""), QStringLiteral("\"\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.in));
        EXPECT_EQ(s(UpravaTextu(c.in)), s(c.out));
    }
}

// Leading line feeds are dropped, not converted, so "\n" alone gives an empty text. A text that
// starts with "\r\n" begins with the carriage return and keeps its break. Further in, a line feed
// gets a carriage return only when it has none, so repaired text passes through unchanged; a lone
// carriage return is left as it is.
TEST(UpravaKoncuRadku, RepairsLoneLineFeeds)
{
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("a\nb"), QStringLiteral("a\r\nb")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb")},
        {QStringLiteral("\n\nab"), QStringLiteral("ab")},
        {QStringLiteral("\r\nab"), QStringLiteral("\r\nab")},
        {QStringLiteral("a\n\nb"), QStringLiteral("a\r\n\r\nb")},
        {QStringLiteral("a\n"), QStringLiteral("a\r\n")},
        {QStringLiteral("\n"), QStringLiteral("")},
        {QStringLiteral("a\rb"), QStringLiteral("a\rb")},
        {QStringLiteral("\na\r\nb\nc"), QStringLiteral("a\r\nb\r\nc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.in));
        EXPECT_EQ(s(UpravaKoncuRadku(c.in)), s(c.out));
    }
}

// The first argument is also an output: the padded text is written back into it, which is why a
// named variable is checked again after the call.
TEST(DoplneniZleva, PadsAndRewritesTheArgument)
{
    QString seven = QStringLiteral("7");
    EXPECT_EQ(s(DoplneniZleva(seven, QStringLiteral("0"), 2)), "07");
    EXPECT_EQ(s(seven), "07");
    QString big = QStringLiteral("123");
    EXPECT_EQ(s(DoplneniZleva(big, QStringLiteral("0"), 2)), "123");
    EXPECT_EQ(s(DoplneniZleva(QStringLiteral("1"), QStringLiteral("0"), 3)), "001");
    // The padding goes in as whole pieces until the wanted length is reached, so it can overshoot:
    // "5" becomes "ab5" with 3 characters, still short of 4, then "abab5" with 5.
    EXPECT_EQ(s(DoplneniZleva(QStringLiteral("5"), QStringLiteral("ab"), 4)), "abab5");
    EXPECT_EQ(s(DoplneniZleva(QStringLiteral(""), QStringLiteral("0"), 2)), "00");
    // An empty padding text can never lengthen the result, so the call has to give up at once
    // instead of looping.
    EXPECT_EQ(s(DoplneniZleva(QStringLiteral("5"), QString(), 4)), "5");
}

// Both halves are signed 16-bit values. 65535 is 0x0000FFFF, so its upper half is 0 and its lower
// half, 0xFFFF, reads as -1; in 0x7FFF8000 the lower half is -32768 although the whole number is
// positive.
TEST(Slova, UpperAndLowerHalves)
{
    const struct {
        qint32 in;
        qint16 upper, lower;
    } cases[] = {
        {-1, -1, -1},
        {65535, 0, -1},
        {0x12AB34CD, 0x12AB, 0x34CD},
        {static_cast<qint32>(0x80000000u), -32768, 0},
        {0x7FFF8000, 32767, -32768},
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(HorniSlovo(c.in), c.upper);
        EXPECT_EQ(DolniSlovo(c.in), c.lower);
    }
}

// For "x---y" the first pass leaves "x--y" and the next "x-y", so no sought text survives. An
// empty sought text leaves the input alone, since it would be found at any position.
TEST(Nahrazeni, ReplacesUntilNoneIsLeft)
{
    const struct {
        QString text, sought, replacement, out;
    } cases[] = {
        {QStringLiteral("bez apostrofu"), QStringLiteral("'"), QStringLiteral("´"), QStringLiteral("bez apostrofu")},
        {QStringLiteral("a'b'c'd"), QStringLiteral("'"), QStringLiteral("´"), QStringLiteral("a´b´c´d")},
        {QStringLiteral("\"x\""), QStringLiteral("\""), QStringLiteral("´´"), QStringLiteral("´´x´´")},
        {QStringLiteral("it's"), QStringLiteral("'"), QStringLiteral("|"), QStringLiteral("it|s")},
        {QStringLiteral("bez-lep-ku"), QStringLiteral("-"), QString(), QStringLiteral("bezlepku")},
        {QStringLiteral("a\r\nb"), QStringLiteral("\r"), QStringLiteral(" "), QStringLiteral("a \nb")},
        // Every pass starts again from the beginning: what a replacement forms goes too.
        {QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("a"), QStringLiteral("a")},
        {QStringLiteral("x---y"), QStringLiteral("--"), QStringLiteral("-"), QStringLiteral("x-y")},
        {QStringLiteral("abc"), QString(), QStringLiteral("x"), QStringLiteral("abc")},
        // A replacement holding the sought text ends after one pass instead of running forever.
        {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("aa"), QStringLiteral("aa")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.text) + " / " + s(c.sought));
        EXPECT_EQ(s(Nahrazeni(c.text, c.sought, c.replacement)), s(c.out));
    }
}

// Only some accented letters lose their mark: ľ becomes l, while ó, ä, ö, ü, ô, ĺ and ŕ stay.
// Widening the set would change these expected results.
TEST(OdstraneniDiakritiky, KeepsCaseAndLength)
{
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("Řízek"), QStringLiteral("Rizek")},
        {QStringLiteral("ř"), QStringLiteral("r")},
        {QStringLiteral("Ř"), QStringLiteral("R")},
        {QStringLiteral("ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY"), QStringLiteral("ZLUTOUCKY KUN UPEL DABELSKE ÓDY")},
        {QStringLiteral("žluťoučký kůň úpěl ďábelské ódy"), QStringLiteral("zlutoucky kun upel dabelske ódy")},
        {QStringLiteral("Ľubica ľan"), QStringLiteral("Lubica lan")},
        {QStringLiteral("ä ö ü ô ĺ ŕ ó"), QStringLiteral("ä ö ü ô ĺ ŕ ó")},
        {QStringLiteral(""), QStringLiteral("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.in));
        const QString out = OdstraneniDiakritiky(c.in);
        EXPECT_EQ(s(out), s(c.out));
        // Letters are replaced one for one, so a position in the result is the same position in
        // the input.
        EXPECT_EQ(out.size(), c.in.size());
    }
}

// Day 0 is 30 December 1899, and the time of day follows as a fraction after a decimal comma.
// Before day 0 the fraction is still added to the size of the number: 29 December 1899 at 6:00 is
// day -1 and a quarter, written -1,25 and not -0,75.
TEST(PrevodData, DatesGiveDayNumbers)
{
    // The QVariant carries a date, a date with time or a text, and the function picks the
    // direction of the conversion from what it holds.
    const struct {
        QVariant in;
        QString out;
    } cases[] = {
        {QDate(1900, 1, 1), QStringLiteral("2")},
        {QDate(2000, 1, 1), QStringLiteral("36526")},
        {QDate(2007, 2, 5), QStringLiteral("39118")},
        {QDate(1899, 12, 30), QStringLiteral("0")},
        {QDate(1899, 12, 29), QStringLiteral("-1")},
        {QStringLiteral("5.2.2007"), QStringLiteral("39118")},
        {QStringLiteral("05.02.2007"), QStringLiteral("39118")},
        {QStringLiteral("5. 2. 2007"), QStringLiteral("39118")},
        {QStringLiteral("1.1.1900"), QStringLiteral("2")},
        {QStringLiteral("2007-02-05"), QStringLiteral("39118")},
        {QStringLiteral("5.2.07"), QStringLiteral("39118")},
        {QStringLiteral("5.2.2007 12:00"), QStringLiteral("39118,5")},
        {QDateTime(QDate(2007, 2, 5), QTime(12, 0)), QStringLiteral("39118,5")},
        {QDateTime(QDate(2007, 2, 5), QTime(6, 0)), QStringLiteral("39118,25")},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), QStringLiteral("-1,25")},
        // Rounded to four places: one second is not seen.
        {QDateTime(QDate(2007, 2, 5), QTime(0, 0, 1)), QStringLiteral("39118")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.in.toString()));
        EXPECT_EQ(s(PrevodData(c.in)), s(c.out));
    }
}

// The way back takes numbers and texts holding a number. The time is written only when there is a
// fraction, and for -1.25 the whole part gives the day, 29 December 1899, and the 0.25 gives 6:00.
TEST(PrevodData, NumbersGiveDates)
{
    const struct {
        QVariant in;
        QString out;
    } cases[] = {
        {39118, QStringLiteral("5.2.2007")},
        {QStringLiteral("39118"), QStringLiteral("5.2.2007")},
        {qint64(36526), QStringLiteral("1.1.2000")},
        {2.0, QStringLiteral("1.1.1900")},
        {0, QStringLiteral("30.12.1899")},
        {39118.5, QStringLiteral("5.2.2007 12:00:00")},
        {QStringLiteral("39118,25"), QStringLiteral("5.2.2007 6:00:00")},
        {-1.25, QStringLiteral("29.12.1899 6:00:00")},
        {2958465, QStringLiteral("31.12.9999")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.in.toString()));
        EXPECT_EQ(s(PrevodData(c.in)), s(c.out));
    }
}

// Input that cannot be converted comes back as its own text with no sign of failure, so a caller
// cannot tell it from a result by the call alone.
TEST(PrevodData, AnythingElseGivesItsText)
{
    EXPECT_EQ(s(PrevodData(QStringLiteral(""))), "");
    EXPECT_EQ(s(PrevodData(QVariant())), "");
    EXPECT_EQ(s(PrevodData(QStringLiteral("zítra"))), "zítra");
    EXPECT_EQ(s(PrevodData(QStringLiteral("31.2.2007"))), "31.2.2007"); // no such day
    EXPECT_EQ(s(PrevodData(QStringLiteral("39118.5"))), "39118.5");     // not a Czech number
    EXPECT_EQ(s(PrevodData(3000000)), "3000000");                       // after the year 9999
}

TEST(PrevodData, RoundTrip)
{
    // The days cover a negative day number, day 1, a leap day and the last day that still
    // converts.
    for (const QDate d :
         {QDate(100, 1, 1), QDate(1899, 12, 31), QDate(1970, 6, 15), QDate(2024, 2, 29), QDate(9999, 12, 31)}) {
        SCOPED_TRACE(s(d.toString()));
        // The inner call makes a day number as text and the outer one reads that text as a number,
        // so both directions have to agree on its format.
        EXPECT_EQ(s(PrevodData(PrevodData(d))), s(Region::formatDate(d)));
    }
}

// True gives exactly 1, and the second function gives the opposite value.
TEST(BoolNaCislo, OneAndZero)
{
    EXPECT_EQ(BoolNaCislo(true), 1);
    EXPECT_EQ(BoolNaCislo(false), 0);
    EXPECT_EQ(BoolNaCisloOpacne(true), 0);
    EXPECT_EQ(BoolNaCisloOpacne(false), 1);
}

// Amounts are whole numbers of ten-thousandths: "0,33" is 3300. The digits have to be read without
// passing through a double, which cannot hold 9223372036854770000 exactly. "9999999999999999" is
// refused because it no longer fits in 64 bits once scaled.
TEST(RegionCurrency, ReadsExactlyAndRoundsHalfToEven)
{
    const struct {
        QString in;
        bool ok;
        qint64 scaled;
    } cases[] = {
        {QStringLiteral("0,33"), true, 3300},
        {QStringLiteral("250"), true, 2500000},
        {QStringLiteral("1,33335"), true, 13334},  // half, 3 is odd: up
        {QStringLiteral("1,33345"), true, 13334},  // half, 4 is even: stays
        {QStringLiteral("1,333451"), true, 13335}, // more than half
        {QStringLiteral("1,"), true, 10000},
        {QStringLiteral(",5"), true, 5000},
        {QStringLiteral("-2,5"), true, -25000},
        {QStringLiteral("922337203685477"), true, 9223372036854770000},
        {QStringLiteral("1,2,3"), false, 0},
        {QStringLiteral(","), false, 0},
        {QStringLiteral(""), false, 0},
        {QStringLiteral("1.5"), false, 0},
        {QStringLiteral("9999999999999999"), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.in));
        qint64 v = -1;
        EXPECT_EQ(Region::toCurrency(c.in, &v), c.ok);
        // The zeros in the refused rows are only fillers; what the output holds after a refusal is
        // not checked.
        if (c.ok) {
            EXPECT_EQ(v, c.scaled);
        }
    }
    // Trailing zeros of the four decimal places are dropped, the comma too when nothing follows
    // it, and thousands are not separated.
    EXPECT_EQ(s(Region::formatCurrency(13200)), "1,32");
    EXPECT_EQ(s(Region::formatCurrency(-5000)), "-0,5");
    EXPECT_EQ(s(Region::formatCurrency(0)), "0");
    EXPECT_EQ(s(Region::formatCurrency(12345678)), "1234,5678");
    qint64 r = 0;
    // An overflowing product is reported by the return value instead of wrapping round. The second
    // factor is a plain count, not a scaled amount: 3300 times 4 is 13200, that is 0,33 four times
    // makes 1,32.
    EXPECT_FALSE(Region::multiplyCurrency(std::numeric_limits<qint64>::max() / 2, 3, &r));
    EXPECT_TRUE(Region::multiplyCurrency(3300, 4, &r));
    EXPECT_EQ(r, 13200);
}

// Whole numbers made from stored texts, which may hold anything: halves to even, the ends of the
// range for what lies beyond it, and no number at all for NaN.
TEST(Region, RoundingToWholeNumbersStaysInRange)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    const struct {
        double in;
        qint64 whole;
        int bounded;
    } cases[] = {
        // bounded: held within [0, 5000], NaN -> 77
        {2.5, 2, 2},
        {3.5, 4, 4},
        {-2.5, -2, 0},
        {0.49, 0, 0},
        {4999.5, 5000, 5000},
        {1e30, max, 5000},
        {-1e30, min, 0},
        {inf, max, 5000},
        {-inf, min, 0},
        {nan, 0, 77},
        {9223372036854775807.0, max, 5000}, // rounds to 2^63, one beyond the range
        {-9223372036854775808.0, min, 0},   // -2^63 itself fits
        {1e18, 1000000000000000000, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // Converting a double outside the 64-bit range is undefined in C++, so the range has to be
        // tested before the conversion. The largest qint64 has no exact double, which makes 2^63
        // the first value to hold back.
        EXPECT_EQ(Region::roundHalfEven(c.in), c.whole);
        // NaN compares false with both limits, so clamping alone would not catch it. The fallback
        // 77 differs from both limits, which shows that the NaN branch was taken.
        EXPECT_EQ(Region::boundedInt(c.in, 0, 5000, 77), c.bounded);
    }
}
