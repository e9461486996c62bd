// The whole list by name read from the name order index comes in exactly the order the grid
// sorts by itself: names equal in the Czech order (letter case, composed and decomposed
// letters) by ID both ways, and a recipe without a name where the grid puts it.
#include "core/Database.h"
#include "core/NameOrderIndex.h"
#include "core/SqlConnection.h"
#include "mainwindow/RecipeGridModel.h"
#include "support/ProgramFolderFixture.h"

#include <QStringList>
#include <random>

namespace {
class NameOrderTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        ExecOrFail(QStringLiteral("DELETE FROM Recepty"));
        // IDs out of the order of insertion, some alike but for their letter case.
        const QStringList names = {QStringLiteral("Guláš"),
                                   QStringLiteral("GULÁŠ"),
                                   QStringLiteral("guláš"),
                                   QStringLiteral("gulas"),
                                   QString::fromUtf8("Gula\xCC\x81s\xCC\x8C"), // decomposed á, š
                                   QStringLiteral("Chléb"),
                                   QStringLiteral("chleba"),
                                   QStringLiteral("Hrách"),
                                   QStringLiteral("čočka"),
                                   QStringLiteral("Cukr"),
                                   QStringLiteral(""),
                                   QStringLiteral(" "),
                                   QStringLiteral("Řízek"),
                                   QStringLiteral("rizek"),
                                   QStringLiteral("10 vajec"),
                                   QStringLiteral("9 rohlíků"),
                                   QStringLiteral("Ábel"),
                                   QStringLiteral("abeceda"),
                                   QStringLiteral("Žemle 🍞")};
        std::mt19937 rng(29);
        SqlConnection& db = *Spojeni();
        ASSERT_TRUE(db.exec(QStringLiteral("BEGIN")));
        for (int i = 0; i < 4000; ++i) {
            const QString id = (rng() % 2 ? QStringLiteral("r%1") : QStringLiteral("R%1")).arg(rng() % 100000);
            QString name = names[static_cast<int>(rng() % names.size())];
            if (rng() % 3 == 0)
                name += QLatin1Char(' ') + names[static_cast<int>(rng() % names.size())];
            SqlQuery insert(db, QStringLiteral("INSERT OR IGNORE INTO Recepty (ID,Nazev) VALUES (") + HodnotaSQL(id)
                                    + QLatin1Char(',') + LiteralSQL(name) + QLatin1Char(')'));
            ASSERT_TRUE(insert.run());
        }
        ASSERT_TRUE(db.exec(QStringLiteral("COMMIT")));
        QString error;
        ASSERT_TRUE(NameOrderIndex::Ensure(db, &error)) << error.toStdString();
    }

    static QStringList listed(const char* direction)
    {
        RecipeGridModel model;
        EXPECT_TRUE(model.fill(QString(), QStringLiteral("Nazev"), QString::fromLatin1(direction)));
        QStringList ids;
        for (int r = 1; r <= model.rows(); ++r)
            ids << model.text(r, 2);
        return ids;
    }

    // The list in both directions from the index, and sorted by the grid without it.
    static void expectSameOrderWithoutIndex()
    {
        ASSERT_TRUE(NameOrderIndex::Present(*Spojeni()));
        const QStringList ascending = listed("ASC"), descending = listed("DESC");
        ASSERT_TRUE(Spojeni()->exec(QStringLiteral("DROP INDEX \"") + NameOrderIndex::Name() + QLatin1Char('"')));
        ASSERT_FALSE(NameOrderIndex::Present(*Spojeni()));
        const qint64 count = ProvedeniSQL(QStringLiteral("SELECT count(*) FROM Recepty")).toLongLong();
        ASSERT_EQ(ascending.size(), count);
        EXPECT_EQ(ascending, listed("ASC"));
        EXPECT_EQ(descending, listed("DESC"));
        QString error;
        ASSERT_TRUE(NameOrderIndex::Ensure(*Spojeni(), &error)) << error.toStdString();
    }
};

TEST_F(NameOrderTest, TheIndexGivesTheGridsOwnOrder)
{
    expectSameOrderWithoutIndex();
    // Equal names in the Czech order tie by ID whichever way the list runs.
    const QStringList descending = listed("DESC");
    QStringList ids;
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID FROM Recepty WHERE Nazev = 'Guláš' COLLATE CZECH ORDER BY ID"));
    while (q.next())
        ids << q.text(0);
    ASSERT_GT(ids.size(), 100);
    const qsizetype first = descending.indexOf(ids.first());
    EXPECT_EQ(descending.mid(first, ids.size()), ids);
}

TEST_F(NameOrderTest, RecipesWithoutANameStandWhereTheGridPutsThem)
{
    ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID,Nazev) VALUES ('R500',NULL),('A1',NULL),('R0',''),('Z9','')"));
    expectSameOrderWithoutIndex();
    const QStringList ascending = listed("ASC");
    EXPECT_EQ(ascending.indexOf(QStringLiteral("A1")), 0);
    EXPECT_LT(ascending.indexOf(QStringLiteral("R0")), ascending.indexOf(QStringLiteral("R500")));
}
}
