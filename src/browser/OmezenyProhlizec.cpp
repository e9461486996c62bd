#include "browser/OmezenyProhlizec.h"

#include "browser/RequestRules.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

using Prohlizec::Akce;
using Prohlizec::PrikazNabidky;

namespace {
QWebEnginePage::WebAction AkceStranky(Akce a)
{
    switch (a) {
    case Akce::Zpet:
        return QWebEnginePage::Back;
    case Akce::Dalsi:
        return QWebEnginePage::Forward;
    case Akce::Stop:
        return QWebEnginePage::Stop;
    case Akce::Obnovit:
        return QWebEnginePage::Reload;
    }
    return QWebEnginePage::NoWebAction;
}

// The commands the page's menu keeps, in the order of their texts.
const QWebEnginePage::WebAction kPrikazyNabidky[] = {
    QWebEnginePage::Back,
    QWebEnginePage::Forward,
    QWebEnginePage::Reload,
    QWebEnginePage::OpenLinkInThisWindow,
    QWebEnginePage::CopyLinkToClipboard,
    QWebEnginePage::Cut,
    QWebEnginePage::Copy,
    QWebEnginePage::Paste,
    QWebEnginePage::SelectAll,
    QWebEnginePage::CopyImageToClipboard,
    QWebEnginePage::CopyImageUrlToClipboard,
};
static_assert(std::size(kPrikazyNabidky) == static_cast<size_t>(PrikazNabidky::Pocet));

// How long after the user's last click or key in the page a link it follows counts as the user's.
constexpr qint64 kVstupMs = 5000;

// The page a link meant for a new window gets: it only passes its first address on to the
// browser's own page and goes away.
class PresmerovaniOkna : public QWebEnginePage {
public:
    PresmerovaniOkna(QWebEngineProfile* profil, StrankaZachyceni* cil, std::function<bool(const QUrl&)> povolena)
        : QWebEnginePage(profil, cil), m_cil(cil), m_povolena(std::move(povolena))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType typ, bool isMainFrame) override
    {
        if (!isMainFrame)
            return false;
        if (m_cil && m_povolena && m_povolena(url)
            && Prohlizec::JePovolenaNavigace(m_cil->url(), url, m_cil->odUzivatele(typ)))
            m_cil->load(url);
        m_cil = nullptr;
        deleteLater();
        return false;
    }

private:
    QPointer<StrankaZachyceni> m_cil;
    std::function<bool(const QUrl&)> m_povolena;
};
}

// Refuses every request that the page's rule does not allow (see RequestRules.h). The page itself
// is let through: its address passed the program's rule before it was asked for.
class HlidacPozadavku : public QWebEngineUrlRequestInterceptor {
public:
    explicit HlidacPozadavku(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) { }
    int odmitnuto() const { return m_odmitnuto; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        using Info = QWebEngineUrlRequestInfo;
        const Info::ResourceType typ = info.resourceType();
        if (typ == Info::ResourceTypeMainFrame)
            return;
        Prohlizec::DruhPozadavku druh = Prohlizec::DruhPozadavku::Jiny;
        if (typ == Info::ResourceTypeImage || typ == Info::ResourceTypeFavicon)
            druh = Prohlizec::DruhPozadavku::Obrazek;
        else if (typ == Info::ResourceTypeStylesheet || typ == Info::ResourceTypeFontResource)
            druh = Prohlizec::DruhPozadavku::Vzhled;
        else if (typ == Info::ResourceTypeScript)
            druh = Prohlizec::DruhPozadavku::Skript;
        if (Prohlizec::JePovolenyPozadavek(info.firstPartyUrl(), info.requestUrl(), druh))
            return;
        info.block(true);
        ++m_odmitnuto;
    }

private:
    int m_odmitnuto = 0;
};

