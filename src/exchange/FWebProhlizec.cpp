#include "exchange/FWebProhlizec.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "exchange/CaptureFields.h"
#include "exchange/ExchangeFiles.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace {
// The commands the page's menu keeps, with the keys of their texts.
const struct {
    QWebEnginePage::WebAction akce;
    const char* text;
} kPrikazyNabidky[] = {
    {QWebEnginePage::Back, "HT017"},
    {QWebEnginePage::Forward, "HT018"},
    {QWebEnginePage::Reload, "HT020"},
    {QWebEnginePage::OpenLinkInThisWindow, "HT035"},
    {QWebEnginePage::CopyLinkToClipboard, "HT036"},
    {QWebEnginePage::Cut, "HT037"},
    {QWebEnginePage::Copy, "HT038"},
    {QWebEnginePage::Paste, "HT039"},
    {QWebEnginePage::SelectAll, "HT040"},
    {QWebEnginePage::CopyImageToClipboard, "HT041"},
    {QWebEnginePage::CopyImageUrlToClipboard, "HT042"},
};

// The page a link meant for a new window gets: it only passes its first address on to the
// browser's own page and goes away.
class PresmerovaniOkna : public QWebEnginePage {
public:
    PresmerovaniOkna(QWebEngineProfile* profil, QWebEnginePage* cil) : QWebEnginePage(profil, cil), m_cil(cil) { }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame)
            return false;
        if (m_cil && JePovolenaAdresaProhlizece(url))
            m_cil->load(url);
        m_cil = nullptr;
        deleteLater();
        return false;
    }

private:
    QPointer<QWebEnginePage> m_cil;
};
}

StrankaZachyceni::StrankaZachyceni(QWebEngineProfile* profil, QObject* parent) : QWebEnginePage(profil, parent) { }

bool StrankaZachyceni::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // Frames inside a page load what the page needs; the page itself is only ever a web
    // address or a local file.
    return !isMainFrame || JePovolenaAdresaProhlizece(url);
}

QWebEnginePage* StrankaZachyceni::createWindow(WebWindowType)
{
    return new PresmerovaniOkna(profile(), this);
}

FWebProhlizec::FWebProhlizec(QWidget* parent) : QWebEngineView(parent)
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
    connect(m_profil, &QWebEngineProfile::downloadRequested, this, &FWebProhlizec::odmitnout);

    setPage(new StrankaZachyceni(m_profil, this));
    connect(this, &QWebEngineView::loadStarted, this, [this] { m_nacita = true; });
    connect(this, &QWebEngineView::loadFinished, this, [this] { m_nacita = false; });
}

QMenu* FWebProhlizec::nabidkaStranky()
{
    QMenu* menu = createStandardContextMenu();
    QList<QAction*> nechat;
    for (const auto& p : kPrikazyNabidky) {
        QAction* a = pageAction(p.akce);
        a->setText(TextLokalizace(QString::fromLatin1(p.text)));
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

void FWebProhlizec::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = nabidkaStranky();
    menu->setAttribute(Qt::WA_DeleteOnClose, true);
    if (menu->actions().isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(e->globalPos());
}

FWebProhlizec::~FWebProhlizec()
{
    // The page must go before the profile it was made with.
    delete page();
}

void FWebProhlizec::odmitnout(QWebEngineDownloadRequest* stahovani)
{
    // A page never gets to write a file: the browser is here to show recipes.
    ++m_odmitnuto;
    const QUrl url = stahovani->url();
    stahovani->cancel();
    emit stahovaniOdmitnuto(url);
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
    load(url);
    return true;
}
