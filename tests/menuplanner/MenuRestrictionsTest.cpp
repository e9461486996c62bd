// The restriction store and the rules of the planner's inputs.
#include "support/ProgramFolderFixture.h"

#include "core/Categories.h"
#include "menuplanner/MenuRestrictions.h"

namespace {
// Tests that compare displayed texts or category names run on this fixture. The store and input
// tests use plain TEST, so they run without the program folder and the started core.
class MenuTexts : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        // An override replaces the base's SetUp(), so it has to be called here, and before
        // startCore() starts the core on top of what it prepared.
        ProgramFolderFixture::SetUp();
        startCore();
    }
};
}

TEST(MenuStore, FieldsLieAtTheirPlaces)
{
    // The expected numbers fit three areas. The first nine fields lie at course × 9 + field, so
    // HlavniJidlo (2) with CasOd (4) gives 22. The notes follow at 36 + course, up to 39. The
    // dates lie in pairs at 52 + 2 × course, so Dezert (3) has 58 and 59. Slots 40 to 51 belong to
    // none of these fields.
    const struct {
        int chod;
        Omezeni pole;
        int index;
    } cases[] = {
        {Predkrm, Omezeni::Rezim, 0},      {Predkrm, Omezeni::Vyzkouseno, 8}, {Polevka, Omezeni::Kategorie, 10},
        {HlavniJidlo, Omezeni::CasOd, 22}, {Dezert, Omezeni::Vyzkouseno, 35}, {Predkrm, Omezeni::Poznamka, 36},
        {Dezert, Omezeni::Poznamka, 39},   {Predkrm, Omezeni::DatumOd, 52},   {Predkrm, Omezeni::DatumDo, 53},
        {Dezert, Omezeni::DatumOd, 58},    {Dezert, Omezeni::DatumDo, 59},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UlozisteOmezeni::index(c.chod, c.pole), c.index) << c.chod << " " << static_cast<int>(c.pole);
    // Every course's twelve fields take distinct slots.
    QSet<int> used;
    // The inner loop counts up to DatumDo, so it covers every field only while that stays the last
    // enumerator. A field added after it would be left out of the check.
    for (int k = 0; k < kPocetChodu; ++k)
        for (int f = 0; f <= static_cast<int>(Omezeni::DatumDo); ++f)
            used.insert(UlozisteOmezeni::index(k, static_cast<Omezeni>(f)));
    // A set drops repeated values, so two fields sharing a slot would leave fewer than 4 × 12 = 48
    // entries.
    EXPECT_EQ(used.size(), 48);
    // The courses run from 0 to 3, so 4 is the first number past the end and must throw rather
    // than reach into another area.
    EXPECT_THROW(UlozisteOmezeni::index(4, Omezeni::Rezim), std::out_of_range);
}

