// The pieces of the message the mail component writes itself: header texts, addresses, the
// Date header, the attachment's name and the quoted-printable body.
#include "online/MailFormat.h"

#include "support/QtPrinters.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using MailFormat::AddressProblem;
using MailFormat::Check;

// The text a reader gets back: folds undone, encoded words decoded (adjacent words joined).
QString Decoded(const QByteArray& header)
{
    // A fold is CR LF followed by a blank. Taking out just the CR LF leaves the blank, so a plain
    // text folded at a space gets that space back.
    QByteArray unfolded = header;
    unfolded.replace("\r\n", "");
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    const QString text = QString::fromLatin1(unfolded);
    // A plain text comes back as it stands. One that merely looks encoded, such as "=?UTF-8?B?x?="
    // written raw, would go on to be decoded and no longer match, so the round trip holds only if
    // headerText encodes it.
    if (!text.contains(QLatin1String("=?UTF-8?B?")))
        return text;
    // The bytes of the words are joined first and read as UTF-8 once. Blanks between the words are
    // dropped because only the matches are read.
    QByteArray bytes;
    for (auto m = word.globalMatch(text); m.hasNext();)
        bytes += QByteArray::fromBase64(m.next().captured(1).toLatin1());
    return QString::fromUtf8(bytes);
}

TEST(MailFormat, HeaderTextsStayOnTheirHeaderAndComeBackWhole)
{
    // 17 characters and 8 times 25 make 217, too long for one line, so this plain text has to be
    // folded. It also ends in a blank that must survive.
    const QString longAscii = QStringLiteral("Recepty na leto: ") + QStringLiteral("bramborovy salat a rizek ").repeated(8);
    // The cake sign takes four bytes in UTF-8 and two units in a QString, and the repeats bring
    // multi-byte characters to many different offsets where the encoded text may be split.
    const QString czech = QStringLiteral("Švestkové knedlíky a žemlovka – recept od babičky 🍰 ").repeated(4);
    const QList<QString> texts = {QStringLiteral("Zaslany recept MVF"), longAscii, czech,
                                  QStringLiteral("Cena =?UTF-8?B?x?= pozor"), QStringLiteral("dvě  mezery")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray h = MailFormat::headerText(text, 9);
        EXPECT_EQ(Decoded(h), text);
        for (const char c : h)
            EXPECT_LT(static_cast<unsigned char>(c), 0x80);
        // Cutting at LF leaves the CR on each folded line, so the limit of 79 means 78 characters
        // and the CR. A text that ended in a line break would leave an empty last line and fail
        // the check for the blank.
        const QList<QByteArray> lines = h.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].size() + (i == 0 ? 9 : 0), 79) << lines[i].constData();
            EXPECT_TRUE(i == 0 || lines[i].startsWith(' ')) << "a fold continues with a blank";
            EXPECT_TRUE(i + 1 == lines.size() || lines[i].endsWith('\r'));
        }
    }
    EXPECT_EQ(MailFormat::headerText(QStringLiteral("Zaslany recept MVF"), 9), QByteArray("Zaslany recept MVF"));
    // Line breaks are dropped without a replacement, so "Bcc:" stays part of the value and cannot
    // start a header of its own. The next check wants the same from a text that has to be encoded.
    EXPECT_EQ(MailFormat::headerText(QStringLiteral("Ahoj\r\nBcc: x@example.com"), 9), QByteArray("AhojBcc: x@example.com"));
    EXPECT_EQ(Decoded(MailFormat::headerText(QStringLiteral("Řádek\nBcc: x@example.com"), 9)),
              QStringLiteral("ŘádekBcc: x@example.com"));
}

