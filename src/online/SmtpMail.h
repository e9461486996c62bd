#pragma once
#include <QObject>
#include <QString>

// The mail component every sender of the program uses: one object per message. The caller sets
// the properties (in the order of the setters below), asks isReady(), and when it is ready calls
// send() and close(). send() returns only when the message has gone out or failed; every Status
// and Progress signal and exactly one outcome (SendSuccesful or SendFailed) are emitted before it
// returns, on the caller's thread. A refused readiness check is reported through SendFailed too.
//
// The message goes out over SMTP with libcurl: with login on, only after STARTTLS (or on port 465
// over TLS from the first byte), so that the password never travels in the clear; without login
// over TLS whenever the server offers it. The server's certificate is always verified.
//
// Do not delete the object from a slot of its signals (use deleteLater()).
class SmtpMail : public QObject {
    Q_OBJECT
public:
    explicit SmtpMail(QObject* parent = nullptr);
    ~SmtpMail() override;

    // 1. How strictly the server name (0: only what keeps it from changing the connection
    //    address, 1: host-name syntax) and the addresses (0: only what keeps them from changing
    //    the SMTP dialogue, 1: local@domain syntax) are checked, and the separator between
    //    several addresses in one recipient text (its first character; ";" by default).
    void setHostCheck(int level);
    void setAddressCheck(int level);
    void setSeparator(const QString& separator);
    // 2.
    void setSmtpHost(const QString& host);
    // 3.
    void setFrom(const QString& address);
    void setFromDisplayName(const QString& name);
    // 4. Recipient texts hold one or more addresses joined by the separator. Blind copies go
    //    only into the envelope, never into a header.
    void setRecipient(const QString& addresses);
    void setRecipientDisplayName(const QString& name);
    void setCcRecipient(const QString& addresses);
    void setBccRecipient(const QString& addresses);
    // 5.
    void setSmtpPort(qint32 port);
    // 6. Read the flag back before giving the user name and password.
    void setUseAuthentication(bool on);
    bool useAuthentication() const { return m_useAuthentication; }
    void setUsername(const QString& user);
    void setPassword(const QString& password);
    // 7. One attachment (a file path; "" for none), sent as base64 under its file name.
    void setSubject(const QString& subject);
    void setAttachment(const QString& path);
    void setMessage(const QString& body);

    // True when the message can be sent; otherwise SendFailed says why.
    bool isReady();
    // Sends the message (see the class comment).
    void send();
    // Forgets the password and the message. The object can be dropped afterwards.
    void close();

    // Reports a failure that happened while the caller prepared the message (an attachment that
    // could not be written), so that the caller's windows have one failure path.
    void reportFailure(const QString& explanation);

    // Certificates (a PEM file) that the server's certificate must chain to, in place of the
    // system's; "" for the system's. Process-wide, for every object created afterwards too.
    static void setCaFile(const QString& path);
    static QString caFile();
    // How long, in seconds, connecting may take and the server may stay silent. Process-wide.
    static void setTimeout(int seconds);
    static int timeout();

signals:
    void SendSuccesful();
    void SendFailed(const QString& explanation);
    void Status(const QString& status);
    void Progress(int percent);

private:
    struct Envelope;
    QString refusal(Envelope* envelope) const;
    QString scrubbed(const QString& text) const;
    void fail(const QString& explanation);
    bool transfer(const Envelope& envelope, QString* explanation);
    void onProgress(qint64 total, qint64 now);
    friend struct SmtpMailCallbacks;

    int m_hostCheck = 0;
    int m_addressCheck = 0;
    QChar m_separator = QLatin1Char(';');
    QString m_host;
    QString m_from;
    QString m_fromName;
    QString m_to;
    QString m_toName;
    QString m_cc;
    QString m_bcc;
    qint32 m_port = 25;
    bool m_useAuthentication = false;
    QString m_user;
    QString m_password;
    QString m_subject;
    QString m_attachment;
    QString m_body;

    bool m_sending = false;
    bool m_uploadStarted = false;
    int m_lastPercent = -1;
    QString m_reportedRefusal;
};
