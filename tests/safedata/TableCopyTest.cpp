#include "SafeDataSupport.h"

#include "core/Database.h"
#include "core/SqlConnection.h"
#include "core/TableCopy.h"

#include <QTemporaryDir>

using namespace SafeData;

TEST(TableCopyLiterals, FollowTheKindOfTheColumn)
{
    struct Case {
        QVariant value;
        int kind;
        QString literal;
    };
    const Case cases[] = {
        {QVariant(), TypSloupce::Text, QStringLiteral("NULL")},
        {QVariant(QStringLiteral("NULL")), TypSloupce::Text, QStringLiteral("'NULL'")},
        {QVariant(QString(QLatin1String(""))), TypSloupce::Text, QStringLiteral("''")},
        {QVariant(QStringLiteral("True")), TypSloupce::LongText, QStringLiteral("'True'")},
        {QVariant(QStringLiteral("Babiččin ''koláč'")), TypSloupce::Text, QStringLiteral("'Babiččin ''''koláč'''")},
        {QVariant(true), TypSloupce::Bit, QStringLiteral("1")},
        {QVariant(false), TypSloupce::Bit, QStringLiteral("0")},
        {QVariant(qint64(-1)), TypSloupce::Bit, QStringLiteral("1")},
        {QVariant(QStringLiteral("True")), TypSloupce::Bit, QStringLiteral("1")},
        {QVariant(QStringLiteral("ne")), TypSloupce::Bit, QStringLiteral("0")},
        {QVariant(), TypSloupce::Bit, QStringLiteral("NULL")},
        {QVariant(qint64(16760767)), TypSloupce::Integer, QStringLiteral("16760767")},
        {QVariant(qint64(-5)), TypSloupce::SmallInt, QStringLiteral("-5")},
        {QVariant(QStringLiteral("42")), TypSloupce::Integer, QStringLiteral("42")},
        {QVariant(QStringLiteral("1); DROP TABLE Recepty; --")), TypSloupce::Integer, QStringLiteral("'1); DROP TABLE Recepty; --'")},
        {QVariant(2.5), TypSloupce::Numeric, QStringLiteral("2.5")},
        {QVariant(3.0), TypSloupce::Other, QStringLiteral("3.0")},
        {QVariant(QStringLiteral("00123")), TypSloupce::Other, QStringLiteral("'00123'")},
        {QVariant(QByteArray("\x01\xff", 2)), TypSloupce::Other, QStringLiteral("X'01ff'")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiteralSloupce(c.value, c.kind), c.literal) << c.value.toString().toStdString();
}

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
        values << (i == 29 ? LiteralSQL(longText) : QStringLiteral("'%1'").arg(i));
    Exec(*m_source, QStringLiteral("INSERT INTO Siroka VALUES (%1)").arg(values.join(QLatin1Char(','))));

    QString error;
    ASSERT_TRUE(KopieTabulky(*m_source, QStringLiteral("Siroka"), VolbyKopie{}, &error)) << error.toStdString();
    EXPECT_EQ(Difference(TakeTable(*m_source, QStringLiteral("Siroka")), TakeTable(target(), QStringLiteral("Siroka"))), QString());
    EXPECT_EQ(Value(target(), QStringLiteral("SELECT S29 FROM Siroka")), longText);
}

TEST_F(TableCopy, TakesOnlyColumnsTheTargetHasAndQuotesForeignNames)
{
    Exec(*m_source, QStringLiteral("CREATE TABLE Web (ID INTEGER, Nazev TEXT, \"Stará \"\"poznámka\"\"\" TEXT, Odkaz TEXT)"));
    Exec(*m_source, QStringLiteral("INSERT INTO Web VALUES (1, 'A', 'x', 'https://a'), (2, 'B''s', 'y', NULL)"));
    Exec(target(), QStringLiteral("CREATE TABLE Web (ID INTEGER, Nazev TEXT, Odkaz TEXT, Nove TEXT DEFAULT 'výchozí')"));

    QString error;
    ASSERT_TRUE(KopieTabulky(*m_source, QStringLiteral("Web"), VolbyKopie{}, &error)) << error.toStdString();
    EXPECT_EQ(Value(target(), QStringLiteral("SELECT group_concat(ID || '|' || Nazev || '|' || ifnull(Odkaz, '-') || '|' || Nove, ';') FROM Web")),
              QStringLiteral("1|A|https://a|výchozí;2|B's|-|výchozí"));
}

TEST_F(TableCopy, MergeReplacesRowsWithTheSameKeyANullKeyIncluded)
{
    const QString create = QStringLiteral("CREATE TABLE Konverze (Nazev TEXT, Kategorie INTEGER)");
    Exec(*m_source, create);
    Exec(target(), create);
    Exec(*m_source, QStringLiteral("INSERT INTO Konverze VALUES ('polévky', 2), (NULL, 9), ('o''hara', 4)"));
    Exec(target(), QStringLiteral("INSERT INTO Konverze VALUES ('polévky', 1), (NULL, 8), (NULL, 7), ('jiné', 3), ('o''hara', 5)"));

    VolbyKopie merge;
    merge.slucovat = true;
    QString error;
    ASSERT_TRUE(KopieTabulky(*m_source, QStringLiteral("Konverze"), merge, &error)) << error.toStdString();
    EXPECT_EQ(Value(target(), QStringLiteral("SELECT group_concat(ifnull(Nazev, 'NULL') || '=' || Kategorie, ';') FROM "
                                             "(SELECT * FROM Konverze ORDER BY Nazev)")),
              QStringLiteral("NULL=9;jiné=3;o'hara=4;polévky=2"));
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
