// Search conditions as trees: the stored texts of every shape the program writes read into the
// tree and written back byte for byte, with the kind of node each test becomes; texts of other
// shapes kept as they are; the typed words' tree against their condition.
#include "core/SearchCondition.h"
#include "core/SearchNode.h"

#include <gtest/gtest.h>

namespace {
using K = SearchNode::Kind;

std::string s(const QString& q)
{
    return q.toStdString();
}

// The kinds of the tree's nodes, depth first, "(" before a node in parentheses.
QString shape(const SearchNode& n)
{
    static const char* const names[] = {"Everything", "All", "Any", "Word", "InSet", "Compare", "Range", "YesNo", "Sql"};
    QString out = n.grouped ? QStringLiteral("(") : QString();
    out += QLatin1String(names[static_cast<int>(n.kind)]);
    if (!n.children.empty()) {
        QStringList parts;
        for (const SearchNode& c : n.children)
            parts << shape(c);
        out += QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return out;
}
}

TEST(SearchNode, StoredTextsReadIntoTheTreeAndBackByteForByte)
{
    const struct {
        const char* text;
        const char* shape;
    } cases[] = {
        // The search window: one term per criterion in parentheses.
        {"(Nazev LIKE '%guláš%')", "(Word"},
        {"(Nazev LIKE '%a%' AND Nazev NOT LIKE '%b%') AND (CasovaNarocnost BETWEEN 0 AND 99999)",
         "All[(All[Word,Word],(Range]"},
        {"(Suroviny LIKE '%kuře%' OR Suroviny LIKE '%krůta%' AND Suroviny LIKE 'vepř%') AND (Kategorie=1 OR "
         "Kategorie=21) AND (Hodnoceni=0 OR Hodnoceni=3) AND (Vyzkouseno = 1) AND (Datum BETWEEN 2 AND 46000)",
         "All[(Any[Word,All[Word,Word]],(InSet,(InSet,(YesNo,(Range]"},
        {"(Suroviny NOT LIKE '%vejce%' OR Suroviny NOT LIKE '%mléko%')", "(Any[Word,Word]"},
        {"(Puvod=0 OR Puvod=2) AND (Narocnost=1) AND (Vyzkouseno = 0)", "All[(InSet,(InSet,(YesNo]"},
        {"(Nazev LIKE 'it''s') AND (Autor LIKE '')", "All[(Word,(Word]"},
        {"(Suroviny LIKE '%a|b%')", "(Word"},
        // The planner: categories first, and a random course's categories alone.
        {"(Kategorie=21 OR Kategorie=22) AND (CasovaNarocnost BETWEEN 0 AND 99999) AND (Datum BETWEEN 2 AND 36526) AND "
         "(Suroviny NOT LIKE '%vejce%') AND (Poznamka LIKE '%babi%')",
         "All[(InSet,(Range,(Range,(Word,(Word]"},
        {"Kategorie=1", "InSet"},
        // The navigation tree's conditions.
        {"Oblibeny=1", "InSet"},
        {"CasovaNarocnost>10 AND CasovaNarocnost<=30", "All[Compare,Compare]"},
        {"CasovaNarocnost<=10", "Compare"},
        {"Datum BETWEEN 46000 AND 46030", "Range"},
        // Other shapes: kept as written, as a whole or test by test.
        {"Obrazek IS NULL AND (Kategorie=5)", "All[Sql,(InSet]"},
        {"((Kategorie=5))", "(All[(InSet]"},
        {"Nazev LIKE 'a' ESCAPE '\\'", "Sql"},
        {"Kategorie = 5", "Sql"},
        {"Kategorie=05", "Sql"},
        {"Kategorie=5 ", "Sql"},
        {"(Kategorie=5) = 1", "Sql"},
        {"Nazev  LIKE '%a%'", "Sql"},
        {"Datum BETWEEN -5 AND 3", "Sql"},
        {"Kategorie IN (SELECT 1)", "Sql"},
        {"Kategorie=1 OR Nazev LIKE 'x' AND Kategorie=2", "Any[InSet,All[Word,InSet]]"},
        {"", "Everything"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        const SearchNode tree = ParseCondition(text);
        EXPECT_EQ(s(shape(tree)), c.shape);
        EXPECT_EQ(s(SqlOf(tree)), c.text);
    }
}

TEST(SearchNode, TreesWriteTheirConditions)
{
    const SearchNode tree = SearchNode::all(
        {SearchWords(QStringLiteral("mouka ?cukr -vejce"), QStringLiteral("Suroviny"), false).inParentheses(),
         SearchNode::inSet(QStringLiteral("Kategorie"), {}).inParentheses(),   // an empty set restricts nothing
         SearchNode(), SearchNode::inSet(QStringLiteral("Kategorie"), {4, 5}), // an OR inside an AND keeps parentheses
         SearchNode::word(QStringLiteral("Nazev"), QStringLiteral("O'Hara%"), true)});
    EXPECT_EQ(s(SqlOf(tree)), "(Suroviny LIKE '%mouka%' AND Suroviny LIKE '%cukr%' OR Suroviny NOT LIKE '%vejce%') AND "
                              "(Kategorie=4 OR Kategorie=5) AND Nazev NOT LIKE 'O''Hara%'");
    EXPECT_EQ(SqlOf(SearchNode()), QString());
    // A "|" typed is a wildcard in PodminkaHledani's condition, itself when asked.
    EXPECT_EQ(s(SqlOf(SearchWords(QStringLiteral("a|b"), QStringLiteral("Postup"), false))), "Postup LIKE '%a_b%'");
    EXPECT_EQ(s(SqlOf(SearchWords(QStringLiteral("a|b"), QStringLiteral("Postup"), false, false))), "Postup LIKE '%a|b%'");
    // A leaf written by another hand keeps its parentheses.
    const SearchLeafText other = [](const SearchNode& leaf) -> std::optional<QString> {
        if (leaf.kind == K::Word)
            return QStringLiteral("1");
        return std::nullopt;
    };
    EXPECT_EQ(s(SqlOf(ParseCondition(QStringLiteral("(Nazev LIKE 'x') AND (Kategorie=1)")), other)),
              "(1) AND (Kategorie=1)");
}
