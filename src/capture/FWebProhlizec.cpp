#include "capture/FWebProhlizec.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "capture/CaptureFields.h"
#include "core/ExchangeFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <dlfcn.h>
#include <unistd.h>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {
// The keys of the page menu's texts, in the order of Prohlizec::PrikazNabidky.
const char* const kTextyNabidky[] = {"HT017", "HT018", "HT020", "HT035", "HT036", "HT037",
                                     "HT038", "HT039", "HT040", "HT041", "HT042"};
static_assert(std::size(kTextyNabidky) == static_cast<size_t>(Prohlizec::PrikazNabidky::Pocet));

QString& slozkaModulu()
{
    static QString slozka;
    return slozka;
}

std::function<bool()>& kontrolaSpravce()
{
    static std::function<bool()> kontrola;
    return kontrola;
}

bool jeSpravce()
{
    return kontrolaSpravce() ? kontrolaSpravce()() : ::geteuid() == 0;
}

QOpenGLContext*& sdilenyKontext()
{
    static QOpenGLContext* kontext = nullptr;
    return kontext;
}

QtMessageHandler& predchoziHlaseni()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Passes on every message but Qt's note that the attribute comes after the application.
void bezPozdnihoAtributu(QtMsgType typ, const QMessageLogContext& kontext, const QString& text)
{
    if (!text.contains(QLatin1String("AA_ShareOpenGLContexts")) && predchoziHlaseni())
        predchoziHlaseni()(typ, kontext, text);
}

void smazatSdilenyKontext()
{
    QOpenGLContext*& kontext = sdilenyKontext();
    if (QOpenGLContext::globalShareContext() == kontext)
        qt_gl_set_global_share_context(nullptr);
    delete kontext;
    kontext = nullptr;
}

// WebEngine draws with graphics contexts shared with the widgets'. Made before the application,
// it makes the shared context itself; loaded later it only complains. Make it as it would, so
// that only a window showing pages pays for the graphics driver.
void pripravitSdilenyKontext()
{
    if (QOpenGLContext::globalShareContext() || sdilenyKontext() || !qobject_cast<QGuiApplication*>(qApp))
        return;
    auto* kontext = new QOpenGLContext;
    kontext->setFormat(QSurfaceFormat::defaultFormat());
    kontext->create(); // without OpenGL, WebEngine draws in software
    sdilenyKontext() = kontext;
    qAddPostRoutine(smazatSdilenyKontext);
    qt_gl_set_global_share_context(kontext);
    // For the widgets that read it; set this late Qt warns, though the context it stands for
    // is in place.
    predchoziHlaseni() = qInstallMessageHandler(bezPozdnihoAtributu);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(predchoziHlaseni());
}

// The module's factory; nullptr with the loader's reason in `chyba`.
Prohlizec::Tovarna tovarna(QString* chyba)
{
    // A program that links the module (the tests) has it already.
    if (void* f = dlsym(RTLD_DEFAULT, Prohlizec::kJmenoTovarny))
        return reinterpret_cast<Prohlizec::Tovarna>(f);
    const QString slozka = slozkaModulu().isEmpty() ? LibraryFolder() : slozkaModulu();
    const QString soubor = QDir(slozka).filePath(QString::fromLatin1(Prohlizec::kSouborModulu));
    if (QFileInfo::exists(soubor))
        pripravitSdilenyKontext();
    // Never unloaded: WebEngine cannot be.
    QLibrary modul(soubor);
    if (!modul.load()) {
        *chyba = modul.errorString();
        return nullptr;
    }
    auto f = reinterpret_cast<Prohlizec::Tovarna>(modul.resolve(Prohlizec::kJmenoTovarny));
    if (!f)
        *chyba = modul.errorString();
    return f;
}
}

bool SandboxVypnutyUzivatelem()
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    QStringList prepinace = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
                                .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QStringList argumenty = QCoreApplication::arguments();
    const qsizetype odkud = argumenty.indexOf(QStringLiteral("--webEngineArgs"));
    if (odkud >= 0)
        prepinace += argumenty.mid(odkud + 1);
    return prepinace.contains(QStringLiteral("--no-sandbox"));
}

FWebProhlizec::FWebProhlizec(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QAction*& a : m_akce) {
        a = new QAction(this);
        a->setEnabled(false);
    }
    m_skripty = new QAction(this);
    m_skripty->setCheckable(true);
    m_skripty->setEnabled(false);
}

FWebProhlizec::~FWebProhlizec()
{
    // The browser's page goes before the rest of the window.
    delete m_prohlizec;
    m_prohlizec = nullptr;
}

void FWebProhlizec::nastavitSlozkuModulu(const QString& slozka)
{
    slozkaModulu() = slozka;
}

