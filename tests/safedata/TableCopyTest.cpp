#include "SafeDataSupport.h"

#include "core/Database.h"
#include "core/SqlConnection.h"
#include "core/TableCopy.h"

#include <QTemporaryDir>

using namespace SafeData;

TEST(TableCopyLiterals, KindsFromDeclaredTypes)
{
    EXPECT_EQ(KodTypuSloupce(QStringLiteral("TEXT")), TypSloupce::Text);
    EXPECT_EQ(KodTypuSloupce(QStringLiteral("VARCHAR(50)")), TypSloupce::Text);
    EXPECT_EQ(KodTypuSloupce(QStringLiteral("LONGTEXT")), TypSloupce::LongText);
    EXPECT_EQ(KodTypuSloupce(QStringLiteral("BIT")), TypSloupce::Bit);
    EXPECT_EQ(KodTypuSloupce(QStringLiteral("SMALLINT")), TypSloupce::SmallInt);
    EXPECT_EQ(KodTypuSloupce(QStringLiteral("INTEGER")), TypSloupce::Integer);
    EXPECT_EQ(KodTypuSloupce(QStringLiteral("CURRENCY")), TypSloupce::Numeric);
    EXPECT_EQ(KodTypuSloupce(QStringLiteral("REAL")), TypSloupce::Other);
    EXPECT_EQ(KodTypuSloupce(QString()), TypSloupce::Other);
    EXPECT_EQ(IdentifikatorSQL(QStringLiteral("a \"b\"")), QStringLiteral("\"a \"\"b\"\"\""));
}

namespace {
class TableCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_source = Create(m_dir.filePath(QStringLiteral("zdroj.dnk")), QString());
        Create(m_dir.filePath(QStringLiteral("cil.dnk")), QString());
        QString error;
        ASSERT_TRUE(OtevreniZalohyDatabaze(m_dir.filePath(QStringLiteral("cil.dnk")), &error)) << error.toStdString();
    }
    void TearDown() override { UzavreniZalohyDatabaze(); }
    SqlConnection& target() { return *SpojeniZalohy(); }

    QTemporaryDir m_dir;
    std::unique_ptr<SqlConnection> m_source;
};
}

