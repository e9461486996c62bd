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
    return Konfigurace(17).isEmpty() || Konfigurace(16).isEmpty();
}

QString TextChybejicihoNastaveni()
{
    return TextLokalizace(QStringLiteral("11411")) + QStringLiteral(".\r\n") + TextLokalizace(QStringLiteral("11412"))
           + QLatin1Char('.');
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
// The port setting as a 32-bit number; one that does not fit gives 0, which the component refuses.
qint32 port(const QString& setting)
{
    bool ok = false;
    const double value = Region::toNumber(setting, 25.0, &ok);
    if (!ok)
        return 25;
    const qint64 whole = Region::roundHalfEven(value);
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(whole);
}
}

void NaplneniPosty(SmtpMail& mail, const MailMessage& message)
{
    mail.setHostCheck(0);
    mail.setAddressCheck(1);
    mail.setSeparator(QStringLiteral(";"));
    mail.setSmtpHost(Konfigurace(16));
    mail.setFrom(Konfigurace(17));
    mail.setFromDisplayName(Konfigurace(18));
    mail.setRecipient(message.to);
    mail.setRecipientDisplayName(QString());
    mail.setCcRecipient(message.cc);
    mail.setBccRecipient(message.bcc);
    mail.setSmtpPort(port(Konfigurace(27)));
    mail.setUseAuthentication(Konfigurace(28) == QLatin1String("True"));
    if (mail.useAuthentication()) {
        mail.setUsername(Konfigurace(29));
        mail.setPassword(Konfigurace(30));
    } else {
        mail.setUsername(QString());
        mail.setPassword(QString());
    }
    mail.setSubject(message.subject);
    mail.setAttachment(message.attachment);
    mail.setMessage(message.body);
}

bool OdeslaniPosty(SmtpMail& mail, const MailMessage& message)
{
    bool sent = false;
    const auto connection = QObject::connect(&mail, &SmtpMail::SendSuccesful, &mail, [&sent] { sent = true; });
    NaplneniPosty(mail, message);
    if (mail.isReady()) {
        mail.send();
        mail.close();
    }
    QObject::disconnect(connection);
    return sent;
}
