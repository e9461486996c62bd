#pragma once
#include "browser/BrowserInterface.h"

#include <QWebEnginePage>
#include <QWebEngineView>

class QWebEngineDownloadRequest;

// The capture window's browser: a web view restricted to what capturing recipes needs.
class OmezenyProhlizec : public QWebEngineView, public Prohlizec::Rozhrani {
    Q_OBJECT
public:
    OmezenyProhlizec(QWidget* parent, const Prohlizec::Nastaveni& nastaveni);
    ~OmezenyProhlizec() override;

    QWidget* widget() override { return this; }
    QWebEngineView* view() override { return this; }
    void nacist(const QUrl& url) override { load(url); }
    void spustit(Prohlizec::Akce a) override;
    QAction* akce(Prohlizec::Akce a) override;
    bool zaneprazdnen() const override { return m_nacita; }
    QString vybranyText() const override { return selectedText(); }
    QString titulek() const override { return title(); }
    QUrl adresa() const override { return url(); }
    QWebEngineProfile* profil() const override { return m_profil; }
    int odmitnutaStahovani() const override { return m_odmitnuto; }
    QMenu* nabidkaStranky() override;

protected:
    // The page's own menu with what capturing needs, in the program's language: nothing in it
    // saves a file or opens another window.
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void odmitnout(QWebEngineDownloadRequest* stahovani);

    Prohlizec::Nastaveni m_nastaveni;
    QWebEngineProfile* m_profil = nullptr;
    bool m_nacita = false;
    int m_odmitnuto = 0;
};

// The page of the capture browser: every navigation of the main frame goes through the allowed
// addresses.
class StrankaZachyceni : public QWebEnginePage {
    Q_OBJECT
public:
    StrankaZachyceni(QWebEngineProfile* profil, std::function<bool(const QUrl&)> povolena, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    std::function<bool(const QUrl&)> m_povolena;
};
