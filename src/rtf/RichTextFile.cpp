/*
 * Fills a document from a file: RTF goes to the RTF reader, while plain text is read here under
 * the same size limit and decoded.
 */
#include "rtf/RichTextFile.h"

#include "core/TextEncoding.h"
#include "rtf/RtfReader.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

namespace RichText {

bool loadFile(const QString& path, FileType type, QTextDocument* document, QString* error)
{
    if (type == FileType::Rtf)
        return RtfReader::readFile(path, document, error);
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Soubor „%1“ nelze číst: %2").arg(name, file.errorString());
        return false;
    }
    if (file.size() > RtfReader::kMaxFileSize) {
        if (error)
            *error = QStringLiteral("Soubor „%1“ je příliš velký.").arg(name);
        return false;
    }
    // After a failed read, readAll returns what it got so far, so the error state is checked
    // before the bytes are used. The document is still untouched at this point, as the header
    // promises for a failure.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Soubor „%1“ nelze číst: %2").arg(name, file.errorString());
        return false;
    }
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->setPlainText(TextEncoding::decode(bytes));
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
    return true;
}

}
