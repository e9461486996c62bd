/*
 * Turns the bytes of a web page into a QString, and pieces of markup or parsed nodes into plain
 * text. Decoding runs from dekodovani through deklarovaneKodovani, which tries the byte-order
 * mark, the header and the meta tags in that order, to prevodZKodovani, which converts with Qt or
 * iconv. Text extraction parses markup with libxml2, walks the tree with dalsiUzel and passes the
 * raw result through uklizeniMezer, so callers get trimmed lines. The functions keep no state
 * between calls, and a handle or document is released in the function that opened it.
 */
#include "formats/HtmlText.h"

#include <QStringDecoder>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace HtmlText {

namespace {

constexpr qsizetype kPrescan = 64 * 1024;

bool mezeraBajt(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char male(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Compares without regard to ASCII case, but only the page's side is lowered, so `s` has to be
// given in lower case.
bool zacinaNa(const QByteArray& b, qsizetype i, const char* s)
{
    const qsizetype n = qsizetype(std::strlen(s));
    if (i + n > b.size())
        return false;
    for (qsizetype k = 0; k < n; ++k)
        if (male(b[i + k]) != s[k])
            return false;
    return true;
}

// The charset named in a Content-Type value or a meta content attribute: after "charset",
// blanks, "=" and blanks, a quoted value or one up to a blank or ";".
QByteArray charsetZObsahu(const QByteArray& v)
{
    qsizetype i = 0;
    while (true) {
        const qsizetype k = v.toLower().indexOf("charset", i);
        if (k < 0)
            return {};
        i = k + 7;
        while (i < v.size() && mezeraBajt(v[i]))
            ++i;
        // The word "charset" without "=" after it is no declaration; the search goes on behind it.
        // An opening quote without its partner, by contrast, ends the search with "".
        if (i >= v.size() || v[i] != '=')
            continue;
        ++i;
        while (i < v.size() && mezeraBajt(v[i]))
            ++i;
        if (i >= v.size())
            return {};
        if (v[i] == '"' || v[i] == '\'') {
            const char q = v[i];
            const qsizetype e = v.indexOf(q, i + 1);
            if (e < 0)
                return {};
            return v.mid(i + 1, e - i - 1).trimmed().toLower();
        }
        qsizetype e = i;
        while (e < v.size() && !mezeraBajt(v[e]) && v[e] != ';')
            ++e;
        return v.mid(i, e - i).toLower();
    }
}

// One attribute of a tag at `i` (the scan of a page's first bytes as browsers do it): false at
// the tag's end. `i` moves past it.
bool atribut(const QByteArray& b, qsizetype& i, QByteArray& jmeno, QByteArray& hodnota)
{
    jmeno.clear();
    hodnota.clear();
    while (i < b.size() && (mezeraBajt(b[i]) || b[i] == '/'))
        ++i;
    if (i >= b.size() || b[i] == '>')
        return false;
    // A "=" where a name should start belongs to the name, so the loop below, which stops at "=",
    // still moves on.
    if (b[i] == '=') {
        jmeno += '=';
        ++i;
    }
    while (i < b.size() && b[i] != '=' && !mezeraBajt(b[i]) && b[i] != '/' && b[i] != '>')
        jmeno += male(b[i++]);
    while (i < b.size() && mezeraBajt(b[i]))
        ++i;
    if (i >= b.size() || b[i] != '=')
        return true;
    ++i;
    while (i < b.size() && mezeraBajt(b[i]))
        ++i;
    if (i >= b.size())
        return true;
    // Values come out lower-cased, quoted or not: charset="UTF-8" gives "charset" and "utf-8".
    // That is why kodovaniZMeta can compare them directly.
    if (b[i] == '"' || b[i] == '\'') {
        const char q = b[i++];
        while (i < b.size() && b[i] != q)
            hodnota += male(b[i++]);
        // Steps over the closing quote. When the quote is never closed, `i` ends one past the
        // size, so callers must test it with "<" and not with "!=".
        ++i;
        return true;
    }
    while (i < b.size() && !mezeraBajt(b[i]) && b[i] != '>')
        hodnota += male(b[i++]);
    return true;
}

// Walks the start of the page tag by tag instead of searching for "charset", so a meta tag inside
// a comment or inside another tag's attribute value is not taken for a declaration. Returns ""
// when none is found.
QByteArray kodovaniZMeta(const QByteArray& b)
{
    const qsizetype konec = qMin(b.size(), kPrescan);
    const QByteArray hlava = b.left(konec);
    qsizetype i = 0;
    while (i < hlava.size()) {
        if (hlava[i] != '<') {
            ++i;
            continue;
        }
        if (zacinaNa(hlava, i, "<!--")) {
            // A comment that does not end within the scanned bytes hides the rest of them, so the
            // scan stops there.
            const qsizetype e = hlava.indexOf("-->", i + 4);
            if (e < 0)
                break;
            i = e + 3;
        } else if (zacinaNa(hlava, i, "<meta") && i + 5 < hlava.size()
                   && (mezeraBajt(hlava[i + 5]) || hlava[i + 5] == '/')) {
            i += 5;
            QByteArray jmeno, hodnota, charset;
            bool httpEquiv = false, zObsahu = false;
            while (atribut(hlava, i, jmeno, hodnota)) {
                if (jmeno == "http-equiv" && hodnota == "content-type")
                    httpEquiv = true;
                else if (jmeno == "content" && charset.isEmpty()) {
                    charset = charsetZObsahu(hodnota);
                    zObsahu = !charset.isEmpty();
                } else if (jmeno == "charset") {
                    charset = hodnota.trimmed();
                    zObsahu = false;
                }
            }
            // A charset taken from "content" counts only if the same tag also has
            // http-equiv="content-type"; the attributes may come in either order, so this is
            // decided after the whole tag is read.
            if (!charset.isEmpty() && (!zObsahu || httpEquiv))
                return charset;
            ++i;
        } else if (i + 1 < hlava.size()
                   && ((hlava[i + 1] >= 'a' && hlava[i + 1] <= 'z') || (hlava[i + 1] >= 'A' && hlava[i + 1] <= 'Z')
                       || (hlava[i + 1] == '/' && i + 2 < hlava.size()))) {
            // Any other tag: its name, then its attributes, so that a ">" in a value does not end it.
            i += hlava[i + 1] == '/' ? 2 : 1;
            while (i < hlava.size() && !mezeraBajt(hlava[i]) && hlava[i] != '>')
                ++i;
            QByteArray jmeno, hodnota;
            while (atribut(hlava, i, jmeno, hodnota)) { }
            ++i;
        } else if (zacinaNa(hlava, i, "<!") || zacinaNa(hlava, i, "</") || zacinaNa(hlava, i, "<?")) {
            const qsizetype e = hlava.indexOf('>', i + 2);
            if (e < 0)
                break;
            i = e + 1;
        } else {
            ++i;
        }
    }
    return {};
}

// The name iconv knows for a label as browsers read it; "" for UTF-8.
QByteArray jmenoProIconv(const QByteArray& label)
{
    const QByteArray l = label.trimmed().toLower();
    // UTF-16 labels end up here only without an explicit byte order, since prevodZKodovani handles
    // "utf-16le" and "utf-16be" before asking for a name.
    if (l.isEmpty() || l == "utf-8" || l == "utf8" || l == "unicode-1-1-utf-8" || l.startsWith("utf-16") || l == "unicode"
        || l == "x-user-defined")
        return {};
    // Browsers read Latin-1 and ASCII labels as windows-1252, which has printable characters at
    // 0x80 to 0x9F where ISO-8859-1 has control codes: byte 0x80 becomes the euro sign.
    static const char* const latin1[] = {"iso-8859-1",   "iso8859-1", "latin1",     "l1",         "ascii",
                                         "us-ascii",     "cp1252",    "cp819",      "ibm819",     "iso_8859-1",
                                         "windows-1252", "x-cp1252",  "iso-ir-100", "csisolatin1"};
    for (const char* n : latin1)
        if (l == n)
            return "WINDOWS-1252";
    if (l == "cp1250" || l == "x-cp1250" || l == "windows-1250")
        return "WINDOWS-1250";
    if (l == "latin2" || l == "l2" || l == "iso8859-2" || l == "iso_8859-2" || l == "csisolatin2")
        return "ISO-8859-2";
    if (l == "iso-8859-9" || l == "latin5")
        return "WINDOWS-1254";
    if (l == "tis-620" || l == "iso-8859-11")
        return "WINDOWS-874";
    return l.toUpper();
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF).
bool platneUtf8(const QByteArray& bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int delka = 0;
        // The range of the second byte depends on the first: after 0xE0 it starts at 0xA0 (no
        // overlong forms), after 0xED it ends at 0x9F (no surrogates), and 0xF0 and 0xF4 are
        // narrowed likewise. Further bytes use the full 0x80 to 0xBF.
        unsigned char min = 0x80, max = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            delka = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            delka = 2;
            if (c == 0xE0)
                min = 0xA0;
            else if (c == 0xED)
                max = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            delka = 3;
            if (c == 0xF0)
                min = 0x90;
            else if (c == 0xF4)
                max = 0x8F;
        } else
            return false;
        // A sequence cut off at the end makes the whole input invalid: with n = 5, a three-byte
        // character starting at i = 3 would need index 5.
        if (i + delka >= n)
            return false;
        if (b[i + 1] < min || b[i + 1] > max)
            return false;
        for (int k = 2; k <= delka; ++k)
            if (b[i + k] < 0x80 || b[i + k] > 0xBF)
                return false;
        i += delka + 1;
    }
    return true;
}

QString zUtf8(const QByteArray& bytes)
{
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return d.decode(bytes);
}

// Converts through a fixed buffer, one round at a time. `ok` is false only when iconv does not
// know the charset; undecodable bytes do not count as failure.
QString zIconv(const QByteArray& bytes, const QByteArray& jmeno, bool* ok)
{
    *ok = false;
    iconv_t cd = iconv_open("UTF-16LE", jmeno.constData());
    if (cd == iconv_t(-1))
        return {};
    *ok = true;
    QString vysledek;
    vysledek.reserve(bytes.size());
    char* vstup = const_cast<char*>(bytes.constData());
    size_t zbyva = size_t(bytes.size());
    char buffer[8192];
    while (zbyva > 0) {
        char* vystup = buffer;
        size_t misto = sizeof buffer;
        const size_t r = iconv(cd, &vstup, &zbyva, &vystup, &misto);
        // Output is appended before the error is looked at, because iconv may have converted
        // characters ahead of the byte it stopped at. `misto` is the room left, so the difference
        // is the bytes written, two for each UTF-16 unit.
        vysledek.append(reinterpret_cast<const QChar*>(buffer), qsizetype((sizeof buffer - misto) / 2));
        if (r == size_t(-1)) {
            // A full buffer is no fault of the input: iconv has moved `vstup` and `zbyva` past
            // what it converted, and the next round starts with an empty buffer.
            if (errno == E2BIG)
                continue;
            // A byte the charset lacks (or one cut off at the end) reads as the replacement character.
            vysledek.append(QChar::ReplacementCharacter);
            // Skipping exactly one byte guarantees progress and lets the conversion resume at the
            // next one.
            ++vstup;
            --zbyva;
        }
    }
    iconv_close(cd);
    return vysledek;
}

bool blokovy(const char* n)
{
    static const char* const bloky[] = {"p",    "div",   "li",      "br",       "h1",         "h2",      "h3",
                                        "h4",   "h5",    "h6",      "tr",       "ul",         "ol",      "dl",
                                        "dt",   "dd",    "section", "article",  "header",     "footer",  "blockquote",
                                        "pre",  "table", "hr",      "figure",   "figcaption", "address", "main",
                                        "nav",  "aside", "form",    "fieldset", "details",    "summary", "body",
                                        "html", "title"};
    for (const char* b : bloky)
        if (std::strcmp(n, b) == 0)
            return true;
    return false;
}

bool preskocit(const char* n)
{
    return std::strcmp(n, "script") == 0 || std::strcmp(n, "style") == 0 || std::strcmp(n, "noscript") == 0
           || std::strcmp(n, "template") == 0 || std::strcmp(n, "head") == 0;
}

// The text of a node's subtree without recursion (pages nest deeply): a line break around
// every block element; `zalomeniMezerou`: line breaks of the text itself are blanks (HTML).
QString textPodstromu(const xmlNode* koren, bool zalomeniMezerou)
{
    QString text;
    auto pridat = [&](const xmlChar* obsah) {
        if (!obsah)
            return;
        QString kus = QString::fromUtf8(reinterpret_cast<const char*>(obsah));
        if (zalomeniMezerou) {
            kus.replace(QLatin1Char('\n'), QLatin1Char(' '));
            kus.replace(QLatin1Char('\r'), QLatin1Char(' '));
        }
        text += kus;
    };
    if (!koren)
        return text;
    // A text node has no children to walk, so its own content is the result.
    if (koren->type == XML_TEXT_NODE || koren->type == XML_CDATA_SECTION_NODE) {
        pridat(koren->content);
        return uklizeniMezer(text);
    }
    for (const xmlNode* n = koren->children; n;) {
        bool dolu = false;
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            pridat(n->content);
        } else if (n->type == XML_ELEMENT_NODE && n->name) {
            const char* jmeno = reinterpret_cast<const char*>(n->name);
            // A skipped element leaves `dolu` false, so the walk passes over its whole subtree.
            // The root itself is not tested, only the nodes below it.
            if (!preskocit(jmeno)) {
                if (blokovy(jmeno))
                    text += QLatin1Char('\n');
                else if (std::strcmp(jmeno, "td") == 0 || std::strcmp(jmeno, "th") == 0)
                    text += QLatin1Char(' ');
                dolu = true;
            }
        }
        // The closing line break comes from the walk leaving a block element upwards. A childless
        // one such as <br> is never left that way and gives just the break added on entry; surplus
        // breaks are squeezed out by uklizeniMezer.
        n = dalsiUzel(n, koren, dolu, [&](const xmlNode* rodic) {
            if (rodic->type == XML_ELEMENT_NODE && rodic->name && blokovy(reinterpret_cast<const char*>(rodic->name)))
                text += QLatin1Char('\n');
        });
    }
    return uklizeniMezer(text);
}

