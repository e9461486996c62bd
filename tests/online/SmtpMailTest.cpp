// The mail component against a real SMTP server on 127.0.0.1: what arrives (read back with
// Python's email parser), the order of its events, and every way a send can fail.
#include "OnlineTestSupport.h"

#include "core/Language.h"
#include "online/SmtpMail.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <unistd.h>

namespace {

// The fixture clears the certificate file before each test, so a test that expects TLS to succeed
// first passes its own server's file to SmtpMail.
class SmtpMailTest : public OnlineFixture { };

TEST_F(SmtpMailTest, DeliversTheWholeMessageOverStartTlsWithLogin)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SmtpMail::setCaFile(server.caFile());

    QByteArray bytes;
    // Gives binary data with zero and 8-bit bytes: i = 0 gives 0, i = 1 gives 7 and i = 251 gives
    // 1758 & 0xFF = 222. The i / 251 term shifts the pattern, so lost or swapped blocks show. The
    // size also makes the upload long enough for several progress values.
    for (int i = 0; i < 70000; ++i)
        bytes += static_cast<char>((i * 7 + i / 251) & 0xFF);
    const QString attachment = path(QStringLiteral("Přílohy receptů – léto.mvf"));
    ASSERT_TRUE(WriteBytes(attachment, bytes));

    // Long and accented on purpose: the subject has to be encoded and also folded over several
    // header lines.
    const QString subject = QStringLiteral("Recepty pro babičku: švestkové knedlíky, žemlovka a bábovka — "
                                           "a ještě jeden dlouhý předmět, aby se musel zalomit");
    // The body holds the awkward cases of mail transport. A line with a single dot would end the
    // message in SMTP unless it is escaped, 300 characters exceed the line length of
    // quoted-printable, and the last line has no line break.
    const QString body = QStringLiteral("Ahoj Evo,\r\nposílám recepty: řízek, guláš a koláče.\r\n.\r\n"
                                        "Tečka výše stojí sama na řádku.\r\n")
                         + QString(300, QLatin1Char('x')) + QStringLiteral("\r\nKonec €");

    SmtpMail mail;
    // Attached before the settings and the readiness check, so that a refusal from isReady() is in
    // the log too.
    Events events(mail);
    mail.setHostCheck(0);
    mail.setAddressCheck(1);
    mail.setSeparator(QStringLiteral(";"));
    mail.setSmtpHost(QStringLiteral("127.0.0.1"));
    mail.setFrom(QStringLiteral("jana@kucharka.example"));
    mail.setFromDisplayName(QStringLiteral("Jana Nováková"));
    // The separator set above splits this into two recipients. The second is written with a name,
    // and only its bare address is expected in the envelope and in the To header.
    mail.setRecipient(QStringLiteral("eva@example.org; Petr <petr@example.net>"));
    mail.setRecipientDisplayName(QString());
    mail.setCcRecipient(QStringLiteral("teta@example.com"));
    mail.setBccRecipient(QStringLiteral("skryty@example.com"));
    mail.setSmtpPort(server.port());
    mail.setUseAuthentication(true);
    ASSERT_TRUE(mail.useAuthentication());
    mail.setUsername(QStringLiteral("kuchar"));
    mail.setPassword(QStringLiteral("Tajne-Heslo-42"));
    mail.setSubject(subject);
    mail.setAttachment(attachment);
    mail.setMessage(body);
    // Taken before the send as the lower bound for the message's Date header.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(mail.isReady()) << events.log.join(QLatin1Char('|')).toStdString();
    mail.send();
    mail.close();

    // Everything happened before send() returned: status, rising progress, one outcome last.
    ASSERT_EQ(events.outcomes(), 1) << events.log.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(events.log.last(), QStringLiteral("success"));
    EXPECT_TRUE(events.log.first().startsWith(QStringLiteral("status:") + TextLokalizace(QStringLiteral("SM001"))));
    EXPECT_TRUE(
        events.log.contains(QStringLiteral("status:") + TextLokalizace(QStringLiteral("SM002")) + QStringLiteral("...")));
    const QList<int> progress = events.progress();
    ASSERT_GE(progress.size(), 2);
    EXPECT_EQ(progress.first(), 0);
    EXPECT_EQ(progress.last(), 100);
    // Sorting alone would accept repeats: 0, 40, 40, 100 is sorted, but its set has three values
    // against four in the list. The two checks together demand strictly rising progress.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.size(), QSet<int>(progress.begin(), progress.end()).size()) << "no value twice";
    EXPECT_GT(progress.size(), 3) << "the attachment's upload shows";

