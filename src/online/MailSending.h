#pragma once
#include <QDate>
#include <QString>

#include <functional>

class SmtpMail;

// What the program's mail senders share: the message a window hands over, the mail settings
// that fill the component, and the texts of the outcome messages.

// The part of a mail that a sender chooses; server, sender and login come from the settings.
// Several addresses in one recipient text are joined by ";".
struct MailMessage {
    QString to;
    QString cc;
    QString bcc;
    QString subject;
    QString attachment; // a file path, "" for none
    QString body;
};

// True when setting Email or SMTP is empty: the mail windows then refuse to start.
bool ChybiNastaveniPosty();
// "You have not set your address or server. Set them in the settings."
QString TextChybejicihoNastaveni();
// The same lack told with the offer to open the settings' mail page (a yes / no question).
QString TextNabidkyNastaveniPosty();
// The failure message around the component's explanation.
QString TextSelhaniOdeslani(const QString& explanation);

// The running program's version as major.minor.revision ("1.7.0").
QString VerzeProgramu();

// Today's date as the mails write it; tests set the clock (nullptr: the system's).
QDate DnesniDatum();
void NastaveniHodinPosty(std::function<QDate()> clock);

// The server, sender and login a mail goes out with.
struct MailServer {
    QString host;
    QString from;
    QString fromName;
    qint32 port = 25;
    bool login = false;
    QString user;
    QString password; // in clear, only on its way to the component
};
// The mail settings of the loaded settings array (slots 16-18 and 27-30).
MailServer NastaveniPosty();
// A port text as a 32-bit number: "" or not a number gives 25, a number too big for 32 bits 0
// (which the component refuses).
qint32 PortPosty(const QString& text);

// Fills `mail` in the component's order: the checks and separator, server, sender and its name,
// the recipients, port, login (user name and password only when the flag reads back on) and
// then subject, attachment and body.
void NaplneniPosty(SmtpMail& mail, const MailServer& server, const MailMessage& message);
// The same with the mail settings.
void NaplneniPosty(SmtpMail& mail, const MailMessage& message);

// Fills, checks and sends, then closes the mail. The outcome reaches the mail's connections
// before this returns; the result repeats it (true: the message went out).
bool OdeslaniPosty(SmtpMail& mail, const MailServer& server, const MailMessage& message);
// The same with the mail settings.
bool OdeslaniPosty(SmtpMail& mail, const MailMessage& message);
