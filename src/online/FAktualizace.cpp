#include "online/FAktualizace.h"

#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Online.h"
#include "core/Startup.h"
#include "online/VersionCheck.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
const QString kDesignClose = QStringLiteral("_Zavřít");
const QString kHelpPage = QStringLiteral("\\aktualizace.htm");

QPointer<FAktualizace>& theWindow()
{
    static QPointer<FAktualizace> w;
    return w;
}

std::function<bool()>& onlineTest()
{
    static std::function<bool()> test = JePripojeno;
    return test;
}

QString titulek()
{
    return TextLokalizace(QStringLiteral("AK000"));
}
}

FAktualizace* FAktualizace::instance()
{
    if (!theWindow())
        theWindow() = new FAktualizace;
    return theWindow();
}

bool FAktualizace::exists()
{
    return !theWindow().isNull();
}

void FAktualizace::destroy()
{
    delete theWindow().data();
    theWindow() = nullptr;
}

void FAktualizace::otevrit()
{
    FAktualizace* w = instance();
    w->m_unload = false;
    w->exec();
    if (exists() && theWindow()->m_unload)
        destroy();
}

void FAktualizace::setOnlineTest(std::function<bool()> online)
{
    onlineTest() = online ? std::move(online) : std::function<bool()>(JePripojeno);
}

FAktualizace::FAktualizace(QWidget* parent) : QDialog(parent)
{
    build();
    initialise();
}

void FAktualizace::build()
{
    setObjectName(QStringLiteral("FAktualizace"));
    NastavTag(this, QStringLiteral("AK000"));
    setWindowTitle(QStringLiteral("_Aktualizace programu"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(Ikona(QStringLiteral("Aktualizace")).pixmap(48, 48));
    image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* intro = new QLabel(QStringLiteral("_Program se podívá na své stránky."), this);
    intro->setObjectName(QStringLiteral("Label1"));
    NastavTag(intro, QStringLiteral("AK050"));
    intro->setWordWrap(true);
    intro->setMinimumWidth(330);

    m_task = new QLabel(this);
    m_task->setObjectName(QStringLiteral("lblTask"));
    m_task->setWordWrap(true);
    m_task->setMinimumHeight(m_task->fontMetrics().lineSpacing() * 2 + 2);
    m_task->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = m_task->font();
    bold.setBold(true);
    m_task->setFont(bold);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("lblState"));
    m_state->setWordWrap(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(14);

    auto* help = ObrazekNapovedy(this, kHelpPage, QStringLiteral("#"));
    m_close = new QuorixButton(kDesignClose, this);
    m_close->setObjectName(QStringLiteral("FBClose"));
    NastavTag(m_close, QStringLiteral("91412"));
    m_ok = new QuorixButton(QStringLiteral("_Zkontrolovat"), this);
    m_ok->setObjectName(QStringLiteral("FBOK"));
    NastavTag(m_ok, QStringLiteral("91442"));
    const struct {
        QuorixButton* b;
        const char* picture;
    } buttons[] = {{m_close, "Zavrit"}, {m_ok, "Obnovit"}};
    for (const auto& b : buttons) {
        b.b->setRaised(true);
        b.b->setBorderEdged(true);
        b.b->setPictureSize(QuorixButton::Small);
        b.b->setPicture(Ikona(QString::fromLatin1(b.picture)));
        b.b->setMinimumSize(112, 30);
    }
    m_ok->setDefault(true);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(intro);
    texts->addSpacing(4);
    texts->addWidget(m_task);
    texts->addWidget(m_state);
    texts->addWidget(m_progress);
    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(image, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(help);
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    bottom->addWidget(m_ok);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 12);
    main->setSpacing(12);
    main->addLayout(top);
    main->addWidget(line);
    main->addLayout(bottom);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_close, &QAbstractButton::clicked, this, [this] { hide(); });
    connect(m_ok, &QAbstractButton::clicked, this, [this] { zkontrolovat(); });
    PripojeniHorkychKlaves(this);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { ZobrazeniNapovedy(kHelpPage, QStringLiteral("#")); });
}

void FAktualizace::initialise()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
}

void FAktualizace::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        activate();
}

void FAktualizace::activate()
{
    if (m_close->Caption() == kDesignClose)
        initialise();
    m_task->clear();
    m_state->clear();
    m_progress->setValue(m_progress->minimum());
    m_ok->setFocus(Qt::OtherFocusReason);
}

void FAktualizace::keyPressEvent(QKeyEvent* event)
{
    // F4 does nothing here, whatever the modifiers.
    if (event->key() == Qt::Key_F4) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FAktualizace::zkontrolovat()
{
    m_ok->setEnabled(false);
    m_close->setEnabled(false);
    setEnabled(false);
    Aktualizace();
    // Matters only when the window stays open.
    setEnabled(true);
    m_ok->setEnabled(true);
    m_close->setEnabled(true);
}

void FAktualizace::setTask(const QString& text)
{
    m_task->setText(text);
    m_task->repaint();
}

void FAktualizace::Aktualizace()
{
    if (!onlineTest()()) {
        Dialogs::message(TextBezPripojeni(), Msg::Exclamation, titulek(), this);
        unload();
        return;
    }
    setTask(TextLokalizace(QStringLiteral("AK002")) + QStringLiteral("..."));
    m_progress->setValue(m_progress->minimum());
    setTask(TextLokalizace(QStringLiteral("AK003")) + QStringLiteral("..."));
    if (!StazeniSouboruVerze()) {
        // Without an answer from the site the user is told so; the window stays for another try.
        neuspech();
        return;
    }
    m_progress->setValue(m_progress->maximum());
    m_progress->repaint();
    const VerzeNaWebu verze = CteniSouboruVerze(CestaSouboruVerze());
    if (!verze.precteno) {
        Dialogs::unexpectedError(verze.chyba);
        neuspech();
        return;
    }
    if (!verze.novejsi) {
        Dialogs::message(TextNeniNovejsi(), Msg::Information, titulek(), this);
    } else if (Dialogs::message(TextNovaVerze(verze.verze), Msg::YesNo | Msg::Information, titulek(), this) == Msg::Yes) {
        Dialogs::openUrl(AppConfig::webBaseUrl());
    }
    unload();
}

void FAktualizace::neuspech()
{
    m_state->clear();
    m_progress->setValue(m_progress->minimum());
    setTask(TextChybyAktualizace());
}

void FAktualizace::unload()
{
    m_unload = true;
    hide();
}

void FAktualizace::closeEvent(QCloseEvent* event)
{
    m_unload = true;
    QDialog::closeEvent(event);
}