// A "<" counts as markup only when a letter, "/" or "!" follows directly, so "5 < 6" stays plain
// text.
bool maZnacky(const QString& s)
{
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
        if (s[i] == QLatin1Char('<')
            && (s[i + 1].isLetter() || s[i + 1] == QLatin1Char('/') || s[i + 1] == QLatin1Char('!')))
            return true;
    return false;
}

// Whether the text still holds an entity ("&amp;", "&#39;", "&#x2F;").
bool maEntitu(const QString& s)
{
    for (qsizetype i = s.indexOf(QLatin1Char('&')); i >= 0; i = s.indexOf(QLatin1Char('&'), i + 1)) {
        qsizetype k = i + 1;
        if (k < s.size() && s[k] == QLatin1Char('#'))
            ++k;
        const qsizetype zacatek = k;
        // At most ten ASCII letters or digits may stand between "&" (or "&#") and the semicolon; a
        // lone ampersand as in "salt & pepper" does not match.
        while (k < s.size() && k - zacatek < 10 && s[k].isLetterOrNumber() && s[k].unicode() < 128)
            ++k;
        if (k > zacatek && k < s.size() && s[k] == QLatin1Char(';'))
            return true;
    }
    return false;
}

// Parses the fragment as a whole HTML document and extracts its text. If the parser returns no
// document, the markup itself is returned with its blanks tidied.
QString rozborFragmentu(const QString& markup, bool zalomeniMezerou)
{
    const QByteArray utf8 = markup.toUtf8();
    // The bytes were just made by toUtf8, so a charset named inside the markup must not change how
    // they are read; HTML_PARSE_IGNORE_ENC sees to that. NONET forbids network access.
    const int volby = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_COMPACT
                      | HTML_PARSE_IGNORE_ENC;
    htmlDocPtr doc = htmlReadMemory(utf8.constData(), int(qMin<qsizetype>(utf8.size(), 1 << 30)), nullptr, "UTF-8", volby);
    if (!doc)
        return uklizeniMezer(markup);
    // The document node can be passed as a node because libxml2 gives both structures the same
    // leading fields, including type and children.
    const QString text = textPodstromu(reinterpret_cast<const xmlNode*>(doc), zalomeniMezerou);
    xmlFreeDoc(doc);
    return text;
}

}