TEST(MenuStore, ListsModesAndDefaults)
{
    UlozisteOmezeni o;
    // A list is kept in one text field with CRLF between its items, and seznam() splits it again.
    o.nastaveniSeznamu(HlavniJidlo, Omezeni::Kategorie, {"21", "26"});
    EXPECT_EQ(o.pole(HlavniJidlo, Omezeni::Kategorie), "21\r\n26");
    EXPECT_EQ(o.seznam(HlavniJidlo, Omezeni::Kategorie), QStringList({"21", "26"}));
    // An empty list must come back without items. Splitting an empty text with QString's default
    // behaviour would give one empty item instead.
    o.nastaveniSeznamu(HlavniJidlo, Omezeni::Kategorie, {});
    EXPECT_EQ(o.pole(HlavniJidlo, Omezeni::Kategorie), "");
    EXPECT_TRUE(o.seznam(HlavniJidlo, Omezeni::Kategorie).isEmpty());

    EXPECT_EQ(o.rezim(Polevka), RezimChodu::Zadne); // empty
    // Defaults go into empty fields: random mode as "2", and the widest time range, 0 to 99999.
    o.doplneniVychozich(Polevka);
    EXPECT_EQ(o.pole(Polevka, Omezeni::Rezim), "2");
    EXPECT_EQ(o.rezim(Polevka), RezimChodu::Nahodne);
    EXPECT_EQ(o.pole(Polevka, Omezeni::CasOd), "0");
    EXPECT_EQ(o.pole(Polevka, Omezeni::CasDo), "99999");
    o.nastaveniRezimu(Polevka, RezimChodu::DleOmezeni);
    // pole() gives a reference, so the assignment writes straight into the store. The second round
    // of defaults must then leave both the "15" and the mode "1" alone.
    o.pole(Polevka, Omezeni::CasOd) = "15";
    o.doplneniVychozich(Polevka);
    EXPECT_EQ(o.pole(Polevka, Omezeni::Rezim), "1");
    EXPECT_EQ(o.pole(Polevka, Omezeni::CasOd), "15");
    // Zadne is written as "3" although an empty field also reads as Zadne. The difference matters
    // to doplneniVychozich(), which turns an empty mode into a random one.
    o.nastaveniRezimu(Polevka, RezimChodu::Zadne);
    EXPECT_EQ(o.pole(Polevka, Omezeni::Rezim), "3");

    // One call sets the dates of all four courses. The start is fixed, the end is the given day,
    // written without leading zeros.
    o.nastaveniRozsahuDat(QDate(2025, 3, 5));
    for (int k = 0; k < kPocetChodu; ++k) {
        EXPECT_EQ(o.pole(k, Omezeni::DatumOd), "1.1.1900");
        EXPECT_EQ(o.pole(k, Omezeni::DatumDo), "5.3.2025");
    }

    // Emptying a course keeps its dates and the other courses.
    o.pole(Polevka, Omezeni::Poznamka) = "rychlé";
    o.pole(Polevka, Omezeni::Suroviny) = "cibule";
    o.pole(Dezert, Omezeni::Suroviny) = "jablka";
    o.vyprazdneniChodu(Polevka);
    EXPECT_EQ(o.pole(Polevka, Omezeni::Poznamka), "");
    EXPECT_EQ(o.pole(Polevka, Omezeni::Suroviny), "");
    // The mode is emptied too, so the course reads as Zadne until the defaults are filled in
    // again.
    EXPECT_EQ(o.pole(Polevka, Omezeni::Rezim), "");
    EXPECT_EQ(o.pole(Polevka, Omezeni::DatumOd), "1.1.1900");
    EXPECT_EQ(o.pole(Dezert, Omezeni::Suroviny), "jablka");

    // The program's store lives on.
    OmezeniMenu().pole(Dezert, Omezeni::Poznamka) = "test";
    EXPECT_EQ(OmezeniMenu().pole(Dezert, Omezeni::Poznamka), "test");
    // The shared store outlives this test, so the note is removed for tests that run later in the
    // same process.
    OmezeniMenu().pole(Dezert, Omezeni::Poznamka).clear();
}

