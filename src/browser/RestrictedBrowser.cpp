#include "browser/RestrictedBrowser.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QQuickWindow>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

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

// The page a link meant for a new window gets: it only passes its first address on to the
// browser's own page and goes away.
class PresmerovaniOkna : public QWebEnginePage {
public:
    PresmerovaniOkna(QWebEngineProfile* profil, QWebEnginePage* cil, std::function<bool(const QUrl&)> povolena)
        : QWebEnginePage(profil, cil), m_cil(cil), m_povolena(std::move(povolena))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame)
            return false;
        if (m_cil && m_povolena && m_povolena(url))
            m_cil->load(url);
        m_cil = nullptr;
        deleteLater();
        return false;
    }

private:
    QPointer<QWebEnginePage> m_cil;
    std::function<bool(const QUrl&)> m_povolena;
};
}

StrankaZachyceni::StrankaZachyceni(QWebEngineProfile* profil, std::function<bool(const QUrl&)> povolena, QObject* parent)
    : QWebEnginePage(profil, parent), m_povolena(std::move(povolena))
{
}

bool StrankaZachyceni::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // Frames inside a page load what the page needs; the page itself goes only where the
    // program allows (without a rule, nowhere).
    return !isMainFrame || (m_povolena && m_povolena(url));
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
    QWebEngineSettings* s = m_profil->settings();
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    connect(m_profil, &QWebEngineProfile::downloadRequested, this, &OmezenyProhlizec::odmitnout);

    setPage(new StrankaZachyceni(m_profil, m_nastaveni.povolenaAdresa, this));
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
}

OmezenyProhlizec::~OmezenyProhlizec()
{
    // The page must go before the profile it was made with.
    delete page();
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
