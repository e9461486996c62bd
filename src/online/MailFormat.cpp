/*
 * Turns texts, addresses and file names into the headers, encoded body and connection address of
 * an outgoing mail. isPlainAscii decides between readable text and encoded words, utf8Pieces cuts
 * the text for those words, and isDomain judges server names and mail domains alike. Nothing is
 * remembered between calls. Addresses are meant to be split first, then judged by addressProblem,
 * and only then written by mailbox or addressList, which remove line breaks but check nothing
 * else.
 */
#include "online/MailFormat.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <arpa/inet.h>

namespace MailFormat {

namespace {

constexpr int kLineLength = 76;
// UTF-8 bytes per encoded word: 56 base64 characters, 68 with the markers.
constexpr int kWordBytes = 42;

bool isPlainAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// UTF-8 pieces of at most kWordBytes that never cut a character.
QList<QByteArray> utf8Pieces(const QString& text)
{
    QList<QByteArray> pieces;
    QByteArray current;
    // A surrogate pair is converted as one unit, since either half alone has no UTF-8 form. With
    // 40 bytes collected, a four-byte emoji would make 44, more than 42, so the 40 bytes are
    // closed as a piece and the emoji opens the next one.
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            n = 2;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        i += n - 1;
        if (current.size() + bytes.size() > kWordBytes) {
            pieces << current;
            current.clear();
        }
        current += bytes;
    }
    if (!current.isEmpty())
        pieces << current;
    return pieces;
}

// Words joined by a fold, or by a blank where they stand inside a quoted parameter.
QByteArray encodedWords(const QString& text, const char* between = "\r\n ")
{
    QByteArray out;
    for (const QByteArray& piece : utf8Pieces(text)) {
        if (!out.isEmpty())
            out += between;
        out += "=?UTF-8?B?" + piece.toBase64() + "?=";
    }
    return out;
}

// Folds plain ASCII at single blanks; the blank stays at the start of the next line, so
// unfolding gives the text back unchanged.
QByteArray foldedAscii(const QString& text, int nameLength)
{
    const QStringList words = text.split(QLatin1Char(' '));
    QByteArray out = words.first().toLatin1();
    int line = nameLength + static_cast<int>(out.size());
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QByteArray word = words[i].toLatin1();
        // With the 9 characters of "Subject: " and 60 of text the line stands at 69. A 7-character
        // word would make 69 + 1 + 7 = 77, so it moves to a new line, which then counts 8 with its
        // leading blank. An empty word comes from two blanks in a row and is never folded at, so
        // no continuation line holds blanks alone.
        if (!word.isEmpty() && line > 0 && line + 1 + word.size() > kLineLength) {
            out += "\r\n " + word;
            line = 1 + static_cast<int>(word.size());
        } else {
            out += ' ' + word;
            line += 1 + static_cast<int>(word.size());
        }
    }
    return out;
}

// The characters allowed before the @. The dot is among them, so addressProblem has to check its
// position separately.
bool isAtext(char16_t c)
{
    static const QString specials = QStringLiteral("!#$%&'*+-/=?^_`{|}~.");
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || specials.contains(QChar(c));
}

bool isIpLiteral(const QString& text, int family)
{
    unsigned char buffer[16];
    return inet_pton(family, text.toLatin1().constData(), buffer) == 1;
}

bool isHostLabel(const QString& label)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    return re.match(label).hasMatch();
}

bool isDomain(const QString& domain)
{
    if (domain.isEmpty() || domain.size() > 253)
        return false;
    // In brackets only an address literal counts: after the five characters of "IPv6:" the rest is
    // parsed as IPv6, without that prefix as IPv4.
    if (domain.startsWith(QLatin1Char('[')) && domain.endsWith(QLatin1Char(']'))) {
        const QString inner = domain.mid(1, domain.size() - 2);
        return inner.startsWith(QLatin1String("IPv6:")) ? isIpLiteral(inner.mid(5), AF_INET6) : isIpLiteral(inner, AF_INET);
    }
    // An empty label fails, so a leading, trailing or doubled dot refuses the name. A single label
    // passes, and so do labels made of digits, which is how a plain IPv4 address gets through.
    const QStringList labels = domain.split(QLatin1Char('.'));
    for (const QString& label : labels)
        if (!isHostLabel(label))
            return false;
    return true;
}

QString fileNamePart(const QString& name)
{
    QString base = singleLine(name);
    // Backslashes count as separators too, so "C:\data\soup.rtf" gives "soup.rtf" even where
    // QFileInfo knows only the slash.
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    base = QFileInfo(base).fileName();
    QString clean;
    for (const QChar c : std::as_const(base))
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            clean += c;
    return clean.isEmpty() ? QStringLiteral("priloha") : clean;
}