StrankaZachyceni::StrankaZachyceni(QWebEngineProfile* profil, std::function<bool(const QUrl&)> povolena, QObject* parent)
    : QWebEnginePage(profil, parent), m_povolena(std::move(povolena))
{
    // Location, camera, microphone, notifications, the mouse, the screen: never.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    connect(this, &QWebEnginePage::permissionRequested, this, [](QWebEnginePermission p) { p.deny(); });
#else
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& puvod, Feature f) { setFeaturePermission(puvod, f, PermissionDeniedByUser); });
#endif
    connect(this, &QWebEnginePage::fullScreenRequested, this, [](QWebEngineFullScreenRequest r) { r.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest r) { r.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this, [](QWebEngineFileSystemAccessRequest r) { r.reject(); });
}

bool StrankaZachyceni::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Frames inside a page load what the page needs (the request rule refuses other hosts);
    // the page itself goes only where the program allows (without a rule, nowhere).
    if (!isMainFrame)
        return true;
    if (!m_povolena || !m_povolena(url))
        return false;
    if (!Prohlizec::JePovolenaNavigace(this->url(), url, odUzivatele(type))) {
        ++m_odmitnuto;
        return false;
    }
    if (novaStranka)
        novaStranka(url, type);
    return true;
}

bool StrankaZachyceni::odUzivatele(NavigationType typ) const
{
    // WebEngine reports a link a script follows as clicked too.
    if (typ == NavigationTypeLinkClicked)
        return nedavnyVstup && nedavnyVstup();
    return typ == NavigationTypeTyped || typ == NavigationTypeBackForward || typ == NavigationTypeReload;
}

QWebEnginePage* StrankaZachyceni::createWindow(WebWindowType)
{
    return new PresmerovaniOkna(profile(), this, m_povolena);
}

OmezenyProhlizec::OmezenyProhlizec(QWidget* parent, const Prohlizec::Nastaveni& nastaveni)
    : QWebEngineView(parent), m_nastaveni(nastaveni)
{
    // A profile without a storage name is kept in memory only: nothing of the pages visited is
    // written into the program folder or the user's home.
    m_profil = new QWebEngineProfile(this);
    m_profil->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profil->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profil->setSpellCheckEnabled(false);
    m_hlidac = new HlidacPozadavku(this);
    m_profil->setUrlRequestInterceptor(m_hlidac);
    // The browser is Debian's WebEngine, which lags behind the web's browsers in security
    // fixes: pages run no script unless the user says so, and get as little as they can.
    QWebEngineSettings* s = m_profil->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    s->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    // A local page loads its own pictures and styles (WebEngine refuses them all without this
    // attribute); the request rule keeps its scripts and frames from reading any file.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    s->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
    s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    connect(m_profil, &QWebEngineProfile::downloadRequested, this, &OmezenyProhlizec::odmitnout);

    m_stranka = new StrankaZachyceni(m_profil, m_nastaveni.povolenaAdresa, this);
    m_stranka->novaStranka = [this](const QUrl& url, QWebEnginePage::NavigationType typ) { novaStranka(url, typ); };
    m_stranka->nedavnyVstup = [this] { return m_vstup.isValid() && m_vstup.elapsed() < kVstupMs; };
    setPage(m_stranka);
    // The page is drawn and takes input in a child of the view, made when the first page comes.
    installEventFilter(this);
    for (QWidget* dite : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        dite->installEventFilter(this);
    connect(this, &QWebEngineView::loadStarted, this, [this] { m_nacita = true; });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_nacita = false;
        if (!ok || !m_nastaveni.nactenaStranka)
            return;
        // The document as it stands now, handed over once the page gives it.
        const QUrl adresa = url();
        QPointer<OmezenyProhlizec> ja(this);
        page()->toHtml([ja, adresa](const QString& html) {
            if (ja && ja->m_nastaveni.nactenaStranka)
                ja->m_nastaveni.nactenaStranka(adresa, html);
        });
    });

    m_skripty = new QAction(this);
    m_skripty->setCheckable(true);
    connect(m_skripty, &QAction::toggled, this, &OmezenyProhlizec::prepnoutSkripty);
}

OmezenyProhlizec::~OmezenyProhlizec()
{
    // The page must go before the profile it was made with.
    delete page();
}