TEST_F(TableCopy, ValuesKeepTheirKindAndYesNoBecomesOneOrZero)
{
    const QString create = QStringLiteral(
        "CREATE TABLE Hodnoty (N INTEGER PRIMARY KEY, T TEXT, B BIT, I INTEGER, R REAL, X)");
    Exec(*m_source, create);
    Exec(target(), create);
    // Each row: a text, a Yes/No as some file may hold it, a whole number, a real, anything.
    Exec(*m_source, QStringLiteral("INSERT INTO Hodnoty VALUES "
                                   "(1, 'NULL', 1, 16760767, 2.5, X'01FF'),"
                                   "(2, '', 0, -5, 3.0, 'text'),"
                                   "(3, 'True', 'True', '42', NULL, 7),"
                                   "(4, 'Babiččin ''koláč'' \"x\"', -1, '1); DROP TABLE Hodnoty; --', 1e300, 0.1),"
                                   "(5, NULL, NULL, NULL, NULL, NULL),"
                                   "(6, '00123', 'ne', 0, -0.5, '00123'),"
                                   "(7, 'řádek 1' || char(13, 10) || 'řádek 2', 5, 9223372036854775807, 1.5, '')"));
    QString error;
    ASSERT_TRUE(KopieTabulky(*m_source, QStringLiteral("Hodnoty"), VolbyKopie{}, &error)) << error.toStdString();

    const QString all = QStringLiteral(
        "SELECT group_concat(typeof(T) || ':' || ifnull(T, '-') || '|' || typeof(B) || ':' || "
        "ifnull(B, '-') || '|' || typeof(I) || ':' || ifnull(I, '-') || '|' || typeof(R) || "
        "'|' || typeof(X) || ':' || quote(X), ' ## ') FROM (SELECT * FROM Hodnoty ORDER BY N)");
    const QStringList rows = Value(target(), all).split(QStringLiteral(" ## "));
    const QStringList expected = {
        QStringLiteral("text:NULL|integer:1|integer:16760767|real|blob:X'01FF'"),
        QStringLiteral("text:|integer:0|integer:-5|real|text:'text'"),
        QStringLiteral("text:True|integer:1|integer:42|null|integer:7"),
        QStringLiteral("text:Babiččin 'koláč' \"x\"|integer:1|text:1); DROP TABLE Hodnoty; --|real|real:0.1"),
        QStringLiteral("null:-|null:-|null:-|null|null:NULL"),
        QStringLiteral("text:00123|integer:0|integer:0|real|text:'00123'"),
        QStringLiteral("text:řádek 1\r\nřádek 2|integer:1|integer:9223372036854775807|real|text:''"),
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(Value(target(), QStringLiteral("SELECT R FROM Hodnoty WHERE N = 4")).toDouble(), 1e300);
}

TEST_F(TableCopy, CopiesAnyNumberOfColumnsAndLongTextsWhole)
{
    QStringList columns;
    for (int i = 0; i < 30; ++i)
        columns << QStringLiteral("S%1 TEXT").arg(i);
    const QString create = QStringLiteral("CREATE TABLE Siroka (%1)").arg(columns.join(QLatin1Char(',')));
    Exec(*m_source, create);
    Exec(target(), create);
    const QString longText = QString(150000, QChar(0x159)) + QStringLiteral("'konec'");
    QStringList values;
    for (int i = 0; i < 30; ++i)
        values << (i == 29 ? HodnotaSQL(longText) : QStringLiteral("'%1'").arg(i));
    Exec(*m_source, QStringLiteral("INSERT INTO Siroka VALUES (%1)").arg(values.join(QLatin1Char(','))));

    QString error;
    ASSERT_TRUE(KopieTabulky(*m_source, QStringLiteral("Siroka"), VolbyKopie{}, &error)) << error.toStdString();
    EXPECT_EQ(Difference(TakeTable(*m_source, QStringLiteral("Siroka")), TakeTable(target(), QStringLiteral("Siroka"))),
              QString());
    EXPECT_EQ(Value(target(), QStringLiteral("SELECT S29 FROM Siroka")), longText);
}

TEST_F(TableCopy, TakesOnlyColumnsTheTargetHasAndQuotesForeignNames)
{
    Exec(*m_source,
         QStringLiteral("CREATE TABLE Web (ID INTEGER, Nazev TEXT, \"Stará \"\"poznámka\"\"\" TEXT, Odkaz TEXT)"));
    Exec(*m_source, QStringLiteral("INSERT INTO Web VALUES (1, 'A', 'x', 'https://a'), (2, 'B''s', 'y', NULL)"));
    Exec(target(), QStringLiteral("CREATE TABLE Web (ID INTEGER, Nazev TEXT, Odkaz TEXT, Nove TEXT DEFAULT 'výchozí')"));

    QString error;
    ASSERT_TRUE(KopieTabulky(*m_source, QStringLiteral("Web"), VolbyKopie{}, &error)) << error.toStdString();
    EXPECT_EQ(
        Value(target(),
              QStringLiteral(
                  "SELECT group_concat(ID || '|' || Nazev || '|' || ifnull(Odkaz, '-') || '|' || Nove, ';') FROM Web")),
        QStringLiteral("1|A|https://a|výchozí;2|B's|-|výchozí"));
}

TEST_F(TableCopy, MergeReplacesRowsWithTheSameKeyANullKeyIncluded)
{
    const QString create = QStringLiteral("CREATE TABLE Konverze (Nazev TEXT, Kategorie INTEGER)");
    Exec(*m_source, create);
    Exec(target(), create);
    Exec(*m_source, QStringLiteral("INSERT INTO Konverze VALUES ('polévky', 2), (NULL, 9), ('o''hara', 4)"));
    Exec(target(),
         QStringLiteral("INSERT INTO Konverze VALUES ('polévky', 1), (NULL, 8), (NULL, 7), ('jiné', 3), ('o''hara', 5)"));

    VolbyKopie merge;
    merge.slucovat = true;
    QString error;
    ASSERT_TRUE(KopieTabulky(*m_source, QStringLiteral("Konverze"), merge, &error)) << error.toStdString();
    EXPECT_EQ(Value(target(), QStringLiteral("SELECT group_concat(ifnull(Nazev, 'NULL') || '=' || Kategorie, ';') FROM "
                                             "(SELECT * FROM Konverze ORDER BY Nazev)")),
              QStringLiteral("NULL=9;jiné=3;o'hara=4;polévky=2"));
}

TEST_F(TableCopy, ChangesTheNamedColumnOnTheWay)
{
    const QString create = QStringLiteral("CREATE TABLE Recepty (ID TEXT, kategorie INTEGER)");
    Exec(*m_source, create);
    Exec(target(), create);
    Exec(*m_source, QStringLiteral("INSERT INTO Recepty VALUES ('a', 16), ('b', NULL), ('c', 5)"));
    VolbyKopie volby;
    volby.upravovanySloupec = QStringLiteral("Kategorie");
    volby.uprava = [](const QVariant& v) { return v.isNull() ? v : QVariant(v.toLongLong() * 10); };
    QString error;
    ASSERT_TRUE(KopieTabulky(*m_source, QStringLiteral("Recepty"), volby, &error)) << error.toStdString();
    EXPECT_EQ(Value(target(), QStringLiteral("SELECT group_concat(ID || '=' || ifnull(kategorie, '-')) FROM Recepty")),
              QStringLiteral("a=160,b=-,c=50"));
}

TEST_F(TableCopy, ARefusedRowEndsTheCopyWithTheReason)
{
    Exec(*m_source, QStringLiteral("CREATE TABLE Ecka (E INTEGER, Popis TEXT)"));
    Exec(target(), QStringLiteral("CREATE TABLE Ecka (E INTEGER CHECK(typeof(E) IN ('integer','null')), Popis TEXT)"));
    Exec(*m_source, QStringLiteral("INSERT INTO Ecka VALUES (100, 'a'), ('1); DELETE FROM Ecka; --', 'b'), (102, 'c')"));
    QString error;
    EXPECT_FALSE(KopieTabulky(*m_source, QStringLiteral("Ecka"), VolbyKopie{}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Ecka"))) << error.toStdString();
    EXPECT_EQ(Value(target(), QStringLiteral("SELECT group_concat(E) FROM Ecka")), QStringLiteral("100"));
}

TEST_F(TableCopy, MissingTablesAreReportedOnEitherSide)
{
    Exec(*m_source, QStringLiteral("CREATE TABLE Jen (A TEXT)"));
    QString error;
    EXPECT_FALSE(KopieTabulky(*m_source, QStringLiteral("Jen"), VolbyKopie{}, &error));
    EXPECT_FALSE(error.isEmpty());
    Exec(target(), QStringLiteral("CREATE TABLE Jinde (A TEXT)"));
    EXPECT_FALSE(KopieTabulky(*m_source, QStringLiteral("Jinde"), VolbyKopie{}, &error));
}
