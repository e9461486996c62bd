#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

struct _xmlNode;

// Reading the bytes of a web page as a browser does, and the plain text of pieces of markup.
namespace HtmlText {

// The charset a page declares: the byte-order mark, then the HTTP header's `Content-Type`
// (when known), then the first <meta charset> or <meta http-equiv="Content-Type"> of its
// first 64 KiB. The label as written, lower-cased ("" when none is declared).
QByteArray deklarovaneKodovani(const QByteArray& bytes, const QByteArray& contentType = {});

// The page's text in the charset above (labels as browsers read them: "latin1" is
// windows-1252, a meta "utf-16" is UTF-8). A page that declares none is UTF-8 when its bytes
// are valid UTF-8, else windows-1250. Bytes the charset lacks become U+FFFD; the BOM goes.
QString dekodovani(const QByteArray& bytes, const QByteArray& contentType = {});

// The bytes converted from charset `label` ("" or unknown: UTF-8), never failing.
QString prevodZKodovani(const QByteArray& bytes, const QByteArray& label);

// The charset a Content-Type value names ("text/html; charset=UTF-8" gives "utf-8").
QByteArray kodovaniZTypuObsahu(const QByteArray& value);

// The text of a piece of markup as a reader sees it: entities decoded (also one more time
// when a site encoded them twice), tags dropped, a line break for each block element and
// <br>, blanks run together and trimmed on every line, empty lines dropped.
QString textZMarkupu(const QString& markup);

// The same for a node of a parsed page and everything in it (script and style left out).
QString textUzlu(const _xmlNode* uzel);

// Blanks (no-break spaces and tabs included) run together into one and trimmed; line breaks
// kept, one per line, empty lines dropped.
QString uklizeniMezer(const QString& text);
// The same on one line: line breaks become blanks.
QString jedenRadek(const QString& text);

// The node after `n` below `koren` in document order: its first child when `dovnitr` and it has
// one, else the next sibling of it or of its nearest ancestor that has one; nullptr after the
// last node below `koren`. `odchod` is told of each ancestor left on the way up (`koren` not).
const _xmlNode* dalsiUzel(const _xmlNode* n, const _xmlNode* koren, bool dovnitr,
                          const std::function<void(const _xmlNode*)>& odchod = {});

}
