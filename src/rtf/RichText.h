#pragma once
#include <QString>

class QTextDocument;

// What the program's rich-text documents need beyond RTF itself.
namespace RichText {
enum class FileType { Rtf = 0, PlainText = 1 };

// The document := the content of the file, read as RTF or as plain text (Windows-1250, or
// UTF-8 when the bytes are UTF-8). False, with the reason in `error` and the document as it
// was, when the file cannot be read or is not RTF.
bool loadFile(const QString& path, FileType type, QTextDocument* document, QString* error = nullptr);
// The document's text with every paragraph and line break as CR LF.
QString text(const QTextDocument& document);
}
