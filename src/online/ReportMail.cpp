/*
 * Composes and sends the user's error or idea report with a freshly written sysinfo.txt attached.
 * OdeslaniChybyNamety drives it: ZpravaChybyNamety builds the message, ZapisSysinfo creates the
 * attachment, and the file is deleted after the attempt.
 */
#include "online/ReportMail.h"

#include "core/AppConfig.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/Region.h"
#include "core/TextUtils.h"
#include "online/SmtpMail.h"
#include "online/SystemInfoText.h"

#include <QFile>

QString ZastupnyText(bool chyba)
{
    return chyba ? TextLokalizace(QStringLiteral("CN006")) : TextLokalizace(QStringLiteral("CN007"));
}

bool JeZastupnyText(const QString& text)
{
    // Both placeholders count whichever report type is chosen. The comparison is exact, so a
    // placeholder with one character added is already the user's text.
    return text.isEmpty() || text == ZastupnyText(true) || text == ZastupnyText(false);
}

QString PopisekTypu(bool chyba)
{
    const QString label = chyba ? TextLokalizace(QStringLiteral("CN004")) : TextLokalizace(QStringLiteral("CN005"));
    return label + QLatin1Char(':');
}

QString TextZpravyChybyNamety(const QString& text, const QDate& today)
{
    return Region::formatDate(today) + QStringLiteral("\r\nverze: ") + VerzeProgramu() + QStringLiteral("\r\n")
           + QString(20, QLatin1Char('-')) + QStringLiteral("\r\n") + OdstraneniDiakritiky(text);
}

MailMessage ZpravaChybyNamety(bool chyba, const QString& text, const QDate& today)
{
    MailMessage m;
    m.to = AppConfig::makerMailbox();
    m.subject = QString::fromLatin1(chyba ? kPredmetChyba : kPredmetNamet);
    // Only the path is set here; the file has to exist by the time the message is sent.
    m.attachment = ProgramPath(QString::fromLatin1(kSouborSysinfo));
    m.body = TextZpravyChybyNamety(text, today);
    return m;
}

bool OdeslaniChybyNamety(SmtpMail& mail, bool chyba, const QString& text, const QDate& today)
{
    // Built before the file is written, so that the path to delete is known on both branches.
    const MailMessage message = ZpravaChybyNamety(chyba, text, today);
    QString why;
    bool sent = false;
    if (ZapisSysinfo(&why))
        sent = OdeslaniPosty(mail, message);
    else
        mail.reportFailure(TextLokalizace(QStringLiteral("SM031")) + QStringLiteral(" (") + why + QLatin1Char(')'));
    // Also runs after a failed write, so a partly written file does not stay in the program
    // folder.
    QFile::remove(message.attachment);
    return sent;
}

QString TextUspechuChybyNamety()
{
    return TextLokalizace(QStringLiteral("11414")) + QLatin1Char('.');
}