void FWebProhlizec::nastavitKontroluSpravce(std::function<bool()> jeSpravce)
{
    kontrolaSpravce() = std::move(jeSpravce);
}

bool FWebProhlizec::pripravit()
{
    if (m_prohlizec)
        return true;
    if (m_selhalo)
        return false;
    // WebEngine ends the whole program run as root with its sandbox on; turning it off is the
    // user's choice, never the program's. Files still open in the window.
    if (jeSpravce() && !SandboxVypnutyUzivatelem()) {
        m_selhalo = true;
        Dialogs::message(TextLokalizace(QStringLiteral("HT052")), Msg::Exclamation);
        return false;
    }
    QString chyba;
    Prohlizec::Tovarna f = tovarna(&chyba);
    Prohlizec::Nastaveni nastaveni;
    nastaveni.povolenaAdresa = [](const QUrl& url) { return JePovolenaAdresaProhlizece(url); };
    for (const char* klic : kTextyNabidky)
        nastaveni.textyNabidky << TextLokalizace(QString::fromLatin1(klic));
    QPointer<FWebProhlizec> ja(this);
    nastaveni.nactenaStranka = [ja](const QUrl& url, const QString& html) {
        if (ja)
            emit ja->stranka(url, html);
    };
    if (f)
        m_prohlizec = f(Prohlizec::kVerzeRozhrani, this, &nastaveni);
    if (!m_prohlizec) {
        m_selhalo = true;
        if (chyba.isEmpty())
            chyba = QStringLiteral("%1: built for another interface version")
                        .arg(QString::fromLatin1(Prohlizec::kSouborModulu));
        Dialogs::unexpectedError(chyba);
        return false;
    }
    QWidget* w = m_prohlizec->widget();
    layout()->addWidget(w);
    setFocusProxy(w);
    for (int i = 0; i < 4; ++i) {
        QAction* stav = m_prohlizec->akce(static_cast<Prohlizec::Akce>(i));
        QAction* a = m_akce[i];
        a->setEnabled(stav->isEnabled());
        connect(stav, &QAction::changed, a, [a, stav] { a->setEnabled(stav->isEnabled()); });
    }
    // The browser turns the scripts off by itself for every new page.
    QAction* skripty = m_prohlizec->akceSkriptu();
    m_skripty->setChecked(skripty->isChecked());
    m_skripty->setEnabled(true);
    connect(skripty, &QAction::toggled, m_skripty, &QAction::setChecked);
    connect(m_skripty, &QAction::toggled, skripty, &QAction::setChecked);
    // A new browser shows a blank page until it is sent somewhere.
    m_prohlizec->nacist(QUrl(QStringLiteral("about:blank")));
    return true;
}

bool FWebProhlizec::prejit(const QString& adresa)
{
    const QUrl url = AdresaProhlizece(adresa);
    if (url.isEmpty())
        return false;
    if (url.isLocalFile()) {
        const QFileInfo soubor(url.toLocalFile());
        if (soubor.isFile() && soubor.size() > kNejvetsiTextovySoubor) {
            Dialogs::message(TextLokalizace(QStringLiteral("BA006")).arg(soubor.fileName()), Msg::Exclamation);
            return false;
        }
    }
    if (!pripravit())
        return false;
    m_prohlizec->nacist(url);
    return true;
}

void FWebProhlizec::load(const QUrl& url)
{
    if (pripravit())
        m_prohlizec->nacist(url);
}

void FWebProhlizec::vyprazdnit()
{
    if (m_prohlizec)
        m_prohlizec->nacist(QUrl(QStringLiteral("about:blank")));
}

void FWebProhlizec::triggerPageAction(Prohlizec::Akce akce)
{
    if (m_prohlizec)
        m_prohlizec->spustit(akce);
}

QAction* FWebProhlizec::pageAction(Prohlizec::Akce akce) const
{
    return m_akce[static_cast<int>(akce)];
}

bool FWebProhlizec::zaneprazdnen() const
{
    return m_prohlizec && m_prohlizec->zaneprazdnen();
}

QString FWebProhlizec::selectedText() const
{
    return m_prohlizec ? m_prohlizec->vybranyText() : QString();
}

QString FWebProhlizec::title() const
{
    return m_prohlizec ? m_prohlizec->titulek() : QString();
}

QUrl FWebProhlizec::url() const
{
    return m_prohlizec ? m_prohlizec->adresa() : QUrl();
}

QMenu* FWebProhlizec::nabidkaStranky()
{
    return m_prohlizec ? m_prohlizec->nabidkaStranky() : nullptr;
}

QWebEngineView* FWebProhlizec::view() const
{
    return m_prohlizec ? m_prohlizec->view() : nullptr;
}
