/*
 * Checks the condition PodminkaHledani builds from typed search words, first as exact SQL text and
 * then by running it. The text test needs no database and compares strings. The database test
 * starts the core, swaps the recipes for four known rows and puts each condition into a SELECT, so
 * it also shows what matching does with capitals and line breaks, which the text alone can't.
 */
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/SearchCondition.h"
#include "support/ProgramFolderFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}
}

TEST(PodminkaHledani, Forms)
{
    // A plain word is wrapped in "%" on both sides; a star replaces that with "%" only where it
    // stands, and one inside a word counts as trailing, so "wo*rd" gives 'word%'. Quoted text gets
    // no "%" and keeps its hyphens, while an unquoted inner hyphen is dropped. Words are joined by
    // AND, but "?" makes the join after its word an OR.
    const struct {
        QString typed;
        // Puts NOT on every word but leaves the joins alone, so an OR stays an OR. It doesn't
        // cancel a typed minus: "-vejce" gives NOT LIKE with either value.
        bool negate;
        QString condition;
    } cases[] = {
        {QStringLiteral("mouka"), false, QStringLiteral("Suroviny LIKE '%mouka%'")},
        {QStringLiteral("+mouka"), false, QStringLiteral("Suroviny LIKE '%mouka%'")},
        {QStringLiteral("-vejce"), false, QStringLiteral("Suroviny NOT LIKE '%vejce%'")},
        {QStringLiteral("*ová"), false, QStringLiteral("Suroviny LIKE '%ová'")},
        {QStringLiteral("mou*"), false, QStringLiteral("Suroviny LIKE 'mou%'")},
        {QStringLiteral("*mou*"), false, QStringLiteral("Suroviny LIKE '%mou%'")},
        {QStringLiteral("wo*rd"), false, QStringLiteral("Suroviny LIKE 'word%'")},
        {QStringLiteral("bez-lepku"), false, QStringLiteral("Suroviny LIKE '%bezlepku%'")},
        {QStringLiteral("\"dva stroužky\""), false, QStringLiteral("Suroviny LIKE 'dva stroužky'")},
        {QStringLiteral("\"a-b c\""), false, QStringLiteral("Suroviny LIKE 'a-b c'")},
        {QStringLiteral("\"dva str"), false, QStringLiteral("Suroviny LIKE 'dva str'")}, // unclosed quote
        {QStringLiteral("\"ab\"cd"), false, QStringLiteral("Suroviny LIKE 'abcd'")},
        {QStringLiteral("mouka -vejce"), false, QStringLiteral("Suroviny LIKE '%mouka%' AND Suroviny NOT LIKE '%vejce%'")},
        {QStringLiteral("?kuře ?krůta vepřové"), false,
         QStringLiteral("Suroviny LIKE '%kuře%' OR Suroviny LIKE '%krůta%' OR Suroviny LIKE '%vepřové%'")},
        {QStringLiteral("?kuře ?krůta vepřové"), true,
         QStringLiteral("Suroviny NOT LIKE '%kuře%' OR Suroviny NOT LIKE '%krůta%' OR Suroviny NOT LIKE '%vepřové%'")},
        {QStringLiteral("-vejce"), true, QStringLiteral("Suroviny NOT LIKE '%vejce%'")},
        {QStringLiteral("mou* \"x y\""), true, QStringLiteral("Suroviny NOT LIKE 'mou%' AND Suroviny NOT LIKE 'x y'")},
        {QStringLiteral("  mouka    cukr  "), false, QStringLiteral("Suroviny LIKE '%mouka%' AND Suroviny LIKE '%cukr%'")},
        {QStringLiteral("   "), false, QStringLiteral("Suroviny LIKE ''")},
        {QStringLiteral("-"), false, QStringLiteral("Suroviny NOT LIKE '%%'")},
        {QStringLiteral("?"), false, QStringLiteral("Suroviny LIKE ''")},
        {QStringLiteral("*"), false, QStringLiteral("Suroviny LIKE '%'")},
        // Apostrophes are doubled; a "|" never reaches the condition.
        {QStringLiteral("kuře's"), false, QStringLiteral("Suroviny LIKE '%kuře''s%'")},
        {QStringLiteral("\"it's\" '"), false, QStringLiteral("Suroviny LIKE 'it''s' AND Suroviny LIKE '%''%'")},
        {QStringLiteral("a|b"), false, QStringLiteral("Suroviny LIKE '%a_b%'")},
        {QStringLiteral("\"True\""), false, QStringLiteral("Suroviny LIKE 'true'")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.typed));
        EXPECT_EQ(s(PodminkaHledani(c.typed, QStringLiteral("Suroviny"), c.negate)), s(c.condition));
    }
}

