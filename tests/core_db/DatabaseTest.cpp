/*
 * Runs SQL text through the program's database functions and checks what comes back: a value,
 * True, a refusal or a failure. The fixture starts the core and stores one recipe, 'A1', which
 * most cases read or change. Where silence is part of the result, the tests also look at the
 * recorded messages, so that list is emptied once setup is done. A second connection, opened on a
 * copied file, hands its failures to the caller through SqlFailure.
 */
#include "support/ProgramFolderFixture.h"

#include "core/Database.h"
#include "core/Dialogs.h"

#include <QFile>

namespace {
QString text(const QVariant& v)
{
    return VariantText(v);
}
}

// Gives each test a running core, the recipe 'A1' in Recepty and an empty message list.
class DatabaseTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        // Autor stays NULL for the check that NULL reads as empty text. The two flags differ, 1
        // and 0, so that reading them back shows both True and False.
        ExecOrFail("INSERT INTO Recepty (ID, Nazev, Kategorie, Vyzkouseno, Oblibeny, Autor) "
                   "VALUES ('A1', 'Řízek', 21, 1, 0, NULL)");
        // Whatever startup recorded must not count in tests that expect no message or exactly one.
        Dialogs::clear();
    }
};

TEST_F(DatabaseTest, ResultTable)
{
    // Statements are told by their first six letters, in any case.
    EXPECT_EQ(ProvedeniSQL("update Recepty SET Nazev = 'Řízek' WHERE ID = 'A1'"), QVariant(true));
    EXPECT_EQ(text(ProvedeniSQL("SELECT Nazev FROM Recepty WHERE ID = 'A1'")), "Řízek");
    // A missing row and a NULL field both come back as an empty string, so a caller cannot tell
    // them apart by the value.
    EXPECT_EQ(ProvedeniSQL("SELECT Nazev FROM Recepty WHERE ID = 'nic'"), QVariant(QString("")));
    EXPECT_EQ(ProvedeniSQL("SELECT Autor FROM Recepty WHERE ID = 'A1'"), QVariant(QString("")));
    EXPECT_EQ(text(ProvedeniSQL("SELECT Kategorie FROM Recepty WHERE ID = 'A1'")), "21");
    // The last statement is kept with a closing semicolon that the call itself did not have.
    EXPECT_EQ(PosledniSQL(), "SELECT Kategorie FROM Recepty WHERE ID = 'A1';");
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    // What the database refuses comes back as 40002 without a message.
    EXPECT_TRUE(JeOdmitnuto(ProvedeniSQL("SELEKT * FROM Recepty")));
    // This insert and the next are refused for their data, not their syntax: 'abc' does not fit
    // Kategorie, and the ID 'A1' is already taken.
    EXPECT_TRUE(JeOdmitnuto(ProvedeniSQL("INSERT INTO Recepty (ID, Kategorie) VALUES ('B', 'abc')")));
    EXPECT_TRUE(JeOdmitnuto(ProvedeniSQL("INSERT INTO Recepty (ID) VALUES ('A1')")));
    EXPECT_TRUE(JeOdmitnuto(ProvedeniSQL("SELECT * FROM NeniTabulka")));
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    // A closed connection is a failure with the common error box.
    UzavreniDatabaze();
    EXPECT_TRUE(JeSelhani(ProvedeniSQL("SELECT 1")));
    // ASSERT ends the test here if the list is empty, because the lines below index its first
    // entry.
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages()[0].title, "Chyba programu");
    EXPECT_TRUE(Dialogs::messages()[0].text.startsWith("V programu došlo k následující chybě: "));
    EXPECT_TRUE(Dialogs::messages()[0].style & Msg::Critical);
}

TEST_F(DatabaseTest, LongTextsAreReadWhole)
{
    // The phrase has 20 characters, so the text has 200,000. Its accented letter and closing space
    // would also show a wrong length or a trimmed end.
    const QString longText = QString("Mouka, cukr, máslo. ").repeated(10000);
    ExecOrFail("UPDATE Recepty SET Postup = " + HodnotaSQL(longText) + " WHERE ID = 'A1'");
    EXPECT_EQ(text(ProvedeniSQL("SELECT Postup FROM Recepty WHERE ID = 'A1'")), longText);
}

