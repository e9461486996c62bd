#include "online/FChybyNamety.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Startup.h"
#include "online/MailSending.h"
#include "online/ReportMail.h"
#include "online/SmtpMail.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// The close button's caption before localisation: while it reads so, the window has not been
// set up yet.
const QString kDesignClose = QStringLiteral("_Zavřít");
const QString kHelpPage = QStringLiteral("\\chyby.htm");

QPointer<FChybyNamety>& theWindow()
{
    static QPointer<FChybyNamety> w;
    return w;
}

QString lokalizovano(const char* key)
{
    return TextLokalizace(QLatin1String(key));
}
}

FChybyNamety* FChybyNamety::instance()
{
    if (!theWindow())
        theWindow() = new FChybyNamety;
    return theWindow();
}

bool FChybyNamety::exists()
{
    return !theWindow().isNull();
}

void FChybyNamety::destroy()
{
    delete theWindow().data();
    theWindow() = nullptr;
}

void FChybyNamety::otevrit()
{
    FChybyNamety* w = instance();
    w->m_unload = false;
    w->exec();
    if (exists() && theWindow()->m_unload)
        destroy();
}

FChybyNamety::FChybyNamety(QWidget* parent) : QDialog(parent)
{
    build();
    initialise();
}

void FChybyNamety::build()
{
    setObjectName(QStringLiteral("FChybyNamety"));
    NastavTag(this, QStringLiteral("CN000"));
    setWindowTitle(QStringLiteral("_Hlášení chyb a námětů"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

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
    m_text->setTabChangesFocus(true);
    m_text->setMinimumSize(440, 240);
    m_label2->setBuddy(m_text);
    m_text->installEventFilter(this);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("FInfo"));
    m_info->setMinimumWidth(180);
    m_progres = new QProgressBar(this);
    m_progres->setObjectName(QStringLiteral("FProgres"));
    m_progres->setRange(0, 100);
    m_progres->setTextVisible(false);
    m_progres->setFixedHeight(10);
    m_progres->setVisible(false);
    // The hidden bar keeps its room, so that the buttons do not move when a send starts.
    QSizePolicy keep = m_progres->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_progres->setSizePolicy(keep);

    auto* help = ObrazekNapovedy(this, kHelpPage, QStringLiteral("#"));
    m_close = new QuorixButton(kDesignClose, this);
    m_close->setObjectName(QStringLiteral("FBClose"));
    NastavTag(m_close, QStringLiteral("91412"));
    m_odeslat = new QuorixButton(QStringLiteral("_Odeslat"), this);
    m_odeslat->setObjectName(QStringLiteral("FBOdeslat"));
    NastavTag(m_odeslat, QStringLiteral("91441"));
    const struct {
        QuorixButton* b;
        const char* picture;
    } buttons[] = {{m_close, "Zavrit"}, {m_odeslat, "SendEmail"}};
    for (const auto& b : buttons) {
        b.b->setRaised(true);
        b.b->setBorderEdged(true);
        b.b->setPictureSize(QuorixButton::Small);
        b.b->setPicture(Ikona(QString::fromLatin1(b.picture)));
        b.b->setMinimumSize(112, 30);
    }

    auto* type = new QGridLayout;
    type->setHorizontalSpacing(12);
    type->setVerticalSpacing(4);
    type->addWidget(m_label1, 0, 0);
    type->addWidget(m_chyba, 0, 1);
    type->addWidget(m_namet, 1, 1);
    type->setColumnStretch(2, 1);

    auto* status = new QVBoxLayout;
    status->setSpacing(3);
    status->addWidget(m_info);
    status->addWidget(m_progres);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addLayout(status, 1);
    bottom->addWidget(help);
    bottom->addWidget(m_close);
    bottom->addWidget(m_odeslat);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(14, 12, 14, 12);
    main->setSpacing(8);
    main->addLayout(type);
    main->addSpacing(6);
    main->addWidget(m_label2);
    main->addWidget(m_text, 1);
    main->addWidget(line);
    main->addLayout(bottom);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_chyba, &QAbstractButton::clicked, this, [this] { NastaveniTypu(); });
    connect(m_namet, &QAbstractButton::clicked, this, [this] { NastaveniTypu(); });
    connect(m_close, &QAbstractButton::clicked, this, [this] { hide(); });
    connect(m_odeslat, &QAbstractButton::clicked, this, [this] { odeslat(); });
    PripojeniHorkychKlaves(this);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { ZobrazeniNapovedy(kHelpPage, QStringLiteral("#")); });
}