QByteArray kodovaniZTypuObsahu(const QByteArray& value)
{
    return charsetZObsahu(value);
}

// The first source that names a charset wins, so a byte-order mark overrides a differing header,
// and a header overrides the page's meta tag.
QByteArray deklarovaneKodovani(const QByteArray& bytes, const QByteArray& contentType)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return "utf-8";
    if (bytes.startsWith("\xFF\xFE"))
        return "utf-16le";
    if (bytes.startsWith("\xFE\xFF"))
        return "utf-16be";
    const QByteArray zHlavicky = charsetZObsahu(contentType);
    if (!zHlavicky.isEmpty())
        return zHlavicky;
    return kodovaniZMeta(bytes);
}

QString prevodZKodovani(const QByteArray& bytes, const QByteArray& label)
{
    const QByteArray l = label.trimmed().toLower();
    if (l == "utf-16le" || l == "utf-16be") {
        QStringDecoder d(l == "utf-16le" ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         QStringDecoder::Flag::Stateless);
        QString s = d.decode(bytes);
        if (s.startsWith(QChar(0xFEFF)))
            s.remove(0, 1);
        return s;
    }
    const QByteArray jmeno = jmenoProIconv(l);
    // An empty name means UTF-8, and a name iconv rejects falls through to the same UTF-8 decoding
    // below.
    if (!jmeno.isEmpty()) {
        bool ok = false;
        const QString s = zIconv(bytes, jmeno, &ok);
        if (ok)
            return s;
    }
    QString s = zUtf8(bytes);
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

QString dekodovani(const QByteArray& bytes, const QByteArray& contentType)
{
    QByteArray label = deklarovaneKodovani(bytes, contentType);
    // A page cannot declare UTF-16 in its own ASCII-compatible bytes: browsers read it as UTF-8.
    if (label.startsWith("utf-16") && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF"))
        label = "utf-8";
    // Non-ASCII text in a single-byte charset rarely forms valid UTF-8: a lone 0x9A, "š" in
    // windows-1250, cannot start a sequence, so platneUtf8 refuses it. Pure ASCII passes as UTF-8.
    if (label.isEmpty())
        label = platneUtf8(bytes) ? QByteArray("utf-8") : QByteArray("windows-1250");
    return prevodZKodovani(bytes, label);
}

// Blanks are only remembered and written once a visible character follows on the same line, which
// trims both ends without a second pass: "  2   cups \n\n flour " becomes "2 cups\nflour".
QString uklizeniMezer(const QString& text)
{
    QString vysledek;
    vysledek.reserve(text.size());
    bool mezera = false;
    bool zacatekRadku = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // "Â" before a no-break space: the space's UTF-8 bytes read once more as Latin-1 by the
        // site's own software, a blank as the author typed it.
        if (u == 0x00C2 && i + 1 < text.size() && text[i + 1].unicode() == 0x00A0) {
            mezera = true;
            continue;
        }
        // Has to come before the isSpace test, which is also true for line breaks and would turn
        // them into blanks.
        if (u == '\n' || u == '\r' || u == 0x2028 || u == 0x2029) {
            if (!zacatekRadku)
                vysledek += QLatin1Char('\n');
            zacatekRadku = true;
            mezera = false;
            continue;
        }
        if (c.isSpace() || u < 0x20) {
            mezera = true;
            continue;
        }
        // Soft hyphens, zero-width characters and the BOM only guide the drawing of the text.
        if (u == 0x00AD || u == 0x200B || u == 0x200C || u == 0x200D || u == 0x2060 || u == 0xFEFF)
            continue;
        if (mezera && !zacatekRadku)
            vysledek += QLatin1Char(' ');
        mezera = false;
        zacatekRadku = false;
        vysledek += c;
    }
    while (vysledek.endsWith(QLatin1Char('\n')))
        vysledek.chop(1);
    return vysledek;
}

QString jedenRadek(const QString& text)
{
    // Lines come back trimmed and not empty, so replacing each break with one blank cannot produce
    // double blanks.
    QString t = uklizeniMezer(text);
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

QString textUzlu(const _xmlNode* uzel)
{
    return textPodstromu(uzel, true);
}

QString textZMarkupu(const QString& markup)
{
    const bool znacky = maZnacky(markup);
    if (!znacky && !maEntitu(markup))
        return uklizeniMezer(markup);
    // Markup keeps the meaning of HTML (a line break is a blank); a text with entities only
    // keeps its own line breaks.
    QString text = rozborFragmentu(markup, znacky);
    // Entities encoded twice: the second reading decodes them only; what the first one
    // decoded into "<" stays text.
    if (maEntitu(text))
        text = rozborFragmentu(QString(text).replace(QLatin1Char('<'), QLatin1String("&lt;")), false);
    return text;
}

// Needs no stack, since the way up uses the parent pointers. `odchod` hears only of ancestors
// climbed through, not of `n` itself when it has no children or is not entered.
const xmlNode* dalsiUzel(const xmlNode* n, const xmlNode* koren, bool dovnitr,
                         const std::function<void(const xmlNode*)>& odchod)
{
    if (dovnitr && n->children)
        return n->children;
    while (n && n != koren && !n->next) {
        n = n->parent;
        if (odchod && n && n != koren)
            odchod(n);
    }
    // Reaching `koren` ends the walk even if it has siblings, so the walk stays within the
    // subtree.
    return !n || n == koren ? nullptr : n->next;
}

}
