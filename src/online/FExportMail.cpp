/*
 * Packs the user's unsent own recipes and mails them as one job that starts by itself when the
 * window is shown. otevrit chooses between a run with messages and a silent one and shows the
 * window modally; showEvent queues ExportReceptMail, which writes the data file, packs it, sends
 * it and hides the window. A silent run leaves its outcome in VysledekExportMail: "NO" when there
 * was nothing to send, "OK" after a send, otherwise the error text.
 */
#include "online/FExportMail.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Startup.h"
#include "archives/Packages.h"
#include "online/MailSending.h"
#include "online/OwnRecipesMail.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QShowEvent>

namespace {
QString titulek()
{
    return TextLokalizace(QStringLiteral("PE000"));
}
}

void FExportMail::otevrit(const QString& argument)
{
    FExportMail* w = instance();
    // Set before exec, because the job reads it while the modal loop runs. Only the argument kTise
    // makes the run silent.
    w->setZobrHlasky(argument != QLatin1String(kTise));
    w->exec();
    // The window may be gone after exec, so w is not used again. Messages are switched back on so
    // that a silent run does not affect a later showing of the same window.
    if (exists())
        ukazatel()->setZobrHlasky(true);
}

FExportMail::FExportMail(QWidget* parent) : JedinyDialog(parent)
{
    build();
}

void FExportMail::build()
{
    setObjectName(QStringLiteral("FExportMail"));
    NastavTag(this, QStringLiteral("PE000"));
    setWindowTitle(QStringLiteral("_Odeslání vlastních receptů"));
    // CustomizeWindowHint drops the default title-bar buttons, so there is no close button to
    // press during the job.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(Ikona(QStringLiteral("SendEmail")).pixmap(48, 48));
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("FInfo"));
    m_info->setMinimumWidth(300);
    m_info->setWordWrap(true);
    m_progres = new QProgressBar(this);
    m_progres->setObjectName(QStringLiteral("FProgres"));
    m_progres->setTextVisible(false);
    m_progres->setFixedHeight(14);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(18, 18, 18, 18);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    grid->addWidget(image, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_info, 0, 1, Qt::AlignBottom);
    grid->addWidget(m_progres, 1, 1, Qt::AlignTop);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void FExportMail::initialise()
{
    // m_localised stays false here, so a later showing tries again.
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    m_localised = true;
}

void FExportMail::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when the window is restored
    // after being minimised; it must not start the job a second time.
    if (event->spontaneous())
        return;
    if (!m_localised)
        initialise();
    // The job runs once the modal showing has begun, so that the window can hide at its end.
    QMetaObject::invokeMethod(
        this, [this] { ExportReceptMail(); }, Qt::QueuedConnection);
}

void FExportMail::setInfo(const QString& text)
{
    m_info->setText(text);
    // The job keeps the thread busy between its steps, so the text is painted at once.
    m_info->repaint();
}

void FExportMail::setProgress(int value)
{
    m_progres->setValue(value);
    m_progres->repaint();
}

void FExportMail::ExportReceptMail()
{
    // A silent run starts without an outcome, so that one ending without any never reads as the
    // run before.
    if (!m_zobrHlasky)
        VysledekExportMail().clear();
    VycisteniTmpZip();
    m_progres->setRange(0, 100);
    setProgress(0);

    const int pocet = PocetNeodeslanychReceptu();
    // A negative count leaves the maximum at 100. Otherwise 41 recipes give 42 and none gives 1,
    // so the range never becomes 0 to 0, which Qt shows as a busy indicator.
    if (pocet >= 0)
        m_progres->setMaximum(pocet + 1);
    const QStringList ids = NeodeslaneReceptyID();
    setInfo(TextLokalizace(QStringLiteral("PE001")) + QStringLiteral("..."));

    if (ids.isEmpty()) {
        if (m_zobrHlasky)
            Dialogs::message(TextZadneVlastniRecepty(), Msg::Information, titulek(), this);
        // Stored in a run with messages as well, unlike the other outcomes.
        VysledekExportMail() = QStringLiteral("NO");
    } else if (m_zobrHlasky
               && Dialogs::message(TextOtazkyVlastnichReceptu(ids.size()), Msg::YesNo | Msg::Question, titulek(), this)
                      != Msg::Yes) {
        // Nothing goes without the user's word. A silent run is the internet exchange's, whose
        // first page says that it sends them.
    } else {
        QString chyba;
        const bool zapsano = ZapisDatVlastnichReceptu(
            ids,
            [this](int radek) {
                // Moves the bar at rows 22, 42, 62 and so on, since (42 - 22) % 20 is 0, while
                // rows 21 and 23 are skipped. This saves a repaint for every row.
                if (radek >= 22 && (radek - 22) % 20 == 0)
                    setProgress(radek);
            },
            &chyba);
        setInfo(TextLokalizace(QStringLiteral("PE002")) + QStringLiteral("..."));
        // Back to a percent scale, because the maximum still follows the recipe count and the mail
        // reports its progress in percent.
        m_progres->setRange(0, 100);
        setProgress(0);
        // A data file that could not be written leaves nothing to pack: the packer's failure.
        const int vysledek = zapsano ? ZabaleniVlastnichReceptu() : 1;
        // Zero means packed; any other result picks the error text, and nothing is sent.
        if (vysledek != 0) {
            if (m_zobrHlasky)
                Dialogs::message(TextChybyBaleni(vysledek), Msg::OkOnly, QString(), this);
            else
                VysledekExportMail() = TextChybyBaleni(vysledek);
        } else {
            setInfo(TextLokalizace(QStringLiteral("PE003")) + QStringLiteral("..."));
            setProgress(0);
            if (m_mail)
                m_mail->deleteLater();
            // A new mail for each send carries no connections from an earlier run, so an outcome
            // is told once. The signals are connected before the sending starts, or early ones
            // would be lost.
            m_mail = new SmtpMail(this);
            connect(m_mail, &SmtpMail::Status, this, [this](const QString& text) { setInfo(text); });
            connect(m_mail, &SmtpMail::Progress, this, [this](int percent) { setProgress(percent); });
            connect(m_mail, &SmtpMail::SendSuccesful, this, [this] { odeslano(); });
            connect(m_mail, &SmtpMail::SendFailed, this, [this](const QString& e) { selhalo(e); });
            // Marks the recipes sent only after a successful send; deletes the package either way.
            OdeslaniVlastnichReceptu(*m_mail, CestaBalickuVlastnichReceptu(), DnesniDatum());
        }
    }
    // Every branch comes through here, including an empty list, a refused question and a failed
    // packing.
    VycisteniTmpZip();
    // Hiding a modal dialog ends its exec, which lets otevrit go on.
    hide();
}

void FExportMail::odeslano()
{
    // A silent run must not stop at a message box, so its caller gets a fixed word to compare
    // instead.
    if (m_zobrHlasky)
        Dialogs::message(TextUspechuVlastnichReceptu(), Msg::Information, titulek(), this);
    else
        VysledekExportMail() = QStringLiteral("OK");
}

void FExportMail::selhalo(const QString& explanation)
{
    // Both kinds of run use the same text; in a silent one it stands where "OK" would.
    const QString text = TextSelhaniOdeslani(explanation);
    if (m_zobrHlasky)
        Dialogs::message(text, Msg::Critical, titulek(), this);
    else
        VysledekExportMail() = text;
}
