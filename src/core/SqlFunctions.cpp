#include "core/SqlFunctions.h"

#include <QChar>
#include <QString>
#include <cstring>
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
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

inline char32_t foldChar(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    return QChar::toCaseFolded(cp);
}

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

void lowerFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) { mapCase(ctx, argc, argv, false); }
void upperFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) { mapCase(ctx, argc, argv, true); }

struct CompiledPattern {
    std::string folded;
    char32_t escape = 0;
    // "%literal%" with no other wildcard: a plain substring search.
    bool substring = false;
    std::string literal;
};

void freePattern(void* p) { delete static_cast<CompiledPattern*>(p); }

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
        FoldUtf8(std::string_view(p, sqlite3_value_bytes(argv[0])), pat->folded);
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
                if (c == '%' || c == '_' || (pat->escape && static_cast<char32_t>(static_cast<unsigned char>(c)) == pat->escape))
                    plain = false;
            if (plain) {
                pat->substring = true;
                pat->literal = std::string(mid);
            }
        }
    }

    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int tn = sqlite3_value_bytes(argv[1]);
    thread_local std::string buf;
    buf.clear();
    FoldUtf8(std::string_view(t, tn), buf);
    bool match;
    if (pat->substring)
        match = pat->literal.empty() || std::string_view(buf).find(pat->literal) != std::string_view::npos;
    else
        match = LikeMatchFolded(buf, pat->folded, pat->escape);
    sqlite3_result_int(ctx, match ? 1 : 0);
    if (fresh)
        sqlite3_set_auxdata(ctx, 0, pat, freePattern);
}

UCollator* czechCollator()
{
    thread_local UCollator* coll = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("cs_CZ", &status);
        if (U_FAILURE(status))
            return static_cast<UCollator*>(nullptr);
        ucol_setStrength(c, UCOL_SECONDARY); // letter case ignored, accents count
        return c;
    }();
    return coll;
}

int czechCompare(void*, int n1, const void* s1, int n2, const void* s2)
{
    UCollator* c = czechCollator();
    if (!c) {
        const int r = std::memcmp(s1, s2, static_cast<size_t>(std::min(n1, n2)));
        return r != 0 ? r : n1 - n2;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(c, static_cast<const char*>(s1), n1,
                                                static_cast<const char*>(s2), n2, &status);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

}

void FoldUtf8(std::string_view in, std::string& out)
{
    out.reserve(out.size() + in.size());
    size_t i = 0;
    while (i < in.size()) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c));
            ++i;
            continue;
        }
        encode(foldChar(decode(in, i)), out);
    }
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
            if (pc == '%' ) {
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

void RegisterSqlFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunc, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunc, nullptr, nullptr);
    sqlite3_create_function(db, "lower", 1, flags, nullptr, lowerFunc, nullptr, nullptr);
    sqlite3_create_function(db, "upper", 1, flags, nullptr, upperFunc, nullptr, nullptr);
    sqlite3_create_collation(db, "CZECH", SQLITE_UTF8, nullptr, czechCompare);
}
