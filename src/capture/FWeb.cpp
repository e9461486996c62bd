#include "capture/FWeb.h"

#include "core/AppConfig.h"
#include "core/Colours.h"
#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/ProgramFolder.h"
#include "core/Startup.h"
#include "capture/CaptureImport.h"
#include "capture/FWebProhlizec.h"
#include "toolkit/IconMap.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "toolkit/ScreenFit.h"
#include "toolkit/JednoOkno.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStyleOption>
#include <QStylePainter>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {
// The smallest size the window keeps (8895 x 8580 twips).
const QSize kNejmensi(593, 572);
}

// ---- the one instance ----

QString& FWeb::UvodniAdresa()
{
    static QString adresa;
    return adresa;
}

void FWeb::otevrit(const QString& argument)
{
    const QString rezim = argument.section(QLatin1Char('|'), 0, 0);
    const QString adresa = argument.section(QLatin1Char('|'), 1);
    UvodniAdresa() = adresa;
    FWeb* w = instance();
    if (!w) {
        UvodniAdresa().clear();
        return;
    }
    if (!adresa.isEmpty())
        w->m_adresa->setEditText(adresa);
    w->setRezim(rezim);
    // The browser before the window shows: a view drawn with OpenGL added to a shown window
    // makes the window system window be made again.
    if (RezimZachyceniZTextu(rezim) == RezimZachyceni::HTML)
        w->m_prohlizec->pripravit();
    spustit(w);
    UvodniAdresa().clear();
}

