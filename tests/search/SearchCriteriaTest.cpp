// The search condition against a real database with known recipes.
#include "SearchFixture.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Language.h"
#include "core/Region.h"
#include "core/SqlConnection.h"
#include "core/StoredSearch.h"
#include "recipes/SearchCriteria.h"

#include <QDate>

using Ids = QSet<QString>;

namespace {
// Criteria with nothing set: no time term, no date term.
KriteriaHledani nic()
{
    // A fresh KriteriaHledani already carries the time range 0 to 99999, which gives a time term
    // and drops recipes without a time. Both bounds are emptied here so that a test sees only the
    // terms it sets itself.
    KriteriaHledani k;
    k.casOd.clear();
    k.casDo.clear();
    return k;
}

// These are the IDs that SearchDataFixture::SetUp inserts; a recipe added there must be added here
// too.
const Ids kVse = {"S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08", "S09", "S10"};
}

// Adds nothing to the fixture but its own suite name. The recipes are inserted anew before each
// test, so a test may change the settings or names.
class SearchCriteriaTest : public SearchDataFixture { };

TEST_F(SearchCriteriaTest, NothingSetGivesNoCondition)
{
    EXPECT_EQ(SestaveniPodminky(nic()), "");
    // A list switched on with nothing ticked restricts nothing either.
    KriteriaHledani k = nic();
    // The switch for tried recipes is left out on purpose: it has no list, and switched on alone
    // it does give a term, Vyzkouseno = 0.
    k.kategorieZapnuto = k.narocnostZapnuto = k.hodnoceniZapnuto = k.puvodZapnuto = true;
    EXPECT_EQ(SestaveniPodminky(k), "");
    // An empty condition makes found() leave out the WHERE clause, so the whole table comes back.
    EXPECT_EQ(found(SestaveniPodminky(k)), kVse);
}

