// The planner's course conditions, as strings and as what they find in a real database.
#include "MenuFixture.h"

#include "core/Database.h"
#include "core/Region.h"
#include "core/SqlFunctions.h"
#include "core/TextUtils.h"
#include "menuplanner/MenuConditions.h"

#include <functional>

namespace {
// The outer brackets matter: further restrictions are appended with AND, which binds tighter than
// OR, so without them a time or date term would apply to Kategorie=44 alone.
const QString kMain = QStringLiteral(
    "(Kategorie=21 OR Kategorie=22 OR Kategorie=23 OR Kategorie=24 OR Kategorie=25 OR Kategorie=26 OR "
    "Kategorie=27 OR Kategorie=28 OR Kategorie=29 OR Kategorie=30 OR Kategorie=31 OR Kategorie=32 OR "
    "Kategorie=33 OR Kategorie=34 OR Kategorie=35 OR Kategorie=36 OR Kategorie=37 OR Kategorie=38 OR "
    "Kategorie=39 OR Kategorie=40 OR Kategorie=41 OR Kategorie=42 OR Kategorie=43 OR Kategorie=44)");
// The dessert categories have a gap: 51 to 61, then 71 to 73. A recipe in 62 to 70 would match no
// course.
const QString kDessert = QStringLiteral(
    "(Kategorie=51 OR Kategorie=52 OR Kategorie=53 OR Kategorie=54 OR Kategorie=55 OR Kategorie=56 OR "
    "Kategorie=57 OR Kategorie=58 OR Kategorie=59 OR Kategorie=60 OR Kategorie=61 OR Kategorie=71 OR "
    "Kategorie=72 OR Kategorie=73)");

// Gives the current date on the same day scale as the Datum column, where 1.1.1900 is 2 and
// 1.1.2000 is 36526, so it can be pasted into an expected BETWEEN term.
QString today()
{
    return QString::number(static_cast<qint64>(Region::dayNumber(QDate::currentDate())));
}

// A store whose course `chod` is in restrictions mode with nothing entered.
UlozisteOmezeni restrictions(int chod)
{
    // Each case gets a new store, so no box filled by one case can leak into the condition of the
    // next.
    UlozisteOmezeni o;
    o.nastaveniRezimu(chod, RezimChodu::DleOmezeni);
    return o;
}

// Uses the seeded recipes, so every expected ID list below can be worked out from the rows in
// MenuFixture.cpp.
class MenuConditions : public MenuDataFixture {
protected:
    // Runs the condition as the planner does and returns the matching IDs in Czech name order.
    // Rows without an ID are left out, which is why the two seeded "Bez ID" main courses appear in
    // no expected list, even where the condition matches them. The list must start empty because
    // SeznamReceptuMenu appends to what it is given.
    QStringList found(const QString& condition)
    {
        SeznamKandidatu list;
        EXPECT_TRUE(SeznamReceptuMenu(condition, QStringLiteral("Nazev"), list, {}));
        return ids(list);
    }
};
}

// Needs no database, as only the text is compared. A course with one category gives a bare
// "Kategorie=1" here, while restrictions mode wraps the same term in brackets.
TEST(MenuConditionStrings, RandomModeTakesTheCourseCategories)
{
    EXPECT_EQ(PodminkaKategoriiChodu(Predkrm), "Kategorie=1");
    EXPECT_EQ(PodminkaKategoriiChodu(Polevka), "Kategorie=2");
    EXPECT_EQ(PodminkaKategoriiChodu(HlavniJidlo), kMain);
    EXPECT_EQ(PodminkaKategoriiChodu(Dezert), kDessert);
}