TEST(MailFormat, Mailboxes)
{
    EXPECT_EQ(MailFormat::mailbox(QString(), QStringLiteral("eva@example.org")), QByteArray("<eva@example.org>"));
    // A name with accents goes into an encoded word, where its quotes need no backslashes. A plain
    // ASCII name with quotes is written as a quoted string instead, with a backslash before each
    // quote and backslash.
    const QByteArray czech = MailFormat::mailbox(QStringLiteral("Eva \"Vařečka\" Nová"), QStringLiteral("eva@example.org"));
    EXPECT_TRUE(czech.startsWith("=?UTF-8?B?")) << czech.constData();
    EXPECT_TRUE(czech.endsWith("?= <eva@example.org>")) << czech.constData();
    EXPECT_EQ(Decoded(czech.left(czech.indexOf(" <"))), QStringLiteral("Eva \"Vařečka\" Nová"));
    EXPECT_EQ(MailFormat::mailbox(QStringLiteral("Eva \"K\" \\ N"), QStringLiteral("eva@example.org")),
              QByteArray("\"Eva \\\"K\\\" \\\\ N\" <eva@example.org>"));
    EXPECT_EQ(MailFormat::addressList({QStringLiteral("a@example.org"), QStringLiteral("b@example.org")}, 4),
              QByteArray("a@example.org, b@example.org"));
    // Twelve addresses of 21 or 22 characters with their separators come to 276 characters, so the
    // list has to be folded.
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("prijemce%1@example.org").arg(i);
    for (const QByteArray& line : MailFormat::addressList(many, 4).split('\n'))
        EXPECT_LE(line.size(), 79);
}

