// The saving step: field and category rules, duplicates, counters and result texts, package
// versions and pictures, refused and failed rows.
#include "ImportExportSupport.h"

#include "core/AppConfig.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/RecipeRecords.h"
#include "imports/ImportSaving.h"
#include "archives/Packages.h"
#include "imports/IndexDuplicit.h"
#include "support/Seed.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
// Builds import records in memory, saves them with UlozeniImportu and compares three results: the
// counters and text it returns, the rows then read back from Recepty, and the values it writes
// back into the records. The tests share one pair of members, the choices in volby and the records
// in data, and the records() helper replaces both. Anything else a test needs there, such as the
// package version or one category for all, therefore has to be set after that call and before the
// save. One test leaves the saving out and holds the in-memory duplicate index against the
// database query it must agree with.
std::string s(const QString& q)
{
    return q.toStdString();
}

// Starts every test with no recipes and no category conversions, so that totals such as
// RecipeCount() and the outcome of a category name depend only on what the test itself puts in.
class Saving : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        ExecOrFail("DELETE FROM Recepty");
        ExecOrFail("DELETE FROM Konverze");
    }
    // Records of `fields` values each, field order `order`.
    void records(const QString& type, const QString& order, const QVector<QStringList>& rows)
    {
        // Both members start afresh here, so a category choice or package version left by an
        // earlier block of the same test cannot leak into the next one.
        volby = VolbyImportu();
        volby[SlotImportu::Typ] = type;
        volby[SlotImportu::PoradiPoli] = order;
        // The first row sets the width for all of them. With no rows the width is 1, which gives
        // an array of one field and no records rather than one without fields.
        const int fields = rows.isEmpty() ? 1 : static_cast<int>(rows.first().size());
        data = DataImportu();
        data.zaznamy = PoleImportu(fields, static_cast<int>(rows.size()));
        // The array is addressed as (field, record), the reverse of rows[r][f]. value(f) gives an
        // empty string past the end of a row, so a row shorter than the first is filled up with
        // empty cells.
        for (int r = 0; r < rows.size(); ++r)
            for (int f = 0; f < fields; ++f)
                data.zaznamy(f, r) = rows[r].value(f);
    }
    // The IDs of the stored recipes whose name is `name`.
    QString idOf(const QString& name)
    {
        // The literal goes through LiteralSQL because a name may hold an apostrophe, as "Guláš's"
        // does. Only the first match is read, so a name looked up here should be unique within its
        // test.
        SqlQuery q(*Spojeni(), "SELECT ID FROM Recepty WHERE Nazev=" + LiteralSQL(name));
        return q.next() ? q.text(0) : QString();
    }
    VolbyImportu volby;
    DataImportu data;
    VolbyUlozeni off;
};

// Taking an initializer_list of QString makes each element one cell, so a row of two literals
// cannot be read as a pair of iterators by a container constructor.
QStringList values(std::initializer_list<QString> v)
{
    return QStringList(v);
}
}

