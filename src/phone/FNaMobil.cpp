/*
 * Shows a dialog with a QR code and links to a page served from this computer, and manages how
 * long that server lives. otevrit() has spusteni() replace the server and fill the labels; a
 * one-second timer then drives obnoveni() until the server goes idle or the window closes. The
 * server sits in process-wide state rather than in the window, so zavreni() can either stop it or
 * hand it to a separate idle timer. All code that ends serving goes through zastavitServer().
 */
#include "phone/FNaMobil.h"

#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/Startup.h"
#include "phone/PhonePages.h"
#include "phone/PhoneQr.h"
#include "toolkit/JednoOkno.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// What serves: the server outlives its window when the user ticked "until the program ends".
struct Sdileni {
    std::unique_ptr<PhoneServer> server;
    std::unique_ptr<QTimer> necinnost; // the idle check while no window looks at the server
    std::function<QStringList()> adresy = [] { return SoukromeAdresyPocitace(); };
    PhoneServer::Limity limity;
    PhoneServer::Hodiny hodiny;
    quint16 prvniPort = kPrvniPortNaMobil;
    quint16 posledniPort = kPosledniPortNaMobil;
};

// Created on first use and shared by the static functions and the window. Once unload() has run,
// neither a timer nor a server is left for static destruction, which comes after the application
// object is gone.
Sdileni& sdileni()
{
    static Sdileni s;
    return s;
}

// Harmless when nothing is running. It destroys the idle timer, so it must not be called directly
// from that timer's own timeout.
void zastavitServer()
{
    Sdileni& s = sdileni();
    s.necinnost.reset();
    s.server.reset();
}
}

void FNaMobil::setZdrojAdres(std::function<QStringList()> zdroj)
{
    // An empty function brings back the default source; storing it as it is would make the call in
    // spusteni() throw.
    sdileni().adresy = zdroj ? std::move(zdroj) : std::function<QStringList()>([] { return SoukromeAdresyPocitace(); });
}

// The values are used when spusteni() builds the next server; one already running is not changed.
void FNaMobil::setServerParametry(PhoneServer::Limity limity, PhoneServer::Hodiny hodiny, quint16 prvniPort,
                                  quint16 posledniPort)
{
    sdileni().prvniPort = prvniPort;
    sdileni().posledniPort = posledniPort;
    sdileni().limity = limity;
    sdileni().hodiny = std::move(hodiny);
}

// The pointer is only lent: closing the window, idleness or a new showing may destroy the server,
// so callers should not keep it.
PhoneServer* FNaMobil::server()
{
    return sdileni().server.get();
}

void FNaMobil::otevrit(const QString& zadani)
{
    FNaMobil* w = instance();
    if (!w)
        return;
    // Above the window that asked, which may be modal.
    QWidget* nad = QApplication::activeModalWidget();
    // A window outside the active modal one would get no input. The flags are passed along because
    // setParent() without them would turn the dialog into a child widget inside its parent.
    // Reparenting also hides the window, which the show() below makes good.
    if (nad && nad != w && w->parentWidget() != nad)
        w->setParent(nad, w->windowFlags());
    w->spusteni(zadani);
    w->show();
    w->raise();
    w->activateWindow();
}

// The order counts: deleting the window runs zavreni(), which keeps the server and starts the idle
// timer when the box is ticked. Stopping afterwards ends that too, and it also covers a server
// whose window is already gone.
void FNaMobil::unload()
{
    delete ukazatel().data();
    zastavitServer();
}

