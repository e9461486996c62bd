// The recipe list's plan over generated recipes in a real keyed database: for each shape of
// search and sort, the statement that reads the IDs finds the rows of the recorded list statement,
// through the index the plan names; a search the word index answers whole is picked.
#include "support/ProgramFolderFixture.h"

#include "../../bench/RecipeGenerator.h"
#include "core/Database.h"
#include "core/NameOrderIndex.h"
#include "core/RecipeListQuery.h"
#include "core/SearchCondition.h"
#include "core/SearchIndex.h"
#include "core/SqlConnection.h"

#include <QSet>

namespace {
QStringList column0(const QString& sql)
{
    QStringList out;
    SqlQuery q(*Spojeni(), sql);
    while (q.next())
        out << q.text(0);
    EXPECT_FALSE(q.failed()) << qPrintable(sql) << " " << qPrintable(q.failure().message);
    return out;
}

class RecipeListQueryTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        ASSERT_TRUE(bench::InsertRecipes(*Spojeni(), 600, 99));
        QString why;
        ASSERT_TRUE(SearchIndex::Build(*Spojeni(), nullptr, &why)) << qPrintable(why);
        ASSERT_TRUE(SearchIndex::EnsureTestIndexes(*Spojeni(), &why)) << qPrintable(why);
        ASSERT_TRUE(NameOrderIndex::Ensure(*Spojeni(), &why)) << qPrintable(why);
    }
};
}

TEST_F(RecipeListQueryTest, EachPlanFindsTheRowsOfTheListStatement)
{
    const SearchNode words = SearchWords(QStringLiteral("mouky"), QStringLiteral("Suroviny"), false).inParentheses();
    const SearchNode dates = SearchNode::all(
        {words, SearchNode::range(QStringLiteral("Datum"), 2, 99999).inParentheses(),
         SearchNode::range(QStringLiteral("CasovaNarocnost"), 0, 99999).inParentheses()});
    const struct {
        SearchNode search;
        const char* sort;
        const char* direction;
        bool orderHeld;
        const char* keysHold; // a piece of the statement that reads the IDs
        bool fromIndex, sortHere, keepOrder, picked;
    } cases[] = {
        {SearchNode(), "Nazev", "ASC", false, "INDEXED BY", true, false, true, false},
        {SearchNode(), "Nazev", "DESC", false, "COLLATE CZECH DESC", true, false, true, false},
        {SearchNode(), "Hodnoceni", "ASC", false, "SELECT ID,Hodnoceni,rowid FROM Recepty", false, true, true, false},
        {SearchNode(), "", "ASC", false, "SELECT ID,rowid FROM Recepty", false, false, true, false},
        {words, "Autor", "ASC", false, "rowid IN (SELECT docid FROM HledaniText", false, true, false, false},
        {dates, "Nazev", "ASC", false, "+Datum BETWEEN 2 AND 99999", false, true, false, false},
        {dates, "Nazev", "ASC", true, "WHERE 0", false, true, false, true},
        {ParseCondition(QStringLiteral("length(Nazev) > 3")), "Nazev", "ASC", true, "WHERE length(Nazev) > 3", false, true,
         false, false},
    };
    for (const auto& c : cases) {
        const QString condition = SqlOf(c.search);
        SCOPED_TRACE(condition.toStdString() + " " + c.sort + " " + c.direction);
        int asked = 0;
        const RecipeListQuery::Plan plan = RecipeListQuery::Planned(*Spojeni(), c.search, QString::fromLatin1(c.sort),
                                                                    QString::fromLatin1(c.direction), [&] {
                                                                        ++asked;
                                                                        return c.orderHeld;
                                                                    });
        EXPECT_EQ(plan.statement,
                  RecipeListQuery::Statement(condition, QString::fromLatin1(c.sort), QString::fromLatin1(c.direction)));
        EXPECT_TRUE(plan.keys.contains(QLatin1String(c.keysHold))) << qPrintable(plan.keys);
        EXPECT_EQ(plan.fromIndex, c.fromIndex);
        EXPECT_EQ(plan.sortHere, c.sortHere);
        EXPECT_EQ(plan.keepOrder, c.keepOrder);
        EXPECT_EQ(plan.picked, c.picked);
        EXPECT_EQ(asked, c.search.isEverything() ? 0 : 1); // the order matters to a search only
        const QStringList listed = column0(plan.statement);
        EXPECT_FALSE(listed.isEmpty());
        if (plan.picked) {
            SqlQuery q(*Spojeni(), QStringLiteral("SELECT rowid FROM Recepty WHERE ") + condition);
            qint64 n = 0;
            while (q.next()) {
                EXPECT_TRUE(plan.hits.has(q.integer(0)));
                ++n;
            }
            EXPECT_EQ(plan.hits.count(), n);
            continue;
        }
        const QStringList read = column0(plan.keys);
        if (plan.sortHere)
            EXPECT_EQ(QSet<QString>(read.begin(), read.end()), QSet<QString>(listed.begin(), listed.end()));
        else if (c.sort[0] != 0)
            EXPECT_EQ(read, listed);
        else
            EXPECT_EQ(read.size(), listed.size());
    }
}
