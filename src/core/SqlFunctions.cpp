#include "core/SqlFunctions.h"
#include "component/Utf8.h"

#include <QChar>
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>
#include <sqlite3.h>
#include <unicode/ucol.h>

namespace {

// Decodes one UTF-8 sequence at s[i]; invalid bytes come back as themselves.
inline char32_t decode(std::string_view s, size_t& i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    if (len == 1 || i + len > s.size()) {
        ++i;
        return c;
    }
    char32_t cp = c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += len;
    return cp;
}

inline void encode(char32_t cp, std::string& out)
{
    AppendUtf8(cp, out);
}

inline char32_t foldChar(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    return QChar::toCaseFolded(cp);
}

// The Czech and Slovak letters with marks and the plain letters the program's diacritics removal
// writes for them, with the Slovak ä ĺ ó ô ŕ beside.
constexpr struct {
    char16_t accented;
    char plain;
} kCzechSlovak[] = {{u'á', 'a'}, {u'ä', 'a'}, {u'č', 'c'}, {u'ď', 'd'}, {u'é', 'e'}, {u'ě', 'e'}, {u'í', 'i'},
                    {u'ĺ', 'l'}, {u'ľ', 'l'}, {u'ň', 'n'}, {u'ó', 'o'}, {u'ô', 'o'}, {u'ŕ', 'r'}, {u'ř', 'r'},
                    {u'š', 's'}, {u'ť', 't'}, {u'ú', 'u'}, {u'ů', 'u'}, {u'ý', 'y'}, {u'ž', 'z'}};

// Folded forms of the code points below 0x800 (every Latin, Greek and Cyrillic letter), so that
// the common letters need no call into Qt; `plain` also takes the Czech and Slovak marks off.
struct FoldTable {
    char32_t map[0x800];
    explicit FoldTable(bool plain)
    {
        for (char32_t c = 0; c < 0x800; ++c) {
            map[c] = foldChar(c);
            if (plain)
                for (const auto& l : kCzechSlovak)
                    if (map[c] == l.accented)
                        map[c] = static_cast<char32_t>(l.plain);
        }
    }
};
const FoldTable& foldTable()
{
    static const FoldTable table(false);
    return table;
}
const FoldTable& plainTable()
{
    static const FoldTable table(true);
    return table;
}

// Lower-cases eight ASCII bytes at once: adds 0x20 to every byte from 'A' to 'Z'.
inline uint64_t lowerAscii8(uint64_t w)
{
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t high = 0x8080808080808080ull;
    const uint64_t aboveZ = w + ones * (0x7F - 'Z'); // high bit set where byte > 'Z'
    const uint64_t fromA = w + ones * (0x80 - 'A');  // high bit set where byte >= 'A'
    const uint64_t upper = fromA & ~aboveZ & high;
    return w | (upper >> 2);
}

// Every code point whose folded form differs from itself, listed under that folded form; beside
// them the same under the plain folds (a Czech letter also under its letter without marks).
struct InverseFold {
    std::unordered_map<char32_t, std::vector<char32_t>> sources;
    std::unordered_map<char32_t, std::vector<char32_t>> plainSources;
    InverseFold()
    {
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            const char32_t f = c < 0x800 ? foldTable().map[c] : foldChar(c);
            if (f != c)
                sources[f].push_back(c);
        }
        const char32_t* plain = plainTable().map;
        for (const auto& [f, list] : sources) {
            auto& to = plainSources[f < 0x800 ? plain[f] : f];
            to.insert(to.end(), list.begin(), list.end());
        }
        // The small letters with marks fold to themselves by case alone.
        for (const auto& l : kCzechSlovak)
            plainSources[static_cast<char32_t>(l.plain)].push_back(l.accented);
    }
};
const InverseFold& inverseFold()
{
    static const InverseFold inverse;
    return inverse;
}

inline char32_t foldFast(char32_t cp)
{
    return cp < 0x800 ? foldTable().map[cp] : foldChar(cp);
}

inline char32_t foldPlain(char32_t cp)
{
    const char32_t f = cp < 0x800 ? cp : foldChar(cp);
    return f < 0x800 ? plainTable().map[f] : f;
}

