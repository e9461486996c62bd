// After the full list, the grid lists a search the word index answers by picking its recipes out
// of the full list's order: the same recipes in the same order as when the search is read and
// sorted on its own, in either direction; and a recipe renamed, added or deleted since the full
// list, by this connection or another, is listed as it now stands.
#include "core/Database.h"
#include "core/RecipeListQuery.h"
#include "core/SearchIndex.h"
#include "core/SqlConnection.h"
#include "mainwindow/RecipeGridModel.h"
#include "support/ProgramFolderFixture.h"

#include <QStringList>

namespace {
constexpr int kRecipes = 3000;

class GridSearchOrderTest : public ProgramFolderFixture {
protected:
    void SetUp() override { fillCollection(kRecipes); }
    void fillCollection(int recipes)
    {
        ProgramFolderFixture::SetUp();
        startCore();
        ExecOrFail(QStringLiteral("DELETE FROM Recepty"));
        // Czech names out of ID order (ch after h, č after c), ingredients with repeating words,
        // empty and missing ingredients, times and categories that repeat.
        ExecOrFail(
            QStringLiteral("INSERT INTO Recepty (ID,Nazev,Kategorie,CasovaNarocnost,Hodnoceni,Suroviny) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "SELECT printf('S%05d', i), printf('%s %05d', CASE i % 4 WHEN 0 THEN 'Čočka' WHEN 1 THEN 'chléb' "
                           "WHEN 2 THEN 'Hrách' ELSE 'cibulačka' END, (i * 7919) % 100000), 1 + i % 20, (i * 13) % 240, "
                           "i % 4, CASE i % 11 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE printf('%s, %s', CASE i % 3 WHEN 0 "
                           "THEN 'mák' WHEN 1 THEN 'hladká mouka' ELSE 'Máslo' END, CASE i % 5 WHEN 0 THEN 'vejce' "
                           "ELSE 'cukr' END) END FROM n")
                .arg(recipes));
        QString why;
        ASSERT_TRUE(SearchIndex::Build(*Spojeni(), nullptr, &why)) << qPrintable(why);
        ASSERT_TRUE(SearchIndex::EnsureTestIndexes(*Spojeni(), &why)) << qPrintable(why);
    }
    void TearDown() override
    {
        UzavreniZalohyDatabaze();
        ProgramFolderFixture::TearDown();
    }

    static QStringList listed(const RecipeGridModel& model)
    {
        QStringList ids;
        for (int r = 1; r <= model.rows(); ++r)
            ids << model.text(r, 2);
        return ids;
    }

    // The search listed on its own, read and sorted without the full list's order.
    static QStringList alone(const QString& condition, const QString& direction)
    {
        RecipeGridModel model;
        EXPECT_TRUE(model.fill(condition, QStringLiteral("Nazev"), direction));
        return listed(model);
    }
};

const char* const kSearches[] = {
    "(Suroviny LIKE '%mák%')",
    "(Suroviny LIKE '%hladká%' AND Suroviny LIKE '%mouka%')",
    "(Suroviny LIKE '%máslo%') AND (Suroviny NOT LIKE '%vejce%')",
    "(Suroviny NOT LIKE '%cukr%')",
    "(Suroviny LIKE '%cukr%') AND (Kategorie=3 OR Kategorie=4) AND (CasovaNarocnost BETWEEN 10 AND 120)",
    "(Nazev LIKE '%chléb%' OR Suroviny LIKE '%vejce%') AND (Hodnoceni=2)",
};
}

TEST_F(GridSearchOrderTest, SearchesAfterTheFullListListTheSameRecipesInTheSameOrder)
{
    for (const char* direction : {"ASC", "DESC"}) {
        RecipeGridModel model;
        ASSERT_TRUE(model.fill(QString(), QStringLiteral("Nazev"), QString::fromLatin1(direction)));
        ASSERT_EQ(model.rows(), kRecipes);
        for (const char* search : kSearches) {
            const QString condition = QString::fromUtf8(search);
            SearchIndex::RowSet hits;
            ASSERT_TRUE(SearchIndex::Hits(*Spojeni(), condition, &hits)) << search; // picked, not read
            ASSERT_TRUE(model.fill(condition, QStringLiteral("Nazev"), QString::fromLatin1(direction)));
            const QStringList expected = alone(condition, QString::fromLatin1(direction));
            EXPECT_GT(expected.size(), 20) << search;
            EXPECT_EQ(listed(model), expected) << search << " " << direction;
            EXPECT_EQ(model.rows(), hits.count()) << search;
        }
    }
}

TEST_F(GridSearchOrderTest, RecipesChangedSinceTheFullListAreListedAsTheyNowStand)
{
    const QString mak = QStringLiteral("(Suroviny LIKE '%mák%')");
    RecipeGridModel model;
    ASSERT_TRUE(model.fill(QString(), QStringLiteral("Nazev"), QStringLiteral("ASC")));
    // Renamed, deleted and added by this connection.
    ExecOrFail(QStringLiteral("UPDATE Recepty SET Nazev = 'Ábel' WHERE ID = 'S00003'"));
    ExecOrFail(QStringLiteral("DELETE FROM Recepty WHERE ID = 'S00006'"));
    ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID,Nazev,Suroviny) VALUES ('N1','Zelí s mákem','mák')"));
    ASSERT_TRUE(model.fill(mak, QStringLiteral("Nazev"), QStringLiteral("ASC")));
    QStringList ids = listed(model);
    EXPECT_EQ(ids, alone(mak, QStringLiteral("ASC")));
    EXPECT_EQ(ids.value(0), QStringLiteral("S00003"));
    EXPECT_EQ(ids.value(ids.size() - 1), QStringLiteral("N1"));
    EXPECT_FALSE(ids.contains(QStringLiteral("S00006")));