TEST_F(SearchCriteriaTest, EachCriterionAloneFindsItsRecipes)
{
    // The set function fills in blank criteria; the text in what only labels a failure.
    struct Case {
        const char* what;
        std::function<void(KriteriaHledani&)> set;
        Ids expected;
    };
    const QStringList kat = PolozkyKategorii();
    // The expected sets follow from the recipes in SearchFixture.cpp. For "cibule -smetan", S01,
    // S03 and S05 contain cibule, but S03 has smetany and S05 has smetana, so S01 alone is left. A
    // quoted phrase must equal the whole field, while a star at one end leaves that end open.
    const Case cases[] = {
        {"name, Czech letters in another case", [](auto& k) { k.nazev = "SVÍČKOVÁ"; }, {"S03"}},
        {"name, lower case finds upper-case name", [](auto& k) { k.nazev = "řízek"; }, {"S04"}},
        {"name, two words", [](auto& k) { k.nazev = "na smetaně"; }, {"S03", "S05"}},
        {"name, exact phrase", [](auto& k) { k.nazev = "\"česnečka\""; }, {"S02"}},
        {"name, phrase is not a part", [](auto& k) { k.nazev = "\"česneč\""; }, {}},
        {"name, starts with", [](auto& k) { k.nazev = "dort*"; }, {"S08", "S09"}},
        {"name, ends with", [](auto& k) { k.nazev = "*polévka"; }, {"S01"}},
        {"name, apostrophe", [](auto& k) { k.nazev = "o'brien"; }, {"S06"}},
        {"name, a pipe is searched as it is", [](auto& k) { k.nazev = "50|50"; }, {"S08"}},
        {"ingredients, two words", [](auto& k) { k.suroviny = "cibule česnek"; }, {"S01"}},
        {"ingredients, minus", [](auto& k) { k.suroviny = "cibule -smetan"; }, {"S01"}},
        {"ingredients, question mark", [](auto& k) { k.suroviny = "?kakao ?vanilka"; }, {"S08", "S09"}},
        {"procedure", [](auto& k) { k.postup = "maso"; }, {"S03", "S04", "S05"}},
        {"author", [](auto& k) { k.autor = "jana"; }, {"S03", "S05"}},
        {"author with apostrophe", [](auto& k) { k.autor = "Pat O'Brien"; }, {"S06"}},
        {"note with a backslash", [](auto& k) { k.poznamka = "c:\\recepty"; }, {"S08"}},
        {"forbidden ingredients", [](auto& k) { k.zakazaneSuroviny = "cibule mouka"; }, {"S02", "S04", "S07", "S10"}},
        {"time 0 to 30",
         [](auto& k) {
             // Both bounds are inclusive, so S04 with exactly 30 minutes is found. S08 has a NULL
             // time, and BETWEEN is never true of NULL.
             k.casOd = "0";
             k.casDo = "30";
         },
         {"S02", "S04", "S07", "S10"}},
        {"time at the defaults",
         [](auto& k) {
             // The widest range still excludes two recipes: S08 has no time and S09 takes 100000
             // minutes, one above the upper bound.
             k.casOd = "0";
             k.casDo = "99999";
         },
         {"S01", "S02", "S03", "S04", "S05", "S06", "S07", "S10"}},
        {"origin",
         [](auto& k) {
             k.puvodZapnuto = true;
             k.puvod = {TextLokalizace("L1001")};
         },
         {"S03", "S05"}},
        {"origin, two",
         [](auto& k) {
             k.puvodZapnuto = true;
             k.puvod = {TextLokalizace("L1001"), TextLokalizace("L1002")};
         },
         {"S03", "S04", "S05"}},
        {"rating 0 and 3",
         [](auto& k) {
             // The items are translated captions that have to be turned back into the numbers 0
             // and 3; S02 with 2 and S05, S06, S08 and S09 with 1 stay out.
             k.hodnoceniZapnuto = true;
             k.hodnoceni = {TextLokalizace("L0000"), TextLokalizace("M3330")};
         },
         {"S01", "S03", "S04", "S07", "S10"}},
        {"difficulty 2",
         [](auto& k) {
             k.narocnostZapnuto = true;
             k.narocnost = {PolozkyNarocnosti().at(2)};
         },
         {"S05", "S06", "S08", "S09"}},
        {"category 2",
         [kat](auto& k) {
             k.kategorieZapnuto = true;
             k.kategorie = {NazvyKategorii(2)};
         },
         {"S01", "S02"}},
        {"categories, every item",
         [kat](auto& k) {
             // Ticking the whole list is not the same as no restriction: S10 has category 20,
             // which the list does not offer, so it is missing from the result.
             k.kategorieZapnuto = true;
             k.kategorie = kat;
         },
         {"S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08", "S09"}},
        {"tried",
         [](auto& k) {
             k.vyzkousenoZapnuto = true;
             k.vyzkouseno = true;
         },
         {"S01", "S02", "S03"}},
        {"not tried",
         [](auto& k) {
             // S07 appears neither here nor among the tried ones, because its Vyzkouseno is NULL
             // and equals neither 1 nor 0.
             k.vyzkousenoZapnuto = true;
             k.vyzkouseno = false;
         },
         {"S04", "S05", "S06", "S08", "S09", "S10"}},
        {"date added, last three days",
         [](auto& k) {
             // Both end days count: S08, S09 and S10 were added exactly three days ago and are
             // found, S05 with five days is not. S07 has no date.
             k.datumOd = Region::formatDate(QDate::currentDate().addDays(-3));
             k.datumDo = Region::formatDate(QDate::currentDate());
         },
         {"S01", "S04", "S06", "S08", "S09", "S10"}},
    };
    for (const Case& c : cases) {
        KriteriaHledani k = nic();
        c.set(k);
        const QString condition = SestaveniPodminky(k);
        // The outer parentheses are needed because terms are joined by AND, while a term may hold
        // an OR inside.
        EXPECT_TRUE(condition.startsWith('(') && condition.endsWith(')')) << c.what << ": " << condition.toStdString();
        EXPECT_EQ(found(condition), c.expected) << c.what << ": " << condition.toStdString();
    }
}