// Checks each restriction twice: the exact SQL text, then the recipes that text finds. The text
// alone would not show a wrong meaning, and the recipes alone would not show a changed term that
// happens to match the same rows.
TEST_F(MenuConditions, EachKindAloneAndTogether)
{
    using Set = std::function<void(UlozisteOmezeni&, int)>;
    // One restriction setup with its expected outcome. The setter is handed the course number as
    // well as the store, so the lambdas need no capture and fill the boxes of the course under
    // test.
    const struct Case {
        const char* what;
        int chod;
        Set set;
        QString sql;
        QStringList expected; // in name order
    } cases[] = {
        {"nothing: the course's categories", HlavniJidlo, [](auto&, int) {}, kMain, {"M23", "M07", "M06", "M05"}},
        {"nothing, starter", Predkrm, [](auto&, int) {}, "(Kategorie=1)", {"M02", "M01"}},
        {"nothing, soup: Czech order (C, Č, H, Ch)",
         Polevka,
         [](auto&, int) {},
         "(Kategorie=2)",
         {"M04", "M20", "M03", "M22", "M21"}},
        {"nothing, dessert", Dezert, [](auto&, int) {}, kDessert, {"M11", "M09", "M10"}},
        {"categories",
         HlavniJidlo,
         [](auto& o, int k) {
             // Chosen categories replace the course's own list instead of adding to it: M23 and
             // M05 are in 21, M07 in 26, and M06 drops out because it is in 22.
             o.nastaveniSeznamu(k, Omezeni::Kategorie, {"21", "26"});
         },
         "(Kategorie=21 OR Kategorie=26)",
         {"M23", "M07", "M05"}},
        {"categories that are no numbers count as none",
         HlavniJidlo,
         [](auto& o, int k) {
             // Entries that are no numbers are dropped one by one. With none left, the condition
             // falls back to all main course categories, not to an empty bracket, which would be
             // invalid SQL.
             o.nastaveniSeznamu(k, Omezeni::Kategorie, {"21) OR (1=1", ""});
         },
         kMain,
         {"M23", "M07", "M06", "M05"}},
        {"time",
         HlavniJidlo,
         [](auto& o, int k) {
             // Both ends are included: M07 takes exactly 60 and stays, M06 takes 40, while M23
             // with 90 and M05 with 180 fall out.
             o.pole(k, Omezeni::CasOd) = "30";
             o.pole(k, Omezeni::CasDo) = "60";
         },
         kMain + " AND (CasovaNarocnost BETWEEN 30 AND 60)",
         {"M07", "M06"}},
        {"time to empty reads 99999",
         HlavniJidlo,
         [](auto& o, int k) { o.pole(k, Omezeni::CasOd) = "50"; },
         kMain + " AND (CasovaNarocnost BETWEEN 50 AND 99999)",
         {"M23", "M07", "M05"}},
        {"time from empty: no time term",
         HlavniJidlo,
         [](auto& o, int k) { o.pole(k, Omezeni::CasDo) = "30"; },
         kMain,
         {"M23", "M07", "M06", "M05"}},
        {"time that is no whole number reads as the empty box",
         HlavniJidlo,
         [](auto& o, int k) {
             // Text in the "from" box is enough to produce the time term, even if it can't be
             // read. It then counts as 0 and the unreadable "to" as 99999, so the typed text never
             // gets into the statement. A truly empty "from" box drops the term altogether, as the
             // case above shows.
             o.pole(k, Omezeni::CasOd) = "1; DROP TABLE Recepty";
             o.pole(k, Omezeni::CasDo) = "60,5";
         },
         kMain + " AND (CasovaNarocnost BETWEEN 0 AND 99999)",
         {"M23", "M07", "M06", "M05"}},
        {"dates",
         HlavniJidlo,
         [](auto& o, int k) {
             // The dates become day numbers, 43831 and 44561, and blanks after the dots are
             // accepted. M05 (44000) and M06 (44500) lie between them; M07 (43000) is too early
             // and M23 has day 0.
             o.pole(k, Omezeni::DatumOd) = "1.1.2020";
             o.pole(k, Omezeni::DatumDo) = "31. 12. 2021";
         },
         kMain + " AND (Datum BETWEEN 43831 AND 44561)",
         {"M06", "M05"}},
        {"one date empty: no date term",
         HlavniJidlo,
         [](auto& o, int k) { o.pole(k, Omezeni::DatumOd) = "1.1.2020"; },
         kMain,
         {"M23", "M07", "M06", "M05"}},
        {"difficulties",
         HlavniJidlo,
         [](auto& o, int k) {
             // Values within one kind are joined by OR, separate kinds by AND. M06 has difficulty
             // 1 and M05 has 3; M07 and M23 both have 2.
             o.nastaveniSeznamu(k, Omezeni::Narocnosti, {"1", "3"});
         },
         kMain + " AND (Narocnost=1 OR Narocnost=3)",
         {"M06", "M05"}},
        {"difficulties out of range count as none",
         HlavniJidlo,
         [](auto& o, int k) {
             // Neither 7 nor x is a valid difficulty, so both are dropped and no term is written,
             // the same result as choosing nothing.
             o.nastaveniSeznamu(k, Omezeni::Narocnosti, {"7", "x"});
         },
         kMain,
         {"M23", "M07", "M06", "M05"}},
        {"ratings",
         HlavniJidlo,
         [](auto& o, int k) { o.nastaveniSeznamu(k, Omezeni::Hodnoceni, {"0"}); },
         kMain + " AND (Hodnoceni=0)",
         {"M07"}},
        {"tried",
         HlavniJidlo,
         [](auto& o, int k) { o.pole(k, Omezeni::Vyzkouseno) = "1"; },
         kMain + " AND (Vyzkouseno = 1)",
         {"M06", "M05"}},
        {"not tried",
         HlavniJidlo,
         [](auto& o, int k) { o.pole(k, Omezeni::Vyzkouseno) = "0"; },
         kMain + " AND (Vyzkouseno = 0)",
         {"M23", "M07"}},
        {"forbidden ingredients, two words: either excludes",
         HlavniJidlo,
         [](auto& o, int k) { o.pole(k, Omezeni::ZakazaneSuroviny) = "cibule smetan"; },
         kMain + " AND (Suroviny NOT LIKE '%cibule%' AND Suroviny NOT LIKE '%smetan%')",
         {"M06"}},
        {"forbidden ingredients of blanks only: none",
         HlavniJidlo,
         [](auto& o, int k) { o.pole(k, Omezeni::ZakazaneSuroviny) = "   "; },
         kMain,
         {"M23", "M07", "M06", "M05"}},
        {"note",
         HlavniJidlo,
         [](auto& o, int k) { o.pole(k, Omezeni::Poznamka) = "OBĚD"; },
         kMain + " AND (Poznamka LIKE '%OBĚD%')",
         {"M05"}},
        {"note with an apostrophe",
         HlavniJidlo,
         [](auto& o, int k) { o.pole(k, Omezeni::Poznamka) = "o'brien"; },
         kMain + " AND (Poznamka LIKE '%o''brien%')",
         {"M07"}},
        {"ingredients",
         HlavniJidlo,
         [](auto& o, int k) { o.pole(k, Omezeni::Suroviny) = "mouka"; },
         kMain + " AND (Suroviny LIKE '%mouka%')",
         {"M07", "M06"}},
        {"ingredients trying to leave the literal",
         HlavniJidlo,
         [](auto& o, int k) { o.pole(k, Omezeni::Suroviny) = "x') OR (1=1"; },
         kMain + " AND (Suroviny LIKE '%x'')%' AND Suroviny LIKE '%OR%' AND Suroviny LIKE '%(1=1%')",
         {}},
        {"every kind together",
         HlavniJidlo,
         [](auto& o, int k) {
             // Fixes the order of the terms as well as their wording: categories, time, dates,
             // difficulties, ratings, tried, forbidden ingredients, note, ingredients.
             o.nastaveniSeznamu(k, Omezeni::Kategorie, {"21", "22", "26"});
             o.pole(k, Omezeni::CasOd) = "30";
             o.pole(k, Omezeni::CasDo) = "200";
             o.pole(k, Omezeni::DatumOd) = "1.1.2020";
             o.pole(k, Omezeni::DatumDo) = "31.12.2021";
             o.nastaveniSeznamu(k, Omezeni::Narocnosti, {"1", "2", "3"});
             o.nastaveniSeznamu(k, Omezeni::Hodnoceni, {"2", "3"});
             o.pole(k, Omezeni::Vyzkouseno) = "1";
             o.pole(k, Omezeni::ZakazaneSuroviny) = "smetan";
             // A leading minus turns the word into NOT LIKE. M06 passes all the other terms, but
             // its note is NULL, and in SQL NULL NOT LIKE '%tip%' is NULL, not true, so the row is
             // lost and nothing is found.
             o.pole(k, Omezeni::Poznamka) = "-tip";
             o.pole(k, Omezeni::Suroviny) = "maso";
         },
         "(Kategorie=21 OR Kategorie=22 OR Kategorie=26) AND (CasovaNarocnost BETWEEN 30 AND 200) AND "
         "(Datum BETWEEN 43831 AND 44561) AND (Narocnost=1 OR Narocnost=2 OR Narocnost=3) AND "
         "(Hodnoceni=2 OR Hodnoceni=3) AND (Vyzkouseno = 1) AND (Suroviny NOT LIKE '%smetan%') AND "
         "(Poznamka NOT LIKE '%tip%') AND (Suroviny LIKE '%maso%')",
         {}},
        {"every kind together, without the note",
         HlavniJidlo,
         [](auto& o, int k) {
             // The same restrictions minus the note, which brings M06 back: category 22, 40
             // minutes, day 44500, difficulty 1, rating 2, tried, with "maso" and no "smetan".
             o.nastaveniSeznamu(k, Omezeni::Kategorie, {"21", "22", "26"});
             o.pole(k, Omezeni::CasOd) = "30";
             o.pole(k, Omezeni::CasDo) = "200";
             o.pole(k, Omezeni::DatumOd) = "1.1.2020";
             o.pole(k, Omezeni::DatumDo) = "31.12.2021";
             o.nastaveniSeznamu(k, Omezeni::Narocnosti, {"1", "2", "3"});
             o.nastaveniSeznamu(k, Omezeni::Hodnoceni, {"2", "3"});
             o.pole(k, Omezeni::Vyzkouseno) = "1";
             // This term alone keeps M05 out; its 180 minutes, day 44000, difficulty 3, rating 3
             // and "hovězí maso" satisfy the rest.
             o.pole(k, Omezeni::ZakazaneSuroviny) = "smetan";
             o.pole(k, Omezeni::Suroviny) = "maso";
         },
         "(Kategorie=21 OR Kategorie=22 OR Kategorie=26) AND (CasovaNarocnost BETWEEN 30 AND 200) AND "
         "(Datum BETWEEN 43831 AND 44561) AND (Narocnost=1 OR Narocnost=2 OR Narocnost=3) AND "
         "(Hodnoceni=2 OR Hodnoceni=3) AND (Vyzkouseno = 1) AND (Suroviny NOT LIKE '%smetan%') AND "
         "(Suroviny LIKE '%maso%')",
         {"M06"}},
    };
    for (const Case& c : cases) {
        UlozisteOmezeni o = restrictions(c.chod);
        c.set(o, c.chod);
        const PodminkaChodu p = PodminkaOmezeniChodu(o, c.chod);
        // An invalid condition ends the whole test here, since its SQL would be empty and the
        // comparisons below would mean nothing. The two EXPECT checks let the remaining cases run.
        ASSERT_TRUE(p.platna) << c.what;
        EXPECT_EQ(p.sql, c.sql) << c.what;
        EXPECT_EQ(found(p.sql), c.expected) << c.what << ": " << found(p.sql).join(",").toStdString();
    }
}