// The fold of a character that decode() took from `length` bytes: a byte that is no valid UTF-8
// stands for itself and is folded by letter case only, in both kinds of folding.
inline char32_t foldDecoded(char32_t cp, size_t length, bool plain)
{
    if (!plain || (length == 1 && cp >= 0x80))
        return foldFast(cp);
    return foldPlain(cp);
}

std::atomic<bool> likeIgnoresDiacritics{true};

// True when byte i of `text` lies inside a multi-byte sequence that decode() takes whole
// from an earlier byte, so that no character starts there.
inline bool insideSequence(std::string_view text, size_t i)
{
    for (size_t k = 1; k <= 3 && k <= i; ++k) {
        const auto c = static_cast<unsigned char>(text[i - k]);
        if ((c & 0xC0) == 0x80)
            continue;
        if (c < 0x80)
            return false;
        size_t p = i - k;
        decode(text, p);
        return p > i;
    }
    return false;
}

// Finds a folded literal in unfolded text without folding the text: only where a byte can
// begin a character that folds to one chosen character of the literal (the anchor) are the
// characters around it decoded and folded one by one. Matches exactly what a search in the
// folded text would find; `plain` for a literal folded and searched without the Czech and
// Slovak marks.
struct SubstringMatcher {
    std::u32string literal;
    bool first[256] = {};  // bytes that can begin a character folding to the literal's first
    bool anchor[256] = {}; // the same for the anchor
    size_t anchorIndex = 0;
    bool plain = false;
    const char32_t* folds = foldTable().map;
    const char32_t* cased = foldTable().map; // a byte that is no valid UTF-8 folds by case only

    SubstringMatcher(std::string_view foldedLiteral, bool plainFold)
        : plain(plainFold), folds(plainFold ? plainTable().map : foldTable().map)
    {
        for (size_t i = 0; i < foldedLiteral.size();)
            literal.push_back(decode(foldedLiteral, i));
        if (literal.empty())
            return;
        firstBytes(literal.front(), first);
        // The anchor: of the first few characters the one whose first bytes are fewest and
        // rarest. Without marks a vowel begins with its letters with marks too (0xC3-0xC5, bytes
        // that Czech text is full of), while "v" in "uvarime" begins only with v or V.
        int best = -1;
        for (size_t k = 0; k < literal.size() && k < 4; ++k) {
            bool bytes[256] = {};
            firstBytes(literal[k], bytes);
            int cost = 0;
            for (int b = 0; b < 256; ++b)
                if (bytes[b])
                    cost += b >= 0xC3 && b <= 0xC5 ? 8 : 1;
            if (best < 0 || cost < best) {
                best = cost;
                anchorIndex = k;
                std::memcpy(anchor, bytes, sizeof anchor);
            }
        }
        spreadAnchorBytes();
    }

    bool find(std::string_view text) const
    {
        if (literal.empty())
            return true;
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const size_t n = text.size();
        size_t i = 0;
        while (i < n) {
            // Eight bytes at a time past stretches that hold no possible anchor byte.
            if (spread[0] && i + 8 <= n) {
                uint64_t w;
                std::memcpy(&w, bytes + i, 8);
                uint64_t hit = 0;
                for (const uint64_t b : spread)
                    if (b)
                        hit |= hasZeroByte(w ^ b);
                if (!hit) {
                    i += 8;
                    continue;
                }
            }
            const size_t stop = std::min(n, i + 8);
            for (; i < stop; ++i)
                if (anchor[bytes[i]] && matchesAround(text, i))
                    return true;
        }
        return false;
    }

private:
    // Up to four anchor bytes repeated in every byte of a word; all zero when there are more.
    uint64_t spread[4] = {};

