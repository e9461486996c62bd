/*
 * Reads the mail settings, fills the mail component with them and a message, and sends it,
 * returning whether it went out. The short overloads fetch the stored settings through
 * NastaveniPosty and pass them to the full ones, so both ways fill the component in one place. The
 * only state kept here is the clock behind hodiny, which DnesniDatum reads and NastaveniHodinPosty
 * replaces.
 */
#include "online/MailSending.h"

#include "core/Language.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "online/SmtpMail.h"

#include <QStringList>

#include <limits>

#ifndef MORVELINA_VERSION
#define MORVELINA_VERSION "1.7"
#endif

bool ChybiNastaveniPosty()
{
    return Konfigurace(Setting::Email).isEmpty() || Konfigurace(Setting::SMTP).isEmpty();
}

QString TextChybejicihoNastaveni()
{
    return TextLokalizace(QStringLiteral("11411")) + QStringLiteral(".\r\n") + TextLokalizace(QStringLiteral("11412"))
           + QLatin1Char('.');
}

QString TextNabidkyNastaveniPosty()
{
    return TextLokalizace(QStringLiteral("11411")) + QStringLiteral(".\r\n") + TextLokalizace(QStringLiteral("UV102"));
}

QString TextSelhaniOdeslani(const QString& explanation)
{
    return TextLokalizace(QStringLiteral("11413")) + QStringLiteral(":\r\n") + explanation + QStringLiteral("\r\n")
           + TextLokalizace(QStringLiteral("11415")) + QLatin1Char('.');
}

QString VerzeProgramu()
{
    QStringList parts = QStringLiteral(MORVELINA_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    return parts.mid(0, 3).join(QLatin1Char('.'));
}

namespace {
std::function<QDate()>& hodiny()
{
    // Created on first use, so it exists even for a call made while other statics are still being
    // built. Empty means the system date.
    static std::function<QDate()> clock;
    return clock;
}
}

QDate DnesniDatum()
{
    return hodiny() ? hodiny()() : QDate::currentDate();
}

void NastaveniHodinPosty(std::function<QDate()> clock)
{
    hodiny() = std::move(clock);
}

qint32 PortPosty(const QString& text)
{
    bool ok = false;
    const double value = Region::toNumber(text, 25.0, &ok);
    if (!ok)
        return 25;
    const qint64 whole = Region::roundHalfEven(value);
    // Compared in 64 bits before the cast, which would otherwise turn a number too big into an
    // unrelated port.
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(whole);
}

MailServer NastaveniPosty()
{
    MailServer s;
    s.host = Konfigurace(Setting::SMTP);
    s.from = Konfigurace(Setting::Email);
    s.fromName = Konfigurace(Setting::NazevUzivatele);
    s.port = PortPosty(Konfigurace(Setting::SMTPPort));
    s.login = SettingOn(Setting::SMTPAutentification);
    s.user = Konfigurace(Setting::SMTPUserName);
    s.password = Konfigurace(Setting::SMTPPassword);
    return s;
}

void NaplneniPosty(SmtpMail& mail, const MailServer& server, const MailMessage& message)
{
    mail.setHostCheck(0);
    mail.setAddressCheck(1);
    mail.setSeparator(QStringLiteral(";"));
    mail.setSmtpHost(server.host);
    mail.setFrom(server.from);
    mail.setFromDisplayName(server.fromName);
    mail.setRecipient(message.to);
    mail.setRecipientDisplayName(QString());
    mail.setCcRecipient(message.cc);
    mail.setBccRecipient(message.bcc);
    mail.setSmtpPort(server.port);
    mail.setUseAuthentication(server.login);
    if (mail.useAuthentication()) {
        mail.setUsername(server.user);
        mail.setPassword(server.password);
    } else {
        // Cleared rather than left alone, so that a component used before does not keep an earlier
        // login.
        mail.setUsername(QString());
        mail.setPassword(QString());
    }
    mail.setSubject(message.subject);
    mail.setAttachment(message.attachment);
    mail.setMessage(message.body);
}

void NaplneniPosty(SmtpMail& mail, const MailMessage& message)
{
    NaplneniPosty(mail, NastaveniPosty(), message);
}

bool OdeslaniPosty(SmtpMail& mail, const MailServer& server, const MailMessage& message)
{
    bool sent = false;
    // The result comes from this signal alone, so it has to arrive before the disconnect below.
    // That disconnect is needed because the lambda writes to a local variable, which is gone after
    // the return.
    const auto connection = QObject::connect(&mail, &SmtpMail::SendSuccesful, &mail, [&sent] { sent = true; });
    NaplneniPosty(mail, server, message);
    // A mail that is not ready is neither sent nor closed here, and the result stays false.
    if (mail.isReady()) {
        mail.send();
        mail.close();
    }
    QObject::disconnect(connection);
    return sent;
}

bool OdeslaniPosty(SmtpMail& mail, const MailMessage& message)
{
    return OdeslaniPosty(mail, NastaveniPosty(), message);
}