TEST_F(Saving, FieldRulesOfADelimitedImport)
{
    // Values find their column by position in this order: the sixth value of a row stands under NO
    // and is dropped, the seventh is its Kategorie.
    records(
        "CSV",
        "Nazev;Hodnoceni;Vyzkouseno;PocetOsob;Autor;NO;Kategorie;Suroviny;Postup;Poznamka;Obrazek;Narocnost;CasovaNarocnost",
        {
            values({" Guláš's \"nej\" ", "3", "1", "4", "Máma\nJá", "ignored", "", "1/2 kg masa", "Dusíme\n1/2 hodiny.", "p",
                    "g.jpg", "2,4", "90"}),
            values({"R4", "4", "2", "x", "", "", "", "", "", "", "", "-1", "2,5"}),
            values({"Rm1", "-1", "", "2,5", "", "", "", "", "", "", "", "", ""}),
            values({"Rx", "x", "", "", "", "", "", "", "", "", "", "3,7", "99999999999"}),
            values({"", "", "", "", "", "", "", "", "", "", "", "", ""}), // wholly empty: not counted
            values({"", "", "", "", "", "data only in a column not imported", "", "", "", "", "", "", ""}),
            values({"", "", "", "", "", "", "", "", "x", "", "", "", ""}), // no name: stored as NULL
        });
    const VysledekUlozeni v = UlozeniImportu(volby, data, off);
    // Seven rows go in. The wholly empty one and the one with data only under NO appear in no
    // counter, which leaves five.
    EXPECT_EQ(v.ulozeno, 5);
    EXPECT_EQ(v.duplicity + v.odmitnuto + v.selhalo, 0);
    EXPECT_EQ(RecipeCount(), 5);

    // The lookup uses the name without the blanks around it in the record; had they been stored,
    // the result would be empty and the assertion below would stop the test.
    const QStringList g = StoredRecipe(idOf(QStringLiteral("Guláš's \"nej\"")));
    ASSERT_FALSE(g.isEmpty());
    EXPECT_EQ(s(g[cHodnoceni]), "3");
    EXPECT_EQ(s(g[cVyzkouseno]), "1");
    EXPECT_EQ(s(g[cPocetOsob]), "4");
    // A lone line feed is stored as a carriage return and line feed, here and in the procedure
    // below.
    EXPECT_EQ(s(g[cAutor]), s(QStringLiteral("Máma\r\nJá")));
    EXPECT_EQ(s(g[cKategorie]), "17");         // no category value, no all-into choice
    EXPECT_EQ(s(g[cSuroviny]), "1/2 kg masa"); // the options are off
    EXPECT_EQ(s(g[cPostup]), "Dusíme\r\n1/2 hodiny.");
    EXPECT_EQ(s(g[cObrazek]), "g.jpg");
    EXPECT_EQ(s(g[cNarocnost]), "2");
    EXPECT_EQ(s(g[cCas]), "90");
    EXPECT_EQ(s(g[cPuvod]), "1"); // imported, never the user's own
    // SQLite keeps a type with each value, so typeof shows that the date went in as a number and
    // not as text that looks like one. Any of the rows will do.
    SqlQuery datum(*Spojeni(), "SELECT typeof(Datum), Datum FROM Recepty LIMIT 1");
    ASSERT_TRUE(datum.next());
    EXPECT_EQ(s(datum.text(0)), "integer");
    EXPECT_EQ(datum.integer(1), TodayDayNumber());

    // Ratings "3", "4", "-1", "x" give 3, 0, 0, 0; tried flags "1", "2", "" give 1, 0, 0.
    const QStringList r4 = StoredRecipe(idOf("R4"));
    EXPECT_EQ(s(r4[cHodnoceni]), "0");
    EXPECT_EQ(s(r4[cVyzkouseno]), "0");
    EXPECT_EQ(s(r4[cPocetOsob]), "0");
    EXPECT_EQ(s(r4[cNarocnost]), "0");
    EXPECT_EQ(s(r4[cCas]), "2"); // 2,5 is a number: whole, halves to even
    EXPECT_EQ(s(StoredRecipe(idOf("Rm1"))[cHodnoceni]), "0");
    // The same rounding as for the time: "2,5" persons give 2, while the "x" of R4 gives 0.
    EXPECT_EQ(s(StoredRecipe(idOf("Rm1"))[cPocetOsob]), "2");
    EXPECT_EQ(s(StoredRecipe(idOf("Rx"))[cHodnoceni]), "0");
    // "3,7" is stored neither cut to 3 nor rounded to 4 but as 0, whereas "2,4" in the first row
    // gives 2.
    EXPECT_EQ(s(StoredRecipe(idOf("Rx"))[cNarocnost]), "0");
    EXPECT_EQ(s(StoredRecipe(idOf("Rx"))[cCas]), "0"); // beyond a whole-number column
    // A missing name has to be tested with IS NULL: a comparison with = never matches NULL, so
    // idOf() could not find this row.
    SqlQuery nameless(*Spojeni(), "SELECT COUNT(*) FROM Recepty WHERE Nazev IS NULL AND Postup='x'");
    ASSERT_TRUE(nameless.next());
    EXPECT_EQ(nameless.integer(0), 1);
    // The Yes/No values are written back as stored.
    EXPECT_EQ(s(data.zaznamy(2, 1)), "0");

    // Only the line for stored recipes follows the heading; a counter that is zero adds no line.
    EXPECT_EQ(s(v.text), s(TextLokalizace("IM025") + ".\r\n" + TextLokalizace("IM026") + ": 5."));
    EXPECT_TRUE(v.uspech());
}