FWeb::FWeb() : JedinyDialog(MainWindow() ? MainWindow()->ownerWidget() : nullptr)
{
    setObjectName(QStringLiteral("FWeb"));
    setWindowTitle(QStringLiteral("_Načtení receptu z HTML"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    build();
    initialise();
}

FWeb::~FWeb()
{
    // The browser's page goes before the rest of the window.
    delete m_prohlizec;
}

QString FWeb::rezim() const
{
    return m_rezim->text();
}
void FWeb::setRezim(const QString& rezim)
{
    m_rezim->setText(rezim);
}

QAction* FWeb::akce(const QString& klic) const
{
    for (const QList<QAction*>* list : {&m_akce, &m_akceNabidky})
        for (QAction* a : *list)
            if (a->objectName() == klic)
                return a;
    return nullptr;
}

// ---- set-up and activation ----

void FWeb::initialise()
{
    if (UkonceniProgramu())
        return;
    VytvoreniMenuWebu();
    NaplneniKategoriiWebu();
    NaplneniNarocnostiWebu();
    LokalizaceFormulare(this);
    // An opening address is loaded by the activation that follows.
    if (UvodniAdresa().isEmpty())
        m_prohlizec->vyprazdnit();
    NacteniOdkazu();

    delete m_animace;
    m_animace = nullptr;
    const QString gif = ResourcePath(QStringLiteral("progres.gif"));
    if (QFileInfo::exists(gif)) {
        m_animace = new QMovie(gif, QByteArray(), this);
        m_procesObrazek->setMovie(m_animace);
    } else {
        m_procesObrazek->hide(); // without the picture the words alone say the page is loading
    }
    m_procesObrazek->setAutoFillBackground(false);
    obarveniPanelu();

    // Opens maximised on the screen it belongs to.
    if (QScreen* screen = (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()))
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Every showing: the workspace colour may have changed in the settings since.
void FWeb::obarveniPanelu()
{
    QColor panel(0x46, 0x6E, 0x96);
    if (MainWindowServices* main = MainWindow())
        panel = main->colours().FCAplicationWorkspace;
    QPalette p = m_panel->palette();
    p.setColor(QPalette::Window, panel);
    p.setColor(QPalette::WindowText, KontrastniText(panel));
    m_panel->setPalette(p);
    m_nadpisPanelu->setPalette(p);
    // The buttons keep the desktop's own colours on the panel.
    for (QPushButton* b : m_pridat)
        b->setPalette(QApplication::palette());
}

void FWeb::NacteniOdkazu()
{
    const QString text = m_adresa->currentText();
    m_adresa->clear();
    const QIcon zemekoule = Ikona(QStringLiteral("Zemekoule"));
    if (MainWindowServices* main = MainWindow())
        for (const QString& adresa : main->linkAddresses())
            m_adresa->addItem(zemekoule, adresa);
    m_adresa->setCurrentIndex(-1);
    m_adresa->setEditText(text);
}

void FWeb::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        aktivace();
}

void FWeb::aktivace()
{
    if (m_close->Caption() == QString::fromUtf8(kDesignClose))
        initialise();
    else
        obarveniPanelu();
    m_proces->setVisible(false);
    if (m_animace)
        m_animace->stop();

    const RezimZachyceni r = RezimZachyceniZTextu(rezim());
    if (r != RezimZachyceni::Zadny) {
        const bool html = r == RezimZachyceni::HTML;
        setWindowTitle(TitulekZachyceni(r));
        m_richText->setVisible(!html);
        m_prohlizec->setVisible(html);
        // Only a window that shows pages starts the browser (made already when opened so).
        if (html)
            m_prohlizec->pripravit();
        m_textZdroj = html ? static_cast<QWidget*>(m_prohlizec) : static_cast<QWidget*>(m_richText);
        html ? m_timer->start() : m_timer->stop();
        m_stav->clear();
        m_stav->setVisible(false);
        for (QWidget* w :
             {static_cast<QWidget*>(m_toolbar), static_cast<QWidget*>(m_adresa), static_cast<QWidget*>(m_labelAdresa),
              static_cast<QWidget*>(m_prejit), static_cast<QWidget*>(m_skripty)})
            w->setVisible(html);
        setWindowIcon(Ikona(html ? QStringLiteral("Web") : QStringLiteral("Import")));
    }
    VymazaniPoli();
    // Never smaller than the controls of the mode need, nor than the window was designed for.
    setMinimumSize(kNejmensi.expandedTo(layout()->totalMinimumSize()));
    if (!UvodniAdresa().isEmpty())
        m_prohlizec->prejit(UvodniAdresa());
}

// ---- navigation ----

void FWeb::FBPrejit_Click()
{
    // An address the browser does not open is ignored, as any navigation error is.
    m_prohlizec->prejit(m_adresa->currentText());
}

void FWeb::prejitZBoxu()
{
    FBPrejit_Click();
    if (RezimZachyceniZTextu(rezim()) == RezimZachyceni::HTML)
        m_prohlizec->setFocus(Qt::OtherFocusReason);
}

void FWeb::tikProcesu()
{
    const bool busy = m_prohlizec->zaneprazdnen();
    if (busy == m_proces->isVisible())
        return;
    m_proces->setVisible(busy);
    if (m_animace)
        busy ? m_animace->start() : m_animace->stop();
}

void FWeb::otevritSoubor()
{
    const RezimZachyceni r = RezimZachyceniZTextu(rezim());
    if (r == RezimZachyceni::Zadny)
        return;
    const QString cesta = DialogOtevrit(TextLokalizace(QStringLiteral("11210")), VzorSouboruZachyceni(r), QString());
    if (cesta == QLatin1String(kDialogZrusen))
        return;
    if (r == RezimZachyceni::HTML) {
        m_adresa->setEditText(cesta);
        FBPrejit_Click();
        return;
    }
    // A file that cannot be read is told; the window stays as it was.
    if (NacteniZdrojeZachyceni(cesta, r, m_richText->document()))
        m_richText->moveCursor(QTextCursor::Start);
}

void FWeb::zavrit()
{
    done(QDialog::Rejected);
}

void FWeb::closeEvent(QCloseEvent* e)
{
    // Only the title bar's close box gets here (Close, Esc and File > Close hide through
    // done()): the window unloads once its modal showing ends.
    m_uvolnit = true;
    QDialog::closeEvent(e);
}

void FWeb::keyPressEvent(QKeyEvent* e)
{
    // Esc hides the window as Close does, but a captured recipe not yet imported is asked for.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && neulozeno()
        && !ZavritBezUlozeni(this, windowTitle())) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool FWeb::eventFilter(QObject* watched, QEvent* e)
{
    if (kliknutiHvezdy(watched, e))
        return true;
    if (watched == m_adresa && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            prejitZBoxu();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