void FChybyNamety::initialise()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
}

void FChybyNamety::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        activate();
}

void FChybyNamety::activate()
{
    if (m_close->Caption() == kDesignClose)
        initialise();
    NastaveniTypu();
    m_progres->setVisible(false);
    setInputsEnabled(true);
    m_info->clear();
    // The type takes the focus, so that the placeholder stays until the user goes to the text.
    (m_chyba->isChecked() ? m_chyba : m_namet)->setFocus(Qt::OtherFocusReason);
    if (ChybiNastaveniPosty()) {
        Dialogs::message(TextChybejicihoNastaveni(), Msg::Critical, lokalizovano("CN000"), this);
        // Hidden once the modal showing has begun, which it has not yet inside the show.
        QMetaObject::invokeMethod(
            this, [this] { hide(); }, Qt::QueuedConnection);
    }
}

bool FChybyNamety::chyba() const
{
    return m_chyba->isChecked();
}

void FChybyNamety::NastaveniTypu()
{
    m_label2->setText(PopisekTypu(chyba()));
    if (JeZastupnyText(m_text->toPlainText())) {
        m_text->setPlainText(ZastupnyText(chyba()));
        setTextColour(true);
    }
}

void FChybyNamety::setTextColour(bool placeholder)
{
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
        setTextColour(false);
        if (JeZastupnyText(m_text->toPlainText()))
            m_text->clear();
    }
    return QDialog::eventFilter(watched, event);
}

void FChybyNamety::setInputsEnabled(bool enabled)
{
    // The text box goes first: a focus moving on from a disabled button must not land there and
    // take the placeholder away.
    for (QWidget* w : std::initializer_list<QWidget*>{m_text, m_chyba, m_namet, m_close, m_odeslat})
        w->setEnabled(enabled);
}

void FChybyNamety::odeslat()
{
    if (m_mail)
        m_mail->deleteLater();
    m_mail = new SmtpMail(this);
    connect(m_mail, &SmtpMail::Status, this, [this](const QString& text) {
        m_info->setText(text);
        m_info->repaint();
    });
    connect(m_mail, &SmtpMail::Progress, this, [this](int percent) {
        m_progres->setValue(percent);
        m_progres->repaint();
    });
    connect(m_mail, &SmtpMail::SendSuccesful, this, [this] { odeslano(); });
    connect(m_mail, &SmtpMail::SendFailed, this, [this](const QString& explanation) { selhalo(explanation); });
    const bool typChyba = chyba();
    // The text box holds lines as a Windows text box would hand them over.
    QString text = m_text->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));

    m_progres->setValue(0);
    m_progres->setVisible(true);
    m_progres->repaint();
    setInputsEnabled(false);
    // Writes sysinfo.txt, sends, and deletes it again once the outcome has been told.
    OdeslaniChybyNamety(*m_mail, typChyba, text, DnesniDatum());
}

void FChybyNamety::odeslano()
{
    Dialogs::message(TextUspechuChybyNamety(), Msg::Information, lokalizovano("CN000"), this);
    unload();
}

void FChybyNamety::selhalo(const QString& explanation)
{
    Dialogs::message(TextSelhaniOdeslani(explanation), Msg::Critical, lokalizovano("CN000"), this);
    unload();
}

void FChybyNamety::unload()
{
    // The modal showing ends; its opener then deletes the window.
    m_unload = true;
    hide();
}

void FChybyNamety::closeEvent(QCloseEvent* event)
{
    // The title-bar close box unloads; the window's own button only hides it.
    m_unload = true;
    QDialog::closeEvent(event);
}