TEST_F(Saving, ImportOptionsCleanIngredientsNamesAndFractions)
{
    records("TXT", "Nazev;Suroviny;Postup", {values({"SMAŽENÝ SÝR", "2 vejce, 1/2 l mléka; sůl", "Smažíme 1/2 hodiny."})});
    VolbyUlozeni on;
    // All three options run together, because their results meet in one text: the fraction option
    // produces a decimal comma in the very field that is split at commas.
    on.upravaSurovin = on.konverzeZlomku = on.prevodNaMale = true;
    ASSERT_EQ(UlozeniImportu(volby, data, on).ulozeno, 1);
    SqlQuery q(*Spojeni(), "SELECT Nazev,Suroviny,Postup FROM Recepty");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(s(q.text(0)), s(QStringLiteral("Smažený sýr")));
    // The comma after "vejce" becomes a line break, but the one in "0,5", made from 1/2, does not,
    // and the semicolon stays as it is.
    EXPECT_EQ(s(q.text(1)), s(QStringLiteral("2 vejce\r\n0,5 l mléka; sůl")));
    EXPECT_EQ(s(q.text(2)), "Smažíme 0,5 hodiny.");
}

TEST_F(Saving, CategoryRule)
{
    const QString polevky = NazvyKategorii(2);
    // The conversions cover a usable target (4), a number that is not accepted as a recipe's
    // category (3) and one out of range (99). The last two end in 17, like an unknown name.
    ExecOrFail("INSERT INTO Konverze (Nazev,Kategorie) VALUES ('hlavní jídlo',4),('skupina',3),('mimo',99)");
    Dialogs::clear();
    records("CSV", "Nazev;Kategorie",
            {values({"a", polevky.toUpper()}), values({"b", QStringLiteral("HLAVNÍ JÍDLO")}), values({"c", "neznámá"}),
             values({"d", "5"}), values({"e", "99"}), values({"f", "skupina"}), values({"g", "mimo"}),
             values({"h", "2,5"})});
    // A doubtful category never costs the recipe: all eight are stored, five of them under 17.
    EXPECT_EQ(UlozeniImportu(volby, data, off).ulozeno, 8);
    const struct {
        const char* name;
        // "5" is taken as a number, but "2,5" is not rounded the way the number of persons is; it
        // falls back to 17. The names of a and b match although they are in capitals.
        const char* category;
    } cases[] = {{"a", "2"}, {"b", "4"}, {"c", "17"}, {"d", "5"}, {"e", "17"}, {"f", "17"}, {"g", "17"}, {"h", "17"}};
    for (const auto& c : cases)
        EXPECT_EQ(s(StoredRecipe(idOf(c.name))[cKategorie]), c.category) << c.name;
    EXPECT_TRUE(ShownMessages().isEmpty()); // out-of-range numbers are silent

    // All into one category, with or without a category column.
    records("CSV", "Nazev;Kategorie", {values({"i", "5"})});
    // The choice for all wins even over a valid value: the record's own 5 is replaced by 12.
    volby[SlotImportu::KategorieVse] = "12";
    UlozeniImportu(volby, data, off);
    EXPECT_EQ(s(StoredRecipe(idOf("i"))[cKategorie]), "12");
    records("TGX", "Nazev", {values({"j"})});
    volby[SlotImportu::KategorieVse] = "14";
    UlozeniImportu(volby, data, off);
    EXPECT_EQ(s(StoredRecipe(idOf("j"))[cKategorie]), "14");
    // A package has no category step: an earlier run's choice does not count.
    records("MVF", "ID;Kategorie;Nazev", {values({"P1", "23", "k"}), values({"P2", "x", "l"}), values({"P3", "3", "m"})});
    volby[SlotImportu::KategorieVse] = "14";
    data.verzeBalicku = 1;
    UlozeniImportu(volby, data, off);
    // 23 is kept although 14 was chosen for all. P2 with "x" and P3 with 3 fall back to 17, the
    // same result as for a delimited file.
    EXPECT_EQ(s(StoredRecipe("P1")[cKategorie]), "23");
    EXPECT_EQ(s(StoredRecipe("P2")[cKategorie]), "17");
    EXPECT_EQ(s(StoredRecipe("P3")[cKategorie]), "17");
    EXPECT_EQ(s(data.zaznamy(1, 1)), "17"); // written back
}

