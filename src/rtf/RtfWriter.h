#pragma once
#include <QByteArray>
#include <QString>

class QTextDocument;

// Writes a QTextDocument as RTF that word processors open: Windows-1250 (\ansicpg1250),
// a font and a colour table, one \par per paragraph with its alignment, bold, italic,
// underline, strike-through, font, size and colour. Characters Windows-1250 has go as \'hh,
// the others as \uN with "?" for readers without Unicode. Lines end with CR LF.
class RtfWriter {
public:
    static QByteArray write(const QTextDocument& document);
    // Saves `document` as RTF to `path`, replacing the file only once the new one is complete.
    static bool writeFile(const QTextDocument& document, const QString& path, QString* error = nullptr);
};