    static uint64_t hasZeroByte(uint64_t v) { return (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull; }

    // Marks the bytes that can begin a character folding to `folded`.
    void firstBytes(char32_t folded, bool* out) const
    {
        auto addSource = [&](char32_t cp) {
            std::string bytes;
            encode(cp, bytes);
            out[static_cast<unsigned char>(bytes.front())] = true;
        };
        addSource(folded);
        const auto& inverse = plain ? inverseFold().plainSources : inverseFold().sources;
        if (const auto it = inverse.find(folded); it != inverse.end())
            for (const char32_t cp : it->second)
                addSource(cp);
        // A byte that is no valid UTF-8 stands for itself and folds like that code point.
        for (char32_t b = 0x80; b <= 0xFF; ++b)
            if (foldFast(b) == folded)
                out[b] = true;
    }

    void spreadAnchorBytes()
    {
        int count = 0;
        for (int b = 0; b < 256; ++b)
            if (anchor[b] && count++ < 4)
                spread[count - 1] = 0x0101010101010101ull * static_cast<uint64_t>(b);
        if (count > 4 || anchor[0])
            spread[0] = spread[1] = spread[2] = spread[3] = 0;
    }

    // A match whose anchor character may begin at byte i: the characters before the anchor
    // take from one to four bytes each, so the match begins between anchorIndex and
    // 4 * anchorIndex bytes earlier.
    bool matchesAround(std::string_view text, size_t i) const
    {
        if (anchorIndex == 0)
            return matchesAt(text, i);
        if (i < anchorIndex)
            return false;
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const size_t lowest = i >= 4 * anchorIndex ? i - 4 * anchorIndex : 0;
        for (size_t s = i - anchorIndex;; --s) {
            if (first[bytes[s]] && matchesAt(text, s))
                return true;
            if (s == lowest)
                return false;
        }
    }

    bool matchesAt(std::string_view text, size_t i) const
    {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80 && insideSequence(text, i))
            return false;
        size_t j = i;
        size_t k = 0;
        for (; k < literal.size() && j < text.size(); ++k) {
            const size_t at = j;
            const char32_t cp = decode(text, j);
            char32_t f;
            if (cp < 0x800)
                f = plain && j - at == 1 && cp >= 0x80 ? cased[cp] : folds[cp];
            else
                f = plain ? foldPlain(cp) : foldChar(cp);
            if (f != literal[k])
                return false;
        }
        return k == literal.size();
    }
};

void mapCase(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool upper)
{
    if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QString s = QString::fromUtf8(p, sqlite3_value_bytes(argv[0]));
    const QByteArray r = (upper ? s.toUpper() : s.toLower()).toUtf8();
    sqlite3_result_text(ctx, r.constData(), r.size(), SQLITE_TRANSIENT);
}

void lowerFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    mapCase(ctx, argc, argv, false);
}
void upperFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    mapCase(ctx, argc, argv, true);
}

struct CompiledPattern {
    std::string folded;
    char32_t escape = 0;
    bool plain = false; // folded and matched without the Czech and Slovak marks
    // "%literal%" with no other wildcard: a plain substring search.
    std::unique_ptr<SubstringMatcher> substring;
};

void freePattern(void* p)
{
    delete static_cast<CompiledPattern*>(p);
}

void likeFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* pat = static_cast<CompiledPattern*>(sqlite3_get_auxdata(ctx, 0));
    bool fresh = false;
    if (!pat) {
        pat = new CompiledPattern;
        fresh = true;
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const std::string_view pattern(p, static_cast<size_t>(sqlite3_value_bytes(argv[0])));
        pat->plain = LikePatternIgnoresDiacritics(pattern, argc == 3);
        FoldUtf8(pattern, pat->folded, pat->plain);
        if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
            const auto* e = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
            std::string_view ev(e, sqlite3_value_bytes(argv[2]));
            size_t i = 0;
            if (ev.empty()) {
                delete pat;
                sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
                return;
            }
            pat->escape = decode(ev, i);
            if (i != ev.size()) {
                delete pat;
                sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
                return;
            }
        }
        const std::string& f = pat->folded;
        if (f.size() >= 2 && f.front() == '%' && f.back() == '%') {
            std::string_view mid(f.data() + 1, f.size() - 2);
            bool plain = true;
            for (char c : mid)
                if (c == '%' || c == '_'
                    || (pat->escape && static_cast<char32_t>(static_cast<unsigned char>(c)) == pat->escape))
                    plain = false;
            if (plain)
                pat->substring = std::make_unique<SubstringMatcher>(mid, pat->plain);
        }
    }

    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int tn = sqlite3_value_bytes(argv[1]);
    bool match;
    if (pat->substring) {
        match = pat->substring->find(std::string_view(t, tn));
    } else {
        thread_local std::string buf;
        buf.clear();
        FoldUtf8(std::string_view(t, tn), buf, pat->plain);
        match = LikeMatchFolded(buf, pat->folded, pat->escape);
    }
    sqlite3_result_int(ctx, match ? 1 : 0);
    if (fresh)
        sqlite3_set_auxdata(ctx, 0, pat, freePattern);
}

