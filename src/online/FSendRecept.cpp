/*
 * Sends the picked recipes as an e-mail attachment from a single modeless window. Each showing
 * goes through activate(), which enables the inputs, checks the mail settings and shows the number
 * of recipes. odeslat() validates the addresses, prepares m_mail with two callbacks and starts the
 * sending; the outcome comes back through odeslano() or selhalo(), which both end in
 * requestUnload(). That call hides the window at once but queues its deletion, and unload() saves
 * the chosen format just before deleting.
 */
#include "online/FSendRecept.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/PickedRecipes.h"
#include "core/Startup.h"
#include "online/MailSending.h"
#include "online/OnlineWindowParts.h"
#include "online/RecipesMail.h"
#include "toolkit/IconMap.h"
#include "toolkit/JednoOkno.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace online_okno;

namespace {
// Doubles as a marker: while the Close button still has this caption the window has not been
// localised, and activate() runs initialise() again.
const QString kDesignClose = QStringLiteral("_Zavřít");

QString titulek()
{
    return TextLokalizace(QStringLiteral("OR000"));
}

QLabel* popisek(const QString& design, const QString& tag, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(design, parent);
    l->setObjectName(name);
    NastavTag(l, tag);
    return l;
}

QLineEdit* policko(const QString& name, QWidget* parent)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    return t;
}
}

// Does nothing when the window is already gone, so a queued call that comes late does no harm.
void FSendRecept::unload()
{
    FSendRecept* w = ukazatel().data();
    if (!w)
        return;
    // Cleared before the deletion, so nothing that runs meanwhile can find the dying window
    // through the shared pointer.
    ukazatel() = nullptr;
    // The format chosen last is the one offered next time.
    const int format = w->m_format->currentIndex();
    // An empty combo box has index -1, for example when initialise() was skipped while the program
    // closes; the test keeps that from overwriting the saved format.
    if (format == kFormatBalicek || format == kFormatRtf)
        UlozeniFormatu(format);
    delete w;
}

void FSendRecept::zobrazit()
{
    FSendRecept* w = instance();
    if (w->isVisible()) {
        // Shown again by a command: the queue may have changed.
        w->activate();
        w->raise();
        w->activateWindow();
        return;
    }
    // A hidden window gets its activate() from showEvent(). A visible one receives no show event,
    // which is why the branch above calls it directly.
    w->show();
    w->raise();
    w->activateWindow();
}

FSendRecept::FSendRecept() : JedinyDialog(MainWindow() ? MainWindow()->ownerWidget() : nullptr)
{
    build();
    initialise();
}

