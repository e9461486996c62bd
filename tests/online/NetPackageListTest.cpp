// Reading the package list recepty.dat: the entries, the end mark, the last line, web pages,
// faulty lines and file names that must never reach a path.
#include "online/NetPackageList.h"

#include <gtest/gtest.h>

namespace {
QStringList files(const SeznamBalicku& s)
{
    QStringList out;
    for (const BalicekNaWebu& b : s.balicky)
        out << b.soubor;
    return out;
}
}

TEST(PackageList, EntriesBeforeTheEndMarkWithTheirFieldsTrimmed)
{
    // A fourth field is ignored, and an empty label is allowed as long as the size and file name
    // are valid. The entry after [END] is neither read nor counted in vynechano.
    const SeznamBalicku s = RozborSeznamuBalicku(
        QStringLiteral(" Polévky ; 1234 ; 20040315_polevky.mvf ;navíc\r\n;99;20040401_x.mvf\r\n[END]\r\n"
                       "Po konci;5;20050101_po.mvf\r\n"),
        false);
    ASSERT_EQ(s.stav, SeznamBalicku::Nacten);
    ASSERT_EQ(s.balicky.size(), 2);
    EXPECT_EQ(s.balicky[0].popisek, QStringLiteral("Polévky"));
    EXPECT_EQ(s.balicky[0].velikost, QStringLiteral("1234"));
    EXPECT_EQ(s.balicky[0].soubor, QStringLiteral("20040315_polevky.mvf"));
    EXPECT_EQ(s.balicky[0].nazev(), QStringLiteral("20040315_polevky"));
    EXPECT_EQ(s.balicky[0].cestaNaWebu(), QStringLiteral("/20040315_polevky.mvf"));
    EXPECT_EQ(s.balicky[0].zobrazeni(), QStringLiteral("15.03.2004 - Polévky"));
    EXPECT_EQ(s.balicky[1].zobrazeni(), QStringLiteral("01.04.2004")); // no label: the date alone
    EXPECT_EQ(s.vynechano, 0);
}

TEST(PackageList, TheLastLineIsAnEntryOnlyForTheStartUpCheck)
{
    // Without an end mark the last line may have been cut off, so B is dropped when the second
    // argument is false and taken when it is true.
    const QString bezKonce = QStringLiteral("A;1;20040101_a.mvf\r\nB;2;20040102_b.mvf\r\n");
    EXPECT_EQ(files(RozborSeznamuBalicku(bezKonce, false)), QStringList{QStringLiteral("20040101_a.mvf")});
    EXPECT_EQ(files(RozborSeznamuBalicku(bezKonce, true)),
              (QStringList{QStringLiteral("20040101_a.mvf"), QStringLiteral("20040102_b.mvf")}));
    EXPECT_TRUE(RozborSeznamuBalicku(QStringLiteral("[END]\r\n"), false).balicky.isEmpty());
    EXPECT_EQ(RozborSeznamuBalicku(QStringLiteral("[END]\r\n"), false).stav, SeznamBalicku::Nacten);
    // An empty text has a state of its own, unlike a list that holds just the end mark, which is
    // read with success and has no entries.
    EXPECT_EQ(RozborSeznamuBalicku(QString(), false).stav, SeznamBalicku::Prazdny);
}

TEST(PackageList, AWebPageIsRefusedAsAWhole)
{
    // Both pages hold the end mark, and the second even a faultless entry line, so the refusal
    // must come from recognising the HTML itself.
    for (const char* page : {"<!DOCTYPE html>\r\n<p>a;1;20040101_a.mvf</p>\r\n[END]\r\n",
                             "<html><head><title>404</title></head>\r\nA;1;20040101_a.mvf\r\n[END]\r\n"}) {
        const SeznamBalicku s = RozborSeznamuBalicku(QString::fromLatin1(page), false);
        EXPECT_EQ(s.stav, SeznamBalicku::StrankaHTML) << page;
        EXPECT_TRUE(s.balicky.isEmpty()) << page;
    }
}

