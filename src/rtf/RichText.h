#pragma once
#include <QString>

class QTextDocument;

// What the program's rich-text documents need beyond RTF itself.
namespace RichText {
// The document's text with every paragraph and line break as CR LF.
QString text(const QTextDocument& document);
}