TEST_F(Saving, DuplicatesRefusedAndCounters)
{
    // The recipe to collide with. Its procedure is set separately, because a duplicate needs both
    // name and procedure to match, regardless of case, accented letters included.
    SeedRecipes({Recipe("S1", QStringLiteral("Guláš"), 1, 1, 0, 0, false, false, false, 0)});
    ExecOrFail("UPDATE Recepty SET Postup='Dusíme.' WHERE ID='S1'");
    records("MVF", "ID;Nazev;Postup",
            {values({"N1", QStringLiteral("GULÁŠ"), QStringLiteral("DUSÍME.")}), // duplicate of S1
             values({"S1", "Jiný", "x"}),                                        // an ID already stored: refused
             values({"", "Bez ID", "y"}),                                        // gets a new ID
             values({"N2", "Nový", "z"}), values({"N3", "Nový", "z"})});         // a duplicate of the one just stored
    data.verzeBalicku = 1;
    VolbyUlozeni dup;
    dup.bezDuplicit = true;
    const VysledekUlozeni v = UlozeniImportu(volby, data, dup);
    // "Bez ID" and N2 are stored. With two duplicates and one refusal that accounts for all five
    // rows.
    EXPECT_EQ(v.ulozeno, 2);
    // N1 matches a recipe from before the import, N3 one stored moments earlier in the same run,
    // so the test for duplicates has to take in new recipes as it goes.
    EXPECT_EQ(v.duplicity, 2);
    // The row with ID S1 has another name and procedure, so it is no duplicate; it is turned away
    // for its ID alone and does not count as a failure.
    EXPECT_EQ(v.odmitnuto, 1);
    EXPECT_EQ(v.selhalo, 0);
    EXPECT_FALSE(idOf("Bez ID").isEmpty());
    EXPECT_EQ(s(v.text), s(TextLokalizace("IM025") + ".\r\n" + TextLokalizace("IM026") + ": 2.\r\n" + TextLokalizace("IM028")
                           + ": 2.\r\n" + TextLokalizace("IM030") + ": 1."));

    // With the test off the same recipe is stored again.
    records("CSV", "Nazev;Postup", {values({QStringLiteral("Guláš"), QStringLiteral("Dusíme.")})});
    EXPECT_EQ(UlozeniImportu(volby, data, off).ulozeno, 1);

    // Nothing stored: "IM027" and the lines of what happened.
    records("MVF", "ID;Nazev", {values({"S1", "x"})});
    data.verzeBalicku = 1;
    const VysledekUlozeni none = UlozeniImportu(volby, data, off);
    EXPECT_FALSE(none.uspech());
    EXPECT_EQ(s(none.text), s(TextLokalizace("IM027") + ".\r\n" + TextLokalizace("IM030") + ": 1."));

    // Every column "NO": nothing stored, nothing counted.
    records("CSV", "NO;NO", {values({"a", "b"})});
    const VysledekUlozeni nothing = UlozeniImportu(volby, data, off);
    EXPECT_EQ(s(nothing.text), s(TextLokalizace("IM027") + "."));
    // No records at all gives the same text as records without a usable column.
    records("CSV", "Nazev", {});
    EXPECT_EQ(s(UlozeniImportu(volby, data, off).text), s(TextLokalizace("IM027") + "."));
}