UCollator* czechCollator()
{
    // One per thread, closed when its thread ends: sort keys are also made on worker threads.
    struct Collator {
        UCollator* c = nullptr;
        Collator()
        {
            UErrorCode status = U_ZERO_ERROR;
            c = ucol_open("cs_CZ", &status);
            if (U_FAILURE(status)) {
                ucol_close(c);
                c = nullptr;
                return;
            }
            ucol_setStrength(c, UCOL_SECONDARY); // letter case ignored, accents count
        }
        ~Collator() { ucol_close(c); }
    };
    thread_local Collator coll;
    return coll.c;
}

int czechCompare(void*, int n1, const void* s1, int n2, const void* s2)
{
    UCollator* c = czechCollator();
    if (!c) {
        const int r = std::memcmp(s1, s2, static_cast<size_t>(std::min(n1, n2)));
        return r != 0 ? r : n1 - n2;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(c, static_cast<const char*>(s1), n1, static_cast<const char*>(s2), n2,
                                                &status);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

}

void FoldUtf8(std::string_view in, std::string& out, bool plain)
{
    const size_t start = out.size();
    // A folded letter can take one byte more than its capital (U+023A -> U+2C65): room for 3/2.
    out.resize(start + in.size() + in.size() / 2 + 4);
    char* o = out.data() + start;
    const char* p = in.data();
    const char* const end = p + in.size();
    const FoldTable& table = plain ? plainTable() : foldTable();
    while (p < end) {
        if (end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            if ((w & 0x8080808080808080ull) == 0) {
                w = lowerAscii8(w);
                std::memcpy(o, &w, 8);
                p += 8;
                o += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            *o++ = static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
            ++p;
            continue;
        }
        // Two-byte letters (Czech among them) straight through the table.
        if (c >= 0xC2 && c <= 0xDF && end - p >= 2 && (static_cast<unsigned char>(p[1]) & 0xC0) == 0x80) {
            const char32_t folded = table.map[((c & 0x1Fu) << 6) | (static_cast<unsigned char>(p[1]) & 0x3Fu)];
            p += 2;
            if (folded < 0x80) {
                *o++ = static_cast<char>(folded);
                continue;
            }
            if (folded < 0x800) {
                *o++ = static_cast<char>(0xC0 | (folded >> 6));
                *o++ = static_cast<char>(0x80 | (folded & 0x3F));
                continue;
            }
            *o++ = static_cast<char>(0xE0 | (folded >> 12));
            *o++ = static_cast<char>(0x80 | ((folded >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (folded & 0x3F));
            continue;
        }
        const size_t at = static_cast<size_t>(p - in.data());
        size_t i = at;
        const char32_t cp = decode(in, i);
        p = in.data() + i;
        const char32_t folded = foldDecoded(cp, i - at, plain);
        if (folded < 0x80) {
            *o++ = static_cast<char>(folded);
        } else if (folded < 0x800) {
            *o++ = static_cast<char>(0xC0 | (folded >> 6));
            *o++ = static_cast<char>(0x80 | (folded & 0x3F));
        } else if (folded < 0x10000) {
            *o++ = static_cast<char>(0xE0 | (folded >> 12));
            *o++ = static_cast<char>(0x80 | ((folded >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (folded & 0x3F));
        } else {
            *o++ = static_cast<char>(0xF0 | (folded >> 18));
            *o++ = static_cast<char>(0x80 | ((folded >> 12) & 0x3F));
            *o++ = static_cast<char>(0x80 | ((folded >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (folded & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
}

bool HasCzechDiacritics(std::string_view text)
{
    const char32_t* cased = foldTable().map;
    const char32_t* plain = plainTable().map;
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t at = i;
        const char32_t cp = decode(text, i);
        if (i - at == 1)
            continue; // no valid UTF-8: stands for itself
        const char32_t f = cp < 0x800 ? cased[cp] : foldChar(cp);
        if (f < 0x800 && plain[f] != f)
            return true;
    }
    return false;
}

void SetLikeIgnoresDiacritics(bool on)
{
    likeIgnoresDiacritics.store(on, std::memory_order_relaxed);
}

bool LikeIgnoresDiacritics()
{
    return likeIgnoresDiacritics.load(std::memory_order_relaxed);
}

bool LikePatternIgnoresDiacritics(std::string_view pattern, bool withEscape)
{
    return !withEscape && LikeIgnoresDiacritics() && !HasCzechDiacritics(pattern);
}

bool SearchWordCharacter(std::string_view text, size_t& i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        ++i;
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    const char32_t cp = decode(text, i);
    return QChar::isLetterOrNumber(foldFast(cp));
}

size_t SearchCharacters(std::string_view text)
{
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n)
        decode(text, i);
    return n;
}

bool NextSearchWord(std::string_view text, size_t from, size_t* start, size_t* end, bool* valid)
{
    size_t i = from;
    while (i < text.size()) {
        const size_t at = i;
        if (!SearchWordCharacter(text, i))
            continue;
        *start = at;
        *valid = !(static_cast<unsigned char>(text[at]) >= 0x80 && i - at == 1);
        for (;;) {
            const size_t next = i;
            if (i >= text.size() || !SearchWordCharacter(text, i)) {
                *end = next;
                return true;
            }
            if (static_cast<unsigned char>(text[next]) >= 0x80 && i - next == 1)
                *valid = false;
        }
    }
    return false;
}

bool LikeMatchFolded(std::string_view text, std::string_view pattern, char32_t escape)
{
    // Iterative matching with one backtrack point for the last '%'.
    size_t t = 0, p = 0;
    size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            size_t pn = p;
            const char32_t pc = decode(pattern, pn);
            if (pc == '%') {
                starP = pn;
                starT = t;
                p = pn;
                continue;
            }
            size_t tn = t;
            const char32_t tc = decode(text, tn);
            if (pc == '_') {
                p = pn;
                t = tn;
                continue;
            }
            char32_t want = pc;
            size_t after = pn;
            if (escape && pc == escape && pn < pattern.size())
                want = decode(pattern, after);
            if (want == tc) {
                p = after;
                t = tn;
                continue;
            }
        }
        if (starP == std::string_view::npos)
            return false;
        p = starP;
        decode(text, starT);
        t = starT;
    }
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
}

namespace {
std::vector<void (*)(sqlite3*)>& connectionSetups()
{
    static std::vector<void (*)(sqlite3*)> setups;
    return setups;
}
}

void RegisterSqlFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunc, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunc, nullptr, nullptr);
    sqlite3_create_function(db, "lower", 1, flags, nullptr, lowerFunc, nullptr, nullptr);
    sqlite3_create_function(db, "upper", 1, flags, nullptr, upperFunc, nullptr, nullptr);
    sqlite3_create_collation(db, "CZECH", SQLITE_UTF8, nullptr, czechCompare);
    for (void (*setup)(sqlite3*) : connectionSetups())
        setup(db);
}

void AddConnectionSetup(void (*setup)(sqlite3* db))
{
    connectionSetups().push_back(setup);
}

QByteArray CzechSortKey(const QString& text)
{
    std::string key;
    AppendCzechSortKey(text, key);
    return QByteArray(key.data(), static_cast<qsizetype>(key.size()));
}

size_t AppendCzechSortKey(QStringView text, std::string& out)
{
    const size_t start = out.size();
    UCollator* c = czechCollator();
    if (!c) {
        const QByteArray utf8 = text.toUtf8();
        out.append(utf8.constData(), static_cast<size_t>(utf8.size()));
        return out.size() - start;
    }
    const auto* u = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    // Most keys fit the first guess; a longer one is asked for again with the room it needs.
    out.resize(start + 64 + 3 * static_cast<size_t>(length));
    int32_t n = ucol_getSortKey(c, u, length, reinterpret_cast<uint8_t*>(out.data() + start),
                                static_cast<int32_t>(out.size() - start));
    if (n > static_cast<int32_t>(out.size() - start)) {
        out.resize(start + static_cast<size_t>(n));
        n = ucol_getSortKey(c, u, length, reinterpret_cast<uint8_t*>(out.data() + start), n);
    }
    out.resize(start + static_cast<size_t>(n > 0 ? n - 1 : 0)); // without the closing zero
    return out.size() - start;
}

bool CzechEqual(std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    return czechCompare(nullptr, static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()), b.data()) == 0;
}

std::string CzechCollationVersion()
{
    UCollator* c = czechCollator();
    if (!c)
        return "bytes";
    UVersionInfo version;
    ucol_getVersion(c, version);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const uint8_t b : version) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}
