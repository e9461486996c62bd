#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files shared with other installations are Windows-1250 with CR LF line ends.
// Readers also take UTF-8 (with a byte-order mark, or when the bytes are valid UTF-8).
namespace TextEncoding {
QString decode(const QByteArray& bytes);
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
}
