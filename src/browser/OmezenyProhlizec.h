#pragma once
#include "browser/ProhlizecRozhrani.h"

#include <QElapsedTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

class HlidacPozadavku;
class StrankaZachyceni;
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
    QAction* akceSkriptu() override { return m_skripty; }
    int odmitnutePozadavky() const override;

protected:
    // Notes the user's clicks and keys in the page (see StrankaZachyceni::odUzivatele).
    bool eventFilter(QObject* o, QEvent* e) override;
    // The page's own menu with what capturing needs, in the program's language: nothing in it
    // saves a file or opens another window.
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void odmitnout(QWebEngineDownloadRequest* stahovani);
    // The page's scripts on or off, for the page in hand.
    void prepnoutSkripty(bool zapnout);
    // A new page is on its way: its scripts stay off until the user turns them on for it.
    void novaStranka(const QUrl& url, QWebEnginePage::NavigationType typ);

    Prohlizec::Nastaveni m_nastaveni;
    QWebEngineProfile* m_profil = nullptr;
    HlidacPozadavku* m_hlidac = nullptr;
    StrankaZachyceni* m_stranka = nullptr;
    QAction* m_skripty = nullptr;
    QUrl m_strankaSkriptu; // the page the user turned the scripts on for
    QElapsedTimer m_vstup; // since the user's last click or key in the page
    bool m_vypinaNavigace = false;
    bool m_nacita = false;
    int m_odmitnuto = 0;
};

// The page of the capture browser: every navigation of the main frame goes through the allowed
// addresses, and one the page starts by itself reaches no local file outside its folder; no
// permission a page asks for is granted, and its scripts (when the user lets them run) get no
// dialogs, file choosers or full screen.
class StrankaZachyceni : public QWebEnginePage {
    Q_OBJECT
public:
    StrankaZachyceni(QWebEngineProfile* profil, std::function<bool(const QUrl&)> povolena, QObject* parent);
    // Told of every navigation of the main frame that goes ahead.
    std::function<void(const QUrl&, NavigationType)> novaStranka;
    // Navigations the page started by itself and was refused (see JePovolenaNavigace).
    int odmitnuto() const { return m_odmitnuto; }
    // Whether the user pressed a mouse button or a key in the page a moment ago.
    std::function<bool()> nedavnyVstup;
    // Whether a navigation of this type is the user's or the program's: an address the window
    // loads, the way back and forward through pages already shown, a reload, and a link the
    // page follows right after the user's click or key. A refresh, a redirect, a form sent and a
    // link a script follows by itself are the page's own.
    bool odUzivatele(NavigationType typ) const;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl&, const QString&) override { }
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }

private:
    std::function<bool(const QUrl&)> m_povolena;
    int m_odmitnuto = 0;
};