TEST_F(MenuConditions, DefaultsOfAnUntouchedStep)
{
    // What the wizard's first showing leaves in the store: time 0 to 99999, dates 1.1.1900 to today.
    UlozisteOmezeni o = restrictions(HlavniJidlo);
    // Today's date comes back as the upper end of the default date range in the condition expected
    // below.
    o.nastaveniRozsahuDat(QDate::currentDate());
    // Without the defaults the empty "from" boxes would produce neither a time term nor a date
    // term, as in the table's first case.
    o.doplneniVychozich(HlavniJidlo);
    const PodminkaChodu p = PodminkaOmezeniChodu(o, HlavniJidlo);
    EXPECT_EQ(p.sql, kMain + " AND (CasovaNarocnost BETWEEN 0 AND 99999) AND (Datum BETWEEN 2 AND " + today() + ")");
    // Undated recipes (day 0) fall outside the default range.
    EXPECT_EQ(found(p.sql), QStringList({"M07", "M06", "M05"}));
}

// An unreadable date is treated more strictly than an unreadable time or category: instead of
// falling back to a default, it makes the course's whole condition invalid.
TEST_F(MenuConditions, DatesThatAreNoDatesReachNoStatement)
{
    // Covers a day that doesn't exist, a plain word, a real date followed by SQL, and a bare day
    // number. The last is refused although 40000 is a possible Datum value.
    const struct {
        const char* from;
        const char* to;
        Omezeni bad;
    } cases[] = {
        {"31.2.2020", "1.1.2021", Omezeni::DatumOd},
        {"1.1.2020", "zítra", Omezeni::DatumDo},
        {"1.1.2020) OR (1=1", "1.1.2021", Omezeni::DatumOd},
        {"40000", "1.1.2021", Omezeni::DatumOd},
    };
    for (const auto& c : cases) {
        UlozisteOmezeni o = restrictions(Polevka);
        o.pole(Polevka, Omezeni::DatumOd) = QString::fromUtf8(c.from);
        o.pole(Polevka, Omezeni::DatumDo) = QString::fromUtf8(c.to);
        const PodminkaChodu p = PodminkaOmezeniChodu(o, Polevka);
        EXPECT_FALSE(p.platna) << c.from << " " << c.to;
        // The result names the box at fault, so "zítra" in the "to" box must be reported as
        // DatumDo and not as DatumOd.
        EXPECT_EQ(p.chybnePole, c.bad) << c.from << " " << c.to;
        // No partial condition may be left, not even the category term, because it would find
        // soups regardless of the dates.
        EXPECT_TRUE(p.sql.isEmpty());
    }
    // The four-digit year stays what it says.
    UlozisteOmezeni o = restrictions(Polevka);
    o.pole(Polevka, Omezeni::DatumOd) = "1.1.1900";
    o.pole(Polevka, Omezeni::DatumDo) = "1.1.2000";
    EXPECT_EQ(PodminkaOmezeniChodu(o, Polevka).sql, "(Kategorie=2) AND (Datum BETWEEN 2 AND 36526)");
}