TEST_F(Saving, DuplicateIndexAnswersAsExistujeRecept)
{
    // The names cover accented capitals, a missing name, the characters LIKE treats specially and
    // a word that could pass for a truth value.
    const QString names[] = {QStringLiteral("Guláš"), QStringLiteral("ŘÍZEK"), QString(), QStringLiteral("50%_sleva\\"),
                             QStringLiteral("True")};
    int n = 0;
    for (const QString& name : names)
        SeedRecipes({Recipe(QStringLiteral("D%1").arg(n++), name, 1, 1, 0, 0, false, false, false, 0)});
    // D2, the one without a name, is left out, so the two probes with an empty name differ only in
    // whether a procedure is given.
    ExecOrFail(QStringLiteral("UPDATE Recepty SET Postup='Vaříme ŽLUŤOUČKÉ.' WHERE ID IN ('D0','D1','D3','D4')"));
    IndexDuplicit index;
    ASSERT_TRUE(index.nacteni(*Spojeni()));
    EXPECT_EQ(index.pocet(), 5);
    const struct {
        QString name, procedure;
    } probes[] = {
        {QStringLiteral("guláš"), QStringLiteral("vaříme žluťoučké.")},
        {QStringLiteral("GULÁŠ"), QStringLiteral("Vaříme")},
        {QStringLiteral("řízek"), QStringLiteral("VAŘÍME ŽLUŤOUČKÉ.")},
        {QString(), QString()},
        {QString(), QStringLiteral("x")},
        {QStringLiteral("50%_SLEVA\\"), QStringLiteral("vaříme žluťoučké.")},
        {QStringLiteral("50x_sleva\\"), QStringLiteral("vaříme žluťoučké.")},
        {QStringLiteral("true"), QStringLiteral("vaříme žluťoučké.")},
        {QStringLiteral("Gulas"), QStringLiteral("vaříme žluťoučké.")},
    };
    // The expected answer comes from the query and is not written down, so a change to the
    // matching rule in only one of the two places fails here.
    for (const auto& p : probes)
        EXPECT_EQ(index.existuje(p.name, p.procedure), ExistujeRecept(p.name, p.procedure, QString()))
            << s(p.name) << " / " << s(p.procedure);
    // This changes the index alone, nothing is written to the database. From here to the removal
    // the two would give different answers for this pair.
    index.pridat("X", "y");
    EXPECT_TRUE(index.existuje("x", "Y"));
    index.odebrat("X", "y");
    EXPECT_FALSE(index.existuje("x", "Y"));
}

TEST_F(Saving, PackageVersionsAndPictures)
{
    // The three cases: novy.jpg is only in the unpacked package, stary.jpg is there and in
    // Pictures with other contents, chybi.jpg is in neither.
    WriteAll(tmpZip("novy.jpg"), "NEW");
    WriteAll(tmpZip("stary.jpg"), "FROM PACKAGE");
    WriteAll(path("Pictures/stary.jpg"), "ALREADY THERE");
    records("MVF", PoradiPoliMVF(16),
            {values({"P1", "21", "A", "", "", "4", "10", "1", "0", "", "1", " novy.jpg ", "0", "0", "", "0"}),
             values({"P2", "21", "B", "", "", "4", "10", "1", "0", "", "0", "stary.jpg", "0", "0", "", "1"}),
             values({"P3", "21", "C", "", "", "4", "10", "1", "0", "", "0", "chybi.jpg", "0", "0", "", "0"})});
    data.verzeBalicku = 1;
    const VysledekUlozeni v = UlozeniImportu(volby, data, off);
    EXPECT_EQ(v.ulozeno, 3);
    EXPECT_EQ(ReadAll(path("Pictures/novy.jpg")), QByteArray("NEW"));
    EXPECT_EQ(ReadAll(path("Pictures/stary.jpg")), QByteArray("ALREADY THERE")); // not overwritten
    EXPECT_FALSE(QFile::exists(path("Pictures/chybi.jpg")));
    EXPECT_EQ(s(StoredRecipe("P1")[cObrazek]), "novy.jpg"); // the name it was put in place under
    EXPECT_EQ(s(StoredRecipe("P3")[cObrazek]), "");         // none names a picture that is not there
    // Only chybi.jpg counts as missing. stary.jpg was not copied, but a file of that name is in
    // place, so P2 keeps it.
    EXPECT_EQ(v.chybiObrazku, 1);
    EXPECT_EQ(s(StoredRecipe("P2")[cObrazek]), "stary.jpg");
    EXPECT_EQ(s(StoredRecipe("P2")[cNeprepocitavat]), "1");

    // A package of a newer version: nothing stored, the text with the web site.
    records("MVF", PoradiPoliMVF(16), {values({"Q1", "21", "A"})});
    data.balicekNovejsi = true;
    data.verzeBalicku = 2;
    const VysledekUlozeni refused = UlozeniImportu(volby, data, off);
    // The refusal has its own flag, since no record was looked at and the counters could not tell
    // it from an empty import.
    EXPECT_TRUE(refused.balicekOdmitnut);
    EXPECT_FALSE(refused.uspech());
    EXPECT_EQ(s(refused.text), s(TextLokalizace("IM032") + "!\r\n" + TextLokalizace("IM033") + " '" + AppConfig::webBaseUrl()
                                 + "' " + TextLokalizace("IM034") + "."));
    EXPECT_TRUE(StoredRecipe("Q1").isEmpty());
}

