/*
 * Prepares the program folder and mail component for tests that send to a local server, and
 * records what the component reports. The certificate file and timeout belong to the SmtpMail
 * class, not to one mail, so the fixture resets them around each test. A test either stores the
 * mail settings for program code to read or fills a mail directly. An Events object must be
 * attached before sending, because its log holds only signals emitted after it was connected.
 */
#include "OnlineTestSupport.h"

#include "core/Settings.h"

#include <QFile>

#include <gtest/gtest.h>

void OnlineFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    startCore();
    // Without a certificate file the test server's certificate is refused, so a test that needs
    // TLS sets the file after this point.
    SmtpMail::setCaFile(QString());
    SmtpMail::setTimeout(20);
}

void OnlineFixture::TearDown()
{
    SmtpMail::setCaFile(QString());
    // Puts back 60 seconds, since the shorter limit would otherwise outlive the test.
    SmtpMail::setTimeout(60);
    ProgramFolderFixture::TearDown();
}

void OnlineFixture::SetMailSettings(const SmtpServer& server, bool login, const QString& password)
{
    // The settings are stored as texts, including the port number and the "True" or "False" of the
    // login switch.
    Konfigurace(16) = QStringLiteral("127.0.0.1");
    Konfigurace(17) = QStringLiteral("jana@kucharka.example");
    Konfigurace(18) = QStringLiteral("Jana Nováková");
    Konfigurace(27) = QString::number(server.port());
    Konfigurace(28) = login ? QStringLiteral("True") : QStringLiteral("False");
    Konfigurace(29) = QStringLiteral("kuchar");
    Konfigurace(30) = password;
    SmtpMail::setCaFile(server.caFile());
}

Events::Events(SmtpMail& mail)
{
    // The handlers keep a pointer to this object, so it must stay alive and in place while the
    // mail emits. Using the mail as context removes the connections along with it.
    QObject::connect(&mail, &SmtpMail::Status, &mail, [this](const QString& s) { log << QStringLiteral("status:") + s; });
    QObject::connect(&mail, &SmtpMail::Progress, &mail,
                     [this](int p) { log << QStringLiteral("progress:") + QString::number(p); });
    QObject::connect(&mail, &SmtpMail::SendSuccesful, &mail, [this] { log << QStringLiteral("success"); });
    QObject::connect(&mail, &SmtpMail::SendFailed, &mail,
                     [this](const QString& e) { log << QStringLiteral("failed:") + e; });
}

int Events::outcomes() const
{
    int n = 0;
    // Status and progress entries do not count: "status:...", "progress:0", "success" gives 1.
    for (const QString& e : log)
        if (e == QLatin1String("success") || e.startsWith(QLatin1String("failed:")))
            ++n;
    return n;
}

QList<int> Events::progress() const
{
    QList<int> values;
    for (const QString& e : log)
        if (e.startsWith(QLatin1String("progress:")))
            values << e.mid(9).toInt();
    return values;
}

void Events::expectFailure(const QString& sentence, const QString& password) const
{
    // This must hold first: it guarantees that the log is not empty before last() is used.
    ASSERT_EQ(outcomes(), 1) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("success")));
    ASSERT_TRUE(log.last().startsWith(QLatin1String("failed:")));
    const QString explanation = log.last().mid(7);
    // Each text starts with the empty string, so a missing language text would make the next check
    // meaningless.
    EXPECT_FALSE(sentence.isEmpty());
    EXPECT_TRUE(explanation.startsWith(sentence)) << explanation.toStdString();
    // The whole log is searched, status texts included. `password` must not be empty, because an
    // empty string is found in any text.
    EXPECT_FALSE(log.join(QLatin1Char('|')).contains(password)) << explanation.toStdString();
}

void Fill(SmtpMail& mail, const SmtpServer& server, const QString& to)
{
    // The certificate file is not set here; a caller that expects TLS to succeed does that itself.
    mail.setHostCheck(0);
    mail.setAddressCheck(1);
    mail.setSeparator(QStringLiteral(";"));
    mail.setSmtpHost(QStringLiteral("127.0.0.1"));
    mail.setFrom(QStringLiteral("jana@kucharka.example"));
    mail.setFromDisplayName(QStringLiteral("Jana"));
    mail.setRecipient(to);
    mail.setRecipientDisplayName(QString());
    mail.setSmtpPort(server.port());
    mail.setUseAuthentication(true);
    mail.setUsername(QStringLiteral("kuchar"));
    mail.setPassword(QStringLiteral("Tajne-Heslo-42"));
    mail.setSubject(QStringLiteral("Zkouška"));
    mail.setMessage(QStringLiteral("Text zprávy"));
}

void Fill(SmtpMail& mail, int port, const QString& password)
{
    // Separator, host check and display names keep the component's own defaults in this variant.
    mail.setAddressCheck(1);
    mail.setSmtpHost(QStringLiteral("127.0.0.1"));
    mail.setFrom(QStringLiteral("jana@kucharka.example"));
    mail.setRecipient(QStringLiteral("eva@example.org"));
    mail.setSmtpPort(port);
    mail.setUseAuthentication(true);
    mail.setUsername(QStringLiteral("kuchar"));
    mail.setPassword(password);
    mail.setSubject(QStringLiteral("Zkouška"));
    mail.setMessage(QStringLiteral("Text zprávy"));
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write also counts as failure, not only a file that cannot be opened.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    // A missing file and an empty one both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Lf(const QString& text)
{
    QString s = text;
    return s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