bool OmezenyProhlizec::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::ChildAdded:
        if (o == this) {
            QObject* dite = static_cast<QChildEvent*>(e)->child();
            if (dite->isWidgetType())
                dite->installEventFilter(this);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
        if (o != this)
            m_vstup.start();
        break;
    default:
        break;
    }
    return QWebEngineView::eventFilter(o, e);
}

int OmezenyProhlizec::odmitnutePozadavky() const
{
    return m_hlidac->odmitnuto() + m_stranka->odmitnuto();
}

void OmezenyProhlizec::prepnoutSkripty(bool zapnout)
{
    page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, zapnout);
    m_strankaSkriptu = zapnout ? url().adjusted(QUrl::RemoveFragment) : QUrl();
    if (m_vypinaNavigace)
        return; // the next page comes without them
    // The page in hand again, from its start, with or without its scripts; the settings reach
    // the page after this event, so the reload waits for them.
    QTimer::singleShot(0, this, [this] { triggerPageAction(QWebEnginePage::Reload); });
}

void OmezenyProhlizec::novaStranka(const QUrl& url, QWebEnginePage::NavigationType typ)
{
    if (!m_skripty->isChecked() || typ == QWebEnginePage::NavigationTypeReload
        || url.adjusted(QUrl::RemoveFragment) == m_strankaSkriptu)
        return;
    m_vypinaNavigace = true;
    m_skripty->setChecked(false);
    m_vypinaNavigace = false;
}

void OmezenyProhlizec::spustit(Akce a)
{
    triggerPageAction(AkceStranky(a));
}

QAction* OmezenyProhlizec::akce(Akce a)
{
    return pageAction(AkceStranky(a));
}

QMenu* OmezenyProhlizec::nabidkaStranky()
{
    QMenu* menu = createStandardContextMenu();
    QList<QAction*> nechat;
    for (size_t i = 0; i < std::size(kPrikazyNabidky); ++i) {
        QAction* a = pageAction(kPrikazyNabidky[i]);
        if (i < static_cast<size_t>(m_nastaveni.textyNabidky.size()))
            a->setText(m_nastaveni.textyNabidky[static_cast<qsizetype>(i)]);
        nechat << a;
    }
    // Saving, new windows, media and developer commands go; so do the separators they leave
    // at the ends or side by side.
    bool predtimOddelovac = true;
    for (QAction* a : menu->actions()) {
        const bool oddelovac = a->isSeparator();
        if ((!oddelovac && !nechat.contains(a)) || (oddelovac && predtimOddelovac)) {
            menu->removeAction(a);
            continue;
        }
        predtimOddelovac = oddelovac;
    }
    const QList<QAction*> zbyle = menu->actions();
    if (!zbyle.isEmpty() && zbyle.last()->isSeparator())
        menu->removeAction(zbyle.last());
    return menu;
}

void OmezenyProhlizec::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = nabidkaStranky();
    menu->setAttribute(Qt::WA_DeleteOnClose, true);
    if (menu->actions().isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(e->globalPos());
}

void OmezenyProhlizec::odmitnout(QWebEngineDownloadRequest* stahovani)
{
    // A page never gets to write a file: the browser is here to show recipes.
    ++m_odmitnuto;
    stahovani->cancel();
}

extern "C" __attribute__((visibility("default"))) Prohlizec::Rozhrani*
morvelina_prohlizec_vytvorit(int verze, QWidget* parent, const Prohlizec::Nastaveni* nastaveni)
{
    if (verze != Prohlizec::kVerzeRozhrani || !nastaveni)
        return nullptr;
    // Loaded after the application was made, WebEngine leaves the scene graph's choice alone;
    // made before, it asks for OpenGL, which its views draw with. Ask the same here.
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan && api != QSGRendererInterface::Metal
        && api != QSGRendererInterface::Direct3D11)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    return new OmezenyProhlizec(parent, *nastaveni);
}
static_assert(std::is_same_v<decltype(&morvelina_prohlizec_vytvorit), Prohlizec::Tovarna>);
