// Search words typed without diacritics: like() lets them find the words with diacritics, words
// typed with diacritics keep them, and the setting turns it off.
#include "core/SearchCondition.h"
#include "core/SqlConnection.h"
#include "core/SqlFunctions.h"
#include "core/TextUtils.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
class SearchFolding : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLikeIgnoresDiacritics(true);
        ASSERT_TRUE(m_dir.isValid());
        QString error;
        m_db = SqlConnection::open(m_dir.filePath(QStringLiteral("fold.dnk")), QStringLiteral("klic"), &error, true);
        ASSERT_TRUE(m_db) << error.toStdString();
        ASSERT_TRUE(m_db->exec(QStringLiteral("CREATE TABLE Recepty (ID INTEGER, Nazev TEXT, Suroviny TEXT)")));
    }
    void TearDown() override { SetLikeIgnoresDiacritics(true); }

    // `text` LIKE `pattern` (with an ESCAPE clause when `escape` is given).
    int like(const std::string& pattern, const std::string& text, const char* escape = nullptr)
    {
        sqlite3_stmt* st = nullptr;
        const char* sql = escape ? "SELECT ?1 LIKE ?2 ESCAPE ?3" : "SELECT ?1 LIKE ?2";
        EXPECT_EQ(sqlite3_prepare_v2(m_db->handle(), sql, -1, &st, nullptr), SQLITE_OK);
        sqlite3_bind_text(st, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, pattern.data(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
        if (escape)
            sqlite3_bind_text(st, 3, escape, -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
        const int r = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return r;
    }

    void add(int id, const char* name, const char* ingredients = "")
    {
        ASSERT_TRUE(m_db->exec(QStringLiteral("INSERT INTO Recepty VALUES (%1, %2, %3)")
                                   .arg(id)
                                   .arg(LiteralSQLForTest(name), LiteralSQLForTest(ingredients))));
    }
    static QString LiteralSQLForTest(const char* text)
    {
        QString t = QString::fromUtf8(text);
        t.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + t + QLatin1Char('\'');
    }

    // The IDs that the search expression finds, in ID order.
    std::vector<int> found(const char* expression, const char* column, bool negate = false)
    {
        const QString sql = QStringLiteral("SELECT ID FROM Recepty WHERE (")
                            + PodminkaHledani(QString::fromUtf8(expression), QString::fromUtf8(column), negate)
                            + QStringLiteral(") ORDER BY ID");
        SqlQuery q(*m_db, sql);
        std::vector<int> ids;
        while (q.next())
            ids.push_back(static_cast<int>(q.integer(0)));
        EXPECT_FALSE(q.failed()) << sql.toStdString();
        return ids;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SqlConnection> m_db;
};

struct Letter {
    const char* small;
    const char* capital;
    const char* plain;
};
// Every Czech and Slovak letter with marks.
const Letter kLetters[] = {{"á", "Á", "a"}, {"ä", "Ä", "a"}, {"č", "Č", "c"}, {"ď", "Ď", "d"}, {"é", "É", "e"},
                           {"ě", "Ě", "e"}, {"í", "Í", "i"}, {"ĺ", "Ĺ", "l"}, {"ľ", "Ľ", "l"}, {"ň", "Ň", "n"},
                           {"ó", "Ó", "o"}, {"ô", "Ô", "o"}, {"ŕ", "Ŕ", "r"}, {"ř", "Ř", "r"}, {"š", "Š", "s"},
                           {"ť", "Ť", "t"}, {"ú", "Ú", "u"}, {"ů", "Ů", "u"}, {"ý", "Ý", "y"}, {"ž", "Ž", "z"}};

std::string upperAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

std::string fold(const std::string& text, bool plain)
{
    std::string out;
    FoldUtf8(text, out, plain);
    return out;
}
}

TEST_F(SearchFolding, EveryCzechAndSlovakLetterInBothCases)
{
    for (const Letter& l : kLetters) {
        const std::string small = l.small, capital = l.capital, plain = l.plain, PLAIN = upperAscii(l.plain);
        SCOPED_TRACE(small);
        // The plain letter, typed small or capital, finds the letter in either case, inside a word.
        for (const std::string& typed : {plain, PLAIN})
            for (const std::string& stored : {small, capital, plain, PLAIN}) {
                EXPECT_EQ(like("%x" + typed + "y%", "ax" + stored + "yb"), 1) << typed << " ~ " << stored;
                EXPECT_EQ(like("x" + typed + "y", "X" + stored + "Y"), 1) << typed << " ~ " << stored;
                EXPECT_EQ(like("x_y", "x" + stored + "y"), 1) << stored; // still one character
            }
        // Typed with its marks, the letter finds itself in either case and never the plain one.
        for (const std::string& typed : {small, capital}) {
            EXPECT_EQ(like("%x" + typed + "y%", "ax" + small + "yb"), 1);
            EXPECT_EQ(like("%x" + typed + "y%", "AX" + capital + "YB"), 1);
            EXPECT_EQ(like("%x" + typed + "y%", "ax" + plain + "yb"), 0);
            EXPECT_EQ(like("%x" + typed + "y%", "AX" + PLAIN + "YB"), 0);
        }
        // Folded as the program's diacritics removal takes the marks off.
        EXPECT_EQ(fold(small, true), plain);
        EXPECT_EQ(fold(capital, true), plain);
        EXPECT_EQ(fold(capital, false), small);
        EXPECT_TRUE(HasCzechDiacritics(small));
        EXPECT_TRUE(HasCzechDiacritics(capital));
        const QString removed = OdstraneniDiakritiky(QString::fromUtf8(l.small));
        if (removed != QString::fromUtf8(l.small)) { // the Slovak ä ĺ ó ô ŕ are beyond its table
            EXPECT_EQ(removed.toStdString(), plain);
        }
    }
    EXPECT_FALSE(HasCzechDiacritics("gulas, chleba, müsli, \xE1")); // a lone byte is no letter
}

TEST_F(SearchFolding, WordsWithAndWithoutDiacriticsOnBothSides)
{
    add(1, "Hovězí guláš", "hovězí maso\r\ncibule\r\nčesnek");
    add(2, "Gulas po segedínsku", "vepřové maso\r\nzelí\r\ncesnek");
    add(3, "Knedlíky", "mouka\r\nvejce");
    add(4, "Svíčková na smetaně", "hovězí svíčková\r\nsmetana\r\ncibule");
    add(5, "Chléb", "mouka\r\nkvásek");
    add(6, "Cibulačka", "cibule\r\nbrambory");
    add(7, "Hovezi gulas", "maso");
    const struct {
        const char* expression;
        const char* column;
        bool negate;
        std::vector<int> expected;
    } cases[] = {
        {"gulas", "Nazev", false, {1, 2, 7}},             // without marks: with and without them
        {"GULAS", "Nazev", false, {1, 2, 7}},             // letter case folded beside
        {"guláš", "Nazev", false, {1}},                   // with marks: only that spelling
        {"GULÁŠ", "Nazev", false, {1}},                   //
        {"gulaš", "Nazev", false, {}},                    // one mark keeps them all: "gulaš" as typed
        {"hovezi gulas", "Nazev", false, {1, 7}},         // two words
        {"hovězí gulas", "Nazev", false, {1}},            // each word decides for itself
        {"\"hovezi gulas\"", "Nazev", false, {1, 7}},     // the whole name
        {"knedliky", "Nazev", false, {3}},                //
        {"svickova", "Nazev", false, {4}},                //
        {"svi*", "Nazev", false, {4}},                    // starts with
        {"*smetane", "Nazev", false, {4}},                // ends with
        {"chleb", "Nazev", false, {5}},                   //
        {"cibule", "Suroviny", false, {1, 4, 6}},         // a word that has no marks anyway
        {"?knedliky ?chleb", "Nazev", false, {3, 5}},     // OR
        {"maso -cesnek", "Suroviny", false, {7}},         // a word left out: "česnek" too
        {"maso -česnek", "Suroviny", false, {2, 7}},      // left out with marks: only "česnek"
        {"cesnek", "Suroviny", true, {3, 4, 5, 6, 7}},    // forbidden "cesnek" leaves out "česnek"
        {"česnek", "Suroviny", true, {2, 3, 4, 5, 6, 7}}, // forbidden "česnek" keeps "cesnek"
        {"zeli hovezi", "Suroviny", true, {3, 5, 6, 7}},  // forbidden words: either leaves out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + (c.negate ? " (forbidden)" : ""));
        EXPECT_EQ(found(c.expression, c.column, c.negate), c.expected);
    }

    // The setting off: every word is compared as typed (letter case still folded).
    SetLikeIgnoresDiacritics(false);
    EXPECT_EQ(found("gulas", "Nazev"), (std::vector<int>{2, 7}));
    EXPECT_EQ(found("guláš", "Nazev"), (std::vector<int>{1}));
    EXPECT_EQ(found("knedliky", "Nazev"), (std::vector<int>{}));
    EXPECT_EQ(found("cesnek", "Suroviny", true), (std::vector<int>{1, 3, 4, 5, 6, 7}));
    SetLikeIgnoresDiacritics(true);
    EXPECT_EQ(found("knedliky", "Nazev"), (std::vector<int>{3}));
}

TEST_F(SearchFolding, TheConditionKeepsItsForm)
{
    // The SQL is what the expression gives; the folding is the matching function's own.
    EXPECT_EQ(PodminkaHledani(QStringLiteral("gulas -cesnek"), QStringLiteral("Nazev"), false),
              QStringLiteral("Nazev LIKE '%gulas%' AND Nazev NOT LIKE '%cesnek%'"));
    SetLikeIgnoresDiacritics(false);
    EXPECT_EQ(PodminkaHledani(QStringLiteral("gulas -cesnek"), QStringLiteral("Nazev"), false),
              QStringLiteral("Nazev LIKE '%gulas%' AND Nazev NOT LIKE '%cesnek%'"));
}

TEST_F(SearchFolding, WildcardsAndEscapesKeepTheirMeaning)
{
    const struct {
        const char* pattern;
        const char* text;
        const char* escape;
        int match;
    } cases[] = {
        {"gul_s", "Guláš", nullptr, 1},
        {"gul__s", "Guláš", nullptr, 0},
        {"g%s", "Guláš", nullptr, 1},
        {"%ch%", "Chléb", nullptr, 1},
        {"_leb", "Chléb", nullptr, 0}, // "ch" stays two letters
        {"__leb", "Chléb", nullptr, 1},
        {"c_leb", "Chléb", nullptr, 1},
        {"%100\\%%", "sleva 100% na guláš", "\\", 1},
        {"%100\\%%", "sleva 1000 na guláš", "\\", 0},
        // With ESCAPE the like() is an exact look-up of the program's own: marks count.
        {"gulas", "Guláš", "\\", 0},
        {"guláš", "GULÁŠ", "\\", 1},
        {"%|lzice|%", "|lžíce|lžic|", "\\", 0},
        {"%a\\_b%", "xá_bx", "\\", 0},
        {"%a_b%", "xá_bx", nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
        EXPECT_EQ(like(c.pattern, c.text, c.escape), c.match);
    }
}
