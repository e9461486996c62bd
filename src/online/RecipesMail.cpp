/*
 * Checks, composes and sends an e-mail with the picked recipes attached. The longer
 * OdeslaniReceptu has the plugged-in export write the attachment, builds the message with
 * ZpravaReceptu and hands it to the shorter overload, which sends it and deletes the file.
 * KontrolaAdresy is a separate step that the send does not repeat. The export has to be set
 * through NastaveniExportuPrilohy first; without it a send ends in a reported failure.
 */
#include "online/RecipesMail.h"

#include "core/AppConfig.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/TextUtils.h"
#include "online/SmtpMail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

PoleReceptu KontrolaAdresy(const VstupReceptu& vstup)
{
    const QChar at = QLatin1Char('@');
    // Only the presence of "@" is tested here. The first failing input wins: with a good To, a
    // copy without "@" and no format chosen, the answer is Kopie.
    if (vstup.komu.isEmpty() || !vstup.komu.contains(at))
        return PoleReceptu::Komu;
    if (!vstup.kopie.isEmpty() && !vstup.kopie.contains(at))
        return PoleReceptu::Kopie;
    if (!vstup.skryta.isEmpty() && !vstup.skryta.contains(at))
        return PoleReceptu::Skryta;
    if (vstup.format != kFormatBalicek && vstup.format != kFormatRtf)
        return PoleReceptu::Format;
    return PoleReceptu::Zadne;
}

QString TextChybyAdresy(PoleReceptu pole)
{
    QString label;
    switch (pole) {
    case PoleReceptu::Komu:
        label = TextLokalizace(QStringLiteral("OR001"));
        break;
    case PoleReceptu::Kopie:
        label = TextLokalizace(QStringLiteral("OR002"));
        break;
    case PoleReceptu::Skryta:
        label = TextLokalizace(QStringLiteral("OR003"));
        break;
    case PoleReceptu::Format:
        label = TextLokalizace(QStringLiteral("OR007"));
        break;
    case PoleReceptu::Zadne:
        break;
    }
    // For Kopie this reads "<11410> '<OR002>'."; Zadne would leave the quotes empty.
    return TextLokalizace(QStringLiteral("11410")) + QStringLiteral(" '") + label + QStringLiteral("'.");
}

QString TitulekChybyAdresy()
{
    return TextLokalizace(QStringLiteral("OR001"));
}

int NacteniFormatu()
{
    const QString value = NacteniNastaveni(QStringLiteral("FormatSendRec"));
    bool ok = false;
    const double number = Region::toNumber(value, 0.0, &ok);
    if (!ok)
        return -1;
    // Halves go to the even neighbour: 0.5 becomes 0 and is accepted, 1.5 becomes 2 and is turned
    // into -1. The comparison is done on 64 bits, so a huge value cannot wrap into 0 or 1 through
    // the cast.
    const qint64 position = Region::roundHalfEven(number);
    return position == kFormatBalicek || position == kFormatRtf ? static_cast<int>(position) : -1;
}

bool UlozeniFormatu(int format)
{
    if (format != kFormatBalicek && format != kFormatRtf)
        return false;
    return UlozeniNastaveni(QStringLiteral("FormatSendRec"), QString::number(format));
}

int PocetReceptu(const QString& vybraneId)
{
    // Splitting "" would give one empty item, hence the separate case. "3,7,12" counts as 3.
    return vybraneId.isEmpty() ? 0 : static_cast<int>(vybraneId.split(QLatin1Char(',')).size());
}

QString NazevPrilohyReceptu(int format, const QDate& today)
{
    // The name comes from the language file: only a file name, never a path.
    QString base = TextLokalizace(QStringLiteral("OR011"));
    base.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    // Formats other than kFormatRtf get ".mvf", so the format should have passed KontrolaAdresy.
    return base + QLatin1Char('_') + Region::formatDate(today)
           + (format == kFormatRtf ? QStringLiteral(".rtf") : QStringLiteral(".mvf"));
}

QString CestaPrilohyReceptu(int format, const QDate& today)
{
    const QString folder = ProgramPath(QStringLiteral("TmpSend"));
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + NazevPrilohyReceptu(format, today);
}

MailMessage ZpravaReceptu(const VstupReceptu& vstup, const QString& predmet, const QString& text, const QString& attachment)
{
    MailMessage m;
    m.to = vstup.komu.toLower();
    m.cc = vstup.kopie.toLower();
    m.bcc = vstup.skryta.toLower();
    m.subject = OdstraneniDiakritiky(predmet);
    m.attachment = attachment;
    m.body = OdstraneniDiakritiky(text + QStringLiteral("\r\n\r\n") + QString(43, QLatin1Char('-')) + QStringLiteral("\r\n")
                                  + TextLokalizace(QStringLiteral("OR012")) + QStringLiteral(" - ")
                                  + AppConfig::webBaseUrl());
    return m;
}

bool OdeslaniReceptu(SmtpMail& mail, const MailMessage& message)
{
    const bool sent = OdeslaniPosty(mail, message);
    // The file may go only now, because the send reads it while it runs; a failed send deletes it
    // too.
    if (!message.attachment.isEmpty())
        QFile::remove(message.attachment);
    return sent;
}

namespace {
ExportPrilohy& exportPrilohy()
{
    // Created at first use, so plugging in an export does not depend on the order in which static
    // objects are initialised.
    static ExportPrilohy writer;
    return writer;
}
}

void NastaveniExportuPrilohy(ExportPrilohy writer)
{
    exportPrilohy() = std::move(writer);
}

bool OdeslaniReceptu(SmtpMail& mail, const VstupReceptu& vstup, const QString& predmet, const QString& text,
                     const QString& vybraneId, const QDate& today)
{
    const QString cesta = CestaPrilohyReceptu(vstup.format, today);
    // A file left by an earlier run must never go in place of this one.
    QFile::remove(cesta);
    if (PocetReceptu(vybraneId) == 0) {
        mail.reportFailure(TextLokalizace(QStringLiteral("OR013")));
        return false;
    }
    const ZapisPrilohy zapis = exportPrilohy() ? exportPrilohy()(vstup.format, vybraneId, cesta) : ZapisPrilohy{};
    // Both signs of success are needed, a count above zero and a file on disk. Whatever a failed
    // export left behind is removed.
    if (zapis.zapsano <= 0 || !QFile::exists(cesta)) {
        QFile::remove(cesta);
        QString why;
        // Three cases: an export that wrote nothing and gives no reason yields OR013; one with a
        // reason yields OR014 and the reason in brackets; no export at all yields OR014 alone.
        if (exportPrilohy() && zapis.chyba.isEmpty())
            why = TextLokalizace(QStringLiteral("OR013")); // no recipe of the queue is stored any more
        else
            why = TextLokalizace(QStringLiteral("OR014"))
                  + (zapis.chyba.isEmpty() ? QString() : QStringLiteral(" (") + zapis.chyba + QLatin1Char(')'));
        mail.reportFailure(why);
        return false;
    }
    return OdeslaniReceptu(mail, ZpravaReceptu(vstup, predmet, text, cesta));
}

QString TextUspechuReceptu()
{
    return TextLokalizace(QStringLiteral("11419")) + QLatin1Char('.');
}