    const QList<ReceivedMail> mails = server.messages(1);
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail& m = mails.first();
    EXPECT_TRUE(m.defects.isEmpty()) << m.defects.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(m.tls);
    EXPECT_EQ(m.login, QStringLiteral("kuchar"));
    EXPECT_EQ(m.mailFrom, QStringLiteral("jana@kucharka.example"));
    // The envelope carries To, Cc and Bcc recipients in this order. It is the one place where the
    // blind copy may appear.
    EXPECT_EQ(m.rcptTos, (QStringList{QStringLiteral("eva@example.org"), QStringLiteral("petr@example.net"),
                                      QStringLiteral("teta@example.com"), QStringLiteral("skryty@example.com")}));

    EXPECT_EQ(m.headers.value(QStringLiteral("subject")), QStringList{subject});
    EXPECT_EQ(m.headers.value(QStringLiteral("from")), QStringList{QStringLiteral("Jana Nováková <jana@kucharka.example>")});
    EXPECT_EQ(m.headers.value(QStringLiteral("to")), QStringList{QStringLiteral("eva@example.org, petr@example.net")});
    EXPECT_EQ(m.headers.value(QStringLiteral("cc")), QStringList{QStringLiteral("teta@example.com")});
    EXPECT_FALSE(m.headers.contains(QStringLiteral("bcc")));
    // Searching the raw message also finds the address in the body or under another header name,
    // which the check before it would miss.
    EXPECT_FALSE(m.raw.contains("skryty@example.com")) << "a blind copy shows in the message";
    // Two seconds of tolerance on either side allow for the whole seconds of the Date header and
    // small clock differences.
    EXPECT_GE(m.dateEpoch, before - 2);
    EXPECT_LE(m.dateEpoch, QDateTime::currentSecsSinceEpoch() + 2);
    ASSERT_EQ(m.headers.value(QStringLiteral("message-id")).size(), 1);
    // The part after @ has to be the sender's domain; the part before it may hold only digits,
    // lower-case letters and dots.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^<[0-9a-z.]+@kucharka\\.example>$"))
                    .match(m.headers.value(QStringLiteral("message-id")).first())
                    .hasMatch());
    // The header texts went as RFC 2047 words, in ASCII, on short lines.
    EXPECT_TRUE(m.rawHeaders.value(QStringLiteral("subject")).value(0).contains(QStringLiteral("=?UTF-8?B?")));
    // The first blank line ends the header, so `head` leaves out the body and the part headers of
    // the attachment.
    const QByteArray head = m.raw.left(m.raw.indexOf("\r\n\r\n"));
    for (const char c : head)
        EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80) << "8-bit byte in the header";
    // Mail lines may have at most 998 characters without their line end. Splitting at LF leaves
    // the CR in place, so this check is one character stricter.
    for (const QByteArray& line : m.raw.split('\n'))
        EXPECT_LE(line.size(), 998) << line.constData();
    for (const QByteArray& line : head.split('\n')) {
        if (!line.startsWith("Content-Type:")) {            // the multipart boundary is libcurl's
            EXPECT_LE(line.size(), 79) << line.constData(); // 78 and the CR
        }
    }

    EXPECT_EQ(m.bodyCharset, QStringLiteral("utf-8"));
    EXPECT_EQ(m.bodyEncoding, QStringLiteral("quoted-printable"));
    // Line ends are levelled on both sides, because the parser may return LF where the message was
    // given CR LF.
    EXPECT_EQ(Lf(m.body), Lf(body));

    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.attachments.first().fileName, QStringLiteral("Přílohy receptů – léto.mvf"));
    EXPECT_EQ(m.attachments.first().encoding, QStringLiteral("base64"));
    // Comparing the whole array covers length, order and content after the base64 round trip.
    EXPECT_EQ(m.attachments.first().data, bytes);

    // The password went only through TLS: the server saw the login once, over TLS.
    const QList<QJsonObject> logins = server.loginAttempts();
    // A single attempt also shows that the client did not first try to log in before the
    // connection was encrypted.
    ASSERT_EQ(logins.size(), 1);
    EXPECT_TRUE(logins.first().value(QStringLiteral("tls")).toBool());
}