TEST(PackageList, ALineWithoutThreeFieldsSpoilsTheList)
{
    const SeznamBalicku s = RozborSeznamuBalicku(QStringLiteral("A;1;20040101_a.mvf\r\nB;2\r\n[END]\r\n"), false);
    EXPECT_EQ(s.stav, SeznamBalicku::ChybnyRadek);
    // Lines count from one. The good entry before the faulty line is discarded as well.
    EXPECT_EQ(s.chybnyRadek, 2);
    EXPECT_TRUE(s.balicky.isEmpty());
    // After the end mark nothing is read at all.
    EXPECT_EQ(RozborSeznamuBalicku(QStringLiteral("A;1;20040101_a.mvf\r\n[END]\r\nrozbité\r\nx\r\n"), false).stav,
              SeznamBalicku::Nacten);
}

TEST(PackageList, LinesWithAHostileNameOrABadSizeAreSkipped)
{
    struct Case {
        const char* line;
        bool taken;
    };
    // Each line has three fields, so the list stays readable and just this one line is left out
    // and counted. 52428801 is 50 * 1024 * 1024 + 1, one byte over the limit. Names with two dots
    // in a row, an extension in capitals, blanks or accented letters fail.
    const Case cases[] = {
        {"A;10;20040101_a.mvf", true},     {"A;0010;20040101-b.v2.mvf", true}, // leading zeros: still a number
        {"A;10;../20040101_a.mvf", false}, {"A;10;..\\20040101_a.mvf", false},
        {"A;10;/etc/20040101.mvf", false}, {"A;10;sub/20040101_a.mvf", false},
        {"A;10;20040101..mvf", false},     {"A;10;20040101_a.exe", false},
        {"A;10;20040101_a.MVF", false},    {"A;10;20040101 a.mvf", false},
        {"A;10;polévky.mvf", false},       {"A;10;.mvf", false},
        {"A;-10;20040101_a.mvf", false},   {"A;1e3;20040101_a.mvf", false},
        {"A;;20040101_a.mvf", false},      {"A;52428801;20040101_a.mvf", false}, // above the download limit
    };
    for (const Case& c : cases) {
        // fromUtf8 keeps the accented letter of polévky.mvf whole, so that case tests the letter
        // and not broken bytes.
        const SeznamBalicku s = RozborSeznamuBalicku(QString::fromUtf8(c.line) + QStringLiteral("\r\n[END]\r\n"), false);
        EXPECT_EQ(s.stav, SeznamBalicku::Nacten) << c.line;
        EXPECT_EQ(s.balicky.size(), c.taken ? 1 : 0) << c.line;
        EXPECT_EQ(s.vynechano, c.taken ? 0 : 1) << c.line;
    }
    // The limit of 100 characters applies to the part before .mvf; one more is refused.
    EXPECT_TRUE(JePlatnyNazevBalicku(QString(100, QLatin1Char('a')) + QStringLiteral(".mvf")));
    EXPECT_FALSE(JePlatnyNazevBalicku(QString(101, QLatin1Char('a')) + QStringLiteral(".mvf")));
}

TEST(PackageList, KnownPackagesAreLeftOut)
{
    const SeznamBalicku s = RozborSeznamuBalicku(
        QStringLiteral("A;1;20040101_a.mvf\r\nB;1;20040102_b.mvf\r\nC;1;20040103_c.mvf\r\n[END]\r\n"), false);
    // B is known and drops out. The second known name differs from the offered one in a single
    // capital letter, so C counts as new.
    const QVector<BalicekNaWebu> nove = NoveBalicky(s.balicky,
                                                    {QStringLiteral("20040102_b.mvf"), QStringLiteral("20040103_C.mvf")});
    ASSERT_EQ(nove.size(), 2);
    EXPECT_EQ(nove[0].soubor, QStringLiteral("20040101_a.mvf"));
    EXPECT_EQ(nove[1].soubor, QStringLiteral("20040103_c.mvf")); // names compare exactly, as in the table
}
