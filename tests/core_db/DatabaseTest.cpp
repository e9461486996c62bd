#include "support/ProgramFolderFixture.h"

#include "core/Database.h"
#include "core/Dialogs.h"

#include <QFile>

namespace {
QString text(const QVariant& v) { return VariantText(v); }
}

class DatabaseTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        ExecOrFail("INSERT INTO Recepty (ID, Nazev, Kategorie, Vyzkouseno, Oblibeny, Autor) "
                   "VALUES ('A1', 'Řízek', 21, 1, 0, NULL)");
        Dialogs::clear();
    }
};

TEST_F(DatabaseTest, ResultTable)
{
    // Statements are told by their first six letters, in any case.
    EXPECT_EQ(ProvedeniSQL("update Recepty SET Nazev = 'Řízek' WHERE ID = 'A1'"), QVariant(true));
    EXPECT_EQ(text(ProvedeniSQL("SELECT Nazev FROM Recepty WHERE ID = 'A1'")), "Řízek");
    EXPECT_EQ(ProvedeniSQL("SELECT Nazev FROM Recepty WHERE ID = 'nic'"), QVariant(QString("")));
    EXPECT_EQ(ProvedeniSQL("SELECT Autor FROM Recepty WHERE ID = 'A1'"), QVariant(QString("")));
    EXPECT_EQ(text(ProvedeniSQL("SELECT Kategorie FROM Recepty WHERE ID = 'A1'")), "21");
    EXPECT_EQ(PosledniSQL(), "SELECT Kategorie FROM Recepty WHERE ID = 'A1';");
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    // What the database refuses comes back as 40002 without a message.
    EXPECT_TRUE(JeOdmitnuto(ProvedeniSQL("SELEKT * FROM Recepty")));
    EXPECT_TRUE(JeOdmitnuto(ProvedeniSQL("INSERT INTO Recepty (ID, Kategorie) VALUES ('B', 'abc')")));
    EXPECT_TRUE(JeOdmitnuto(ProvedeniSQL("INSERT INTO Recepty (ID) VALUES ('A1')")));
    EXPECT_TRUE(JeOdmitnuto(ProvedeniSQL("SELECT * FROM NeniTabulka")));
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    // A closed connection is a failure with the common error box.
    UzavreniDatabaze();
    EXPECT_TRUE(JeSelhani(ProvedeniSQL("SELECT 1")));
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages()[0].title, "Chyba programu");
    EXPECT_TRUE(Dialogs::messages()[0].text.startsWith("V programu došlo k následující chybě: "));
    EXPECT_TRUE(Dialogs::messages()[0].style & Msg::Critical);
}

TEST_F(DatabaseTest, LongTextsAreReadWhole)
{
    const QString longText = QString("Mouka, cukr, máslo. ").repeated(10000);
    ExecOrFail("UPDATE Recepty SET Postup = " + HodnotaSQL(longText) + " WHERE ID = 'A1'");
    EXPECT_EQ(text(ProvedeniSQL("SELECT Postup FROM Recepty WHERE ID = 'A1'")), longText);
}

TEST_F(DatabaseTest, YesNoReadsBackAsBoolean)
{
    EXPECT_EQ(text(ProvedeniSQL("SELECT Vyzkouseno FROM Recepty WHERE ID = 'A1'")), "True");
    EXPECT_EQ(text(ProvedeniSQL("SELECT Oblibeny FROM Recepty WHERE ID = 'A1'")), "False");
    ExecOrFail("UPDATE Recepty SET Oblibeny = " + HodnotaSQL("True") + " WHERE ID = 'A1'");
    EXPECT_EQ(text(ProvedeniSQL("SELECT Oblibeny FROM Recepty WHERE ID = 'A1'")), "True");
    EXPECT_EQ(text(ProvedeniSQL("SELECT count(*) FROM Recepty WHERE Oblibeny=1")), "1");
}

TEST_F(DatabaseTest, CzechLikeAndCase)
{
    struct Case { const char* sql; const char* expected; } cases[] = {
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
    for (const char* name : {"chléb", "Hrnec", "cibule", "Čočka", "dýně", "ústřice", "Zelí", "řepa"})
        ExecOrFail("INSERT INTO Recepty (ID, Nazev) VALUES (" + HodnotaSQL(QString::fromUtf8(name) + "-id") + ", "
                   + HodnotaSQL(QString::fromUtf8(name)) + ")");
    ASSERT_TRUE(OtevreniVysledku("SELECT Nazev FROM Recepty WHERE ID <> 'A1' ORDER BY Nazev COLLATE CZECH"));
    QStringList order;
    for (ResultSet& r = VysledekDotazu(); !r.eof(); r.moveNext())
        order << r.text(0);
    EXPECT_EQ(order, QStringList({"cibule", "Čočka", "dýně", "Hrnec", "chléb", "řepa", "ústřice", "Zelí"}));
}

TEST(HodnotaSQL, Literals)
{
    EXPECT_EQ(HodnotaSQL(QString("")), "NULL");
    EXPECT_EQ(HodnotaSQL(QVariant()), "NULL");
    EXPECT_EQ(HodnotaSQL(QString("True")), "'1'");
    EXPECT_EQ(HodnotaSQL(true), "'1'");
    EXPECT_EQ(HodnotaSQL(QString("False")), "'0'");
    EXPECT_EQ(HodnotaSQL(false), "'0'");
    EXPECT_EQ(HodnotaSQL(QString("O'Brien's")), "'O''Brien''s'");
    EXPECT_EQ(HodnotaSQL(16760767), "'16760767'");
    EXPECT_EQ(HodnotaSQL(QString("x'); DROP TABLE Recepty; --")), "'x''); DROP TABLE Recepty; --'");
}

TEST_F(ProgramFolderFixture, SecondConnectionReportsFailuresToCaller)
{
    startCore();
    SqlFailure f;
    EXPECT_TRUE(JeSelhani(ProvedeniSQLZalohy("SELECT 1", &f)));
    QFile::copy(path("bdf.ctf"), path("databackup.dnk"));
    OtevreniZalohyDatabaze();
    ASSERT_FALSE(ChybaDatabaze());
    EXPECT_EQ(ProvedeniSQLZalohy("INSERT INTO Web (ID, Nazev) VALUES (1, 'x')", &f), QVariant(true));
    EXPECT_EQ(VariantText(ProvedeniSQLZalohy("SELECT Nazev FROM Web", &f)), "x");
    f = SqlFailure();
    EXPECT_TRUE(JeSelhani(ProvedeniSQLZalohy("SELECT Nazev FROM Web WHERE ID = 2", &f)));
    EXPECT_NE(f.code, 0);
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}
