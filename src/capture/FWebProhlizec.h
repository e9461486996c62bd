#pragma once
#include "browser/ProhlizecRozhrani.h"

#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QWebEngineView;

// True when the user's own environment turns WebEngine's sandbox off, as WebEngine reads it:
// QTWEBENGINE_DISABLE_SANDBOX set, or --no-sandbox among the Chromium flags of
// QTWEBENGINE_CHROMIUM_FLAGS or of the command line after --webEngineArgs. The program never
// turns it off itself.
bool SandboxVypnutyUzivatelem();

// The place of the capture window's web browser. The browser itself is in a module that is
// loaded the first time a page is to be shown (see browser/ProhlizecRozhrani.h), so a window
// that never shows a page never starts Qt WebEngine. Without the module, or run as root (told
// once), the place stays empty.
class FWebProhlizec : public QWidget {
    Q_OBJECT
public:
    explicit FWebProhlizec(QWidget* parent = nullptr);
    ~FWebProhlizec() override;

    // Loads the module and makes the browser in here unless done; false when the module cannot
    // be loaded (the reason was shown when first tried).
    bool pripravit();
    // Goes to the address a user typed or picked (see AdresaProhlizece). False, doing nothing,
    // for an address the browser does not open or a local file above the size limit (told).
    bool prejit(const QString& adresa);
    void load(const QUrl& url);
    // Clears the page, if there is one yet.
    void vyprazdnit();
    void triggerPageAction(Prohlizec::Akce akce);
    // Enabled while the page can do `akce`: nothing can be done before there is a page.
    QAction* pageAction(Prohlizec::Akce akce) const;
    // Checked while the page's scripts run (see Prohlizec::Rozhrani::akceSkriptu); enabled once
    // there is a browser.
    QAction* akceSkriptu() const { return m_skripty; }
    // True from the start of a page load to its end.
    bool zaneprazdnen() const;
    QString selectedText() const;
    QString title() const;
    QUrl url() const;
    // The page's menu for the place last clicked with the right mouse button; the caller owns
    // it (nullptr without a browser).
    QMenu* nabidkaStranky();

    // The browser, once made.
    Prohlizec::Rozhrani* rozhrani() const { return m_prohlizec; }
    // Its view, for the tests, which use WebEngine themselves.
    QWebEngineView* view() const;

    // The folder the module is loaded from: the program's folder unless set (tests).
    static void nastavitSlozkuModulu(const QString& slozka);
    // Whether the program runs as root: WebEngine ends such a process unless its sandbox is
    // off, so the browser is then not made (told once) unless the user's environment turned the
    // sandbox off. The tests answer for the system; an empty function asks it again.
    static void nastavitKontroluSpravce(std::function<bool()> jeSpravce);

signals:
    // A page has finished loading: its address and its document as HTML.
    void stranka(const QUrl& url, const QString& html);

private:
    Prohlizec::Rozhrani* m_prohlizec = nullptr;
    bool m_selhalo = false;
    // The toolbar's states, following the page's actions once there is a page.
    QAction* m_akce[4] = {};
    QAction* m_skripty = nullptr;
};
