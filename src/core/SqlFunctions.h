#pragma once
#include <string>
#include <string_view>

struct sqlite3;

// Functions every connection gets: like() and lower()/upper() that know every letter
// (Czech included, not only ASCII), and the collation CZECH (Czech order, letter case ignored).
void RegisterSqlFunctions(sqlite3* db);

// Case-folds UTF-8 text for comparisons (Ř and ř fold alike); appends to `out`.
void FoldUtf8(std::string_view in, std::string& out);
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
