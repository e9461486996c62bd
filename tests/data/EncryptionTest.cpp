// The shipped database files are unreadable without the database password, and with it they
// show the nine tables (data.dnk with its shipped rows). Checked with the sqlcipher tool, not our code.
#include "support/ProgramFolderFixture.h"
#include "SqlcipherTool.h"

#include "core/AppConfig.h"
#include "core/Database.h"

#include <QRegularExpression>

namespace {
// The files have 4 KB cipher pages; the tool assumes 1 KB unless told.
QString KeyStatement(const QString& password)
{
    // The order matters: the key comes first, and the cipher settings must be in place before the
    // first read. Compatibility 3 brings its own page size of 1 KB, so the 4096 has to follow it.
    // HodnotaSQL quotes the password as an SQL text.
    return QStringLiteral("PRAGMA key=") + HodnotaSQL(password)
           + QStringLiteral(";\nPRAGMA cipher_compatibility=3;\nPRAGMA cipher_page_size=4096;\n");
}

// Listed in the order of the query's ORDER BY name, because the test compares whole lists. SQLite
// sorts by bytes here, capitals before small letters, so sqlite_sequence comes last. A new table
// must be added at its sorted place.
const QStringList kTables = {QStringLiteral("Ecka"), QStringLiteral("Jednotky"), QStringLiteral("Konverze"),
                             QStringLiteral("Nastaveni"), QStringLiteral("NastaveniRoz"), QStringLiteral("NetRecept"),
                             // the foods and the nutrition values worked out from them
                             QStringLiteral("NutricniHodnoty"), QStringLiteral("NutricniStav"), QStringLiteral("Potraviny"),
                             QStringLiteral("PotravinyCesky"), QStringLiteral("Recepty"), QStringLiteral("Sestava"),
                             QStringLiteral("VolbyPotravin"), QStringLiteral("Web"),
                             // the change notes of the recipe store, with the engine's counter table
                             QStringLiteral("ZmenyReceptu"), QStringLiteral("sqlite_sequence")};
}

using ShippedFileEncryption = ProgramFolderFixture;

TEST_F(ShippedFileEncryption, NoKeyAndWrongKeyCannotReadEitherFile)
{
    for (const char* name : {"data.dnk", "bdf.ctf"}) {
        SCOPED_TRACE(name);
        const QString file = path(QString::fromLatin1(name));
        // The query goes in as an argument and the script stays empty, so the tool meets the file
        // with no key at all.
        const ToolRun noKey = Sqlcipher(file, {QStringLiteral("SELECT count(*) FROM Recepty;")}, QString());
        EXPECT_NE(noKey.exitCode, 0);
        EXPECT_TRUE(noKey.out.trimmed().isEmpty()) << noKey.out.toStdString();

        // Here the query is part of the script, since it must run after the key statements in the
        // same session. The cipher settings are the right ones, which leaves the password as the
        // only reason to fail.
        const ToolRun wrongKey = Sqlcipher(file, {},
                                           KeyStatement(QStringLiteral("not-the-password"))
                                               + QStringLiteral("SELECT count(*) FROM Recepty;\n"));
        EXPECT_NE(wrongKey.exitCode, 0);
        // The tool notices a wrong key only on reading the first page, and reports it as a file
        // that is no database.
        EXPECT_TRUE(wrongKey.err.contains(QStringLiteral("not a database"))) << wrongKey.err.toStdString();
    }
}

TEST_F(ShippedFileEncryption, TheKeyShowsTheTablesAndDataDnkHoldsTheShippedRows)
{
    const QString tablesQuery = QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;\n");
    for (const char* name : {"data.dnk", "bdf.ctf"}) {
        SCOPED_TRACE(name);
        // Both files must open with the password the program itself uses and have the same tables.
        const ToolRun r = Sqlcipher(path(QString::fromLatin1(name)), {},
                                    KeyStatement(AppConfig::databasePassword()) + tablesQuery);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QStringList tables = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Left in, this line would count as a table name and break the comparison.
        tables.removeAll(QStringLiteral("ok")); // newer tools confirm the key
        EXPECT_EQ(tables, kTables);
    }

    // One row answers everything. Web, Sestava, the PosledniHledani row and Recepty are counted
    // exactly; Ecka, Jednotky and Nastaveni are only compared with a lower bound, which SQLite
    // answers with 1 or 0, so rows can be added there without touching the test.
    const ToolRun counts = Sqlcipher(path(QStringLiteral("data.dnk")), {},
                                     KeyStatement(AppConfig::databasePassword())
                                         + QStringLiteral(
                                             "SELECT (SELECT count(*) FROM Web), (SELECT count(*) FROM Sestava),"
                                             " (SELECT count(*) FROM Ecka) > 300, (SELECT count(*) FROM Jednotky) > 10,"
                                             " (SELECT count(*) FROM Nastaveni) > 10,"
                                             " (SELECT count(*) FROM NastaveniRoz WHERE NameN='PosledniHledani'),"
                                             " (SELECT count(*) FROM Recepty);\n"));
    EXPECT_EQ(counts.exitCode, 0) << counts.err.toStdString();
    QStringList lines = counts.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeAll(QStringLiteral("ok"));
    ASSERT_EQ(lines.size(), 1) << counts.out.toStdString();
    // Read in order: 17 rows in Web, 24 in Sestava, three bounds met, one PosledniHledani row and
    // no recipes.
    EXPECT_EQ(lines.first(), QStringLiteral("17|24|1|1|1|1|0"));

    // Counts cannot be negative, so a sum of 0 means that all three tables are empty in bdf.ctf.
    const ToolRun empty = Sqlcipher(path(QStringLiteral("bdf.ctf")), {},
                                    KeyStatement(AppConfig::databasePassword())
                                        + QStringLiteral(
                                            "SELECT (SELECT count(*) FROM Ecka) + (SELECT count(*) FROM Sestava)"
                                            " + (SELECT count(*) FROM Nastaveni);\n"));
    // Keeps only lines made of digits, which drops the key confirmation. Comparing with a list of
    // one "0" also fails if the tool printed no number.
    EXPECT_EQ(empty.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("^[0-9]+$"))),
              QStringList{QStringLiteral("0")});
}