TEST_F(MenuConditions, ForbiddenIngredientsFromTheSetting)
{
    // UPDATE changes nothing if the setting's row is absent, so the check on the next line also
    // proves that the row exists in the new database.
    ExecOrFail(QStringLiteral("UPDATE Nastaveni SET ValueN='vejce' WHERE NameN='ZakazaneSuroviny'"));
    EXPECT_EQ(ZakazaneSurovinyNastaveni(), "vejce");
    UlozisteOmezeni o = restrictions(Predkrm);
    // The term is built from the course's box, so the setting has to be copied into it first.
    o.pole(Predkrm, Omezeni::ZakazaneSuroviny) = ZakazaneSurovinyNastaveni();
    const PodminkaChodu p = PodminkaOmezeniChodu(o, Predkrm);
    EXPECT_EQ(p.sql, "(Kategorie=1) AND (Suroviny NOT LIKE '%vejce%')");
    // M01 contains "vejce" and is excluded; M02, the other starter, remains.
    EXPECT_EQ(found(p.sql), QStringList({"M02"}));

    // The second read must see the cleared value, so a text remembered from the first read would
    // fail here.
    ExecOrFail(QStringLiteral("UPDATE Nastaveni SET ValueN='' WHERE NameN='ZakazaneSuroviny'"));
    EXPECT_EQ(ZakazaneSurovinyNastaveni(), "");
}

