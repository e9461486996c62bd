/*
 * Tests recipe records against a real database: reading a recipe in raw and display form, finding
 * duplicates, translating origins, looking up E numbers, making IDs and deleting. The fixture
 * starts the core, empties the two tables and leaves each test to insert its own rows. Clock, disk
 * serial and random numbers come through NastaveniZdrojuID, so IDs can be predicted digit by
 * digit. Answers to questions are queued in Dialogs before the call that asks, and the shown
 * messages are checked afterwards.
 */
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/RecipeIds.h"
#include "core/RecipeRecords.h"
#include "support/ProgramFolderFixture.h"

#include <QFile>
#include <QList>
#include <QSet>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

namespace {
// A null and an empty QString both become "", so comparisons made through this do not tell them
// apart.
std::string s(const QString& q)
{
    return q.toStdString();
}

class RecipeRecords : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // The DELETE statements below need the database that the core works on, so they come after
        // this call.
        startCore();
        // Each test brings its own rows.
        ExecOrFail(QStringLiteral("DELETE FROM Recepty"));
        ExecOrFail(QStringLiteral("DELETE FROM Ecka"));
    }
    void TearDown() override
    {
        // The sources outlive a test, and some of them hold references to its local variables.
        // Default ones must replace them before another test asks for an ID.
        NastaveniZdrojuID(ZdrojeID());
        ProgramFolderFixture::TearDown();
    }
    // IDs of 5 February 2007, 14:03:09 on disk 12AB34CD, their random parts taken from `draws` in turn.
    static void drawsFrom(std::deque<double>& draws)
    {
        ZdrojeID z;
        z.cas = [] { return QDateTime(QDate(2007, 2, 5), QTime(14, 3, 9)); };
        z.serioveCislo = [] { return std::optional<quint32>(0x12AB34CDu); };
        // The queue is held by reference, so a test can check afterwards that exactly the expected
        // number of draws was used. It must hold enough values, since front() on an empty deque is
        // undefined.
        z.nahoda = [&draws] {
            const double d = draws.front();
            draws.pop_front();
            return d;
        };
        NastaveniZdrojuID(z);
    }
    static void insert(const QString& id, const QString& name, const QString& procedure = QString())
    {
        // HodnotaSQL turns each text into an SQL literal, which lets names with quotes or
        // backslashes be inserted unchanged.
        ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID,Nazev,Postup) VALUES (") + HodnotaSQL(id) + QLatin1Char(',')
                   + HodnotaSQL(name) + QLatin1Char(',') + HodnotaSQL(procedure) + QLatin1Char(')'));
    }
    // The condition goes into the statement as it stands; the default one matches each row.
    static int count(const QString& where = QStringLiteral("1=1"))
    {
        return ProvedeniSQL(QStringLiteral("SELECT count(*) FROM Recepty WHERE ") + where).toInt();
    }
};

// Stands in for the progress window and notes what it is told. The counters start at zero, so a
// test can also prove that no progress was started.
class RecordingProgress : public ProgressSink {
public:
    // Stays at -1 until begin() is called, which a real maximum of 0 could not show.
    int maximum = -1;
    QString caption, info, icon;
    QList<int> steps;
    int begins = 0, ends = 0;
    void begin(int max, const QString& c, const QString& i, const QString& k) override
    {
        ++begins;
        maximum = max;
        caption = c;
        info = i;
        icon = k;
    }
    void step(int v) override { steps.append(v); }
    void end() override { ++ends; }
};
}

