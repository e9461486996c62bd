#pragma once
#include <QByteArray>
#include <QString>

class QTextDocument;

// Reads RTF into a QTextDocument: paragraphs with their alignment, bold, italic, underline,
// strike-through, font, size and colour; characters as \'hh (Windows-1250 unless the file
// says 1252) and \uN. Everything else (pictures, objects, headers, style sheets, document
// information) is skipped. Damaged input (unbalanced braces, deep nesting, overlong words,
// cut-off files, binary rubbish) still gives a document, in time linear in its size.
class RtfReader {
public:
    // Replaces the content of `document` with the RTF in `rtf`. Returns false, with the
    // reason in `error` and `document` untouched, when `rtf` is not RTF at all.
    static bool read(const QByteArray& rtf, QTextDocument* document, QString* error = nullptr);
    // The same for the content of a file.
    static bool readFile(const QString& path, QTextDocument* document, QString* error = nullptr);
    // True when `bytes` begin as an RTF document does ("{\rtf", after blanks or a UTF-8 mark).
    static bool isRtf(const QByteArray& bytes);
    // The text of an RTF document, paragraphs and line breaks as CR LF; "" when not RTF.
    static QString plainText(const QByteArray& rtf);

    // Files larger than this are refused rather than loaded.
    static constexpr qint64 kMaxFileSize = 128LL * 1024 * 1024;
};