TEST_F(SearchCriteriaTest, CombinedCriteriaMustAllHold)
{
    KriteriaHledani k = nic();
    // The question marks join the words by OR, which leaves S01, S02, S03 and S05. The forbidden
    // smetan then removes S03 and S05, and both remaining recipes are in category 2.
    k.suroviny = "?cibule ?česnek";
    k.zakazaneSuroviny = "smetan";
    k.kategorieZapnuto = true;
    k.kategorie = {NazvyKategorii(2), NazvyKategorii(21)};
    EXPECT_EQ(found(SestaveniPodminky(k)), Ids({"S01", "S02"}));
    // The same criteria are narrowed further. S01 and S02 are both tried, but S02 takes 15 minutes
    // and falls below the new lower bound of 20.
    k.vyzkousenoZapnuto = true;
    k.vyzkouseno = true;
    k.casOd = "20";
    k.casDo = "200";
    EXPECT_EQ(found(SestaveniPodminky(k)), Ids({"S01"}));
    // Only S02 has this in its name, and the time range has already excluded it, so nothing is
    // left.
    k.nazev = "česneč";
    EXPECT_EQ(found(SestaveniPodminky(k)), Ids());
}

TEST_F(SearchCriteriaTest, TermsInTheirOrderEachInParentheses)
{
    // The example: name, time, rating and date.
    KriteriaHledani k;
    k.nazev = "dort";
    k.casOd = "0";
    k.casDo = "60";
    k.hodnoceniZapnuto = true;
    k.hodnoceni = {TextLokalizace("L0000"), TextLokalizace("M3330")};
    // Dates become day numbers counted from 30.12.1899, so 1.1.1900 is day 2 and 1.1.2024 is day
    // 45292.
    k.datumOd = "1.1.1900";
    k.datumDo = "1.1.2024";
    const QString expected = "(Nazev LIKE '%dort%') AND (CasovaNarocnost BETWEEN 0 AND 60) AND "
                             "(Hodnoceni=0 OR Hodnoceni=3) AND (Datum BETWEEN 2 AND 45292)";
    EXPECT_EQ(SestaveniPodminky(k), expected);
    // The stored form writes each apostrophe as a pipe; the rest of this condition stays as it is.
    EXPECT_EQ(UlozenyTvarHledani(expected), "(Nazev LIKE |%dort%|) AND (CasovaNarocnost BETWEEN 0 AND 60) AND "
                                            "(Hodnoceni=0 OR Hodnoceni=3) AND (Datum BETWEEN 2 AND 45292)");

    // Each criterion gets its own short value, so a term that is missing, swapped or bound to the
    // wrong column shows in the text.
    KriteriaHledani all = nic();
    all.nazev = "a";
    all.suroviny = "b";
    all.postup = "c";
    all.autor = "d";
    all.poznamka = "e";
    all.casOd = "1";
    all.casDo = "2";
    all.puvodZapnuto = true;
    all.puvod = {TextLokalizace("L1000")};
    all.hodnoceniZapnuto = true;
    all.hodnoceni = {TextLokalizace("M3310")};
    all.narocnostZapnuto = true;
    all.narocnost = {PolozkyNarocnosti().at(3)};
    all.kategorieZapnuto = true;
    all.kategorie = {NazvyKategorii(5)};
    // Only the switch is set; vyzkouseno keeps its default false, hence the term Vyzkouseno = 0.
    all.vyzkousenoZapnuto = true;
    all.zakazaneSuroviny = "f";
    all.datumOd = "2.1.1900";
    all.datumDo = "3.1.1900";
    EXPECT_EQ(SestaveniPodminky(all),
              "(Nazev LIKE '%a%') AND (Suroviny LIKE '%b%') AND (Postup LIKE '%c%') AND (Autor LIKE '%d%') AND "
              "(Poznamka LIKE '%e%') AND (CasovaNarocnost BETWEEN 1 AND 2) AND (Puvod=0) AND (Hodnoceni=1) AND "
              "(Narocnost=3) AND (Kategorie=5) AND (Vyzkouseno = 0) AND (Suroviny NOT LIKE '%f%') AND "
              "(Datum BETWEEN 3 AND 4)");
}