TEST_F(RecipeRecords, NacteniReceptuStoredAndDisplayForm)
{
    ExecOrFail(QStringLiteral(
        "INSERT INTO Recepty (ID,Nazev,Kategorie,CasovaNarocnost,Narocnost,Autor,Puvod,Hodnoceni,PocetOsob,Suroviny,"
        "Postup,Poznamka,Obrazek,Vyzkouseno,Oblibeny,Neprepocitavat,Datum,Odeslano) VALUES ('R1','Svíčková na smetaně',"
        "22,90,2,'Jana',1,0,4,'1 kg hovězího\r\n2 mrkve','Maso prošpikujte.',NULL,'svickova.jpg',1,1,1,39118,0)"));
    // The order is that of pole(i), because the loop below pairs both by index. Numbers turn into
    // words for display: 90 minutes gain a unit, category 22 becomes the text of S1102, and a
    // rating of 0 becomes empty.
    const struct {
        const char* field;
        QString raw, display;
    } expected[] = {
        {"Kategorie", QStringLiteral("22"), TextLokalizace(QStringLiteral("S1102"))},
        {"Nazev", QStringLiteral("Svíčková na smetaně"), QStringLiteral("Svíčková na smetaně")},
        {"Suroviny", QStringLiteral("1 kg hovězího\r\n2 mrkve"), QStringLiteral("1 kg hovězího\r\n2 mrkve")},
        {"Postup", QStringLiteral("Maso prošpikujte."), QStringLiteral("Maso prošpikujte.")},
        {"CasovaNarocnost", QStringLiteral("90"), QStringLiteral("90 ") + TextLokalizace(QStringLiteral("91404"))},
        {"Narocnost", QStringLiteral("2"), TextLokalizace(QStringLiteral("M3520"))},
        {"Hodnoceni", QStringLiteral("0"), QStringLiteral("")},
        {"Puvod", QStringLiteral("1"), TextLokalizace(QStringLiteral("L1001"))},
        {"Autor", QStringLiteral("Jana"), QStringLiteral("Jana")},
        {"PocetOsob", QStringLiteral("4"), QStringLiteral("4")},
        {"Vyzkouseno", QStringLiteral("1"), QStringLiteral("1")},
        {"Obrazek", QStringLiteral("svickova.jpg"), QStringLiteral("svickova.jpg")},
        {"Odeslano", QStringLiteral("0"), QStringLiteral("0")},
        {"Poznamka", QStringLiteral(""), QStringLiteral("")},
        {"Neprepocitavat", QStringLiteral("1"), QStringLiteral("1")},
    };
    ZaznamReceptu raw, display;
    NacteniReceptu(QStringLiteral("R1"), raw, Surovy);
    NacteniReceptu(QStringLiteral("R1"), display, Zobrazeni);
    for (int i = 0; i < ZaznamReceptu::kPocetPoli; ++i) {
        SCOPED_TRACE(expected[i].field);
        EXPECT_EQ(s(raw.pole(i)), s(expected[i].raw));
        EXPECT_EQ(s(display.pole(i)), s(expected[i].display));
    }
    // A missing translation could give empty text on both sides of the comparison above, so the
    // translated fields are checked for content as well.
    EXPECT_FALSE(display.Kategorie.isEmpty());
    EXPECT_FALSE(display.Narocnost.isEmpty());
    EXPECT_FALSE(display.Puvod.isEmpty());
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(RecipeRecords, NacteniReceptuNullsAndUnknownIds)
{
    ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID,Nazev,Puvod,Hodnoceni,Vyzkouseno,Oblibeny,Neprepocitavat,Datum,"
                              "Odeslano,AktualNet) VALUES ('R2','Jen název',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL)"));
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        ZaznamReceptu z;
        NacteniReceptu(QStringLiteral("R2"), z, mode);
        EXPECT_EQ(s(z.Nazev), "Jen název");
        // Index 1 is the name, and 10, 12 and 14 are the three flags checked below. A NULL flag
        // reads as "0", while the other NULL fields read as empty text in both modes.
        for (int i : {0, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13})
            EXPECT_EQ(s(z.pole(i)), "") << i;
        EXPECT_EQ(s(z.Vyzkouseno), "0");
        EXPECT_EQ(s(z.Odeslano), "0");
        EXPECT_EQ(s(z.Neprepocitavat), "0");
    }

    ZaznamReceptu kept;
    // Each field gets its own text, so a cleared or swapped field would show after the failed
    // lookups.
    for (int i = 0; i < ZaznamReceptu::kPocetPoli; ++i)
        kept.pole(i) = QStringLiteral("před %1").arg(i);
    const ZaznamReceptu before = kept;
    NacteniReceptu(QStringLiteral("není"), kept, Zobrazeni);
    // The quotes belong to the ID being looked for. Taken as SQL, the condition would match R2 and
    // overwrite the record.
    NacteniReceptu(QStringLiteral("x' OR '1'='1"), kept, Surovy);
    for (int i = 0; i < ZaznamReceptu::kPocetPoli; ++i)
        EXPECT_EQ(s(kept.pole(i)), s(before.pole(i)));
}

