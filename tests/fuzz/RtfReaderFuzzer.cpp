// libFuzzer target: any bytes through the RTF reader. Whatever document comes out must
// survive the writer and read back to the same text.
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts need a GUI application; it lives for the whole run.
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument document;
    QString error;
    if (!RtfReader::read(input, &document, &error)) {
        if (error.isEmpty() || RtfReader::isRtf(input))
            std::abort(); // a refusal must say why, and only non-RTF is refused
        return 0;
    }
    QTextDocument again;
    if (!RtfReader::read(RtfWriter::write(document), &again) || again.toPlainText() != document.toPlainText()) {
        std::fprintf(stderr, "written document reads back differently\n");
        std::abort();
    }
    return 0;
}