TEST_F(SmtpMailTest, HeaderTextsCannotAddHeaders)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SmtpMail::setCaFile(server.caFile());

    SmtpMail mail;
    Events events(mail);
    Fill(mail, server, QStringLiteral("eva@example.org"));
    // If the line break survived, the rest of the name would become a Bcc header of its own. In
    // the subject, the empty line would even end the header and make the last words part of the
    // body.
    mail.setFromDisplayName(QStringLiteral("Jana\r\nBcc: vetrelec@example.com"));
    mail.setSubject(QStringLiteral("Ahoj\r\nBcc: vetrelec@example.com\r\n\r\nPodvržený text"));
    ASSERT_TRUE(mail.isReady());
    mail.send();
    ASSERT_EQ(events.log.last(), QStringLiteral("success")) << events.log.join(QLatin1Char('|')).toStdString();

    const QList<ReceivedMail> mails = server.messages(1);
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail& m = mails.first();
    // The injected address must not become a recipient either, so the envelope is checked as well
    // as the headers.
    EXPECT_EQ(m.rcptTos, QStringList{QStringLiteral("eva@example.org")});
    EXPECT_FALSE(m.headers.contains(QStringLiteral("bcc")));
    // CR and LF are dropped without a replacement, which is why "Ahoj" and "Bcc:" run together.
    // The rest stays as harmless subject text.
    EXPECT_EQ(m.headers.value(QStringLiteral("subject")),
              QStringList{QStringLiteral("AhojBcc: vetrelec@example.comPodvržený text")});
    // The name now contains a colon and an @, which an address header allows only inside quotation
    // marks.
    EXPECT_EQ(m.headers.value(QStringLiteral("from")),
              QStringList{QStringLiteral("\"JanaBcc: vetrelec@example.com\" <jana@kucharka.example>")});
    EXPECT_EQ(Lf(m.body), Lf(QStringLiteral("Text zprávy")));
}

TEST_F(SmtpMailTest, Port465SpeaksTlsFromTheFirstByte)
{
    // GTEST_SKIP() leaves the test at once, so nothing below runs without the right to bind the
    // port.
    if (::geteuid() != 0)
        GTEST_SKIP() << "port 465 can only be bound by root";
    SmtpServer server;
    SmtpServer::Options options;
    options.tls = SmtpServer::Tls::Implicit;
    options.port = 465;
    // Another program may hold the port, which says nothing about the mail component, so the test
    // is skipped and not failed.
    if (!server.start(options))
        GTEST_SKIP() << "port 465 is taken: " << server.error().toStdString();
    SmtpMail::setCaFile(server.caFile());
    SmtpMail mail;
    Events events(mail);
    Fill(mail, server, QStringLiteral("eva@example.org"));
    // Fill() passes only the port number and no kind of encryption. The component has to choose
    // TLS from the start by the number 465 alone, so the test is meaningless on another port.
    ASSERT_EQ(server.port(), 465);
    ASSERT_TRUE(mail.isReady());
    mail.send();
    ASSERT_EQ(events.log.last(), QStringLiteral("success")) << events.log.join(QLatin1Char('|')).toStdString();
    const QList<ReceivedMail> mails = server.messages(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails.first().tls);
    EXPECT_EQ(mails.first().login, QStringLiteral("kuchar"));
    // An upgraded connection would have needed this command in clear text, so its absence shows
    // that encryption came first.
    EXPECT_FALSE(server.received().contains("STARTTLS"));
}

TEST_F(SmtpMailTest, WithoutLoginUsesTlsWhenTheServerOffersIt)
{
    // Pairs what the server offers with what the client should end up using.
    struct Case {
        SmtpServer::Tls tls;
        bool expectTls;
    };
    // Without a login there is no password to protect: the mail is encrypted if the server offers
    // STARTTLS, and otherwise still goes out in the clear.
    for (const Case& c : {Case{SmtpServer::Tls::StartTls, true}, Case{SmtpServer::Tls::None, false}}) {
        SmtpServer server;
        ASSERT_TRUE(server.start({c.tls, SmtpServer::Login::None})) << server.error().toStdString();
        // The file is set in both rounds because it is shared by the class, and the first round's
        // certificate would otherwise remain for the second.
        SmtpMail::setCaFile(c.tls == SmtpServer::Tls::StartTls ? server.caFile() : QString());
        SmtpMail mail;
        Events events(mail);
        Fill(mail, server, QStringLiteral("eva@example.org"));
        // Fill() switches the login on and enters a user and password, so all three are taken back
        // here.
        mail.setUseAuthentication(false);
        mail.setUsername(QString());
        mail.setPassword(QString());
        ASSERT_TRUE(mail.isReady());
        mail.send();
        ASSERT_EQ(events.log.last(), QStringLiteral("success")) << events.log.join(QLatin1Char('|')).toStdString();
        const QList<ReceivedMail> mails = server.messages(1);
        ASSERT_EQ(mails.size(), 1);
        EXPECT_EQ(mails.first().tls, c.expectTls);
        EXPECT_TRUE(mails.first().login.isEmpty());
        // Also rules out an attempted login that the server merely did not record as successful.
        EXPECT_TRUE(server.loginAttempts().isEmpty());
    }
}