QByteArray percentEncoded(const QString& text)
{
    static const QByteArray attrChar = "!#$&+-.^_`|~";
    QByteArray out;
    for (const char b : text.toUtf8()) {
        // The unsigned value matters for bytes above 127: č is C4 8D and becomes %C4%8D, while a
        // signed char could give negative numbers. A value below 16 gets a leading zero.
        const auto u = static_cast<unsigned char>(b);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || attrChar.contains(b))
            out += b;
        else
            out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
    }
    return out;
}

// Quotes and backslashes are escaped so that neither can end the quoted string early. The text
// must be plain ASCII, which the callers test first.
QByteArray quoted(const QString& ascii)
{
    QByteArray out = "\"";
    for (const char c : ascii.toLatin1()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

}

QString singleLine(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

QByteArray headerText(const QString& text, int nameLength)
{
    const QString s = singleLine(text);
    // A text containing "=?" is encoded even when it is ASCII, or a mail reader could take it for
    // an encoded word and show something else.
    if (isPlainAscii(s) && !s.contains(QLatin1String("=?"))) {
        bool shortWords = true;
        // Folding works only at blanks, so a very long word could exceed the 998 characters a mail
        // line may have. Encoded words can be cut between any two characters.
        for (const QString& w : s.split(QLatin1Char(' ')))
            shortWords = shortWords && w.size() <= 900;
        if (shortWords)
            return foldedAscii(s, nameLength);
    }
    return encodedWords(s);
}

QByteArray mailbox(const QString& displayName, const QString& address)
{
    const QString name = singleLine(displayName).trimmed();
    const QByteArray addr = '<' + singleLine(address).toUtf8() + '>';
    if (name.isEmpty())
        return addr;
    if (isPlainAscii(name) && !name.contains(QLatin1String("=?")))
        return quoted(name) + ' ' + addr;
    return encodedWords(name) + ' ' + addr;
}

QByteArray addressList(const QStringList& addresses, int nameLength)
{
    QByteArray out;
    int line = nameLength;
    for (const QString& a : addresses) {
        const QByteArray addr = singleLine(a).toUtf8();
        if (!out.isEmpty()) {
            out += ',';
            ++line;
            // The comma stays on the old line. From 60 characters it makes 61, and a 20-character
            // address would reach 61 + 1 + 20 = 82, so the address starts a new line, whose
            // leading blank marks it as a continuation.
            if (line + 1 + addr.size() > kLineLength) {
                out += "\r\n";
                line = 0;
            }
            out += ' ';
            ++line;
        }
        out += addr;
        line += static_cast<int>(addr.size());
    }
    return out;
}

QStringList splitAddresses(const QString& text, QChar separator)
{
    QStringList out;
    for (QString part : text.split(separator)) {
        part = part.trimmed();
        // "Name <address>": only a name without line breaks, "@" or brackets counts as one.
        const qsizetype open = part.lastIndexOf(QLatin1Char('<'));
        // A bracketed address without a name is reduced as well. Where the name is not plain the
        // part stays whole, and addressProblem then refuses it for its brackets.
        if (open >= 0 && part.endsWith(QLatin1Char('>'))) {
            const QString name = part.left(open);
            bool plainName = !name.contains(QLatin1Char('@')) && !name.contains(QLatin1Char('<'))
                             && !name.contains(QLatin1Char('>'));
            for (const QChar c : name)
                plainName = plainName && c.unicode() >= 0x20 && c.unicode() != 0x7F;
            if (plainName)
                part = part.mid(open + 1, part.size() - open - 2).trimmed();
        }
        if (!part.isEmpty())
            out << part;
    }
    return out;
}

AddressProblem addressProblem(const QString& address, Check level)
{
    if (address.isEmpty())
        return AddressProblem::Empty;
    for (const QChar c : address)
        if (c.unicode() < 0x21 || c.unicode() == 0x7F || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return AddressProblem::Unsafe;
    if (level == Check::Safety)
        return AddressProblem::Ok;
    // The position of the last @ is also the length of the local part, so one test covers a
    // missing @ (-1), an empty local part (0) and more than 64 characters. An earlier @ falls into
    // the local part and is refused by isAtext.
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at <= 0 || at > 64 || address.size() > 254)
        return AddressProblem::Syntax;
    const QString local = address.left(at);
    if (local.startsWith(QLatin1Char('.')) || local.endsWith(QLatin1Char('.')) || local.contains(QLatin1String("..")))
        return AddressProblem::Syntax;
    for (const QChar c : local)
        if (!isAtext(c.unicode()))
            return AddressProblem::Syntax;
    return isDomain(address.mid(at + 1)) ? AddressProblem::Ok : AddressProblem::Syntax;
}

bool hostUsable(const QString& host, Check level)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    // These characters would make the host text spill into another part of the URL that serverUrl
    // builds.
    static const QString urlPunctuation = QStringLiteral("/?#@\\%");
    for (const QChar c : host)
        if (c.unicode() < 0x21 || c.unicode() == 0x7F || urlPunctuation.contains(c))
            return false;
    if (level == Check::Safety)
        return true;
    if (host.startsWith(QLatin1Char('[')))
        return host.endsWith(QLatin1Char(']')) && isIpLiteral(host.mid(1, host.size() - 2), AF_INET6);
    if (host.contains(QLatin1Char(':')))
        return isIpLiteral(host, AF_INET6);
    return isDomain(host);
}

QByteArray dateHeader(const QDateTime& when)
{
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The date must be valid: Qt numbers weekdays and months from 1, Monday being 1, and the
    // tables start at 0.
    const QDate d = when.date();
    const QTime t = when.time();
    const int offset = when.offsetFromUtc() / 60;
    // The sign is written apart, since dividing a negative offset would put a minus into the
    // numbers. An offset of -210 minutes gives 3 and 30, written -0330.
    const int absOffset = offset < 0 ? -offset : offset;
    return QStringLiteral("%1, %2 %3 %4 %5 %6%7%8")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(t.toString(QStringLiteral("HH:mm:ss")))
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(absOffset / 60, 2, 10, QLatin1Char('0'))
        .arg(absOffset % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

QByteArray messageId(const QString& senderAddress)
{
    QString domain = senderAddress.mid(senderAddress.lastIndexOf(QLatin1Char('@')) + 1);
    // Without an @ the line above yields the whole text, which could pass as a domain, hence the
    // separate test. An address literal is replaced by the fixed domain too.
    if (!senderAddress.contains(QLatin1Char('@')) || !isDomain(domain) || domain.startsWith(QLatin1Char('[')))
        domain = QStringLiteral("morvelina.invalid");
    quint64 random[2];
    QRandomGenerator::system()->fillRange(random);
    return "<" + QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 36) + '.' + QByteArray::number(random[0], 36)
           + QByteArray::number(random[1], 36) + '@' + domain.toLatin1() + '>';
}

QStringList attachmentHeaders(const QString& fileName)
{
    const QString name = fileNamePart(fileName);
    if (isPlainAscii(name) && !name.contains(QLatin1String("=?")))
        return {QStringLiteral("Content-Type: application/octet-stream; name=") + QString::fromLatin1(quoted(name)),
                QStringLiteral("Content-Disposition: attachment; filename=") + QString::fromLatin1(quoted(name))};
    // The base64 words contain no quote or backslash and need no escaping. They are joined by a
    // blank so that no line break falls inside the quotes.
    return {QStringLiteral("Content-Type: application/octet-stream;\r\n name=\"")
                + QString::fromLatin1(encodedWords(name, " ")) + QLatin1Char('"'),
            QStringLiteral("Content-Disposition: attachment;\r\n filename*=UTF-8''")
                + QString::fromLatin1(percentEncoded(name))};
}

QString crlfLines(const QString& text)
{
    QString s = text;
    // Pairs are reduced first; otherwise each CR LF would turn into two line ends.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return s;
}

QByteArray quotedPrintable(const QByteArray& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size() + text.size() / 4);
    qsizetype start = 0;
    // Text ending in CR LF leads to one more pass with start at the very end, which finds an empty
    // last line and stops.
    while (start <= text.size()) {
        qsizetype end = text.indexOf("\r\n", start);
        const bool lastLine = end < 0;
        if (lastLine)
            end = text.size();
        int column = 0;
        for (qsizetype i = start; i < end; ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            const bool atLineEnd = i == end - 1;
            char piece[3];
            int length = 1;
            if ((b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !atLineEnd)) {
                piece[0] = static_cast<char>(b);
            } else {
                piece[0] = '=';
                piece[1] = hex[b >> 4];
                piece[2] = hex[b & 0xF];
                length = 3;
            }
            // The 76th column is kept for the "=" of a soft line break. At column 73 an encoded
            // byte would reach 76, so it moves whole to the next line and no escape is split.
            if (column + length > 75) {
                out += "=\r\n";
                column = 0;
            }
            out.append(piece, length);
            column += length;
        }
        if (lastLine)
            break;
        out += "\r\n";
        start = end + 2;
    }
    return out;
}

QByteArray serverUrl(const QString& host, int port)
{
    QString h = host;
    // The brackets keep the colons of an IPv6 address apart from the one before the port.
    if (h.contains(QLatin1Char(':')) && !h.startsWith(QLatin1Char('[')))
        h = QLatin1Char('[') + h + QLatin1Char(']');
    const char* scheme = port == 465 ? "smtps://" : "smtp://";
    return QByteArray(scheme) + h.toUtf8() + ':' + QByteArray::number(port);
}

}
