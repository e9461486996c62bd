#pragma once
#include <string>
#include <string_view>

struct sqlite3;

// Functions every connection gets: like() and lower()/upper() that know every letter
// (Czech included, not only ASCII), and the collation CZECH (Czech order, letter case ignored).
void RegisterSqlFunctions(sqlite3* db);
// Adds what every new connection gets besides these from the part that owns it (the word index
// its word splitting, which the triggers on Recepty need); RegisterSqlFunctions runs each.
void AddConnectionSetup(void (*setup)(sqlite3* db));

// Case-folds UTF-8 text for comparisons (Ř and ř fold alike); appends to `out`. With `plain` the
// Czech and Slovak letters also lose their marks as the program's diacritics removal takes them
// off (á ä č ď é ě í ĺ ľ ň ó ô ŕ ř š ť ú ů ý ž: "Guláš" folds to "gulas"); "ch" stays two letters.
// A byte that is no valid UTF-8 stands for itself, folded by letter case only.
void FoldUtf8(std::string_view in, std::string& out, bool plain = false);
// True when the text holds a Czech or Slovak letter with marks (in either case).
bool HasCzechDiacritics(std::string_view text);

// A search word typed without diacritics finds the words with them too: like() without ESCAPE
// matches such a pattern against the plain folded text ("%gulas%" finds "Guláš"), while a pattern
// that has diacritics keeps them ("%guláš%" does not find "gulas"). A LIKE with ESCAPE is one of
// the program's own exact look-ups (recipe names, units) and never folds the marks. Process-wide,
// on unless the settings turn it off. A search index must decide with the same rule.
void SetLikeIgnoresDiacritics(bool on);
bool LikeIgnoresDiacritics();
// Whether like() takes `pattern` without marks: `withEscape` for a LIKE with an ESCAPE clause.
bool LikePatternIgnoresDiacritics(std::string_view pattern, bool withEscape);
// The search index's words: maximal runs of characters whose case folds are letters or digits,
// read as like() reads the text (a byte that is no valid UTF-8 stands for itself). Finds the
// next word at or after byte `from`: true with its bytes [*start, *end) and whether all of it
// is valid UTF-8. A LIKE literal without wildcards that holds only such characters matches
// within one word of the text, whatever the folding.
bool NextSearchWord(std::string_view text, size_t from, size_t* start, size_t* end, bool* valid);
// The number of characters of `text` as like() reads them.
size_t SearchCharacters(std::string_view text);
// Whether the character at byte `i` (decoded as like() does) belongs to a word; `i` moves past it.
bool SearchWordCharacter(std::string_view text, size_t& i);

// LIKE matching on already folded texts: '%' any run, '_' one character, `escape` (0 for none)
// takes the next pattern character literally.
bool LikeMatchFolded(std::string_view text, std::string_view pattern, char32_t escape);

class QString;
class QByteArray;
class QStringView;
// The Czech sort key of a text (letter case ignored): comparing two keys byte by byte orders
// the texts as the CZECH collation does.
QByteArray CzechSortKey(const QString& text);
// The same key appended to `out`; returns its length. Safe on any thread (each has its collator).
size_t AppendCzechSortKey(QStringView text, std::string& out);
// Whether two UTF-8 texts are equal in the CZECH collation ("Guláš" and "GULÁŠ" are).
bool CzechEqual(std::string_view a, std::string_view b);
// The version of the CZECH collation's order, in hex: an index kept in that order must be made
// again when it changes (another ICU).
std::string CzechCollationVersion();
