#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>

// Text files shared with other installations are Windows-1250 with CR LF line ends.
// Readers also take UTF-8 (with a byte-order mark, or when the bytes are valid UTF-8).
namespace TextEncoding {
QString decode(const QByteArray& bytes);
// The bytes as text when they are UTF-8: a byte-order mark of UTF-8 decides, else every byte
// sequence must be valid UTF-8.
std::optional<QString> asUtf8(const QByteArray& bytes);
// Encodes as Windows-1250; characters it lacks become "?".
QByteArray encodeCp1250(const QString& text);
// Encodes as Windows-1250 for files other installations read: every character the code page
// lacks becomes exactly one "?", whatever the locale (no transliteration to look-alikes).
QByteArray encodeCp1250Exact(const QString& text);
// Splits text into lines at CR LF, LF or CR. A final line end does not add an empty line.
QStringList splitLines(const QString& text);
// The lines of a text file whose encoding is decided for the file as a whole (language files).
// A byte-order mark of UTF-8 or UTF-16 (LE, BE) decides, and UTF-16 without one shows by its zero
// bytes. Otherwise the file is UTF-8 when at least as many of its non-ASCII lines are valid
// UTF-8 as not, else Windows-1250. In a UTF-8 file a line that is not valid UTF-8 is read as
// Windows-1250: a stray line garbles only itself, never the whole file.
QStringList decodeLines(const QByteArray& bytes);

// Single-byte code pages by the names iconv knows ("CP852", "WINDOWS-1250", "ISO-8859-2", "CP437",
// ...), each read from iconv once into tables, both ways.
bool hasCodePage(const QString& codePage);
// The bytes as text; a byte the code page has no character for becomes "?". An unknown code page
// reads as Latin-1.
QString fromCodePage(const QByteArray& bytes, const QString& codePage);
// The text in the code page: a character it lacks becomes one "?" (no look-alikes), and `lost`
// (when given) counts them. An unknown code page gives the text as UTF-8.
QByteArray toCodePage(QStringView text, const QString& codePage, qsizetype* lost = nullptr);

// How often each byte from 0x80 up stands in some bytes: all that tells one 8-bit code page of
// Latin letters from another (below 0x80 they agree).
using HighBytes = std::array<qint64, 128>;
void countHighBytes(const QByteArray& bytes, HighBytes& counts);
// Of `codePages` (names hasCodePage knows; others are passed over), the one that reads bytes of
// these counts as the most Czech letters and the fewest control characters, box-drawing pieces
// and bytes without a character; the earlier on a tie, "" when none is known.
QString guessCodePage(const HighBytes& counts, const QStringList& codePages);

// Text read from a file keeps no NUL: each becomes a blank. Stored, a NUL would end the text for
// everything that reads it as a C string, the word index among them.
QString withoutNul(const QString& text);
}