TEST_F(Saving, AFailureThatIsNoRefusalCountsAsFailedAndIsToldOnce)
{
    // A trigger calls a function that fails with the code it is given, for the names "X...".
    static int code = 0;
    sqlite3_create_function(
        Spojeni()->handle(), "selhani", 0, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_error_code(ctx, code); }, nullptr, nullptr);
    // A TEMP trigger belongs to this connection, the one the function is registered on. The error
    // raised in its SELECT makes the INSERT itself fail.
    ASSERT_TRUE(Spojeni()->exec(
        "CREATE TEMP TRIGGER selhava BEFORE INSERT ON Recepty WHEN NEW.Nazev LIKE 'X%' BEGIN SELECT selhani(); END"));
    const struct {
        int code;
        int stored, failed;
    } cases[] = {
        // The first failure ends the batch and the import: nothing of the batch stays, even where
        // the database kept the transaction open, and the rest is not tried.
        {SQLITE_PERM, 0, 4},
        {SQLITE_IOERR, 0, 4}, // the database rolls the transaction back itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ExecOrFail("DELETE FROM Recepty");
        code = c.code;
        Dialogs::clear();
        records("CSV", "Nazev", {values({"A"}), values({"X1"}), values({"B"}), values({"X2"})});
        const VysledekUlozeni v = UlozeniImportu(volby, data, off);
        EXPECT_EQ(v.ulozeno, c.stored);
        // A had been inserted before X1 failed and is undone with the batch; B and X2 are never
        // tried. All four count as failed, so the counters still add up to the records given.
        EXPECT_EQ(v.selhalo, c.failed);
        EXPECT_EQ(RecipeCount(), c.stored);
        EXPECT_EQ(ShownMessages().size(), 1); // told once, not once per record
        EXPECT_TRUE(v.text.contains(TextLokalizace("IM029") + ": " + QString::number(c.failed) + "."));
        EXPECT_EQ(v.uspech(), c.stored > 0);
    }

    // The batches committed before the failure stay; the message names the reason.
    ExecOrFail("DELETE FROM Recepty");
    code = SQLITE_FULL;
    Dialogs::clear();
    // The first batch is full and commits; the second holds 1500 good rows, X1 and B. This needs a
    // batch size above 1500: with a smaller one X1 would fall into a later batch and more recipes
    // would stay.
    QVector<QStringList> rows(kZaznamuVTransakci + 1500, values({"A"}));
    rows << values({"X1"}) << values({"B"});
    records("CSV", "Nazev", rows);
    const VysledekUlozeni v = UlozeniImportu(volby, data, off);
    EXPECT_EQ(v.ulozeno, kZaznamuVTransakci);
    // 1500 rows undone, the failing one and the one after it: 1500 + 1 + 1.
    EXPECT_EQ(v.selhalo, 1502);
    EXPECT_EQ(RecipeCount(), kZaznamuVTransakci);
    ASSERT_EQ(ShownMessages().size(), 1);
    EXPECT_EQ(s(ShownMessages().first()),
              "Import se zastavil. Recepty uložené před chybou v kuchařce zůstávají, ostatní se neuložily. "
              "Důvod: na disku není dost místa. "
              "Uvolněte místo na disku, například smažte nepotřebné soubory nebo vysypte koš, a zkuste to znovu.");
    EXPECT_TRUE(Spojeni()->exec("DROP TRIGGER selhava"));
}
