#pragma once
#include "online/MailSending.h"

#include <QDate>
#include <QString>

class SmtpMail;

// The error and idea report to the maker: its subjects, the placeholder of the text box, the
// body and the send with sysinfo.txt attached.

inline constexpr char kPredmetChyba[] = "Chyba v programu Morvelina";
inline constexpr char kPredmetNamet[] = "Namet k programu Morvelina";

// The placeholder text of the report type (`chyba`: an error, otherwise an idea).
QString ZastupnyText(bool chyba);
// True when `text` is empty or one of the two placeholders: it is not the user's text yet.
bool JeZastupnyText(const QString& text);
// The caption over the text box: "Popis chyby:" or "Popis námětu:".
QString PopisekTypu(bool chyba);

// The body: the date (d.M.yyyy), the program's version, 20 hyphens and the user's text without
// diacritics, on CR LF lines.
QString TextZpravyChybyNamety(const QString& text, const QDate& today);
// The whole message: to the maker's mailbox, with the type's subject and sysinfo.txt of the
// program folder attached.
MailMessage ZpravaChybyNamety(bool chyba, const QString& text, const QDate& today);

// The send of a report on `mail`, whose signals the window has connected: writes sysinfo.txt,
// sends the message and deletes sysinfo.txt again once the outcome is known. When sysinfo.txt
// cannot be written, nothing is sent and SendFailed says why. True when the report went out.
bool OdeslaniChybyNamety(SmtpMail& mail, bool chyba, const QString& text, const QDate& today);

// The message after a successful send.
QString TextUspechuChybyNamety();
