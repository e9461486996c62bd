/*
 * Runs one check for a newer program version at a time. The constructor builds and localises the
 * widgets, and activate resets the texts and the bar. The check button goes through zkontrolovat,
 * which locks the window, to Aktualizace, which tests the connection, downloads the version file,
 * reads it and tells the result. Being offline or finishing the comparison ends in a request to
 * unload the window, while a failed download or an unreadable file goes to neuspech and leaves it
 * open.
 */
#include "online/FAktualizace.h"

#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Online.h"
#include "core/Startup.h"
#include "online/OnlineWindowParts.h"
#include "online/VersionCheck.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace online_okno;

namespace {
// Returns a reference to one static function shared by all instances, so setOnlineTest can replace
// it before or after a window exists.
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

void FAktualizace::setOnlineTest(std::function<bool()> online)
{
    // An empty function is swapped for JePripojeno, so the stored test can be called without a
    // check; calling an empty std::function throws.
    onlineTest() = online ? std::move(online) : std::function<bool()>(JePripojeno);
}

FAktualizace::FAktualizace(QWidget* parent) : JednoOkno(parent)
{
    build();
    initialise();
}

void FAktualizace::build()
{
    setObjectName(QStringLiteral("FAktualizace"));
    NastavTag(this, QStringLiteral("AK000"));
    setWindowTitle(QStringLiteral("_Aktualizace programu"));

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
    // Keeps room for two lines: a line spacing of 16 gives 34 pixels. Short texts then come and go
    // without resizing the window, whose size follows its layout.
    m_task->setMinimumHeight(m_task->fontMetrics().lineSpacing() * 2 + 2);
    m_task->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = m_task->font();
    bold.setBold(true);
    m_task->setFont(bold);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("lblState"));
    m_state->setWordWrap(true);
    m_progress = ukazatelPrubehu(QStringLiteral("ProgressBar1"), 14, this);

    QuorixButton* help = NapovedaOkna(this, QStringLiteral("\\aktualizace.htm"));
    QuorixButton* close = tlacitkoZavrit();
    vyraznyVzhled(close);
    m_ok = tlacitko(QStringLiteral("_Zkontrolovat"), QStringLiteral("FBOK"), QStringLiteral("91442"),
                    QStringLiteral("Obnovit"), this);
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

    QHBoxLayout* bottom = RadekTlacitek(help, {close, m_ok});
    bottom->setSpacing(8);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 12);
    main->setSpacing(12);
    main->addLayout(top);
    main->addWidget(VodorovnaCara(this));
    main->addLayout(bottom);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_ok, &QAbstractButton::clicked, this, [this] { zkontrolovat(); });
    PripojeniHorkychKlaves(this);
}

void FAktualizace::initialise()
{
    // While the program is ending the built-in texts stay; activate calls this again as long as
    // nenastaveno() holds.
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
}

void FAktualizace::activate()
{
    if (nenastaveno())
        initialise();
    // A closed window is only hidden, so its labels and bar would still show the last check.
    m_task->clear();
    m_state->clear();
    m_progress->setValue(m_progress->minimum());
    m_ok->setFocus(Qt::OtherFocusReason);
}

void FAktualizace::keyPressEvent(QKeyEvent* event)
{
    // F4 does nothing here, whatever the modifiers.
    if (event->key() == Qt::Key_F4) {
        // Accepting the event keeps it from travelling on to a parent widget.
        event->accept();
        return;
    }
    JednoOkno::keyPressEvent(event);
}

void FAktualizace::zkontrolovat()
{
    // Qt does not re-enable a child that was disabled by its own call when its parent is enabled,
    // so both buttons need their own release below.
    m_ok->setEnabled(false);
    FBClose()->setEnabled(false);
    setEnabled(false);
    Aktualizace();
    // Matters only when the window stays open.
    setEnabled(true);
    m_ok->setEnabled(true);
    FBClose()->setEnabled(true);
}

void FAktualizace::setTask(const QString& text)
{
    m_task->setText(text);
    // Painted at once, because a normal update waits for the event loop and the next step would
    // run before the text appears.
    m_task->repaint();
}

void FAktualizace::Aktualizace()
{
    // The first pair of brackets fetches the stored function, the second runs it.
    if (!onlineTest()()) {
        Dialogs::message(TextBezPripojeni(), Msg::Exclamation, titulek(), this);
        pozadatOUvolneni();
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
    // The bar has just two positions here, minimum until the file is down and maximum afterwards;
    // the repaint shows it full before a message opens.
    m_progress->setValue(m_progress->maximum());
    m_progress->repaint();
    const VerzeNaWebu verze = CteniSouboruVerze(CestaSouboruVerze());
    // The fields novejsi and verze are used only once precteno is true.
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
    // Reached after every completed comparison, whether or not the site was opened.
    pozadatOUvolneni();
}

void FAktualizace::neuspech()
{
    // Makes no request to unload, so zkontrolovat can unlock the window for another try.
    m_state->clear();
    m_progress->setValue(m_progress->minimum());
    setTask(TextChybyAktualizace());
}