TEST_F(MenuConditions, WordsWithoutDiacriticsFindTheSameRecipes)
{
    // Each pair: typed as written in the recipes and typed without the marks.
    const struct Case {
        // One search typed in two ways, with the single list of recipes that both must find.
        const char* what;
        int chod;
        Omezeni pole;
        const char* accented;
        const char* plain;
        QStringList expected;
    } cases[] = {
        {"ingredients, two words", HlavniJidlo, Omezeni::Suroviny, "hovězí maso", "hovezi maso", {"M05"}},
        {"ingredients, capitals", HlavniJidlo, Omezeni::Suroviny, "VEPŘOVÉ", "VEPROVE", {"M06"}},
        {"note", HlavniJidlo, Omezeni::Poznamka, "nedělní OBĚD", "nedelni OBED", {"M05"}},
        {"forbidden ingredients", Polevka, Omezeni::ZakazaneSuroviny, "česnek", "cesnek", {"M04", "M20", "M22", "M21"}},
        {"forbidden ingredients, two words",
         Polevka,
         Omezeni::ZakazaneSuroviny,
         "sýr chřest",
         "syr chrest",
         {"M04", "M20", "M22"}},
        {"a word left out", Polevka, Omezeni::Suroviny, "-hrách", "-hrach", {"M04", "M20", "M03", "M21"}},
    };
    for (const Case& c : cases) {
        // Collects the two statements of a case, the accented one first because of the order of
        // the inner loop. The ASSERT inside returns on failure, so both entries exist when they
        // are compared by index.
        QStringList sql;
        for (const char* typed : {c.accented, c.plain}) {
            UlozisteOmezeni o = restrictions(c.chod);
            o.pole(c.chod, c.pole) = QString::fromUtf8(typed);
            const PodminkaChodu p = PodminkaOmezeniChodu(o, c.chod);
            ASSERT_TRUE(p.platna) << c.what;
            EXPECT_EQ(found(p.sql), c.expected) << c.what << ", typed " << typed;
            sql << p.sql;
        }
        // The statements differ only in the words as typed.
        EXPECT_EQ(OdstraneniDiakritiky(sql[0]), sql[1]) << c.what;
    }

    // With the setting off a word without marks finds only words without them.
    SetLikeIgnoresDiacritics(false);
    // "hovezi maso" found M05 in the table above; with marks significant, "hovezi" no longer
    // matches "hovězí", and since both words are required the list is empty.
    UlozisteOmezeni o = restrictions(HlavniJidlo);
    o.pole(HlavniJidlo, Omezeni::Suroviny) = QStringLiteral("hovezi maso");
    EXPECT_EQ(found(PodminkaOmezeniChodu(o, HlavniJidlo).sql), QStringList());
    o.pole(HlavniJidlo, Omezeni::Suroviny) = QStringLiteral("hovězí maso");
    EXPECT_EQ(found(PodminkaOmezeniChodu(o, HlavniJidlo).sql), QStringList({"M05"}));
    // Restores the setting. The checks made while it is off are EXPECT and not ASSERT, so a failed
    // one can't return before this line.
    SetLikeIgnoresDiacritics(true);
}