TEST_F(RecipeRecords, NacteniReceptuLongTextsAndPictureNames)
{
    QString longText;
    // The lines are numbered and added until the text has at least 150000 characters, far past the
    // length of an ordinary recipe.
    for (int i = 0; longText.size() < 150000; ++i)
        longText += QStringLiteral("%1 g mouky hladké\r\n").arg(i);
    ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID,Nazev,Suroviny,Obrazek) VALUES ('R3','Velký',") + HodnotaSQL(longText)
               + QStringLiteral(",'C:\\Obrázky\\..\\dort.jpg')"));
    ZaznamReceptu z;
    NacteniReceptu(QStringLiteral("R3"), z, Surovy);
    EXPECT_EQ(z.Suroviny.size(), longText.size());
    // The stored folder is dropped in raw mode too, leaving the bare file name.
    EXPECT_EQ(s(z.Obrazek), "dort.jpg");
}

TEST_F(RecipeRecords, ExistujeReceptIgnoresCaseAndTheEditedRecipe)
{
    insert(QStringLiteral("A"), QStringLiteral("Svíčková na smetaně"), QStringLiteral("Maso osolte a opečte."));
    insert(QStringLiteral("B"), QStringLiteral("Bez postupu"));
    insert(QStringLiteral("C"), QStringLiteral("100% čokoládový_dort"), QStringLiteral("Upéct."));
    insert(QStringLiteral("D"), QStringLiteral("C:\\dort"));
    // A name that reads like a truth value must still be compared as text, in either case of
    // letters.
    ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID,Nazev,Postup) VALUES ('E','True','X')"));
    // Quotes as an older version stored them, and as typed now.
    insert(QStringLiteral("F"), QStringLiteral("Dědečkův ´´nejlepší´´ řízek"), QStringLiteral("Smažíme ´do zlatova´."));
    insert(QStringLiteral("G"), QStringLiteral("Mamin \"koláč\""), QStringLiteral("Pečeme 'hodinu'."));
    // A duplicate needs both name and procedure to match, ignoring case but not accents:
    // "Svickova" does not find "Svíčková". leaveOut is the ID of the recipe being edited, so
    // recipe A is no duplicate of itself. An acute mark equals an apostrophe and two of them equal
    // a double quote, so typed quotes find the older spelling, but leaving the quotes out does
    // not.
    const struct {
        QString name, procedure, leaveOut;
        bool exists;
    } cases[] = {
        {QStringLiteral("Svíčková na smetaně"), QStringLiteral("Maso osolte a opečte."), QString(), true},
        {QStringLiteral("SVÍČKOVÁ NA SMETANĚ"), QStringLiteral("MASO OSOLTE A OPEČTE."), QString(), true},
        {QStringLiteral("svíčková na smetaně"), QStringLiteral("maso osolte a opečte."), QString(), true},
        {QStringLiteral("Svíčková na smetaně"), QStringLiteral("Maso osolte a opečte."), QStringLiteral("A"), false},
        {QStringLiteral("Svíčková na smetaně"), QStringLiteral("Maso jen osolte."), QString(), false},
        {QStringLiteral("Svickova na smetane"), QStringLiteral("Maso osolte a opečte."), QString(), false},
        {QStringLiteral("Bez postupu"), QString(), QString(), true}, // no procedure counts as ""
        {QStringLiteral("Babiččin 'koláč'"), QString(), QStringLiteral("x'y"), false},
        // Wildcards in a name are letters like any other.
        {QStringLiteral("100% čokoládový_dort"), QStringLiteral("Upéct."), QString(), true},
        {QStringLiteral("100x čokoládovýxdort"), QStringLiteral("Upéct."), QString(), false},
        {QStringLiteral("%"), QStringLiteral("Upéct."), QString(), false},
        {QStringLiteral("C:\\dort"), QStringLiteral(""), QString(), true},
        {QStringLiteral("TRUE"), QStringLiteral("x"), QString(), true},
        {QStringLiteral("Dědečkův \"nejlepší\" řízek"), QStringLiteral("Smažíme 'do zlatova'."), QString(), true},
        {QStringLiteral("Dědečkův ´´nejlepší´´ řízek"), QStringLiteral("Smažíme ´do zlatova´."), QString(), true},
        {QStringLiteral("Dědečkův \"nejlepší\" řízek"), QStringLiteral("Smažíme do zlatova."), QString(), false},
        {QStringLiteral("Mamin \"koláč\""), QStringLiteral("Pečeme 'hodinu'."), QString(), true},
        {QStringLiteral("Mamin koláč"), QStringLiteral("Pečeme 'hodinu'."), QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.name) + " / " + s(c.procedure));
        EXPECT_EQ(ExistujeRecept(c.name, c.procedure, c.leaveOut), c.exists);
    }
    // Quotes, backslashes and wildcards in the texts above must not cause an error message either.
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(RecipeRecords, NazevPuvodu)
{
    const QString own = TextLokalizace(QStringLiteral("L1000"));
    const QString imported = TextLokalizace(QStringLiteral("L1001"));
    const QString web = TextLokalizace(QStringLiteral("L1002"));
    // With empty translations the reverse lookups below would merely repeat the test of an empty
    // text.
    ASSERT_FALSE(own.isEmpty());
    ASSERT_FALSE(web.isEmpty());
    // The function works in both directions: a number, even one held as text, gives the name, and
    // a name gives the number.
    EXPECT_EQ(s(NazevPuvodu(1).toString()), s(imported));
    EXPECT_EQ(s(NazevPuvodu(QStringLiteral("1")).toString()), s(imported));
    EXPECT_EQ(s(NazevPuvodu(qint64(0)).toString()), s(own));
    // Numbers outside the known origins give empty text.
    EXPECT_EQ(s(NazevPuvodu(3).toString()), "");
    EXPECT_EQ(NazevPuvodu(web.toUpper()).toInt(), 2);
    EXPECT_EQ(NazevPuvodu(web.toLower()).toInt(), 2);
    EXPECT_EQ(NazevPuvodu(imported).toInt(), 1);
    // Unknown text falls back to 0, the number of the program's own recipes.
    EXPECT_EQ(NazevPuvodu(QStringLiteral("neznámý původ")).toInt(), 0);
    EXPECT_EQ(NazevPuvodu(QStringLiteral("")).toInt(), 0);
}

