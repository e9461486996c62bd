// The index of the recipes in name order: a file without it (of an earlier build) or with one of
// another collation version gets it once the check of the whole file has found the file sound,
// a damaged file stays as it is, and the check reads the index in its own collation.
#include "support/DamagedDatabase.h"
#include "CheckedStartFixture.h"

#include "core/Database.h"
#include "core/DatabaseCheck.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/NameOrderIndex.h"
#include "core/SqlConnection.h"
#include "core/Startup.h"

#include <QFile>
#include <QLockFile>
#include <QTest>

namespace {

QStringList nameIndexes()
{
    QStringList names;
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name LIKE "
                                          "'ReceptyPodleNazvu%' ORDER BY name"));
    while (q.next())
        names << q.text(0);
    return names;
}

class NameOrderIndexTest : public CheckedStartFixture {
protected:
    // Recipes with names (equal ones among them), and the file's name indexes replaced by `sql`.
    void prepare(const QString& sql)
    {
        startCore();
        ExecOrFail(QStringLiteral("DELETE FROM Recepty"));
        for (int i = 0; i < 300; ++i)
            ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID, Nazev) VALUES ('R%1', '%2')")
                           .arg(i)
                           .arg(i % 3 ? QStringLiteral("Guláš %1").arg(i % 40) : QStringLiteral("GULÁŠ")));
        for (const QString& name : nameIndexes())
            ASSERT_TRUE(Spojeni()->exec(QStringLiteral("DROP INDEX \"") + name + QLatin1Char('"')));
        if (!sql.isEmpty()) {
            ASSERT_TRUE(Spojeni()->exec(sql));
        }
        UzavreniDatabaze();
        ZapomenutiLokalizace();
        Dialogs::clear();
    }
};
}

TEST_F(NameOrderIndexTest, AFileOfAnEarlierBuildGetsTheIndexOnceCheckedSound)
{
    struct Case {
        const char* name;
        const char* sql;
    } cases[] = {
        {"no index", ""},
        {"an index of another collation version",
         "CREATE INDEX \"ReceptyPodleNazvu1_00000000\" ON Recepty(Nazev COLLATE CZECH,ID)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_lock.reset();
        prepare(QString::fromLatin1(c.sql));
        ASSERT_EQ(start(), StartResult::Started);
        // Not while the check reads the file: the file may be damaged.
        EXPECT_FALSE(NameOrderIndex::Present(*Spojeni()));
        waitForTheCheck();
        EXPECT_EQ(DatabaseCheck::Result(), 1);
        EXPECT_TRUE(QTest::qWaitFor([] { return NameOrderIndex::Present(*Spojeni()); }, 5000));
        EXPECT_EQ(nameIndexes(), QStringList{NameOrderIndex::Name()});
        EXPECT_TRUE(Dialogs::messages().isEmpty()) << Dialogs::messages().value(0).text.toStdString();
        UzavreniDatabaze();
        ZapomenutiLokalizace();
    }
}

TEST_F(NameOrderIndexTest, ADamagedFileGetsNoIndex)
{
    prepare(QString());
    ASSERT_GT(DamagePageOf(path("data.dnk"), "Konverze"), 0);
    const QByteArray before = FileDigest(path("data.dnk"));
    DatabaseCheck::SetReport([] {});
    ASSERT_EQ(start(), StartResult::Started);
    waitForTheCheck();
    EXPECT_EQ(DatabaseCheck::Result(), 2);
    QTest::qWait(600);
    EXPECT_FALSE(NameOrderIndex::Present(*Spojeni()));
    UzavreniDatabaze();
    // What the check found was about the file just closed: the next one (a restored backup, say)
    // is not held back by it.
    EXPECT_EQ(DatabaseCheck::Result(), 0);
    DatabaseCheck::SetReport(nullptr);
    EXPECT_EQ(FileDigest(path("data.dnk")), before);
}

TEST_F(NameOrderIndexTest, TheCheckFindsDamageInTheIndex)
{
    startCore();
    QString error;
    ASSERT_TRUE(NameOrderIndex::Ensure(*Spojeni(), &error)) << error.toStdString();
    UzavreniDatabaze();
    prepare(QStringLiteral("CREATE INDEX \"") + NameOrderIndex::Name()
            + QStringLiteral("\" ON Recepty(Nazev COLLATE CZECH,ID)"));
    ASSERT_GT(DamagePageOf(path("data.dnk"), NameOrderIndex::Name()), 0);
    DatabaseCheck::SetReport([] {});
    ASSERT_EQ(start(), StartResult::Started);
    waitForTheCheck();
    EXPECT_EQ(DatabaseCheck::Result(), 2);
    UzavreniDatabaze();
    DatabaseCheck::SetReport(nullptr);
}
