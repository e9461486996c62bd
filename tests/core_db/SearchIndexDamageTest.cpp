// A damaged page in the word index of a real keyed file: the check of the whole file finds it and
// says so once, searches read the texts meanwhile and find what the plain condition finds, and the
// rebuild makes the index afresh from the recipes.
#include "support/DamagedDatabase.h"
#include "support/SmallDisk.h"
#include "CheckedStartFixture.h"

#include "core/Database.h"
#include "core/DatabaseCheck.h"
#include "core/DatabaseDamage.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/SearchIndex.h"
#include "core/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSet>
#include <QTest>

namespace {
using Ids = QSet<QString>;

Ids found(const QString& condition)
{
    Ids ids;
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID FROM Recepty WHERE ") + condition);
    while (q.next())
        ids.insert(q.text(0));
    EXPECT_FALSE(q.failed()) << q.failure().message.toStdString();
    return ids;
}

// The recipes the word index itself holds under a name word.
qint64 indexed(SqlConnection& db, const char* word)
{
    SqlQuery q(db, QStringLiteral("SELECT count(*) FROM HledaniText WHERE Nazev MATCH '%1'").arg(QString::fromUtf8(word)));
    return q.next() ? q.integer(0) : -1;
}

const QString kByName = QStringLiteral("Nazev LIKE '%omáčk%'");

// Adds `count` recipes: row i gets the name, ingredients and procedure the SQL expressions give.
void addRecipes(int count, const char* name, const char* ingredients, const char* procedure)
{
    SqlFailure failure;
    ASSERT_TRUE(
        Spojeni()->exec(QStringLiteral("INSERT INTO Recepty (ID, Nazev, Suroviny, Postup) SELECT 'R' || i, %1, "
                                       "%2, %3 FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                       "FROM n WHERE i < %4) SELECT i FROM n)")
                            .arg(QString::fromUtf8(name), QString::fromUtf8(ingredients), QString::fromUtf8(procedure))
                            .arg(count),
                        &failure))
        << failure.message.toStdString();
}

class SearchIndexDamageTest : public CheckedStartFixture {
protected:
    // A collection whose index keeps long word lists (a word in thousands of names) on pages of
    // their own, with one of those pages damaged so that the index holds fewer recipes under the
    // word "omáčka" than the names do.
    void prepare()
    {
        startCore();
        addRecipes(6000,
                   "CASE i % 3 WHEN 0 THEN 'Knedlíky s omáčkou ' || i WHEN 1 THEN 'Houbová omáčka ' || i "
                   "ELSE 'Polévka ' || i END",
                   "'mouka, sůl, voda'", "'Uvaříme a podáváme.'");
        QString why;
        ASSERT_TRUE(SearchIndex::Ensure(*Spojeni(), nullptr, &why)) << why.toStdString();
        const qint64 whole = indexed(*Spojeni(), "omáčka");
        ASSERT_EQ(whole, 2000);
        UzavreniDatabaze();
        ZapomenutiLokalizace();
        Dialogs::clear();
        ASSERT_GT(DamageOverflowPageOf(path("data.dnk"), "HledaniText_segments",
                                       [whole](SqlConnection& db) { return indexed(db, "omáčka") < whole; }),
                  0);
    }
};
}

TEST_F(SearchIndexDamageTest, DamageInAnyTableOfTheIndexIsToldAndTheRebuildMendsIt)
{
    startCore();
    for (int i = 0; i < 300; ++i)
        ExecOrFail(QString("INSERT INTO Recepty (ID, Nazev, Postup) VALUES ('R%1', 'Houbová omáčka %1', '%2')")
                       .arg(i)
                       .arg(QString(300, QLatin1Char('p'))));
    QString why;
    ASSERT_TRUE(SearchIndex::Ensure(*Spojeni(), nullptr, &why)) << why.toStdString();
    UzavreniDatabaze();
    ZapomenutiLokalizace();
    ASSERT_TRUE(QFile::copy(path("data.dnk"), path("cisty.dnk")));
    // The words of the names, the full-text table's lists of segments and sizes, its word lists,
    // and the queue of changed recipes.
    for (const char* table :
         {"HledaniSlova", "HledaniText_segdir", "HledaniText_docsize", "HledaniText_segments", "HledaniFronta"}) {
        SCOPED_TRACE(table);
        m_lock.reset();
        UzavreniDatabaze();
        QFile::remove(path("data.dnk"));
        ASSERT_TRUE(QFile::copy(path("cisty.dnk"), path("data.dnk")));
        ASSERT_GT(DamagePageOf(path("data.dnk"), table), 0);
        const QByteArray before = FileDigest(path("data.dnk"));
        Dialogs::clear();
        Dialogs::setNextAnswer(Msg::No);

        ASSERT_EQ(start(), StartResult::Started);
        waitForTheCheck();
        EXPECT_EQ(DatabaseCheck::Result(), 2);
        EXPECT_TRUE(DatabaseCheck::OnlyIndexDamaged());
        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace("HI004") + "\n\n" + TextLokalizace("HI012"));
        EXPECT_FALSE(SearchIndex::Sound(*Spojeni()));
        EXPECT_EQ(SearchIndex::Narrowed(*Spojeni(), kByName), kByName);
        UzavreniDatabaze();
        EXPECT_EQ(FileDigest(path("data.dnk")), before); // nothing written without the user's word

        // Agreed to at the next start: the index is made afresh and the file is whole again.
        m_lock.reset();
        Dialogs::clear();
        ASSERT_EQ(start(), StartResult::Started);
        waitForTheCheck();
        EXPECT_TRUE(
            QTest::qWaitFor([] { return Dialogs::messages().size() == 2 && SearchIndex::Waiting(*Spojeni()) == 0; }, 30000));
        ASSERT_EQ(Dialogs::messages().size(), 2);
        EXPECT_EQ(Dialogs::messages()[1].text, TextLokalizace("HI005"));
        waitForTheCheck();
        EXPECT_EQ(DatabaseCheck::Result(), 1);
        EXPECT_TRUE(SearchIndex::Sound(*Spojeni()));
        EXPECT_NE(SearchIndex::Narrowed(*Spojeni(), kByName), kByName);
        EXPECT_EQ(found(SearchIndex::Narrowed(*Spojeni(), kByName)).size(), 300);
    }
}