TEST_F(RecipeRecords, PopisEckaASeznamEcek)
{
    // The rows go in as 102, 100, 101, so the ordered list further down cannot come from insertion
    // order.
    ExecOrFail(QStringLiteral("INSERT INTO Ecka (E,Kategorie,Popis) VALUES (102,1,'E0102')"));
    ExecOrFail(QStringLiteral("INSERT INTO Ecka (E,Kategorie,Popis) VALUES (100,1,'E0100')"));
    ExecOrFail(QStringLiteral("INSERT INTO Ecka (E,Kategorie,Popis) VALUES (101,1,'E0101')"));
    ExecOrFail(QStringLiteral("INSERT INTO Ecka (E,Kategorie,Popis) VALUES (200,2,'E0200')"));
    // The result is category and description joined by a bar, or a lone bar when nothing is found.
    // "0200" counts as the number 200, while "1 00" is not a number, although it would be 100
    // without the space.
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("100"), QStringLiteral("1|E0100")}, {QStringLiteral("0200"), QStringLiteral("2|E0200")},
        {QStringLiteral("999"), QStringLiteral("|")},       {QStringLiteral("abc"), QStringLiteral("|")},
        {QStringLiteral("1 00"), QStringLiteral("|")},      {QStringLiteral("100 OR 1=1"), QStringLiteral("|")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.in));
        EXPECT_EQ(s(PopisEcka(c.in)), s(c.out));
    }
    // PosledniSQL() gives access to the last statement, so a marker that survives the call proves
    // that none was run.
    PosledniSQL() = QStringLiteral("předtím");
    EXPECT_EQ(s(PopisEcka(QString())), "|");
    EXPECT_EQ(s(PosledniSQL()), "předtím"); // no query for an empty text

    EXPECT_EQ(s(SeznamEcek(1)), "E100,E101,E102");
    EXPECT_EQ(s(SeznamEcek(2)), "E200");
    EXPECT_EQ(s(SeznamEcek(4)), "");
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(RecipeRecords, NoveIDFromInjectedClockSerialAndRandom)
{
    const QDateTime when(QDate(2007, 2, 5), QTime(14, 3, 9));
    // An ID is eight hex digits of the serial, then day, month, year, hour, minute and second
    // without leading zeros, then the draw. For the first row that is 12AB34CD, 5, 2, 2007, 14, 3,
    // 9 and 42. The draw is the random value times 999999, cut to an integer, plus 1: 41.5 gives
    // 42, 0 gives 1, and a value just below 1 gives 999999. Without a serial the ID starts with
    // the day.
    const struct {
        std::optional<quint32> serial;
        double random;
        QString id;
    } cases[] = {
        {0x12AB34CDu, 41.5 / 999999.0, QStringLiteral("12AB34CD522007143942")},
        {0x00F1ABCDu, 41.5 / 999999.0, QStringLiteral("00F1ABCD522007143942")},
        {0x0u, 0.0, QStringLiteral("0000000052200714391")},
        {std::nullopt, 0.0, QStringLiteral("52200714391")},
        {std::nullopt, 0.9999999999, QStringLiteral("5220071439999999")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.id));
        ZdrojeID z;
        z.cas = [&] { return when; };
        z.serioveCislo = [&] { return c.serial; };
        z.nahoda = [&] { return c.random; };
        NastaveniZdrojuID(z);
        EXPECT_EQ(s(NoveID()), s(c.id));
        // The disk number is the ID's first eight characters, or empty when there is no serial.
        EXPECT_EQ(s(CisloDisku()), s(c.id.left(c.serial ? 8 : 0)));
    }
}

