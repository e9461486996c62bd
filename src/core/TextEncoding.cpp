#include "core/TextEncoding.h"

#include <QMutex>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>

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

namespace {
// A single-byte code page both ways: the character of each byte (U+FFFD for a byte without one)
// and the byte of each character of the Basic Multilingual Plane (0 for none but U+0000).
struct CodePage {
    std::array<char16_t, 256> chars{};
    std::array<quint8, 0x10000> bytes{};
};

std::unique_ptr<CodePage> readCodePage(const QString& name)
{
    iconv_t cd = iconv_open("UTF-8", name.toLatin1().constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    // All 256 bytes at once; a byte without a character stands as "?".
    const QString text = QString::fromUtf8(convert(cd, all, 256 * 4, [](unsigned char) -> size_t { return 1; }));
    if (text.size() != 256)
        return nullptr; // not a code page of one character per byte
    auto page = std::make_unique<CodePage>();
    int without = 0;
    for (int b = 0; b < 256; ++b) {
        const char16_t c = text[b].unicode();
        page->chars[b] = c == u'?' && b != '?' ? u'\xFFFD' : c;
        without += page->chars[b] == u'\xFFFD';
    }
    // UTF-8 and the like leave the upper half without characters: no code page of letters.
    if (without > 32)
        return nullptr;
    for (int b = 255; b > 0; --b)
        if (page->chars[b] != u'\xFFFD')
            page->bytes[page->chars[b]] = static_cast<quint8>(b);
    return page;
}

// The tables of `name` (upper case), read on first use and kept; nullptr for a name iconv does
// not know as a single-byte set.
const CodePage* codePage(const QString& name)
{
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<CodePage>> pages;
    const QString key = name.trimmed().toUpper();
    QMutexLocker lock(&mutex);
    auto it = pages.find(key);
    if (it == pages.end())
        it = pages.emplace(key, key.isEmpty() ? nullptr : readCodePage(key)).first;
    return it->second.get();
}

const QString kCp1250 = QStringLiteral("WINDOWS-1250");
}

static QString fromCp1250(const QByteArray& bytes)
{
    return fromCodePage(bytes, kCp1250);
}

std::optional<QString> asUtf8(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes); // the check happens only on conversion
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

QString decode(const QByteArray& bytes)
{
    if (std::optional<QString> text = asUtf8(bytes))
        return *text;
    return fromCp1250(bytes);
}

QByteArray encodeCp1250(const QString& text)
{
    // Our own table, not iconv's transliteration: that writes look-alikes ("1/2", ":-D") whose
    // choice changes between C library releases and locales.
    return toCodePage(text, kCp1250);
}

QByteArray encodeCp1250Exact(const QString& text)
{
    return toCodePage(text, kCp1250);
}

bool hasCodePage(const QString& name)
{
    return codePage(name) != nullptr;
}

QString fromCodePage(const QByteArray& bytes, const QString& name)
{
    const CodePage* page = codePage(name);
    if (!page)
        return QString::fromLatin1(bytes);
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (const char b : bytes) {
        const char16_t c = page->chars[static_cast<unsigned char>(b)];
        *o++ = QChar(c == u'\xFFFD' ? u'?' : c);
    }
    return out;
}

QByteArray toCodePage(QStringView text, const QString& name, qsizetype* lost)
{
    if (lost)
        *lost = 0;
    const CodePage* page = codePage(name);
    if (!page)
        return text.toUtf8();
    QByteArray out(text.size(), Qt::Uninitialized);
    char* o = out.data();
    const QChar* in = text.constData();
    qsizetype missing = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = in[i].unicode();
        const quint8 b = page->bytes[c];
        if (b != 0 || c == 0) {
            *o++ = static_cast<char>(b);
            continue;
        }
        *o++ = '?';
        ++missing;
        // A character outside the BMP is one "?", not two.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && in[i + 1].isLowSurrogate())
            ++i;
    }
    out.resize(o - out.data());
    if (lost)
        *lost = missing;
    return out;
}

void countHighBytes(const QByteArray& bytes, HighBytes& counts)
{
    for (const char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80)
            ++counts[static_cast<unsigned char>(b) - 0x80];
}

namespace {
// What a character read from a byte above 0x7F says for its code page: a Czech letter much, a
// letter of Western Latin-1 some (files from abroad), another letter a little against; control
// characters, box-drawing pieces and bytes without a character say most against.
int weight(char16_t c)
{
    static const QString czech = QStringLiteral("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ");
    if (czech.contains(QChar(c)))
        return 2;
    if ((c >= 0x80 && c < 0xA0) || c == 0xFFFD || (c >= 0x2500 && c < 0x25A0))
        return -3;
    if (QChar(c).isLetter())
        return c >= 0xC0 && c <= 0xFF ? 1 : -1;
    return 0;
}
}

QString guessCodePage(const HighBytes& counts, const QStringList& codePages)
{
    QString best;
    qint64 bestScore = 0;
    for (const QString& name : codePages) {
        const CodePage* page = codePage(name);
        if (!page)
            continue;
        qint64 score = 0;
        for (int b = 0; b < 128; ++b)
            if (counts[b])
                score += counts[b] * weight(page->chars[b + 0x80]);
        if (best.isEmpty() || score > bestScore) {
            best = name;
            bestScore = score;
        }
    }
    return best;
}

QString withoutNul(const QString& text)
{
    if (!text.contains(QChar(0)))
        return text;
    QString out = text;
    out.replace(QChar(0), QLatin1Char(' '));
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
