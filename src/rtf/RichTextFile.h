#pragma once
#include <QString>

class QTextDocument;

// A rich-text document read from a file, as RTF or as plain text: above the RTF reader.
namespace RichText {

enum class FileType { Rtf = 0, PlainText = 1 };

// The document := the content of the file, read as RTF or as plain text (Windows-1250, or
// UTF-8 when the bytes are UTF-8). False, with the reason in `error` and the document as it
// was, when the file cannot be read or is not RTF.
bool loadFile(const QString& path, FileType type, QTextDocument* document, QString* error = nullptr);

}