void FSendRecept::build()
{
    setObjectName(QStringLiteral("FSendRecept"));
    NastavTag(this, QStringLiteral("OR000"));
    setWindowTitle(QStringLiteral("_Poslat recepty e-mailem"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Modeless, so the queue of recipes can change while the window is open. Hence the count is
    // refreshed at each activation and odeslat() reads the queue anew.
    setModal(false);

    m_komu = policko(QStringLiteral("FTKomu"), this);
    m_kopie = policko(QStringLiteral("FTKopie"), this);
    m_skryty = policko(QStringLiteral("FTSkryty"), this);
    m_predmet = policko(QStringLiteral("FTPredmet"), this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("FTText"));
    m_text->setTabChangesFocus(true);
    m_text->setMinimumHeight(150);

    // One table drives the captions, their text keys and the fields they lead to; its order is the
    // order of the rows on screen.
    const struct {
        const char* design;
        const char* tag;
        QWidget* buddy;
    } rows[] = {{"_Komu:", "OR001", m_komu},
                {"_Kopie:", "OR002", m_kopie},
                {"_Skrytá kopie:", "OR003", m_skryty},
                {"_Předmět:", "OR004", m_predmet},
                {"_Text zprávy:", "OR005", m_text}};
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(6);
    int row = 0;
    for (const auto& r : rows) {
        // Labels are numbered from 1, so row 0 becomes Label1 and the last row Label5; the recipe
        // count's caption continues with Label6.
        QLabel* l = popisek(QString::fromUtf8(r.design), QString::fromLatin1(r.tag), QStringLiteral("Label%1").arg(row + 1),
                            this);
        l->setBuddy(r.buddy);
        // The message box is several lines tall, so its label is held at the top, with a small
        // margin to bring it level with the first line of text.
        if (r.buddy == m_text) {
            fields->addWidget(l, row, 0, Qt::AlignTop | Qt::AlignLeft);
            l->setContentsMargins(0, 4, 0, 0);
        } else {
            fields->addWidget(l, row, 0);
        }
        fields->addWidget(r.buddy, row, 1);
        ++row;
    }
    fields->setColumnStretch(1, 1);
    // After the loop row is 5, so this is row 4, the message text, which takes all the spare
    // height.
    fields->setRowStretch(row - 1, 1);

    auto* frame = new QGroupBox(QStringLiteral("_Příloha"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    NastavTag(frame, QStringLiteral("OR006"));
    m_format = new QComboBox(frame);
    m_format->setObjectName(QStringLiteral("FTFormat"));
    NastavTag(m_format, QStringLiteral("OR007"));
    m_format->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* pocetPopisek = popisek(QStringLiteral("_Počet receptů:"), QStringLiteral("OR008"), QStringLiteral("Label6"),
                                 frame);
    m_pocet = new QLabel(frame);
    m_pocet->setObjectName(QStringLiteral("FTPocet"));
    QFont bold = m_pocet->font();
    bold.setBold(true);
    m_pocet->setFont(bold);
    // Room for five digits is reserved, so the row does not shift when the count is cleared and
    // filled again.
    m_pocet->setMinimumWidth(m_pocet->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    auto* attachment = new QHBoxLayout(frame);
    attachment->setContentsMargins(10, 6, 10, 8);
    attachment->setSpacing(8);
    attachment->addWidget(m_format);
    attachment->addStretch(1);
    attachment->addSpacing(18);
    attachment->addWidget(pocetPopisek);
    attachment->addWidget(m_pocet);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("FInfo"));
    m_progres = prubehOdesilani(this);

    QuorixButton* help = NapovedaOkna(this, QStringLiteral("\\emailrec.htm"));
    m_close = tlacitko(kDesignClose, QStringLiteral("FBClose"), QStringLiteral("91412"), QStringLiteral("Zavrit"), this);
    m_odeslat = tlacitko(QStringLiteral("_Odeslat"), QStringLiteral("FBOdeslat"), QStringLiteral("91441"),
                         QStringLiteral("SendEmail"), this);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(14, 12, 14, 12);
    main->setSpacing(10);
    main->addLayout(fields, 1);
    main->addWidget(frame);
    main->addWidget(VodorovnaCara(this));
    main->addLayout(spodniRadek(m_info, m_progres, {help, m_close, m_odeslat}));
    setMinimumWidth(520);
    resize(560, 470);

    setTabOrder(m_komu, m_kopie);
    setTabOrder(m_kopie, m_skryty);
    setTabOrder(m_skryty, m_predmet);
    setTabOrder(m_predmet, m_text);
    setTabOrder(m_text, m_format);
    setTabOrder(m_format, m_close);
    setTabOrder(m_close, m_odeslat);

    // Hiding keeps the window and what was typed in it, since activate() does not clear the
    // address and text fields.
    connect(m_close, &QAbstractButton::clicked, this, [this] { hide(); });
    connect(m_odeslat, &QAbstractButton::clicked, this, [this] { odeslat(); });
    PripojeniHorkychKlaves(this);
}

void FSendRecept::initialise()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    NacteniFormatu();
}

// The row number is itself the format, as the index is compared with the format constants and
// passed on when sending, so the order of the two items must not change. The list is cleared first
// because initialise() can run more than once.
void FSendRecept::NacteniFormatu()
{
    m_format->clear();
    m_format->addItem(TextLokalizace(QStringLiteral("OR009")));
    m_format->addItem(TextLokalizace(QStringLiteral("OR010")));
    m_format->setCurrentIndex(::NacteniFormatu());
}

// Restoring a minimised window sends a spontaneous event; activating then would enable the inputs
// again in the middle of a sending.
void FSendRecept::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        activate();
}

void FSendRecept::activate()
{
    if (m_close->Caption() == kDesignClose)
        initialise();
    m_progres->setVisible(false);
    setInputsEnabled(true);
    // The old count and status are removed before the settings are checked, so they do not stand
    // behind the error message.
    m_pocet->clear();
    m_info->clear();
    if (ChybiNastaveniPosty()) {
        Dialogs::message(TextChybejicihoNastaveni(), Msg::Critical, titulek(), this);
        // This can run inside showEvent(), where deleting the window directly would pull it from
        // under Qt; the queued unload avoids that.
        requestUnload();
        return;
    }
    m_pocet->setText(QString::number(PocetReceptu(VybraneID())));
    m_komu->setFocus(Qt::OtherFocusReason);
}

bool FSendRecept::KontrolaAdresy()
{
    const VstupReceptu vstup{m_komu->text(), m_kopie->text(), m_skryty->text(), m_format->currentIndex()};
    const PoleReceptu pole = ::KontrolaAdresy(vstup);
    if (pole == PoleReceptu::Zadne)
        return true;
    Dialogs::message(TextChybyAdresy(pole), Msg::Critical, TitulekChybyAdresy(), this);
    // The focus goes to the field at fault, and a value that is none of the three addresses means
    // the format. The casts are needed because the line edits and the combo box have no common
    // pointer type of their own for the conditional operator.
    QWidget* control = pole == PoleReceptu::Komu     ? static_cast<QWidget*>(m_komu)
                       : pole == PoleReceptu::Kopie  ? static_cast<QWidget*>(m_kopie)
                       : pole == PoleReceptu::Skryta ? static_cast<QWidget*>(m_skryty)
                                                     : static_cast<QWidget*>(m_format);
    control->setFocus(Qt::OtherFocusReason);
    return false;
}

// The help button is not in the list and so stays usable during a sending.
void FSendRecept::setInputsEnabled(bool enabled)
{
    // Inputs before buttons: a focus leaving a disabled button must find nothing to land on.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_komu, m_kopie, m_skryty, m_predmet, m_text, m_format, m_close, m_odeslat})
        w->setEnabled(enabled);
}

void FSendRecept::odeslat()
{
    if (!KontrolaAdresy())
        return;
    // The callbacks have to be in place before the sending starts below, because they are the only
    // way its outcome gets back to this window.
    novaPosta(
        m_mail, this, m_info, m_progres, [this] { odeslano(); },
        [this](const QString& explanation) { selhalo(explanation); });

    const VstupReceptu vstup{m_komu->text(), m_kopie->text(), m_skryty->text(), m_format->currentIndex()};
    const QString predmet = m_predmet->text();
    const QString text = textZpravy(m_text);

    zacatekOdesilani(m_progres);
    // Keeps a second Send from replacing m_mail while the first is under way. Nothing here enables
    // the inputs again, as both outcomes unload the window.
    setInputsEnabled(false);
    // The attachment holds the queue as it is now; it is deleted once the outcome is known.
    OdeslaniReceptu(*m_mail, vstup, predmet, text, VybraneID(), DnesniDatum());
}

void FSendRecept::odeslano()
{
    Dialogs::message(TextUspechuReceptu(), Msg::Information, titulek(), this);
    requestUnload();
}

// A failure ends the window just as success does, so the next opening builds a new one.
void FSendRecept::selhalo(const QString& explanation)
{
    Dialogs::message(TextSelhaniOdeslani(explanation), Msg::Critical, titulek(), this);
    requestUnload();
}

void FSendRecept::requestUnload()
{
    // The window goes once the handler that asked has returned.
    if (m_unloading)
        return;
    // Not reset, because the object is about to go; further requests, such as a close event after
    // an outcome, then queue no second unload.
    m_unloading = true;
    hide();
    // The call hangs on qApp and captures nothing: unload() looks the window up itself, so no
    // pointer can dangle if it has gone by then.
    QMetaObject::invokeMethod(
        qApp, [] { FSendRecept::unload(); }, Qt::QueuedConnection);
}

void FSendRecept::closeEvent(QCloseEvent* event)
{
    // The title-bar close box unloads; the window's own button only hides it.
    QDialog::closeEvent(event);
    requestUnload();
}
