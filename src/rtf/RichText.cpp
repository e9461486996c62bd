#include "rtf/RichText.h"

#include <QTextDocument>

namespace RichText {

QString text(const QTextDocument& document)
{
    // toPlainText gives paragraph and line breaks as "\n" and no-break spaces as blanks.
    QString plain = document.toPlainText();
    plain.replace(u'\n', QLatin1String("\r\n"));
    return plain;
}

}
