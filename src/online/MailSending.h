#pragma once
#include <QDate>
#include <QString>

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
// The failure message around the component's explanation.
QString TextSelhaniOdeslani(const QString& explanation);

// The running program's version as major.minor.revision ("1.7.0").
QString VerzeProgramu();

// Fills `mail` in the component's order: the checks and separator, server, sender and its name,
// the recipients, port, login (user name and password only when the flag reads back on) and
// then subject, attachment and body. The mail settings are the loaded settings array.
void NaplneniPosty(SmtpMail& mail, const MailMessage& message);

// Fills, checks and sends, then closes the mail. The outcome reaches the mail's connections
// before this returns; the result repeats it (true: the message went out).
bool OdeslaniPosty(SmtpMail& mail, const MailMessage& message);
