/*
 * Takes an error or idea report from the user and sends it by mail. The chosen type drives the
 * caption and the placeholder, which is real text in the box: it is swapped with the type while
 * still untouched and removed when the box takes the focus. odeslat prepares a mail, locks the
 * inputs and hands the report over; the outcome comes back through odeslano or selhalo, which both
 * show a message and ask for the window to be unloaded.
 */
#include "online/FChybyNamety.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "online/MailSending.h"
#include "online/ReportMail.h"
#include "online/OnlineWindowParts.h"
#include "online/SmtpMail.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace online_okno;

namespace {
QString lokalizovano(const char* key)
{
    return TextLokalizace(QLatin1String(key));
}
}

FChybyNamety::FChybyNamety(QWidget* parent) : JednoOkno(parent)
{
    build();
    initialise();
}

void FChybyNamety::build()
{
    setObjectName(QStringLiteral("FChybyNamety"));
    NastavTag(this, QStringLiteral("CN000"));
    setWindowTitle(QStringLiteral("_Hlášení chyb a námětů"));

    m_label1 = new QLabel(QStringLiteral("_Typ:"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    NastavTag(m_label1, QStringLiteral("CN001"));
    // The option keeps a key of its own: CN002 is the printing's "Tisk".
    m_chyba = new QRadioButton(QStringLiteral("_Chyba"), this);
    m_chyba->setObjectName(QStringLiteral("FTChyba"));
    NastavTag(m_chyba, QStringLiteral("CN008"));
    m_chyba->setChecked(true);
    m_namet = new QRadioButton(QStringLiteral("_Námět"), this);
    m_namet->setObjectName(QStringLiteral("FTNamet"));
    NastavTag(m_namet, QStringLiteral("CN003"));

    m_label2 = new QLabel(QStringLiteral("_Popis chyby:"), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    NastavTag(m_label2, QStringLiteral("CN004"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("FTText"));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of writing a tab into the report.
    m_text->setTabChangesFocus(true);
    m_text->setMinimumSize(440, 240);
    m_label2->setBuddy(m_text);
    // The box's focus events go to the box, not to this window, so a filter is needed to remove
    // the placeholder in time.
    m_text->installEventFilter(this);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("FInfo"));
    m_info->setMinimumWidth(180);
    m_progres = prubehOdesilani(this);

    QuorixButton* help = NapovedaOkna(this, QStringLiteral("\\chyby.htm"));
    QuorixButton* close = tlacitkoZavrit();
    vyraznyVzhled(close);
    m_odeslat = tlacitko(QStringLiteral("_Odeslat"), QStringLiteral("FBOdeslat"), QStringLiteral("91441"),
                         QStringLiteral("SendEmail"), this);

    auto* type = new QGridLayout;
    type->setHorizontalSpacing(12);
    type->setVerticalSpacing(4);
    type->addWidget(m_label1, 0, 0);
    type->addWidget(m_chyba, 0, 1);
    type->addWidget(m_namet, 1, 1);
    type->setColumnStretch(2, 1);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(14, 12, 14, 12);
    main->setSpacing(8);
    main->addLayout(type);
    main->addSpacing(6);
    main->addWidget(m_label2);
    main->addWidget(m_text, 1);
    main->addWidget(VodorovnaCara(this));
    main->addLayout(spodniRadek(m_info, m_progres, {help, close, m_odeslat}));
    main->setSizeConstraint(QLayout::SetFixedSize);

    // The clicked signal comes from the user's choice and not from setChecked, so activate has to
    // call NastaveniTypu itself.
    connect(m_chyba, &QAbstractButton::clicked, this, [this] { NastaveniTypu(); });
    connect(m_namet, &QAbstractButton::clicked, this, [this] { NastaveniTypu(); });
    connect(m_odeslat, &QAbstractButton::clicked, this, [this] { odeslat(); });
    PripojeniHorkychKlaves(this);
}

void FChybyNamety::initialise()
{
    // While the program is ending the texts set in build stay as they are.
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
}

void FChybyNamety::activate()
{
    if (nenastaveno())
        initialise();
    // Brings the caption, and a placeholder still in the box, in line with the type kept from the
    // last showing.
    NastaveniTypu();
    m_progres->setVisible(false);
    // Undoes the lock that odeslat puts on the inputs.
    setInputsEnabled(true);
    m_info->clear();
    // The type takes the focus, so that the placeholder stays until the user goes to the text.
    (m_chyba->isChecked() ? m_chyba : m_namet)->setFocus(Qt::OtherFocusReason);
    if (ChybiNastaveniPosty()) {
        // Nothing can be sent yet: the way to the settings' mail page is offered at once.
        const bool settings = Dialogs::message(TextNabidkyNastaveniPosty(), Msg::YesNo | Msg::Question,
                                               lokalizovano("CN000"), this)
                              == Msg::Yes;
        // Hidden once the modal showing has begun, which it has not yet inside the show.
        QMetaObject::invokeMethod(
            this,
            [this, settings] {
                // Runs for either answer, so the window does not stay open without mail settings.
                // The answer is captured by value because activate has already returned by now.
                hide();
                if (settings)
                    Okna::otevrit(QStringLiteral("FSetings"), QStringLiteral("8")); // the mail page
            },
            Qt::QueuedConnection);
    }
}

bool FChybyNamety::chyba() const
{
    // Radio buttons with the same parent exclude each other and the error type starts checked, so
    // false means the idea type.
    return m_chyba->isChecked();
}

void FChybyNamety::NastaveniTypu()
{
    m_label2->setText(PopisekTypu(chyba()));
    // Text the user has typed survives a change of type. With the error placeholder in the box,
    // choosing an idea replaces it with the idea's; with a typed report there, only the caption
    // changes.
    if (JeZastupnyText(m_text->toPlainText())) {
        m_text->setPlainText(ZastupnyText(chyba()));
        setTextColour(true);
    }
}

void FChybyNamety::setTextColour(bool placeholder)
{
    // Both the active and the inactive colour group are set, or the placeholder would change
    // colour when the window loses activation. The colours come from the application's palette, so
    // the normal text colour can be restored after the placeholder's. The disabled group stays
    // untouched.
    QPalette p = m_text->palette();
    const QPalette system = QApplication::palette(m_text);
    p.setColor(QPalette::Active, QPalette::Text,
               placeholder ? system.color(QPalette::PlaceholderText) : system.color(QPalette::Active, QPalette::Text));
    p.setColor(QPalette::Inactive, QPalette::Text,
               placeholder ? system.color(QPalette::PlaceholderText) : system.color(QPalette::Inactive, QPalette::Text));
    m_text->setPalette(p);
}

bool FChybyNamety::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::FocusIn) {
        // The normal colour is set on every focus, but the text is cleared only when it is the
        // placeholder. Nothing here puts the placeholder back when the focus leaves.
        setTextColour(false);
        if (JeZastupnyText(m_text->toPlainText()))
            m_text->clear();
    }
    // The event is passed on, so that the box still handles its own focus.
    return QDialog::eventFilter(watched, event);
}

void FChybyNamety::setInputsEnabled(bool enabled)
{
    // The text box goes first: a focus moving on from a disabled button must not land there and
    // take the placeholder away.
    for (QWidget* w : std::initializer_list<QWidget*>{m_text, m_chyba, m_namet, FBClose(), m_odeslat})
        w->setEnabled(enabled);
}

void FChybyNamety::odeslat()
{
    // Must come before the sending: m_mail is null until the first send and is dereferenced below.
    // The two callbacks are handed over here too, so they are in place when the outcome arrives.
    novaPosta(
        m_mail, this, m_info, m_progres, [this] { odeslano(); },
        [this](const QString& explanation) { selhalo(explanation); });
    const bool typChyba = chyba();
    const QString text = textZpravy(m_text);

    zacatekOdesilani(m_progres);
    // Neither outcome unlocks the inputs again; that is left to activate.
    setInputsEnabled(false);
    // Writes sysinfo.txt, sends, and deletes it again once the outcome has been told.
    OdeslaniChybyNamety(*m_mail, typChyba, text, DnesniDatum());
}

void FChybyNamety::odeslano()
{
    // The message comes before the request to unload because it uses this window as its parent.
    Dialogs::message(TextUspechuChybyNamety(), Msg::Information, lokalizovano("CN000"), this);
    pozadatOUvolneni();
}

void FChybyNamety::selhalo(const QString& explanation)
{
    // A failure gives up the window just as a success does, so there is no second try with the
    // same text; the explanation is told first.
    Dialogs::message(TextSelhaniOdeslani(explanation), Msg::Critical, lokalizovano("CN000"), this);
    pozadatOUvolneni();
}
