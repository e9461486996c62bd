// The database's like(): letter case folded for every letter (the Czech and Slovak marks too for a
// pattern without them), and the fast search for "%text%" patterns giving exactly what matching
// the folded texts gives.
#include "core/SqlConnection.h"
#include "core/SqlFunctions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>

namespace {
class SqlLike : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QString error;
        m_db = SqlConnection::open(m_dir.filePath(QStringLiteral("like.dnk")), QStringLiteral("klic"), &error, true);
        ASSERT_TRUE(m_db) << error.toStdString();
    }

    // like(pattern, text) through the database, with the raw bytes bound as text.
    int like(const std::string& pattern, const std::string& text)
    {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db->handle(), "SELECT ?1 LIKE ?2", -1, &st, nullptr), SQLITE_OK);
        // "a LIKE b" is like(b, a): the text first, the pattern second.
        sqlite3_bind_text(st, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, pattern.data(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
        const int r = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return r;
    }

    // Matching the folded texts: a pattern without Czech or Slovak marks is matched with the
    // marks taken off both texts.
    static bool reference(const std::string& pattern, const std::string& text)
    {
        const bool plain = !HasCzechDiacritics(pattern);
        std::string t, p;
        FoldUtf8(text, t, plain);
        FoldUtf8(pattern, p, plain);
        return LikeMatchFolded(t, p, 0);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SqlConnection> m_db;
};
}

TEST_F(SqlLike, FoldsEveryLetter)
{
    const struct {
        const char* pattern;
        const char* text;
        int match;
    } cases[] = {
        {"%ŘEDKVIČKY%", "2 ředkvičky", 1},
        {"%hladké mouky%", "250 g HLADKÉ MOUKY", 1},
        {"%hladké mouky%", "250 g hladke mouky", 0}, // accents count
        {"%k%", "\u212A", 1},                        // the Kelvin sign folds to k
        {"%ß%", "\u1E9E", 1},
        {"%ss%", "\u1E9E", 0},
        {"%σ%", "ς", 1},
        {"%ⱥ%", "Ⱥ", 1},    // the folded letter is one byte longer
        {"%ã%", "\xC3", 1}, // a lone byte stands for itself
        {"%μ%", "x\xB5y", 1},
        {"%μ%", "ŵ", 0}, // 0xB5 inside a letter is no µ
        {"%%", "cokoliv", 1},
        {"%'%", "it's", 1},
        {"mouk%", "Mouka", 1},
        {"%ová", "Svíčková", 1},
        {"_ýr", "SÝR", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
        EXPECT_EQ(like(c.pattern, c.text), c.match);
    }
}

TEST_F(SqlLike, SubstringSearchMatchesTheFoldedTexts)
{
    static const char* const pieces[] = {"a",
                                         "A",
                                         "h",
                                         "H",
                                         "l",
                                         "k",
                                         "K",
                                         "é",
                                         "É",
                                         "ř",
                                         "Ř",
                                         "š",
                                         "Š",
                                         " ",
                                         "\r\n",
                                         "\u212A",
                                         "ſ",
                                         "s",
                                         "S",
                                         "ß",
                                         "\u1E9E",
                                         "Ⱥ",
                                         "ⱥ",
                                         "µ",
                                         "μ",
                                         "Μ",
                                         "ς",
                                         "σ",
                                         "Σ",
                                         "\xC3",
                                         "\xB5",
                                         "\xE2\x84",
                                         "ŵ",
                                         "\xF0\x9F\x98\x80",
                                         "\xED\xA0\x80",
                                         "0",
                                         "1,5",
                                         "ů",
                                         "Ů",
                                         "e",
                                         "E",
                                         "ě",
                                         "Ě",
                                         "ä",
                                         "Ĺ",
                                         "ô",
                                         "c",
                                         "č",
                                         "u",
                                         "r",
                                         "\xE1",
                                         "\xC4"};
    std::mt19937 rng(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const int count = static_cast<int>(std::size(pieces));
    int matches = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text, literal;
        for (int i = pick(16); i > 0; --i)
            text += pieces[pick(count)];
        for (int i = 1 + pick(5); i > 0; --i)
            literal += pieces[pick(count)];
        const std::string pattern = "%" + literal + "%";
        const bool expected = reference(pattern, text);
        matches += expected;
        ASSERT_EQ(like(pattern, text), expected ? 1 : 0) << "pattern " << pattern << " text " << text;
    }
    EXPECT_GT(matches, 500); // the cases really cover both answers
}
