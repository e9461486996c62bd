#include "core/TextEncoding.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>

namespace TextEncoding {

// Converts `bytes` through `cd` (closed afterwards) into at most `room` bytes. Input iconv
// cannot convert (or that ends cut short) is skipped, `skip(first byte)` bytes at a time, and
// stands as "?" in the output.
static QByteArray convert(iconv_t cd, const QByteArray& bytes, qsizetype room, size_t (*skip)(unsigned char))
{
    QByteArray out;
    out.resize(room);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* o = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1))
            continue;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        const size_t len = std::min(skip(static_cast<unsigned char>(*in)), inLeft);
        in += len;
        inLeft -= len;
        if (outLeft > 0) {
            *o++ = '?';
            --outLeft;
        }
    }
    iconv_close(cd);
    out.resize(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}

static QString fromCp1250(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1250");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes);
    // Bytes without a character (0x81, 0x83, ...) are kept visible as "?".
    return QString::fromUtf8(convert(cd, bytes, bytes.size() * 3 + 4, [](unsigned char) -> size_t { return 1; }));
}

QString decode(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return asUtf8;
    return fromCp1250(bytes);
}

QByteArray encodeCp1250(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("WINDOWS-1250//TRANSLIT", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return text.toLatin1();
    // A character the code page lacks is skipped whole and written as "?".
    return convert(cd, utf8, utf8.size() * 2 + 4, [](unsigned char c) -> size_t {
        return c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    });
}

// Unicode (BMP) to Windows-1250, built once from the code page's own byte table.
static const std::array<quint8, 0x10000>& cp1250Table()
{
    static const std::array<quint8, 0x10000> table = [] {
        std::array<quint8, 0x10000> t{};
        for (int b = 0; b < 0x80; ++b)
            t[b] = static_cast<quint8>(b);
        iconv_t cd = iconv_open("UTF-32LE", "WINDOWS-1250");
        if (cd == reinterpret_cast<iconv_t>(-1))
            return t;
        for (int b = 0x80; b < 0x100; ++b) {
            char byte = static_cast<char>(b);
            char* in = &byte;
            size_t inLeft = 1;
            char32_t cp = 0;
            char* o = reinterpret_cast<char*>(&cp);
            size_t outLeft = sizeof cp;
            if (iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1) && outLeft == 0 && cp < 0x10000)
                t[cp] = static_cast<quint8>(b);
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        iconv_close(cd);
        return t;
    }();
    return table;
}

QByteArray encodeCp1250Exact(const QString& text)
{
    const auto& table = cp1250Table();
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t cp : text.toUcs4()) {
        const quint8 b = cp < 0x10000 ? table[cp] : 0;
        out.append(b != 0 || cp == 0 ? static_cast<char>(b) : '?');
    }
    return out;
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    int start = 0;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

namespace {
// Byte lines at CR LF, LF or CR, as splitLines does for text.
QList<QByteArray> splitByteLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.append(bytes.mid(start, i - start));
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

QString fromUtf16(const QByteArray& bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes.left(bytes.size() & ~qsizetype(1)));
}
}

QStringList decodeLines(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return splitLines(fromUtf16(bytes.mid(2), QStringConverter::Utf16LE));
    if (bytes.startsWith("\xFE\xFF"))
        return splitLines(fromUtf16(bytes.mid(2), QStringConverter::Utf16BE));
    if (bytes.contains('\0')) {
        // Text in one of the 8-bit encodings holds no zero byte, apart from a stray binary line;
        // UTF-16 has one in most characters, in the high byte: the second of each pair in
        // little-endian order, the first in big-endian.
        qsizetype evenZeros = 0, oddZeros = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\0')
                ++(i % 2 ? oddZeros : evenZeros);
        if (std::max(evenZeros, oddZeros) * 4 >= bytes.size())
            return splitLines(
                fromUtf16(bytes, oddZeros >= evenZeros ? QStringConverter::Utf16LE : QStringConverter::Utf16BE));
    }

    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    const QList<QByteArray> raw = splitByteLines(marked ? bytes.mid(3) : bytes);
    enum Kind : char { Ascii, Utf8, Other };
    QVector<Kind> kinds(raw.size(), Ascii);
    qsizetype utf8 = 0, other = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (isAscii(raw[i]))
            continue;
        QStringDecoder check(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = check.decode(raw[i]); // the decoding happens only on conversion
        kinds[i] = check.hasError() ? Other : Utf8;
        ++(kinds[i] == Utf8 ? utf8 : other);
    }
    const bool utf8File = marked || utf8 >= other;
    QStringList lines;
    lines.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (kinds[i] == Ascii)
            lines.append(QString::fromLatin1(raw[i]));
        else if (utf8File && kinds[i] == Utf8)
            lines.append(QString::fromUtf8(raw[i]));
        else
            lines.append(fromCp1250(raw[i]));
    }
    return lines;
}

}