TEST_F(DatabaseTest, YesNoReadsBackAsBoolean)
{
    // The stored 1 reads back as True, while Kategorie in the same table reads as the number 21.
    EXPECT_EQ(text(ProvedeniSQL("SELECT Vyzkouseno FROM Recepty WHERE ID = 'A1'")), "True");
    EXPECT_EQ(text(ProvedeniSQL("SELECT Oblibeny FROM Recepty WHERE ID = 'A1'")), "False");
    // HodnotaSQL turns the word True into '1'. The column gets a quoted digit and must still read
    // as True and match the bare 1 in the WHERE below.
    ExecOrFail("UPDATE Recepty SET Oblibeny = " + HodnotaSQL("True") + " WHERE ID = 'A1'");
    EXPECT_EQ(text(ProvedeniSQL("SELECT Oblibeny FROM Recepty WHERE ID = 'A1'")), "True");
    EXPECT_EQ(text(ProvedeniSQL("SELECT count(*) FROM Recepty WHERE Oblibeny=1")), "1");
}

TEST_F(DatabaseTest, CzechLikeAndCase)
{
    // SQLite's built-in LIKE, lower and upper fold ASCII letters only, so the rows with Ř, Ž or Č
    // need versions that know Czech. With '!' as the escape, '!%' is a literal percent sign:
    // '%100!%%' matches '100% kakao' but not '100 kakao'.
    struct Case {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"SELECT 'Ř' LIKE 'ř'", "1"},
        {"SELECT 'ŽLUŤOUČKÝ KŮŇ' LIKE '%žluťoučký%'", "1"},
        {"SELECT 'Šťovík' LIKE 'š_ovík'", "1"},
        {"SELECT 'mouka' LIKE 'mák%'", "0"},
        {"SELECT '100% kakao' LIKE '%100!%%' ESCAPE '!'", "1"},
        {"SELECT '100 kakao' LIKE '%100!%%' ESCAPE '!'", "0"},
        {"SELECT lower('ČÁSTEČNĚ')", "částečně"},
        {"SELECT upper('řeřicha')", "ŘEŘICHA"},
        {"SELECT count(*) FROM Recepty WHERE Nazev LIKE '%ŘÍZ%'", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(ProvedeniSQL(QString::fromUtf8(c.sql))), QString::fromUtf8(c.expected)) << c.sql;
}

TEST_F(DatabaseTest, CzechCollationSortsNames)
{
    // The names go in unsorted, so the order read back can come only from the collation.
    for (const char* name : {"chléb", "Hrnec", "cibule", "Čočka", "dýně", "ústřice", "Zelí", "řepa"})
        ExecOrFail("INSERT INTO Recepty (ID, Nazev) VALUES (" + HodnotaSQL(QString::fromUtf8(name) + "-id") + ", "
                   + HodnotaSQL(QString::fromUtf8(name)) + ")");
    // The fixture's own recipe is left out, since it would add a ninth name. VysledekDotazu below
    // reads the result opened here, hence the ASSERT.
    ASSERT_TRUE(OtevreniVysledku("SELECT Nazev FROM Recepty WHERE ID <> 'A1' ORDER BY Nazev COLLATE CZECH"));
    QStringList order;
    for (ResultSet& r = VysledekDotazu(); !r.eof(); r.moveNext())
        order << r.text(0);
    // Czech sorts ch after h and č after c, and letter case does not split the list, so Hrnec
    // comes before chléb and cibule before Čočka. A byte order would put Hrnec and Zelí first and
    // the names with an accented first letter last.
    EXPECT_EQ(order, QStringList({"cibule", "Čočka", "dýně", "Hrnec", "chléb", "řepa", "ústřice", "Zelí"}));
}