TEST_F(SearchCriteriaTest, EveryCategoryOfTheListInListOrder)
{
    KriteriaHledani k = nic();
    k.kategorieZapnuto = true;
    k.kategorie = PolozkyKategorii();
    QStringList numbers;
    // The category numbers have gaps, so the ranges are spelled out: 5 + 9 + 24 + 11 + 5 gives 54.
    // The list passed in also holds headers, and these must leave no trace in the condition.
    for (int n : {1, 2, 4, 5, 6})
        numbers << "Kategorie=" + QString::number(n);
    for (int n = 10; n <= 18; ++n)
        numbers << "Kategorie=" + QString::number(n);
    for (int n = 21; n <= 44; ++n)
        numbers << "Kategorie=" + QString::number(n);
    for (int n = 51; n <= 61; ++n)
        numbers << "Kategorie=" + QString::number(n);
    for (int n : {71, 72, 73, 81, 82})
        numbers << "Kategorie=" + QString::number(n);
    ASSERT_EQ(numbers.size(), 54);
    EXPECT_EQ(SestaveniPodminky(k), "(" + numbers.join(" OR ") + ")");
}

TEST_F(SearchCriteriaTest, SameNameGivesTheLowerNumberAndAnEmptyNameNothing)
{
    // The criteria carry category names, not numbers, so two categories with one name cannot be
    // told apart. The search through the names has to stop at the first, 51.
    NazvyKategorii(52) = NazvyKategorii(51);
    KriteriaHledani k = nic();
    k.kategorieZapnuto = true;
    k.kategorie = {NazvyKategorii(52)};
    EXPECT_EQ(SestaveniPodminky(k), "(Kategorie=51)");
    // A header adds nothing itself; an item whose name names no category neither.
    k.kategorie = {PolozkyKategorii().first(), "===X===", "neexistuje"};
    EXPECT_EQ(SestaveniPodminky(k), "");
    // An unknown name is skipped without spoiling the valid one beside it, and leaves no stray OR.
    k.kategorie = {"neexistuje", NazvyKategorii(5)};
    EXPECT_EQ(SestaveniPodminky(k), "(Kategorie=5)");
}

TEST_F(SearchCriteriaTest, TimeBoundsThatAreNotWholeNumbersTakeTheDefaults)
{
    // A bound that does not read as a whole number from zero up is replaced by its own default, 0
    // or 99999, and the other bound is kept. That covers a sign, a decimal comma, an exponent and
    // a number too large to hold. An empty bound is different: it drops the whole term.
    struct Case {
        const char* from;
        const char* to;
        const char* term;
    } cases[] = {
        {"5", "60", "(CasovaNarocnost BETWEEN 5 AND 60)"},
        {"x", "60", "(CasovaNarocnost BETWEEN 0 AND 60)"},
        {"5", "1,5", "(CasovaNarocnost BETWEEN 5 AND 99999)"},
        {"-3", "6e2", "(CasovaNarocnost BETWEEN 0 AND 99999)"},
        {"1); DROP TABLE Recepty; --", "9", "(CasovaNarocnost BETWEEN 0 AND 9)"},
        {"99999999999999999999999", "7", "(CasovaNarocnost BETWEEN 0 AND 7)"},
        {" 12 ", "20", "(CasovaNarocnost BETWEEN 12 AND 20)"},
        {"", "20", ""},
        {"5", "", ""},
    };
    for (const Case& c : cases) {
        KriteriaHledani k = nic();
        k.casOd = c.from;
        k.casDo = c.to;
        EXPECT_EQ(SestaveniPodminky(k), c.term) << c.from << " / " << c.to;
    }
}

TEST_F(SearchCriteriaTest, DateTermNeedsTwoDates)
{
    // Spaces inside a date are accepted and a time of day is ignored, so 5.2.2007 14:30 is still
    // day 39118. If either date is empty or does not exist, such as 31.2.2020, the term is dropped
    // rather than left open at one end.
    struct Case {
        const char* from;
        const char* to;
        const char* term;
    } cases[] = {
        {"1.1.1900", "1.1.2024", "(Datum BETWEEN 2 AND 45292)"},
        {"5. 2. 2007", "5.2.2007", "(Datum BETWEEN 39118 AND 39118)"},
        {"5.2.2007 14:30", "6.2.2007", "(Datum BETWEEN 39118 AND 39119)"},
        {"31.2.2020", "1.1.2024", ""},
        {"", "1.1.2024", ""},
        {"1.1.2024", "zítra", ""},
    };
    for (const Case& c : cases) {
        KriteriaHledani k = nic();
        k.datumOd = c.from;
        k.datumDo = c.to;
        EXPECT_EQ(SestaveniPodminky(k), c.term) << c.from << " / " << c.to;
    }
}

