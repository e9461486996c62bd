#pragma once
#include <QByteArray>
#include <QString>

#include <memory>

class QFont;
class QTextDocument;

// Writes a QTextDocument as RTF that word processors open: Windows-1250 (\ansicpg1250),
// a font and a colour table, one \par per paragraph with its alignment, bold, italic,
// underline, strike-through, font, size and colour. Characters Windows-1250 has go as \'hh,
// the others as \uN with "?" for readers without Unicode. Lines end with CR LF.
class RtfWriter {
public:
    // A long text can be written in pieces: each document's paragraphs are appended in turn,
    // with fonts and colours shared, without holding the whole text in one document.
    explicit RtfWriter(const QFont& defaultFont);
    ~RtfWriter();
    void append(const QTextDocument& document);
    // The whole RTF file: header, every appended paragraph, end.
    QByteArray finish();

    static QByteArray write(const QTextDocument& document);
    // Saves `document` as RTF to `path`, replacing the file only once the new one is complete.
    static bool writeFile(const QTextDocument& document, const QString& path, QString* error = nullptr);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