// Each failure gives exactly one SendFailed with our explanation, before send() returns; the
// password is in no explanation.
TEST_F(SmtpMailTest, FailuresExplainThemselves)
{
    const QString password = QStringLiteral("Tajne-Heslo-42");

    { // Nothing listens on the port.
        // The mail is complete and passes isReady(); the failure can only come from the connection
        // attempt.
        SmtpMail mail;
        Events events(mail);
        Fill(mail, FreeLocalPort(), password);
        ASSERT_TRUE(mail.isReady());
        mail.send();
        events.expectFailure(TextLokalizace(QStringLiteral("SM021")), password);
    }
    { // A wrong password.
        SmtpServer server;
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        SmtpMail::setCaFile(server.caFile());
        SmtpMail mail;
        Events events(mail);
        Fill(mail, server.port(), QStringLiteral("Spatne-Heslo-7"));
        mail.send();
        // The text searched for is the wrong password, because that is the one this mail held and
        // could have leaked.
        events.expectFailure(TextLokalizace(QStringLiteral("SM023")), QStringLiteral("Spatne-Heslo-7"));
        EXPECT_EQ(server.messageCount(), 0);
    }
    { // The certificate is not one we trust: verification stays on.
        SmtpServer server;
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        // The block before left its server's certificate file in the shared setting. It has to be
        // cleared here, or the certificate could be verified.
        SmtpMail::setCaFile(QString());
        SmtpMail mail;
        Events events(mail);
        Fill(mail, server.port(), password);
        mail.send();
        events.expectFailure(TextLokalizace(QStringLiteral("SM025")), password);
        // The refusal must come before the login, so that an unverified server gets no user name
        // or password.
        EXPECT_TRUE(server.loginAttempts().isEmpty());
        EXPECT_EQ(server.messageCount(), 0);
    }
    { // A server that offers no STARTTLS but would take the login in the clear.
        SmtpServer server;
        // The server demands a login but has no TLS, which tempts the client to send the password
        // unencrypted.
        ASSERT_TRUE(server.start({SmtpServer::Tls::None, SmtpServer::Login::Required})) << server.error().toStdString();
        SmtpMail mail;
        Events events(mail);
        Fill(mail, server.port(), password);
        mail.send();
        events.expectFailure(TextLokalizace(QStringLiteral("SM024")), password);
        // The bytes the client sent are searched for the password in each form a login could give
        // it: as plain text and in two base64 forms.
        const QByteArray seen = server.received();
        EXPECT_TRUE(seen.contains("EHLO")) << "the server was reached";
        EXPECT_FALSE(seen.contains("AUTH"));
        EXPECT_FALSE(seen.contains(password.toUtf8()));
        // This is the AUTH PLAIN form: zero byte, user, zero byte, password. The length 8 is given
        // because the text begins with a zero byte: 1 + 6 for "kuchar" + 1.
        EXPECT_FALSE(seen.contains(QByteArray("\0kuchar\0", 8).append(password.toUtf8()).toBase64()));
        // AUTH LOGIN sends the password encoded on its own, which gives other characters than the
        // joined form above.
        EXPECT_FALSE(seen.contains(password.toUtf8().toBase64()));
        EXPECT_TRUE(server.loginAttempts().isEmpty());
        EXPECT_EQ(server.messageCount(), 0);
    }
    { // A server that takes the connection and never answers.
        SilentServer silent;
        ASSERT_TRUE(silent.start());
        // The limit is shared by the whole class. This block is the last one, so the short time
        // does not reach the other failures, and the next SetUp() sets 20 again.
        SmtpMail::setTimeout(2);
        SmtpMail mail;
        Events events(mail);
        Fill(mail, silent.port(), password);
        QElapsedTimer t;
        t.start();
        mail.send();
        // The bound lies well above the 2 seconds, for slow machines, yet below the fixture's 20,
        // so a send that ignored the new limit would fail here.
        EXPECT_LT(t.elapsed(), 15000);
        events.expectFailure(TextLokalizace(QStringLiteral("SM022")), password);
    }
}