// The parent is the active modal window, else the main window's owner widget, else none. The timer
// is created here but left stopped until a server runs.
FNaMobil::FNaMobil()
    : JedinyDialog(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                   : MainWindow()                    ? MainWindow()->ownerWidget()
                                                     : nullptr)
{
    setObjectName(QStringLiteral("FNaMobil"));
    setWindowTitle(TextLokalizace(QStringLiteral("NM000")));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setSpacing(10);
    m_navod = new QLabel(TextLokalizace(QStringLiteral("NM002")), this);
    m_navod->setObjectName(QStringLiteral("FNavod"));
    m_navod->setWordWrap(true);
    m_qr = new QLabel(this);
    m_qr->setObjectName(QStringLiteral("FQR"));
    m_qr->setAlignment(Qt::AlignCenter);
    m_qr->setAccessibleName(TextLokalizace(QStringLiteral("NM035")));
    m_adresa = new QLabel(this);
    m_adresa->setObjectName(QStringLiteral("FAdresa"));
    m_adresa->setAlignment(Qt::AlignCenter);
    m_adresa->setWordWrap(true);
    // Lets the user select and copy the address with mouse or keyboard.
    m_adresa->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont f = m_adresa->font();
    f.setPointSizeF(f.pointSizeF() * 1.25);
    f.setBold(true);
    m_adresa->setFont(f);
    m_zarizeni = new QLabel(this);
    m_zarizeni->setObjectName(QStringLiteral("FZarizeni"));
    m_stav = new QLabel(this);
    m_stav->setObjectName(QStringLiteral("FStav"));
    m_stav->setWordWrap(true);
    m_azDoKonce = new QCheckBox(TextLokalizace(QStringLiteral("NM004")), this);
    m_azDoKonce->setObjectName(QStringLiteral("FAzDoKonce"));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(TextLokalizace(QStringLiteral("91412")), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("FBClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(m_navod);
    layout->addWidget(m_qr, 1);
    layout->addWidget(m_adresa);
    layout->addWidget(m_zarizeni);
    layout->addWidget(m_stav);
    layout->addWidget(m_azDoKonce);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(NapovedaOkna(this, QStringLiteral("\\namobil.htm")));
    bottom->addWidget(buttons, 1);
    layout->addLayout(bottom);
    setMinimumWidth(460);
    LokalizaceFormulare(this); // the help button's tooltip, which is its name

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &FNaMobil::obnoveni);
}

// The timer and the check box that zavreni() uses still exist here, since Qt deletes child objects
// only in the base class destructor.
FNaMobil::~FNaMobil()
{
    // Deleted with the window that opened it: as if closed.
    zavreni();
}

// Stops the previous server first, even one kept by the tick, so its ports are free again and the
// idle timer cannot act on the new one. The labels are then reset, because the window may be
// reused after an earlier showing. Both failure exits leave no server, an empty `m_odkaz` and a
// stopped timer.
void FNaMobil::spusteni(const QString& zadani)
{
    Sdileni& s = sdileni();
    zastavitServer();
    m_odkaz.clear();
    m_qr->clear();
    m_qr->hide();
    m_zarizeni->clear();
    m_azDoKonce->hide();
    const QStringList adresy = s.adresy();
    if (adresy.isEmpty()) {
        m_adresa->setText(TextLokalizace(QStringLiteral("NM006")));
        m_stav->setText(TextLokalizace(QStringLiteral("NM009")));
        m_navod->hide();
        m_timer->stop();
        return;
    }
    s.server = std::make_unique<PhoneServer>(s.limity, s.hodiny);
    s.server->nastavitObsah(ObsahZadani(zadani));
    // The failure message names both ends of the port range that was tried.
    if (!s.server->spustit(adresy, s.prvniPort, s.posledniPort)) {
        s.server.reset();
        m_adresa->setText(TextLokalizace(QStringLiteral("NM007")).arg(s.prvniPort).arg(s.posledniPort));
        m_stav->clear();
        m_navod->hide();
        m_timer->stop();
        return;
    }
    const QStringList odkazy = s.server->odkazy();
    // Relies on a started server giving at least one link. The QR code carries this first one,
    // while the label lists them all, one per line.
    m_odkaz = odkazy.first();
    m_navod->show();
    m_azDoKonce->show();
    m_qr->setPixmap(QPixmap::fromImage(QrKod(m_odkaz, 6)));
    m_qr->show();
    m_adresa->setText(odkazy.join(QLatin1Char('\n')));
    m_stav->setText(TextLokalizace(QStringLiteral("NM005")) + QLatin1Char(' ') + TextLokalizace(QStringLiteral("NM009")));
    m_timer->start();
    // Fills in the device count at once instead of leaving it blank until the first tick.
    obnoveni();
}

void FNaMobil::obnoveni()
{
    PhoneServer* server = FNaMobil::server();
    if (!server)
        return;
    // This check comes before the device count because it may end the server. After
    // zastavitServer() the local pointer is dead, hence the return.
    if (server->kontrolaNecinnosti()) {
        m_timer->stop();
        m_qr->hide();
        m_stav->setText(TextLokalizace(QStringLiteral("NM008")));
        zastavitServer();
        return;
    }
    m_zarizeni->setText(TextLokalizace(QStringLiteral("NM003")) + QLatin1Char(' ')
                        + QString::number(server->pocetZarizeni()));
}

void FNaMobil::closeEvent(QCloseEvent* e)
{
    zavreni();
    QDialog::closeEvent(e);
}

// Runs on closing and again from the destructor, so it must bear repetition: without a server it
// only stops the timer, and with a kept one it replaces the idle timer by a new one.
void FNaMobil::zavreni()
{
    m_timer->stop();
    Sdileni& s = sdileni();
    if (!s.server)
        return;
    if (!m_azDoKonce->isChecked()) {
        zastavitServer();
        return;
    }
    // Kept until the program ends, still stopped by an hour without a visit.
    s.necinnost = std::make_unique<QTimer>();
    // The window's one-second check has stopped by now; once a minute is enough to notice a long
    // idle time.
    s.necinnost->setInterval(60 * 1000);
    // The lambda reaches the state through sdileni() and captures nothing, since the window may be
    // gone when it runs. Stopping is put off to the event loop because zastavitServer() deletes
    // the very timer whose signal is being delivered.
    QObject::connect(s.necinnost.get(), &QTimer::timeout, [] {
        Sdileni& s = sdileni();
        if (s.server && s.server->kontrolaNecinnosti())
            QTimer::singleShot(0, [] { zastavitServer(); });
    });
    s.necinnost->start();
}