// Runs conditions against rows that mix capitals, CRLF line breaks and a stored "|", so that each
// search has rows to find and rows to miss.
class PodminkaHledaniDb : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        // The expected ID lists name only the rows inserted below, so rows already in the table
        // would spoil them.
        ExecOrFail(QStringLiteral("DELETE FROM Recepty"));
        const QStringList rows = {
            QStringLiteral("('1','Palačinky','250 g hladké MOUKY\r\n2 VEJCE\r\n0,5 l mléka')"),
            QStringLiteral("('2','Kuře na paprice','1 kuře\r\n2 lžíce hladké mouky\r\nsmetana')"),
            QStringLiteral("('3','Ředkvičkový salát','ŘEDKVIČKY\r\nsůl\r\nolej a|b')"),
            QStringLiteral("('4','Krůtí prsa','krůtí prsa\r\nmáslo')"),
        };
        for (const QString& r : rows)
            ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID,Nazev,Suroviny) VALUES ") + r);
    }

    // The IDs a search finds, as the recipe list runs it.
    QString found(const QString& typed, bool negate = false)
    {
        // The parentheses keep the condition's ORs together, and the fixed order lets the IDs be
        // compared as one string.
        const QString sql = QStringLiteral("SELECT ID FROM Recepty WHERE (")
                            + PodminkaHledani(typed, QStringLiteral("Suroviny"), negate) + QStringLiteral(") ORDER BY ID");
        // Must come before VysledekDotazu(), which hands out the result opened here. EXPECT is
        // used because gtest's ASSERT macros need a function returning void.
        EXPECT_TRUE(OtevreniVysledku(sql)) << s(sql);
        QStringList ids;
        for (ResultSet& rs = VysledekDotazu(); !rs.eof(); rs.moveNext())
            ids.append(rs.text(0));
        return ids.join(QLatin1Char(','));
    }
};

TEST_F(PodminkaHledaniDb, FindsWhatTheUserMeans)
{
    // Both words are needed: row 2 has "mouky" but no "vejce", so only row 1 is left.
    EXPECT_EQ(s(found(QStringLiteral("mouky vejce"))), "1");
    EXPECT_EQ(s(found(QStringLiteral("hladké mouky"))), "1,2");
    EXPECT_EQ(s(found(QStringLiteral("mouky -vejce"))), "2");
    EXPECT_EQ(s(found(QStringLiteral("?kuře ?krůtí"))), "2,4");
    EXPECT_EQ(s(found(QStringLiteral("řed*"))), "3"); // Czech capitals fold too
    EXPECT_EQ(s(found(QStringLiteral("*máslo"))), "4");
    // Quoted text has to equal the whole field, line break included; a part of it would find
    // nothing.
    EXPECT_EQ(s(found(QStringLiteral("\"krůtí prsa\r\nmáslo\""))), "4");
    EXPECT_EQ(s(found(QStringLiteral("vejce"), true)), "2,3,4");
    // The typed "|" becomes "_", which matches any one character and so the stored "|" too.
    EXPECT_EQ(s(found(QStringLiteral("a|b"))), "3");
    // An apostrophe keeps the statement well formed.
    EXPECT_EQ(s(found(QStringLiteral("kuře's"))), "");
    EXPECT_EQ(s(found(QStringLiteral("\"it's"))), "");
    // None of the searches above may have raised a message, the ones with apostrophes included.
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}
