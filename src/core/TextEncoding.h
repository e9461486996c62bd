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
}