TEST_F(SearchCriteriaTest, DefaultWindowFindsDatedRecipesWithATimeUpTo99999)
{
    // The criteria are not blanked here, since the default time range is part of what is tested.
    KriteriaHledani k;
    k.datumOd = VychoziDatumOd();
    k.datumDo = Region::formatDate(QDate::currentDate());
    EXPECT_EQ(SestaveniPodminky(k),
              "(CasovaNarocnost BETWEEN 0 AND 99999) AND (Datum BETWEEN 2 AND " + QString::number(today()) + ")");
    // No time (S08), more than 99999 minutes (S09), no date (S07).
    EXPECT_EQ(found(SestaveniPodminky(k)), Ids({"S01", "S02", "S03", "S04", "S05", "S06", "S10"}));
}

TEST_F(SearchCriteriaTest, ForbiddenIngredientsAreNegatedAndQuestionMarkJoinsByOr)
{
    KriteriaHledani k = nic();
    // Forbidden words are joined by AND because none of them may occur; with OR, a recipe holding
    // just one of them would still pass.
    k.zakazaneSuroviny = "cibule cesnek";
    EXPECT_EQ(SestaveniPodminky(k), "(Suroviny NOT LIKE '%cibule%' AND Suroviny NOT LIKE '%cesnek%')");
    k = nic();
    // One question mark turns the whole box to OR: vepřové has no mark and still joins the
    // alternatives.
    k.suroviny = "?kuře ?krůta vepřové";
    k.nazev = "x";
    EXPECT_EQ(SestaveniPodminky(k), "(Nazev LIKE '%x%') AND (Suroviny LIKE '%kuře%' OR Suroviny LIKE '%krůta%' OR "
                                    "Suroviny LIKE '%vepřové%')");
}

TEST_F(SearchCriteriaTest, ListItemsAndHeaderRanges)
{
    const QStringList kat = PolozkyKategorii();
    // The 54 categories and 5 headers.
    ASSERT_EQ(kat.size(), 59);
    EXPECT_EQ(kat.first(), "== " + TextLokalizace("00002").toUpper() + " ==");
    const int group7 = static_cast<int>(kat.indexOf("===" + TextLokalizace("S1007").toUpper() + "==="));
    const int group8 = static_cast<int>(kat.indexOf("===" + TextLokalizace("S1008").toUpper() + "==="));
    // indexOf gives -1 for a header that is not found, and 0 is the header of the whole list, so
    // the checks below need a position above 0.
    ASSERT_GT(group7, 0);
    EXPECT_EQ(group8, group7 + 12);
    int first = 0, last = 0;
    // The range comes back through the two pointers, both ends included and the header itself left
    // out.
    RozsahHlavicky(kat, group7, &first, &last);
    EXPECT_EQ(first, group7 + 1);
    EXPECT_EQ(last, group7 + 11); // the eleven sub-categories 51-61
    // The first header spans the whole list, the group headers among it included.
    RozsahHlavicky(kat, 0, &first, &last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 58);
    // No header follows the last group, so its range has to end with the list.
    RozsahHlavicky(kat, static_cast<int>(kat.size()) - 3, &first, &last); // group 9's header
    EXPECT_EQ(last, 58);
    // An item that is no header gives an empty range, told by first being greater than last, so a
    // loop over it does nothing.
    RozsahHlavicky(kat, 3, &first, &last); // an ordinary item
    EXPECT_GT(first, last);

    EXPECT_EQ(PolozkyNarocnosti(), QStringList({"0 - " + TextLokalizace("L0000"), "1 - " + TextLokalizace("L0001"),
                                                "2 - " + TextLokalizace("L0002"), "3 - " + TextLokalizace("L0003")}));
    // A caption with no translation would show as an empty item or as a number followed by a bare
    // dash.
    for (const QString& t : PolozkyHodnoceni() + PolozkyPuvodu() + PolozkyNarocnosti())
        EXPECT_FALSE(t.isEmpty() || t.endsWith("- ")) << t.toStdString();
}