TEST(HodnotaSQL, Literals)
{
    // Empty text and an invalid variant become an unquoted NULL, so an emptied field is stored as
    // NULL and not as ''. True and False become '1' and '0', whether given as text or as bool.
    EXPECT_EQ(HodnotaSQL(QString("")), "NULL");
    EXPECT_EQ(HodnotaSQL(QVariant()), "NULL");
    EXPECT_EQ(HodnotaSQL(QString("True")), "'1'");
    EXPECT_EQ(HodnotaSQL(true), "'1'");
    EXPECT_EQ(HodnotaSQL(QString("False")), "'0'");
    EXPECT_EQ(HodnotaSQL(false), "'0'");
    // Each quote inside the text is doubled, so the literal ends only at its own closing quote.
    // Numbers are quoted too, which relies on the column turning them back into numbers.
    EXPECT_EQ(HodnotaSQL(QString("O'Brien's")), "'O''Brien''s'");
    EXPECT_EQ(HodnotaSQL(16760767), "'16760767'");
    EXPECT_EQ(HodnotaSQL(QString("x'); DROP TABLE Recepty; --")), "'x''); DROP TABLE Recepty; --'");
}

TEST_F(ProgramFolderFixture, SecondConnectionReportsFailuresToCaller)
{
    startCore();
    SqlFailure f;
    // The second connection is not open yet, so even SELECT 1 fails. The failure goes into f and
    // no message is recorded.
    EXPECT_TRUE(JeSelhani(ProvedeniSQLZalohy("SELECT 1", &f)));
    // The second connection works on databackup.dnk, so the copy must be in place before it is
    // opened.
    QFile::copy(path("bdf.ctf"), path("databackup.dnk"));
    OtevreniZalohyDatabaze();
    ASSERT_FALSE(ChybaDatabaze());
    EXPECT_EQ(ProvedeniSQLZalohy("INSERT INTO Web (ID, Nazev) VALUES (1, 'x')", &f), QVariant(true));
    EXPECT_EQ(VariantText(ProvedeniSQLZalohy("SELECT Nazev FROM Web", &f)), "x");
    // Reset, so that the code left by the first failure cannot satisfy the check below.
    f = SqlFailure();
    // Here a query without a row is a failure, whereas ProvedeniSQL returns an empty string for
    // it.
    EXPECT_TRUE(JeSelhani(ProvedeniSQLZalohy("SELECT Nazev FROM Web WHERE ID = 2", &f)));
    EXPECT_NE(f.code, 0);
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(DatabaseTest, AStatementTextRunsOneStatementOnly)
{
    const QString ecka = text(ProvedeniSQL("SELECT count(*) FROM Ecka"));
    // With an empty Ecka, a DELETE that slipped through would leave the count unchanged and go
    // unnoticed.
    ASSERT_NE(ecka, "0");
    // Semicolons and white space after the statement still count as one statement. A trailing
    // comment is refused just like a second statement.
    struct Case {
        const char* sql;
        bool runs; // otherwise refused with 40002 and nothing of it runs
    } cases[] = {
        {"UPDATE Recepty SET Nazev = 'Změněno' WHERE ID = 'A1'; DELETE FROM Ecka", false},
        {"UPDATE Recepty SET Nazev = 'Změněno' WHERE ID = 'A1';DELETE FROM Ecka;", false},
        {"INSERT INTO Web (ID, Nazev, Odkaz) VALUES (99, 'a', 'b'); DELETE FROM Ecka", false},
        {"DELETE FROM Recepty WHERE ID = 'A1'; DELETE FROM Ecka", false},
        {"UPDATE Recepty SET Nazev = 'Změněno' WHERE ID = 'A1'; -- poznámka", false},
        {"SELECT count(*) FROM Ecka; DELETE FROM Ecka", false},
        {"SELECT count(*) FROM Ecka;; DELETE FROM Ecka", false},
        {"UPDATE Recepty SET Nazev = 'Změněno' WHERE ID = 'A1'", true},
        {"UPDATE Recepty SET Nazev = 'Změněno' WHERE ID = 'A1';", true},
        {"UPDATE Recepty SET Nazev = 'Změněno' WHERE ID = 'A1' ; ;\r\n", true},
        {"SELECT count(*) FROM Ecka ;  ", true},
    };
    for (const Case& c : cases) {
        // Puts the name back, so that a change made by the case before cannot pass for this one's.
        ExecOrFail("UPDATE Recepty SET Nazev = 'Řízek' WHERE ID = 'A1'");
        Dialogs::clear();
        const QString sql = QString::fromUtf8(c.sql);
        const QVariant r = ProvedeniSQL(sql);
        const bool query = sql.startsWith("SELECT");
        if (c.runs) {
            // A query must give the count taken at the start, any other statement True.
            EXPECT_EQ(query ? text(r) : QString(r.toBool() ? "True" : "False"), query ? ecka : "True") << c.sql;
            if (!query) {
                EXPECT_EQ(text(ProvedeniSQL("SELECT Nazev FROM Recepty WHERE ID = 'A1'")), "Změněno") << c.sql;
            }
        } else {
            EXPECT_TRUE(JeOdmitnuto(r)) << c.sql << " -> " << text(r).toStdString();
            // The first statement must not have run either: the name is unchanged and row 99 is
            // not in Web.
            EXPECT_EQ(text(ProvedeniSQL("SELECT Nazev FROM Recepty WHERE ID = 'A1'")), "Řízek") << c.sql;
            EXPECT_EQ(text(ProvedeniSQL("SELECT count(*) FROM Web WHERE ID = 99")), "0") << c.sql;
        }
        EXPECT_EQ(text(ProvedeniSQL("SELECT count(*) FROM Ecka")), ecka) << c.sql;
        EXPECT_TRUE(Dialogs::messages().isEmpty()) << c.sql;
    }

    // The second connection and the list loaders run one statement as well.
    QFile::copy(path("data.dnk"), path("databackup.dnk"));
    // The last case above is a SELECT, so the copied file still holds the name 'Řízek', which the
    // checks on this connection expect.
    OtevreniZalohyDatabaze();
    ASSERT_NE(SpojeniZalohy(), nullptr);
    SqlFailure f;
    EXPECT_TRUE(JeSelhani(ProvedeniSQLZalohy("UPDATE Recepty SET Nazev = 'x'; DELETE FROM Ecka", &f)));
    // On this connection a refusal is returned as a failure, and f.refused() tells it from other
    // failures.
    EXPECT_TRUE(f.refused());
    EXPECT_TRUE(JeSelhani(ProvedeniSQLZalohy("SELECT 1; DELETE FROM Ecka", &f)));
    EXPECT_EQ(VariantText(ProvedeniSQLZalohy("SELECT count(*) FROM Ecka", &f)), ecka);
    EXPECT_EQ(VariantText(ProvedeniSQLZalohy("SELECT Nazev FROM Recepty WHERE ID = 'A1'", &f)), "Řízek");
    EXPECT_FALSE(OtevreniVysledku("SELECT Nazev FROM Recepty; DELETE FROM Ecka"));
    EXPECT_EQ(text(ProvedeniSQL("SELECT count(*) FROM Ecka")), ecka);
}

// What a whole-number, a Yes/No and a text column make of each value, as Access does with a
// number written as text: a whole number converts, anything else is refused (40002).
// Departures: a fraction ('1.5', 1.5) is refused where Access would round it, because this engine
// cannot change a value while it checks it; a Yes/No column takes 0 and 1 only, as the program
// writes them.
TEST_F(DatabaseTest, WholeNumberWrittenAsTextIsTakenAndOtherTextRefused)
{
    // One literal can fare differently in each column: '16760767' is a whole number for Web.ID, no
    // Yes/No value for Vyzkouseno, and plain text for Nazev. Empty text is refused where NULL is
    // accepted.
    struct Case {
        const char* literal;
        const char* whole; // Web.ID afterwards: typeof:value, or "refused"
        const char* yesNo; // Recepty.Vyzkouseno
        const char* text;  // Web.Nazev
    } cases[] = {
        {"'1'", "integer:1", "integer:1", "text:1"},
        {"' 1'", "integer:1", "integer:1", "text: 1"},
        {"'1 '", "integer:1", "integer:1", "text:1 "},
        {"'16760767'", "integer:16760767", "refused", "text:16760767"},
        {"'-7'", "integer:-7", "refused", "text:-7"},
        {"'1.0'", "integer:1", "integer:1", "text:1.0"},
        {"'1.5'", "refused", "refused", "text:1.5"},
        {"'1,5'", "refused", "refused", "text:1,5"},
        {"'abc'", "refused", "refused", "text:abc"},
        {"'1abc'", "refused", "refused", "text:1abc"},
        {"''", "refused", "refused", "text:"},
        {"' '", "refused", "refused", "text: "},
        {"'99999999999999999999'", "refused", "refused", "text:99999999999999999999"},
        {"NULL", "null:-", "null:-", "null:-"},
        {"1", "integer:1", "integer:1", "text:1"},
        {"0", "integer:0", "integer:0", "text:0"},
        {"1.5", "refused", "refused", "text:1.5"},
    };
    // Reads the type together with the value, so that a '1' kept as text cannot pass for the
    // number 1. Joining with NULL would give NULL, so ifnull puts '-' in its place and a NULL
    // field reads as null:-.
    auto stored = [](const QString& column, const QString& table, const QString& where) {
        return text(ProvedeniSQL("SELECT typeof(" + column + ") || ':' || ifnull(" + column + ", '-') FROM " + table
                                 + " WHERE " + where));
    };
    for (const Case& c : cases) {
        const QString v = QString::fromUtf8(c.literal);
        ExecOrFail("DELETE FROM Web WHERE Nazev = 'pokus'");
        QVariant r = ProvedeniSQL("INSERT INTO Web (ID, Nazev, Odkaz) VALUES (" + v + ", 'pokus', 'x')");
        EXPECT_EQ(JeOdmitnuto(r) ? QString("refused") : stored("ID", "Web", "Nazev = 'pokus'"), QString::fromUtf8(c.whole))
            << "INSERT whole " << c.literal;
        // Gives the UPDATE a row even when the INSERT was refused. After an accepted INSERT there
        // are two such rows, but the UPDATE gives both the same ID, so it does not matter which
        // one is read back.
        ExecOrFail("INSERT INTO Web (ID, Nazev, Odkaz) VALUES (5, 'pokus', 'x')");
        r = ProvedeniSQL("UPDATE Web SET ID = " + v + " WHERE Nazev = 'pokus'");
        EXPECT_EQ(JeOdmitnuto(r) ? QString("refused") : stored("ID", "Web", "Nazev = 'pokus'"), QString::fromUtf8(c.whole))
            << "UPDATE whole " << c.literal;

        r = ProvedeniSQL("UPDATE Recepty SET Vyzkouseno = " + v + " WHERE ID = 'A1'");
        EXPECT_EQ(JeOdmitnuto(r) ? QString("refused") : stored("Vyzkouseno", "Recepty", "ID = 'A1'"),
                  QString::fromUtf8(c.yesNo))
            << "Yes/No " << c.literal;

        // This changes the name itself, so from here on the rows are found by Odkaz.
        r = ProvedeniSQL("UPDATE Web SET Nazev = " + v + " WHERE Odkaz = 'x'");
        EXPECT_EQ(JeOdmitnuto(r) ? QString("refused") : stored("Nazev", "Web", "Odkaz = 'x'"), QString::fromUtf8(c.text))
            << "text " << c.literal;
        ExecOrFail("DELETE FROM Web WHERE Odkaz = 'x'");
    }
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    // A link written by a quoted ID is stored as its number: it sorts after 17, not after 1.
    ExecOrFail("INSERT INTO Web (ID, Nazev, Odkaz) VALUES ('18', 'Osmnáctý', 'https://example.cz')");
    EXPECT_EQ(text(ProvedeniSQL("SELECT Nazev FROM Web ORDER BY ID DESC")), "Osmnáctý");
}