TEST_F(RecipeRecords, NoveIDDrawsAgainWhenTaken)
{
    // The first two values both give 42, whose ID is stored below. The third gives 499999.5, cut
    // and raised to 500000, which is free.
    std::deque<double> draws = {41.5 / 999999.0, 41.5 / 999999.0, 0.5};
    drawsFrom(draws);
    insert(QStringLiteral("12AB34CD522007143942"), QStringLiteral("Už je"));
    EXPECT_EQ(s(NoveID()), "12AB34CD5220071439500000");
    EXPECT_TRUE(draws.empty());
}

TEST_F(RecipeRecords, NoveIDsOfOneSecondDifferInTheRandomPart)
{
    ZdrojeID z;
    z.cas = [] { return QDateTime(QDate(2024, 11, 30), QTime(9, 5, 7)); };
    NastaveniZdrojuID(z); // the program's own serial and random numbers
    const QString a = NoveID(), b = NoveID();
    // The parts are 30, 11, 2024, 9, 5 and then second 7; whatever follows is the random part.
    const QString prefix = CisloDisku() + QStringLiteral("3011202495") + QStringLiteral("7");
    ASSERT_TRUE(a.startsWith(prefix)) << s(a);
    ASSERT_TRUE(b.startsWith(prefix)) << s(b);
    EXPECT_NE(a, b);
    for (const QString& id : {a, b}) {
        bool ok = false;
        // The conversion fails on anything but digits, so this also shows that nothing else
        // follows the prefix.
        const int r = id.mid(prefix.size()).toInt(&ok);
        EXPECT_TRUE(ok && r >= 1 && r <= 999999) << s(id);
    }
}

