#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// A search condition on table Recepty as data: what the search window, the navigation tree and
// the planner ask for, which the word index answers and from which SqlOf writes the condition.
// Every node may be written between parentheses (`grouped`), so that a tree gives back the text
// the program has always written and stored.
struct SearchNode {
    enum class Kind {
        Everything, // no condition: every recipe
        All,        // every child holds (AND)
        Any,        // one child holds at least (OR)
        Word,       // `column` LIKE `pattern` (NOT LIKE when `negated`)
        InSet,      // `column` is one of `numbers` ("column=a OR column=b")
        Compare,    // `column` `op` numbers[0] ("column<=10")
        Range,      // `column` between numbers[0] and numbers[1], both included
        YesNo,      // a Yes/No column is numbers[0] (1 or 0), written "column = n"
        Sql,        // a condition kept as written (a stored text of another shape)
        Energy,     // the energy per serving kept for the recipe (kcal, as shown rounded) is at least
                    // numbers[0] and, when numbers[1] is given, at most numbers[1]
    };
    Kind kind = Kind::Everything;
    QString column;
    QString pattern; // Word: the LIKE pattern; Compare: the operator; Sql: the text
    bool negated = false;
    QList<qint64> numbers;
    bool grouped = false;
    std::vector<SearchNode> children;

    static SearchNode all(std::vector<SearchNode> children);
    static SearchNode any(std::vector<SearchNode> children);
    static SearchNode word(const QString& column, const QString& pattern, bool negated);
    static SearchNode inSet(const QString& column, const QList<qint64>& numbers);
    static SearchNode compare(const QString& column, const QString& op, qint64 number);
    static SearchNode range(const QString& column, qint64 from, qint64 to);
    static SearchNode yesNo(const QString& column, bool yes);
    static SearchNode sql(const QString& text);
    // Without `to` a recipe whose values are only a lower bound passes when that bound reaches
    // `from`; with it, only recipes whose every ingredient counted do (their energy is known).
    static SearchNode energy(qint64 from, std::optional<qint64> to);
    // This node written between parentheses.
    SearchNode inParentheses() const&;
    SearchNode inParentheses() &&;

    bool isEverything() const { return kind == Kind::Everything; }
    bool operator==(const SearchNode&) const = default;
};

// What SqlOf writes in place of a leaf (a Word, InSet, Compare, Range, YesNo or Sql node) when
// it gives a text; the leaf's parentheses stay around it.
using SearchLeafText = std::function<std::optional<QString>(const SearchNode& leaf)>;

// The condition (without WHERE) the tree stands for; "" for Everything. The one place where a
// search condition becomes SQL: texts go through LiteralSQL, numbers in the C format.
QString SqlOf(const SearchNode& node, const SearchLeafText& replace = {});

// The test of an Energy node on table NutricniHodnoty (without WHERE).
QString EnergyTest(const SearchNode& energy);

// Reads a condition in the text form the program writes and stores (the last search, the
// planner's, the navigation tree's) into a tree that SqlOf writes back byte for byte. What is
// not of that form stays one Sql node, or several where the AND and OR around them are plain.
SearchNode ParseCondition(const QString& condition);