TEST_F(SearchCriteriaTest, StoredFormRoundTripsEveryText)
{
    // These texts mix the characters that the stored form treats specially: apostrophe, pipe,
    // backslash and exclamation mark. A real pipe must come back as a pipe and not as an
    // apostrophe.
    const QString cases[] = {
        "",
        "(Nazev LIKE '%dort%')",
        "(Nazev LIKE '%O''Brien%')",
        "(Nazev LIKE '%50|50%')",
        "(Poznamka LIKE '%c:\\recepty%')",
        "(Poznamka LIKE '%a\\|b\\\\c!%') AND (Nazev LIKE '%|''|%')",
        "(Nazev LIKE '%\\!%')",
    };
    for (const QString& c : cases) {
        const QString stored = UlozenyTvarHledani(c);
        EXPECT_FALSE(stored.contains('\'')) << c.toStdString();
        EXPECT_EQ(PodminkaZUlozenehoHledani(stored), c) << c.toStdString() << " -> " << stored.toStdString();
    }
    // Without "|" or "\" the stored form is the plain one earlier versions wrote...
    EXPECT_EQ(UlozenyTvarHledani("(Nazev LIKE '%O''Brien%')"), "(Nazev LIKE |%O||Brien%|)");
    // ...and what they stored reads as it always did, a "\" included.
    EXPECT_EQ(PodminkaZUlozenehoHledani("(Nazev LIKE |%a\\\\b%|)"), "(Nazev LIKE '%a\\\\b%')");
    // Single pipes turn into apostrophes and a doubled one into a doubled apostrophe, which SQL
    // reads as one apostrophe inside the text.
    EXPECT_EQ(PodminkaZUlozenehoHledani("Nazev = |O||Brienův koláč|"), "Nazev = 'O''Brienův koláč'");
}

TEST_F(SearchCriteriaTest, StoredSearchListsTheSameRecipesAfterReopening)
{
    // The empty search must stay the last case: the check after the loop looks at the row that
    // this case leaves behind.
    struct Case {
        std::function<void(KriteriaHledani&)> set;
        Ids expected;
    } cases[] = {
        {[](auto& k) { k.nazev = "50|50"; }, {"S08"}},
        {[](auto& k) { k.poznamka = "C:\\recepty\\"; }, {"S08"}},
        {[](auto& k) {
             k.autor = "o'brien";
             k.nazev = "koláč";
         },
         {"S06"}},
        {[](auto& k) { k.suroviny = "-cibule ?vejce ?kakao"; }, {"S04", "S06", "S08"}},
        {[](auto&) {}, {"S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08", "S09", "S10"}},
    };
    for (const Case& c : cases) {
        KriteriaHledani k = nic();
        c.set(k);
        const QString condition = SestaveniPodminky(k);
        // The condition is first proved on the open database, so a later difference can only come
        // from storing and reading back.
        ASSERT_EQ(found(condition), c.expected) << condition.toStdString();
        UlozeniPoslednihoHledani(condition);
        // Closing and starting again makes the text come from the database file rather than from
        // anything kept in memory.
        UzavreniDatabaze();
        startCore();
        const QString stored = VariantText(ProvedeniSQL("SELECT ValueN FROM NastaveniRoz WHERE NameN = 'PosledniHledani'"));
        EXPECT_FALSE(stored.contains('\''));
        EXPECT_EQ(PodminkaZUlozenehoHledani(stored), condition);
        EXPECT_EQ(found(PodminkaZUlozenehoHledani(stored)), c.expected) << stored.toStdString();
    }
    // The empty search is stored as an empty text, not as nothing.
    EXPECT_EQ(ProvedeniSQL("SELECT count(*) FROM NastaveniRoz WHERE NameN = 'PosledniHledani' AND ValueN = ''").toInt(), 1);
}

TEST_F(SearchCriteriaTest, ForbiddenIngredientsComeFromTheSetting)
{
    EXPECT_EQ(NacteniZakazanychSurovin(), "");
    // An UPDATE changes nothing if the row is missing, so the check after it also shows that the
    // setting exists in a new database.
    ExecOrFail("UPDATE Nastaveni SET ValueN = " + HodnotaSQL("cibule -česnek") + " WHERE NameN = 'ZakazaneSuroviny'");
    EXPECT_EQ(NacteniZakazanychSurovin(), "cibule -česnek");
}