TEST_F(RecipeRecords, NoveIDDavkySkipsStoredAndRepeatedDraws)
{
    // Draws: 42 (stored), 7, 7 again, 42 again, then 8 and 9 for the ones still missing.
    std::deque<double> draws = {41.5 / 999999.0, 6.5 / 999999.0, 6.5 / 999999.0,
                                41.5 / 999999.0, 7.5 / 999999.0, 8.5 / 999999.0};
    drawsFrom(draws);
    // This stops before the second, so the endings below start with 9: "942" is second 9 and draw
    // 42, "97" is second 9 and draw 7.
    const QString den = QStringLiteral("12AB34CD522007143");
    insert(den + QStringLiteral("942"), QStringLiteral("Už je"));
    const QStringList ids = NoveIDDavky(3);
    ASSERT_EQ(ids.size(), 3);
    // The IDs come back in the order of their draws, with the stored and the repeated ones left
    // out.
    EXPECT_EQ(s(ids.join(QLatin1Char(','))),
              s(QStringList{den + QStringLiteral("97"), den + QStringLiteral("98"), den + QStringLiteral("99")}.join(
                  QLatin1Char(','))));
    // All six values are used up: three were rejected and three became IDs.
    EXPECT_TRUE(draws.empty());
    EXPECT_TRUE(NoveIDDavky(0).isEmpty());
}

TEST_F(RecipeRecords, NoveIDDavkyOfOneSecondAreAllDifferent)
{
    ZdrojeID z;
    z.cas = [] { return QDateTime(QDate(2024, 11, 30), QTime(9, 5, 7)); };
    NastaveniZdrojuID(z); // the program's own random numbers: thousands of one second collide
    // With 5000 draws out of 999999 values, about 5000 * 4999 / 2 / 999999 = 12 equal pairs are to
    // be expected, and nothing is stored that could reveal them.
    const QStringList ids = NoveIDDavky(5000);
    ASSERT_EQ(ids.size(), 5000);
    // A set drops repeats, so its full size proves that the IDs differ.
    EXPECT_EQ(QSet<QString>(ids.cbegin(), ids.cend()).size(), 5000);
}

TEST_F(RecipeRecords, SerialFromMachineIdElseTheFileSystem)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("machine-id"));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1a2b3c4d5e6f708192a3b4c5d6e7f809\n");
    // Closing writes out the buffered text, without which the function might read an empty file.
    f.close();
    // The first eight hex digits, 1a2b3c4d, become the serial, and the rest of the line is
    // ignored.
    EXPECT_EQ(SerioveCisloSystemu(good), std::optional<quint32>(0x1A2B3C4Du));
    // Without a usable machine ID the root file system's ID stands in.
    EXPECT_TRUE(SerioveCisloSystemu(dir.filePath(QStringLiteral("missing"))).has_value());
}

