// Database files of earlier builds, whose whole-number columns refused a number written as text,
// take the current rules when they are opened: through start-up, backup and restore alike.
#include "SafeDataSupport.h"

#include "core/AppConfig.h"
#include "core/Backup.h"
#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/Dialogs.h"
#include "core/Restore.h"
#include "core/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace SafeData;

namespace {
// The schema as earlier builds wrote it: whole-number columns check the stored type only.
QString earlierSchema()
{
    QString s = Schema();
    static const QRegularExpression check(
        QStringLiteral(R"(CHECK\(typeof\((\w+)\) IN \('integer','null'\) OR [^\n]*?\1=CAST\(\1 AS NUMERIC\)\))"));
    s.replace(check, QStringLiteral("CHECK(typeof(\\1) IN ('integer','null'))"));
    return s;
}

// An earlier file: its schema, and optionally the shipped rows of `rowsFrom`.
void writeEarlierFile(const QString& file, const QString& rowsFrom)
{
    QFile::remove(file);
    auto db = Create(file, earlierSchema());
    ASSERT_TRUE(db);
    ASSERT_TRUE(Value(*db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Web'"))
                    .contains(QStringLiteral("CHECK(typeof(ID) IN ('integer','null'))")));
    if (rowsFrom.isEmpty())
        return;
    // An attached file is read with the engine's default page size, 1 KB unless told otherwise.
    Exec(*db, QStringLiteral("PRAGMA cipher_default_page_size=%1").arg(SqlConnection::kPageSize));
    Exec(*db, QStringLiteral("ATTACH DATABASE %1 AS shipped KEY %2")
                  .arg(LiteralSQL(rowsFrom), LiteralSQL(AppConfig::databasePassword())));
    Exec(*db, QStringLiteral("PRAGMA cipher_default_page_size=%1").arg(SqlConnection::kOldPageSize));
    for (const char* table :
         {"Konverze", "Nastaveni", "NastaveniRoz", "Recepty", "Sestava", "Web", "NetRecept", "Ecka", "Jednotky"})
        Exec(*db, QStringLiteral("INSERT INTO %1 SELECT * FROM shipped.%1").arg(QString::fromLatin1(table)));
    Exec(*db, QStringLiteral("DETACH DATABASE shipped"));
    InsertRecipes(*db, {.count = 300, .seed = 41, .longTextEvery = 100});
}

bool takesQuotedWholeNumber(const QString& id)
{
    const QVariant r = ProvedeniSQL(
        QStringLiteral("INSERT INTO Web (ID, Nazev, Odkaz) VALUES (%1, 'nový', 'https://n.example')").arg(LiteralSQL(id)));
    return r.typeId() == QMetaType::Bool && r.toBool()
           && VariantText(ProvedeniSQL(QStringLiteral("SELECT typeof(ID) FROM Web WHERE ID = %1").arg(id)))
                  == QStringLiteral("integer");
}
}

TEST(WholeNumberCheck, TheShippedSchemaUsesIt)
{
    const QString schema = Schema();
    static const QRegularExpression check(QStringLiteral(R"((\w+) INTEGER (?:DEFAULT 0 )?(CHECK\(.*\)),?\n)"));
    int columns = 0;
    for (auto it = check.globalMatch(schema); it.hasNext(); ++columns) {
        const QRegularExpressionMatch m = it.next();
        EXPECT_EQ(m.captured(2), DatabaseSchema::WholeNumberCheck(m.captured(1)));
    }
    EXPECT_EQ(columns, 18);
}

TEST_F(ProgramFolderFixture, EarlierFilesTakeWholeNumbersWrittenAsText)
{
    const QString shipped = path(QStringLiteral("shipped.dnk"));
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("data.dnk")), shipped));
    writeEarlierFile(path(QStringLiteral("data.dnk")), shipped);
    writeEarlierFile(path(QStringLiteral("bdf.ctf")), QString());
    Snapshot before;
    {
        auto db = Open(path(QStringLiteral("data.dnk")));
        before = Take(*db);
    }

    startCore();
    EXPECT_TRUE(takesQuotedWholeNumber(QStringLiteral("18")));
    EXPECT_TRUE(JeOdmitnuto(ProvedeniSQL(QStringLiteral("UPDATE Recepty SET Kategorie = 'abc'"))));
    EXPECT_EQ(VariantText(ProvedeniSQL(QStringLiteral("PRAGMA integrity_check"))), QStringLiteral("ok"));
    ExecOrFail(QStringLiteral("DELETE FROM Web WHERE ID = 18"));
    const Snapshot opened = Take(*Spojeni());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(Difference(it.value(), opened.value(it.key())), QString()) << it.key().toStdString();

    // A backup grows from the earlier template and a restore builds the live file from it: the
    // restored file takes the new rules as well, with the same rows.
    QString folder = path(QStringLiteral("zaloha"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(ZalohaDat(folder, false));
    Dialogs::setNextFileName(folder + QStringLiteral("/databackup.dnk"));
    Dialogs::setNextAnswer(Msg::Yes);
    ASSERT_TRUE(ObnovaDat(folder, false));
    ASSERT_EQ(Dialogs::messages().size(), 1); // the question only
    EXPECT_TRUE(Dialogs::messages()[0].style & Msg::Question) << Dialogs::messages()[0].text.toStdString();
    ASSERT_TRUE(Spojeni());
    EXPECT_EQ(Difference(before.value(QStringLiteral("Recepty")), TakeTable(*Spojeni(), QStringLiteral("Recepty"))),
              QString());
    EXPECT_TRUE(takesQuotedWholeNumber(QStringLiteral("19")));

    // Opening again finds nothing left to change.
    bool changed = true;
    EXPECT_TRUE(DatabaseSchema::UpdateWholeNumberChecks(*Spojeni(), &changed, nullptr));
    EXPECT_FALSE(changed);
}