    // Renamed by another connection on the same file.
    ASSERT_TRUE(model.fill(QString(), QStringLiteral("Nazev"), QStringLiteral("ASC")));
    QString why;
    ASSERT_TRUE(OtevreniZalohyDatabaze(path(QStringLiteral("data.dnk")), &why)) << qPrintable(why);
    ASSERT_TRUE(SpojeniZalohy()->exec(QStringLiteral("UPDATE Recepty SET Nazev = 'Žužu' WHERE ID = 'S00003'")));
    ASSERT_TRUE(model.fill(mak, QStringLiteral("Nazev"), QStringLiteral("ASC")));
    ids = listed(model);
    EXPECT_EQ(ids, alone(mak, QStringLiteral("ASC")));
    EXPECT_EQ(ids.value(ids.size() - 1), QStringLiteral("S00003"));
}

namespace {
// More recipes than a search reads by their row numbers.
class GridManyHitsTest : public GridSearchOrderTest {
protected:
    void SetUp() override { fillCollection(static_cast<int>(RecipeListQuery::kListedRows) * 2); }
    static QStringList bySql(const QString& condition, const char* direction)
    {
        QStringList ids;
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID FROM Recepty WHERE ") + condition
                                   + QStringLiteral(" ORDER BY Nazev COLLATE CZECH ") + QLatin1String(direction));
        while (q.next())
            ids << q.text(0);
        return ids;
    }
};
}

// A search that finds many recipes, with no full list at hand (none listed yet, or the data changed
// since), has the full list's order made and picked from: the names are unique, so the order is
// the statement's own.
TEST_F(GridManyHitsTest, ManyHitsWithoutTheFullListComeInTheListOrder)
{
    const QString condition = QStringLiteral("(Suroviny NOT LIKE '%vejce%')");
    SearchIndex::RowSet hits;
    ASSERT_TRUE(SearchIndex::Hits(*Spojeni(), condition, &hits));
    ASSERT_GT(hits.count(), RecipeListQuery::kListedRows);
    for (const char* direction : {"DESC", "ASC"}) {
        RecipeGridModel model;
        ASSERT_TRUE(model.fill(condition, QStringLiteral("Nazev"), QString::fromLatin1(direction)));
        EXPECT_EQ(listed(model), bySql(condition, direction)) << direction;
        ExecOrFail(QStringLiteral("UPDATE Recepty SET Nazev = 'Ábel' WHERE ID = 'S00002'"));
        ASSERT_TRUE(model.fill(condition, QStringLiteral("Nazev"), QString::fromLatin1(direction)));
        const QStringList after = listed(model);
        EXPECT_EQ(after, bySql(condition, direction)) << direction;
        EXPECT_EQ(after.value(direction[0] == 'A' ? 0 : after.size() - 1), QStringLiteral("S00002"));
    }
}