TEST_F(SearchIndexDamageTest, APageOfALongWordListIsFoundSearchesReadTheTextsAndTheRebuildMendsIt)
{
    prepare();
    Dialogs::setNextAnswer(Msg::No); // not made afresh at once: later, from the menu
    ASSERT_EQ(start(), StartResult::Started);
    const Ids plain = found(kByName);
    ASSERT_EQ(plain.size(), 4000);
    waitForTheCheck();
    EXPECT_EQ(DatabaseCheck::Result(), 2);
    EXPECT_TRUE(DatabaseCheck::OnlyIndexDamaged());
    ASSERT_EQ(Dialogs::messages().size(), 1);
    const Dialogs::Shown offer = Dialogs::messages().first();
    EXPECT_EQ(offer.text, TextLokalizace("HI004") + "\n\n" + TextLokalizace("HI012"));
    EXPECT_EQ(offer.style & Msg::YesNo, Msg::YesNo);

    // The index itself has lost recipes; searches read the texts and find them all.
    EXPECT_LT(indexed(*Spojeni(), "omáčka"), 2000);
    EXPECT_FALSE(SearchIndex::Sound(*Spojeni()));
    for (const QString& condition : {kByName, QStringLiteral("(Nazev LIKE '%omáčka%') AND (Suroviny LIKE '%mouka%')")}) {
        EXPECT_EQ(found(SearchIndex::Narrowed(*Spojeni(), condition)), found(condition));
        SearchIndex::RowSet hits;
        EXPECT_FALSE(SearchIndex::Hits(*Spojeni(), condition, &hits));
    }

    // The rebuild makes the index afresh from the recipes and says when it is ready.
    Dialogs::clear();
    ASSERT_TRUE(SearchIndex::RebuildForMainConnection());
    EXPECT_TRUE(QTest::qWaitFor([] { return !Dialogs::messages().isEmpty(); }, 60000));
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace("HI005"));
    EXPECT_EQ(SearchIndex::Waiting(*Spojeni()), 0);
    waitForTheCheck();
    EXPECT_EQ(DatabaseCheck::Result(), 1); // checked again: whole
    EXPECT_TRUE(SearchIndex::Sound(*Spojeni()));
    EXPECT_EQ(indexed(*Spojeni(), "omáčka"), 2000);
    const QString narrowed = SearchIndex::Narrowed(*Spojeni(), kByName);
    EXPECT_NE(narrowed, kByName); // the index answers again
    EXPECT_EQ(found(narrowed), plain);
    SearchIndex::RowSet hits;
    ASSERT_TRUE(SearchIndex::Hits(*Spojeni(), kByName, &hits));
    EXPECT_EQ(hits.count(), plain.size());
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT count(*) FROM Recepty"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), 6000);
}

namespace {
class SearchIndexFullDiskTest : public SmallDiskFixture {
protected:
    void TearDown() override
    {
        m_lock.reset();
        SmallDiskFixture::TearDown();
    }
    std::unique_ptr<QLockFile> m_lock;
};
}

TEST_F(SearchIndexFullDiskTest, AStartThatCannotMakeTheIndexWholeSaysSoOnce)
{
    // A file of an earlier build, without the index, on a disk with little room left.
    startCore();
    addRecipes(3000, "'Houbová omáčka č. ' || i",
               "'hřiby ' || (i % 97) || ', smetana ' || (i % 89) || ', mouka ' || (i % 83)",
               "'Krok ' || (i % 101) || ' podle babičky ' || (i % 103)");
    ASSERT_FALSE(SearchIndex::Ready(*Spojeni()));
    UzavreniDatabaze();
    ZapomenutiLokalizace();
    Dialogs::clear();
    ASSERT_TRUE(disk->fill(48 * 1024));

    ASSERT_EQ(Main(
                  QDir(program).filePath("morvelina"), [] {}, &m_lock),
              StartResult::Started);
    const QString prefix = TextLokalizace("HI007").section("%1", 0, 0);
    ASSERT_FALSE(prefix.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([] { return !Dialogs::messages().isEmpty(); }, 30000));
    // Every search tries to fill the index again; the user hears of it once, and finds all recipes.
    for (const char* condition : {"Nazev LIKE '%omáčk%'", "Suroviny LIKE '%smetana 7%'", "Postup LIKE '%babičky%'"}) {
        SCOPED_TRACE(condition);
        EXPECT_EQ(found(SearchIndex::Narrowed(*Spojeni(), condition)), found(condition));
        QTest::qWait(100);
    }
    ASSERT_EQ(Dialogs::messages().size(), 1);
    const Dialogs::Shown m = Dialogs::messages().first();
    EXPECT_TRUE(m.text.startsWith(prefix)) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("disk")) << m.text.toStdString();
    EXPECT_EQ(m.title, TextLokalizace("HI011"));
    UzavreniDatabaze();
}