// A refused readiness check answers false and reports the reason through SendFailed, once;
// a send() after it reports nothing more and sends nothing.
TEST_F(SmtpMailTest, ReadinessRefusesWhatCannotBeSent)
{
    // The server works and would accept the unspoiled mail, so a mail that slipped past the check
    // would be counted at the end.
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SmtpMail::setCaFile(server.caFile());

    // `spoil` damages one thing in a mail that is otherwise ready, so the language text under
    // `key` can only be the answer to that damage.
    struct Case {
        const char* name;
        std::function<void(SmtpMail&)> spoil;
        const char* key;
    };
    const QList<Case> cases = {
        {"no server", [](SmtpMail& m) { m.setSmtpHost(QString()); }, "SM010"},
        {"server with a path", [](SmtpMail& m) { m.setSmtpHost(QStringLiteral("127.0.0.1/x")); }, "SM011"},
        {"port 0", [](SmtpMail& m) { m.setSmtpPort(0); }, "SM012"},
        {"port too big", [](SmtpMail& m) { m.setSmtpPort(70000); }, "SM012"},
        {"no sender", [](SmtpMail& m) { m.setFrom(QString()); }, "SM014"},
        {"sender without @", [](SmtpMail& m) { m.setFrom(QStringLiteral("jana.kucharka.example")); }, "SM013"},
        {"no recipient", [](SmtpMail& m) { m.setRecipient(QStringLiteral(" ; ")); }, "SM015"},
        {"recipient without @", [](SmtpMail& m) { m.setRecipient(QStringLiteral("eva@example.org;petr")); }, "SM016"},
        {"recipient with a line break",
         [](SmtpMail& m) { m.setCcRecipient(QStringLiteral("eva@example.org\r\nRCPT TO:<x@example.com>")); }, "SM016"},
        {"blind copy with a blank", [](SmtpMail& m) { m.setBccRecipient(QStringLiteral("eva @example.org")); }, "SM016"},
        {"login without a user", [](SmtpMail& m) { m.setUsername(QString()); }, "SM017"},
        {"missing attachment", [this](SmtpMail& m) { m.setAttachment(path(QStringLiteral("neni.mvf"))); }, "SM018"},
    };
    for (const Case& c : cases) {
        // Names the case in each failed check of this round, which otherwise would show only the
        // shared line.
        SCOPED_TRACE(c.name);
        SmtpMail mail;
        Events events(mail);
        // A fresh mail with valid values in each round keeps one case's damage out of the next.
        Fill(mail, server, QStringLiteral("eva@example.org"));
        c.spoil(mail);
        EXPECT_FALSE(mail.isReady());
        // Sent in spite of the refusal, to show that send() neither connects nor reports the
        // failure a second time.
        mail.send();
        ASSERT_EQ(events.outcomes(), 1) << events.log.join(QLatin1Char('|')).toStdString();
        // outcomes() ignores status and progress entries, so the size of the log is what shows
        // that no sending began.
        EXPECT_EQ(events.log.size(), 1) << "nothing but the failure";
        // Only the beginning is compared, so an explanation may go on with details after the
        // language text.
        EXPECT_TRUE(events.log.last().startsWith(QStringLiteral("failed:") + TextLokalizace(QLatin1String(c.key))))
            << events.log.last().toStdString();
    }
    // Checked once after the loop, so it covers the cases together.
    EXPECT_EQ(server.messageCount(), 0);
    EXPECT_TRUE(server.loginAttempts().isEmpty());
}

TEST_F(SmtpMailTest, ExplanationsNeverCarryThePassword)
{
    SmtpMail mail;
    Events events(mail);
    mail.setUseAuthentication(true);
    mail.setPassword(QStringLiteral("Tajne-Heslo-42"));
    // Calls the reporting method directly with a text like a server's answer, so the masking is
    // tested without a connection.
    mail.reportFailure(QStringLiteral("server said: Tajne-Heslo-42 is wrong"));
    ASSERT_EQ(events.outcomes(), 1);
    // The 14 characters of the password become eight asterisks, so the mask does not show its
    // length; the words around it stay.
    EXPECT_EQ(events.log.last(), QStringLiteral("failed:server said: ******** is wrong"));
}

}
