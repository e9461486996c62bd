#pragma once
// A real SMTP server for tests: Debian's aiosmtpd under /usr/bin/python3 on 127.0.0.1, started
// and stopped by the test (by its process id). It offers STARTTLS with a self-signed certificate
// made for the test, asks for a login, writes every message it accepts into a folder, and keeps
// a log of everything clients sent it (the plain text, and what came through TLS) and of every
// login attempt. Messages are read back with Python's email parser.
#include "support/LocalPort.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct ReceivedMail {
    // The envelope and the session.
    QString mailFrom;
    QStringList rcptTos;
    QString login; // the user that logged in, "" without a login
    bool tls = false;
    QByteArray raw; // the message as it arrived
    // As Python's email package reads it: header values decoded (by lower-case name) and as sent.
    QMap<QString, QStringList> headers;
    QMap<QString, QStringList> rawHeaders;
    qint64 dateEpoch = 0; // the Date header in seconds since 1970, 0 when it does not parse
    QString body;         // the plain-text part, decoded
    QString bodyCharset;
    QString bodyEncoding;
    struct Attachment {
        QString fileName;
        QString contentType;
        QString encoding;
        QByteArray data;
    };
    QList<Attachment> attachments;
    QStringList defects; // what the parser found wrong with the message
};

class SmtpServer {
public:
    // StartTls: offered after EHLO; Implicit: TLS from the first byte (as on port 465).
    enum class Tls { StartTls, Implicit, None };
    enum class Login { Required, None };
    struct Options {
        Tls tls = Tls::StartTls;
        Login login = Login::Required;
        QString user = QStringLiteral("kuchar");
        QString password = QStringLiteral("Tajne-Heslo-42");
        int port = 0; // 0: any free port
    };

    SmtpServer() = default;
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;
    ~SmtpServer() { stop(); }

    bool start();
    bool start(const Options& options);
    void stop();
    // Why start() failed.
    QString error() const { return m_error; }

    int port() const { return m_port; }
    // The server's certificate, to trust as the only authority.
    QString caFile() const;

    // The messages in the order they arrived, once `atLeast` are there (or 10 s have passed).
    QList<ReceivedMail> messages(int atLeast);
    // How many messages have arrived so far.
    int messageCount() const;
    // Everything clients sent, with the SMTP commands.
    QByteArray received() const;
    // One entry per login attempt: mechanism, login, password, tls.
    QList<QJsonObject> loginAttempts() const;

private:
    ReceivedMail parse(const QString& base) const;
    bool launch(const Options& options);

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
    int m_port = 0;
};

// A socket that takes connections and never says a word: a server that hangs.
class SilentServer {
public:
    SilentServer() = default;
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    ~SilentServer();
    bool start();
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};