TEST_F(RecipeRecords, VymazaniReceptuDeletesAfterYesWithProgress)
{
    for (const char* id : {"A", "B", "C", "D"})
        insert(QString::fromLatin1(id), QStringLiteral("Recept %1").arg(QLatin1String(id)));
    RecordingProgress progress;
    // The question is asked inside the call, so the answer has to be waiting beforehand.
    Dialogs::setNextAnswer(Msg::Yes);
    EXPECT_TRUE(VymazaniReceptu(QStringLiteral("A,B,C"), &progress));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(QStringLiteral("ID='D'")), 1);

    ASSERT_EQ(Dialogs::messages().size(), 1);
    const Dialogs::Shown m = Dialogs::messages().first();
    // For several recipes the question is built from two texts and names none of them.
    EXPECT_EQ(s(m.text),
              s(TextLokalizace(QStringLiteral("11309")) + QLatin1Char(' ') + TextLokalizace(QStringLiteral("11312"))));
    EXPECT_EQ(s(m.title), s(TextLokalizace(QStringLiteral("11310"))));
    EXPECT_EQ(m.style, Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2);

    EXPECT_EQ(progress.begins, 1);
    EXPECT_EQ(progress.ends, 1);
    EXPECT_EQ(progress.maximum, 3);
    // The steps count finished recipes from 1 up to the maximum, between one begin and one end.
    EXPECT_EQ(progress.steps, QList<int>({1, 2, 3}));
    EXPECT_EQ(s(progress.caption), s(TextLokalizace(QStringLiteral("11335"))));
    EXPECT_EQ(s(progress.info), s(TextLokalizace(QStringLiteral("11335")) + QStringLiteral(" ...")));
    EXPECT_EQ(s(progress.icon), "Vymazani");
    EXPECT_FALSE(progress.caption.isEmpty());
}

TEST_F(RecipeRecords, VymazaniReceptuOneRecipeShowsItsName)
{
    insert(QStringLiteral("A"), QStringLiteral("Bábovka"));
    RecordingProgress progress;
    Dialogs::setNextAnswer(Msg::No);
    EXPECT_FALSE(VymazaniReceptu(QStringLiteral("A"), &progress));
    EXPECT_EQ(count(), 1);
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(s(Dialogs::messages().first().text),
              s(TextLokalizace(QStringLiteral("11309")) + QLatin1Char(' ') + TextLokalizace(QStringLiteral("11311"))
                + QStringLiteral("\n'Bábovka'")));

    // No answer queued: the default button, No.
    EXPECT_FALSE(VymazaniReceptu(QStringLiteral("A"), &progress));
    EXPECT_EQ(count(), 1);

    Dialogs::setNextAnswer(Msg::Yes);
    EXPECT_TRUE(VymazaniReceptu(QStringLiteral("A"), &progress));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(progress.begins, 0); // one recipe: no progress window
    EXPECT_TRUE(progress.steps.isEmpty());
}

TEST_F(RecipeRecords, VymazaniReceptuFailsWhenNothingWasDeleted)
{
    insert(QStringLiteral("A"), QStringLiteral("Bábovka"));
    Dialogs::setNextAnswer(Msg::Yes);
    // A Yes is not enough: the result is true only if a row was really deleted. Two IDs with a
    // null progress sink must work as well.
    EXPECT_FALSE(VymazaniReceptu(QStringLiteral("neni,takovy"), nullptr));
    Dialogs::setNextAnswer(Msg::Yes);
    // An empty list still asks, with the wording for several recipes.
    EXPECT_FALSE(VymazaniReceptu(QString(), nullptr));
    EXPECT_EQ(s(Dialogs::messages().last().text),
              s(TextLokalizace(QStringLiteral("11309")) + QLatin1Char(' ') + TextLokalizace(QStringLiteral("11312"))));
    Dialogs::setNextAnswer(Msg::Yes);
    EXPECT_FALSE(VymazaniReceptu(QStringLiteral("x' OR '1'='1"), nullptr));
    // The ID with quotes was compared as plain text, so recipe A is still there.
    EXPECT_EQ(count(), 1);
}
