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
#include "core/StoredSearch.h"
#include "mainwindow/RecipeListOrder.h"
#include "core/RecipeStore.h"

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
        {words, SearchNode::range(QStringLiteral("Datum"), 40000, 99999).inParentheses(),
         SearchNode::range(QStringLiteral("CasovaNarocnost"), 0, 99999).inParentheses()});
    // A test the index cannot answer: the condition itself runs, narrowed by the index.
    const SearchNode textual = SearchNode::all({dates, ParseCondition(QStringLiteral("length(Nazev) > 3"))});
    const struct {
        SearchNode search;
        const char* sort;
        const char* direction;
        bool orderHeld;
        const char* keysHold; // a piece of the statement that reads the IDs
        bool fromIndex, sortHere, keepOrder, picked;
        bool answered; // the index answers the search: the order is asked for
    } cases[] = {
        {SearchNode(), "Nazev", "ASC", false, "INDEXED BY", true, false, true, false, false},
        {SearchNode(), "Nazev", "DESC", false, "COLLATE CZECH DESC", true, false, true, false, false},
        // The author has an order index of its own; the picture's name does not.
        {SearchNode(), "Autor", "ASC", false, "INDEXED BY \"ReceptyPodleAutora", true, false, true, false, false},
        {SearchNode(), "Autor", "DESC", false, "ORDER BY Autor COLLATE CZECH DESC", true, false, true, false, false},
        {SearchNode(), "Obrazek", "ASC", false, "SELECT ID,Obrazek,rowid FROM Recepty", false, true, true, false, false},
        {SearchNode(), "Hodnoceni", "ASC", false, "SELECT ID,Hodnoceni,rowid FROM Recepty", false, true, true, false, false},
        {SearchNode(), "", "ASC", false, "SELECT ID,rowid FROM Recepty", false, false, true, false, false},
        {words, "Autor", "ASC", false, "FROM Recepty WHERE rowid IN (", false, true, false, false, true},
        {words, "Hodnoceni", "DESC", false, "WHERE rowid IN (", false, true, false, false, true},
        {textual, "Nazev", "ASC", false, "+Datum BETWEEN 40000 AND 99999", false, true, false, false, false},
        {dates, "Nazev", "ASC", true, "WHERE 0", false, true, false, true, true},
        {ParseCondition(QStringLiteral("length(Nazev) > 3")), "Nazev", "ASC", true, "WHERE length(Nazev) > 3", false, true,
         false, false, false},
    };
    for (const auto& c : cases) {
        const QString condition = SqlOf(c.search);
        SCOPED_TRACE(condition.toStdString() + " " + c.sort + " " + c.direction);
        int asked = 0;
        const RecipeListQuery::Plan plan = RecipeListQuery::Planned(*Spojeni(), c.search, QString::fromLatin1(c.sort),
                                                                    QString::fromLatin1(c.direction),
                                                                    [&](const SearchIndex::RowSet&) {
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
        EXPECT_EQ(asked, c.answered ? 1 : 0); // the order matters to a search the index answers only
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

// What is kept of the full list (its order, the sets of the list's own columns) stays while the
// program writes its settings (the last search is stored with every search) or the word index
// catches up, and goes with any write to the data, a table emptied at once included.
TEST_F(RecipeListQueryTest, KeptOrderOutlivesSettingsWritesButNotDataWrites)
{
    const QString firstId = ProvedeniSQL(QStringLiteral("SELECT ID FROM Recepty ORDER BY rowid LIMIT 1")).toString();
    const struct {
        const char* what;
        std::function<void()> write;
        bool stale;
        const char* before = nullptr; // a write before the order is kept
    } cases[] = {
        {"the last search stored", [] { UlozeniPoslednihoHledani(QStringLiteral("(Nazev LIKE '%guláš%')")); }, false},
        {"a setting",
         [] { ExecOrFail(QStringLiteral("UPDATE Nastaveni SET ValueN = ValueN || 'x' WHERE NameN = 'Langue'")); }, false},
        {"the word index catching up",
         [] {
             QString why;
             EXPECT_GT(SearchIndex::CatchUp(*Spojeni(), 100, &why), 0) << qPrintable(why);
         },
         false, "UPDATE Recepty SET Postup = Postup || ' navíc' WHERE rowid = 5"},
        {"a recipe's rating through the store",
         [&] {
             RecipeStore::Writer w;
             EXPECT_EQ(w.set(firstId, RecipeStore::Flag::Hodnoceni, 3), RecipeStore::Result::Stored);
             EXPECT_TRUE(w.commit());
         },
         true},
        {"a recipe written by hand", [] { ExecOrFail(QStringLiteral("UPDATE Recepty SET Autor = 'X' WHERE rowid = 7")); },
         true},
        {"a table emptied", [] { ExecOrFail(QStringLiteral("DELETE FROM Jednotky")); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            ExecOrFail(QString::fromUtf8(c.before));
        RecipeListOrder order;
        order.start(*Spojeni(), QStringLiteral("Nazev"), QStringLiteral("ASC"), 1);
        order.add(1, "A");
        const SearchIndex::FileStamp before = SearchIndex::StampOf(*Spojeni());
        c.write();
        EXPECT_EQ(SearchIndex::StampOf(*Spojeni()) == before, !c.stale);
        EXPECT_EQ(order.holds(*Spojeni(), QStringLiteral("Nazev"), QStringLiteral("ASC")), !c.stale);
    }
    // Emptying a table row by row leaves DROP TABLE as it is.
    ASSERT_TRUE(
        Spojeni()->exec(QStringLiteral("CREATE TABLE Pokus (A TEXT); INSERT INTO Pokus VALUES ('a'); DROP TABLE Pokus")));
    EXPECT_EQ(ProvedeniSQL(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Pokus'")).toInt(), 0);
}

// A range, list or comparison that takes in every value its column holds is left out of the
// search, whatever else the tree holds; one that leaves a recipe out stays. The recipes found
// stay the same either way.
TEST_F(RecipeListQueryTest, TestsEveryRecipePassesAreLeftOut)
{
    auto number = [](const char* sql) { return ProvedeniSQL(QString::fromLatin1(sql)).toLongLong(); };
    const qint64 leastTime = number("SELECT min(CasovaNarocnost) FROM Recepty");
    const qint64 mostDate = number("SELECT max(Datum) FROM Recepty");
    QList<qint64> categories;
    {
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT DISTINCT Kategorie FROM Recepty"));
        while (q.next())
            categories << q.integer(0);
    }
    ASSERT_GT(categories.size(), 2);
    const QList<qint64> allButOne = categories.mid(1);
    categories << 99; // a category no recipe has changes nothing
    const SearchNode word = SearchWords(QStringLiteral("mouky"), QStringLiteral("Suroviny"), false).inParentheses();
    const SearchNode time = SearchNode::range(QStringLiteral("CasovaNarocnost"), 0, 99999).inParentheses();
    const SearchNode dates = SearchNode::range(QStringLiteral("Datum"), 2, 99999).inParentheses();
    const SearchNode shortTime = SearchNode::range(QStringLiteral("CasovaNarocnost"), leastTime + 1, 99999);
    const SearchNode earlier = SearchNode::range(QStringLiteral("Datum"), 2, mostDate - 1);
    const SearchNode some = SearchNode::inSet(QStringLiteral("Kategorie"), allButOne).inParentheses();
    const struct {
        const char* what;
        SearchNode search, expected;
        const char* before = nullptr;
    } cases[] = {
        {"the whole time", time, SearchNode()},
        {"a word with the whole time and dates", SearchNode::all({word, time, dates}), SearchNode::all({word})},
        {"every category", SearchNode::all({SearchNode::inSet(QStringLiteral("Kategorie"), categories), word}),
         SearchNode::all({word})},
        {"all categories but one", SearchNode::all({some, time}), SearchNode::all({some})},
        {"a shorter time", shortTime, shortTime},
        {"earlier dates", SearchNode::all({earlier, word}), SearchNode::all({earlier, word})},
        {"a comparison", SearchNode::compare(QStringLiteral("CasovaNarocnost"), QStringLiteral("<="), 99999), SearchNode()},
        {"either side", SearchNode::any({word, dates}).inParentheses(), SearchNode()},
        {"a word alone", word, word},
        {"a recipe without a time", time, time, "INSERT INTO Recepty (ID, Nazev) VALUES ('BEZCASU', 'Bez času')"},
        {"a recipe with a time beyond", time, time, "UPDATE Recepty SET CasovaNarocnost = 100000 WHERE ID = 'BEZCASU'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            ExecOrFail(QString::fromUtf8(c.before));
        const SearchNode simple = SearchIndex::WithoutIdleTests(*Spojeni(), c.search);
        EXPECT_TRUE(simple == c.expected) << qPrintable(SqlOf(simple));
        auto count = [](const SearchNode& n) {
            const QString condition = SqlOf(n);
            return ProvedeniSQL(QStringLiteral("SELECT count(*) FROM Recepty")
                                + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition))
                .toLongLong();
        };
        EXPECT_EQ(count(simple), count(c.search));
    }
}