TEST(MenuInputs, TimeIsAWholeNumber)
{
    // Surrounding spaces and leading zeros are accepted; signs, decimals, exponents and units are
    // not. The limit is on the number and not on the length of the text: thirteen characters
    // meaning 12 pass, while the ten digits of 1234567890 fail.
    const struct {
        const char* text;
        bool ok;
        qint64 value;
    } cases[] = {
        {"0", true, 0},   {" 45 ", true, 45}, {"99999", true, 99999}, {"0000000000012", true, 12}, {"", false, 0},
        {"-5", false, 0}, {"4,5", false, 0},  {"1e3", false, 0},      {"12 min", false, 0},        {"1234567890", false, 0},
    };
    for (const auto& c : cases) {
        // No accepted case has the value -1, so a reader that reports success without writing the
        // number is caught.
        qint64 v = -1;
        EXPECT_EQ(CteniCasuMenu(QString::fromUtf8(c.text), &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(MenuInputs, LeavingATimeBox)
{
    const struct {
        const char* od;
        const char* doo;
        // Tells which box is being left: true for the lower limit, false for the upper one. The
        // box being left wins, and the other one gives way.
        bool leavingFrom;
        const char* od2;
        const char* do2;
    } cases[] = {
        {"50", "30", true, "50", "50"},   {"50", "20", false, "20", "20"}, {"", "30", true, "0", "30"},
        {"10", "", false, "10", "99999"}, {"abc", "5", true, "abc", "5"},  {"5", "", true, "5", ""},
        {"10", "60", true, "10", "60"},   {"", "", false, "", "99999"},
    };
    // With 50 and 30, leaving the lower box raises the upper to 50; with 50 and 20, leaving the
    // upper lowers the lower to 20. An empty box gets its default, "0" or "99999", just when it is
    // the one being left, so "5" with an empty upper box stays as it is. Text that is no number
    // stops the adjustment.
    for (const auto& c : cases) {
        QString od = QString::fromUtf8(c.od), doo = QString::fromUtf8(c.doo);
        UpravaCasuPriOpusteni(od, doo, c.leavingFrom);
        EXPECT_EQ(od, c.od2) << c.od << "-" << c.doo << " " << c.leavingFrom;
        EXPECT_EQ(doo, c.do2) << c.od << "-" << c.doo << " " << c.leavingFrom;
    }
}

TEST(MenuInputs, DatesKeepFourDigitYears)
{
    const struct {
        const char* text;
        bool ok;
        // An accepted date is rewritten as day.month.year without leading zeros or spaces. A
        // refused text must stay exactly as typed, so that the user can correct it.
        const char* rewritten;
    } cases[] = {
        {"1.1.1900", true, "1.1.1900"},
        {"05.02.2007", true, "5.2.2007"},
        {"5. 2. 2007", true, "5.2.2007"},
        {"2007-02-05", true, "5.2.2007"},
        {"31.12.9999", true, "31.12.9999"},
        {"31.2.2020", false, "31.2.2020"},
        {"", false, ""},
        {"zítra", false, "zítra"},
        {"40000", false, "40000"},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(UpravaDataPriOpusteni(text), c.ok) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.rewritten)) << c.text;
    }
    QDate d;
    // The default start date has to be readable by the planner's own reader. The assertion stops
    // the test here because the comparison below needs a filled date.
    ASSERT_TRUE(CteniDataMenu(DatumOdMenu(), &d));
    EXPECT_EQ(d, QDate(1900, 1, 1));
    EXPECT_EQ(TextDataMenu(QDate(2000, 1, 1)), "1.1.2000");
}

TEST_F(MenuTexts, InvalidDateMessage)
{
    EXPECT_EQ(TextNeplatnehoDataMenu(), "Pole 'Datum přidání' musí obsahovat platné datum!");
    EXPECT_EQ(TitulekNeplatnehoDataMenu(), "Neplatný údaj");
}

TEST_F(MenuTexts, CategoryListsOfTheCourses)
{
    EXPECT_EQ(PolozkyKategoriiChodu(Predkrm), QStringList({NazvyKategorii(1)}));
    EXPECT_EQ(PolozkyKategoriiChodu(Polevka), QStringList({NazvyKategorii(2)}));

    const QStringList main = PolozkyKategoriiChodu(HlavniJidlo);
    // One heading and the 24 categories 21 to 44. Item i therefore stands for category 20 + i.
    ASSERT_EQ(main.size(), 25);
    EXPECT_EQ(main[0], "===HLAVNÍ JÍDLA===");
    EXPECT_EQ(main[1], NazvyKategorii(21));
    EXPECT_EQ(main[24], NazvyKategorii(44));
    int first = 0, last = 0;
    // Gives the first and last item under a heading, both included.
    RozsahNadpisu(main, 0, &first, &last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 24);
    // Item 5 is a category and not a heading, so the range comes back empty, with its start behind
    // its end.
    RozsahNadpisu(main, 5, &first, &last);
    EXPECT_GT(first, last);

    const QStringList dessert = PolozkyKategoriiChodu(Dezert);
    // Two headings with 11 and 3 categories under them: 1 + 11 + 1 + 3 = 16.
    ASSERT_EQ(dessert.size(), 16);
    EXPECT_EQ(dessert[0], "===MOUČNÍKY A DEZERTY===");
    EXPECT_EQ(dessert[12], "===NÁPOJE===");
    EXPECT_EQ(dessert[13], NazvyKategorii(71));
    RozsahNadpisu(dessert, 0, &first, &last);
    EXPECT_EQ(first, 1);
    // The range stops just before the next heading, which is item 12.
    EXPECT_EQ(last, 11);
    RozsahNadpisu(dessert, 12, &first, &last);
    EXPECT_EQ(first, 13);
    EXPECT_EQ(last, 15);

    // Stored numbers leave the headings out; restoring matches names whatever their case.
    EXPECT_EQ(CislaKategorii({main[0], main[1], main[6]}), QStringList({"21", "26"}));
    EXPECT_TRUE(PolozkaJeKategorie(NazvyKategorii(21).toUpper(), QStringLiteral("21")));
    EXPECT_FALSE(PolozkaJeKategorie(NazvyKategorii(22), QStringLiteral("21")));
    EXPECT_FALSE(PolozkaJeKategorie(main[0], QStringLiteral("3")));
    EXPECT_FALSE(PolozkaJeKategorie(NazvyKategorii(21), QStringLiteral("x")));
}

TEST_F(MenuTexts, DifficultyAndRatingItems)
{
    // The number in front of each difficulty equals its position in the list; the ratings below
    // carry no number.
    EXPECT_EQ(PolozkyNarocnostiMenu(), QStringList({"0 - Neurčeno", "1 - Snadné", "2 - Středně náročné", "3 - Náročné"}));
    EXPECT_EQ(PolozkyHodnoceniMenu(), QStringList({"Neurčeno", "Dobrý", "Velmi dobrý", "Vynikající"}));
}