TEST(MailFormat, RecipientTextsSplitAtTheSeparator)
{
    struct Case {
        const char* text;
        QStringList expected;
    };
    // Blanks around a piece and empty pieces vanish, and "Name <address>" shrinks to the address.
    // A piece with a line break, or with an @ in front of the bracket, stays whole, so it keeps
    // the blanks and brackets that the address check reports as Unsafe.
    const Case cases[] = {
        {"eva@example.org", {QStringLiteral("eva@example.org")}},
        {" eva@example.org ;petr@example.net; ", {QStringLiteral("eva@example.org"), QStringLiteral("petr@example.net")}},
        {"Eva Nová <eva@example.org>;<petr@example.net>",
         {QStringLiteral("eva@example.org"), QStringLiteral("petr@example.net")}},
        {";;", {}},
        {"a@example.org\r\nRCPT TO:<x@example.com>", {QStringLiteral("a@example.org\r\nRCPT TO:<x@example.com>")}},
        {"a@b <c@d>", {QStringLiteral("a@b <c@d>")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailFormat::splitAddresses(QString::fromUtf8(c.text), QLatin1Char(';')), c.expected) << c.text;
}

TEST(MailFormat, AddressChecks)
{
    struct Case {
        const char* address;
        AddressProblem safety;
        AddressProblem syntax;
    };
    // Safety looks for an empty address and for characters that could end the address early in an
    // SMTP command: blanks, brackets, line breaks. Syntax reports the same problems and adds the
    // shape, such as a missing part, a double dot or a label that starts with a hyphen.
    const Case cases[] = {
        {"eva@example.org", AddressProblem::Ok, AddressProblem::Ok},
        {"eva.nova+recepty@mail.example.org", AddressProblem::Ok, AddressProblem::Ok},
        {"eva@[127.0.0.1]", AddressProblem::Ok, AddressProblem::Ok},
        {"", AddressProblem::Empty, AddressProblem::Empty},
        {"eva", AddressProblem::Ok, AddressProblem::Syntax},
        {"eva@", AddressProblem::Ok, AddressProblem::Syntax},
        {"@example.org", AddressProblem::Ok, AddressProblem::Syntax},
        {"eva..nova@example.org", AddressProblem::Ok, AddressProblem::Syntax},
        {"eva@exa_mple.org", AddressProblem::Ok, AddressProblem::Syntax},
        {"eva@-example.org", AddressProblem::Ok, AddressProblem::Syntax},
        {"eva@kuchařka.cz", AddressProblem::Ok, AddressProblem::Syntax},
        {"eva @example.org", AddressProblem::Unsafe, AddressProblem::Unsafe},
        {"eva@example.org>", AddressProblem::Unsafe, AddressProblem::Unsafe},
        {"eva@example.org\r\nDATA", AddressProblem::Unsafe, AddressProblem::Unsafe},
        {"eva@example.org\n", AddressProblem::Unsafe, AddressProblem::Unsafe},
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf8(c.address);
        EXPECT_EQ(MailFormat::addressProblem(a, Check::Safety), c.safety) << c.address;
        EXPECT_EQ(MailFormat::addressProblem(a, Check::Syntax), c.syntax) << c.address;
    }
}

TEST(MailFormat, ServerNamesAndAddresses)
{
    struct Case {
        const char* host;
        bool safety;
        bool syntax;
    };
    // The host is put into a URL, so Safety refuses blanks, line breaks and the characters that
    // would end or shift the host there: "/", "@" and "?". "smtp_server" and "[nonsense]" do no
    // such harm and fail only the stricter Syntax.
    const Case cases[] = {
        {"smtp.example.org", true, true},
        {"127.0.0.1", true, true},
        {"[::1]", true, true},
        {"::1", true, true},
        {"", false, false},
        {"smtp example.org", false, false},
        {"smtp.example.org/x", false, false},
        {"user@smtp.example.org", false, false},
        {"smtp.example.org?a", false, false},
        {"smtp.example.org\r\n", false, false},
        {"smtp_server", true, false},
        {"[nonsense]", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MailFormat::hostUsable(QString::fromUtf8(c.host), Check::Safety), c.safety) << c.host;
        EXPECT_EQ(MailFormat::hostUsable(QString::fromUtf8(c.host), Check::Syntax), c.syntax) << c.host;
    }
    EXPECT_EQ(MailFormat::serverUrl(QStringLiteral("smtp.example.org"), 25), QByteArray("smtp://smtp.example.org:25"));
    EXPECT_EQ(MailFormat::serverUrl(QStringLiteral("smtp.example.org"), 587), QByteArray("smtp://smtp.example.org:587"));
    // Port 465 selects smtps, where TLS starts with the connection; the other ports tried here get
    // smtp. A bare IPv6 address gains brackets, or its colons would run into the one before the
    // port.
    EXPECT_EQ(MailFormat::serverUrl(QStringLiteral("smtp.example.org"), 465), QByteArray("smtps://smtp.example.org:465"));
    EXPECT_EQ(MailFormat::serverUrl(QStringLiteral("::1"), 2525), QByteArray("smtp://[::1]:2525"));
}

TEST(MailFormat, DateAndMessageId)
{
    // A fixed offset keeps the result independent of the time zone of the machine that runs the
    // test.
    const QDateTime winter(QDate(2004, 3, 5), QTime(14, 30, 7), QTimeZone(3600));
    EXPECT_EQ(MailFormat::dateHeader(winter), QByteArray("Fri, 05 Mar 2004 14:30:07 +0100"));
    // The offset is -19800 seconds. The sign covers hours and minutes together, so it must read
    // -0530 and not be rounded down to -0630.
    const QDateTime west(QDate(2023, 12, 31), QTime(23, 59, 59), QTimeZone(-(5 * 3600 + 30 * 60)));
    EXPECT_EQ(MailFormat::dateHeader(west), QByteArray("Sun, 31 Dec 2023 23:59:59 -0530"));

    // Two calls with the same sender must still differ. The part after the @ comes from the
    // sender's address, and a sender without an @ gets a fixed domain.
    const QByteArray a = MailFormat::messageId(QStringLiteral("jana@kucharka.example"));
    const QByteArray b = MailFormat::messageId(QStringLiteral("jana@kucharka.example"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^<[0-9a-z.]+@kucharka\\.example>$")).match(QString::fromLatin1(a)).hasMatch())
        << a.constData();
    EXPECT_TRUE(MailFormat::messageId(QStringLiteral("bez zavinace")).endsWith("@morvelina.invalid>"));
}

TEST(MailFormat, AttachmentNames)
{
    EXPECT_EQ(MailFormat::attachmentHeaders(QStringLiteral("/tmp/x/ReceptMail.mvf")),
              (QStringList{QStringLiteral("Content-Type: application/octet-stream; name=\"ReceptMail.mvf\""),
                           QStringLiteral("Content-Disposition: attachment; filename=\"ReceptMail.mvf\"")}));
    // A backslash separates folders just as a slash does, so only "c.txt" is left. A quote is an
    // ordinary part of the name and is escaped.
    EXPECT_EQ(MailFormat::attachmentHeaders(QStringLiteral("a\"b\\c.txt")).last(),
              QStringLiteral("Content-Disposition: attachment; filename=\"c.txt\""));
    EXPECT_EQ(MailFormat::attachmentHeaders(QStringLiteral("say \"hi\".txt")).last(),
              QStringLiteral("Content-Disposition: attachment; filename=\"say \\\"hi\\\".txt\""));
    // A name outside ASCII is written in two ways: as an encoded word in Content-Type, and as
    // percent-encoded UTF-8 in Content-Disposition, where the dash becomes %E2%80%93 and a space
    // %20.
    const QStringList czech = MailFormat::attachmentHeaders(QStringLiteral("TmpSend/Recepty_5.3.2004 – léto.rtf"));
    EXPECT_EQ(czech.last(), QStringLiteral("Content-Disposition: attachment;\r\n filename*=UTF-8''"
                                           "Recepty_5.3.2004%20%E2%80%93%20l%C3%A9to.rtf"));
    EXPECT_TRUE(czech.first().contains(QStringLiteral("name=\"=?UTF-8?B?")));
    for (const QString& h : czech)
        for (const QChar c : h)
            EXPECT_LT(c.unicode(), 0x80);
}

TEST(MailFormat, QuotedPrintableBody)
{
    struct Case {
        const char* text;
        const char* encoded;
    };
    // A blank or tab right before a line break is encoded, as it could be lost on the way. The
    // single dot stays as it is, since doubling it belongs to the SMTP transfer and not to this
    // encoding.
    const Case cases[] = {
        {"Ahoj", "Ahoj"},
        {"a = b", "a =3D b"},
        {"konec \r\ndalsi\t\r\n", "konec=20\r\ndalsi=09\r\n"},
        {"\xc5\x99\xc3\xadzek", "=C5=99=C3=ADzek"},
        {".\r\n", ".\r\n"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailFormat::quotedPrintable(QByteArray(c.text)), QByteArray(c.encoded)) << c.text;

    // 100 plain bytes and 80 bytes that take three characters each give 340 characters. The input
    // has no line break, so every break in the result is a soft one.
    const QByteArray longLine = QByteArray(100, 'x') + QByteArray("\xc5\x99", 2).repeated(40);
    const QByteArray qp = MailFormat::quotedPrintable(longLine);
    QByteArray undone;
    for (const QByteArray& line : qp.split('\n')) {
        EXPECT_LE(line.size(), 77) << line.constData(); // 76 and the CR
        QByteArray l = line;
        if (l.endsWith('\r'))
            l.chop(1);
        // A literal "=" is written as =3D, so one at the end of a line can only be a soft break.
        // With it gone the pieces join without a gap.
        if (l.endsWith('='))
            l.chop(1);
        undone += l;
    }
    // Quoted-printable escapes differ from percent encoding only in the sign, so Qt's decoder can
    // undo them when told to use "=".
    EXPECT_EQ(QByteArray::fromPercentEncoding(undone, '='), longLine);
    EXPECT_EQ(MailFormat::crlfLines(QStringLiteral("a\nb\rc\r\nd")), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

}
