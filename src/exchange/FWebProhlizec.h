#pragma once
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

class QMenu;
class QWebEngineDownloadRequest;
class QWebEngineProfile;

// The capture window's web browser. It keeps everything it loads in memory (a profile of its
// own that writes no cookies, cache or history to the disk), opens only web addresses and
// local files, runs no download, and opens a link meant for a new window in itself.
class FWebProhlizec : public QWebEngineView {
    Q_OBJECT
public:
    explicit FWebProhlizec(QWidget* parent = nullptr);
    ~FWebProhlizec() override;

    // Goes to the address a user typed or picked (see AdresaProhlizece). False, doing nothing,
    // for an address the browser does not open or a local file above the size limit (told).
    bool prejit(const QString& adresa);
    // True from the start of a page load to its end.
    bool zaneprazdnen() const { return m_nacita; }
    QWebEngineProfile* profil() const { return m_profil; }
    // Downloads the browser refused since it was made.
    int odmitnutaStahovani() const { return m_odmitnuto; }
    // The page's menu for the place last clicked with the right mouse button; the caller owns it.
    QMenu* nabidkaStranky();

protected:
    // The page's own menu with what capturing needs, in the program's language: nothing in it
    // saves a file or opens another window.
    void contextMenuEvent(QContextMenuEvent* e) override;

signals:
    // A page asked for a download; it was cancelled.
    void stahovaniOdmitnuto(const QUrl& url);

private:
    void odmitnout(QWebEngineDownloadRequest* stahovani);

    QWebEngineProfile* m_profil = nullptr;
    bool m_nacita = false;
    int m_odmitnuto = 0;
};

// The page of the capture browser: every navigation of the main frame goes through the allowed
// addresses.
class StrankaZachyceni : public QWebEnginePage {
    Q_OBJECT
public:
    StrankaZachyceni(QWebEngineProfile* profil, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};
