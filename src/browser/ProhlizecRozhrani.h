#pragma once
// All the program sees of the capture window's web browser, which lives in a module of its own
// (libmorvelina_browser.so) loaded the first time the window shows a page: Qt WebEngine costs
// every start time and memory otherwise. No WebEngine header here and every call virtual, so
// the program links no WebEngine library.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QAction;
class QMenu;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace Prohlizec {

// Raised whenever anything below changes: a module built for another interface is refused.
inline constexpr int kVerzeRozhrani = 3;
inline constexpr char kSouborModulu[] = "libmorvelina_browser.so";
inline constexpr char kJmenoTovarny[] = "morvelina_prohlizec_vytvorit";

// The page commands the window's toolbar gives.
enum class Akce { Zpet, Dalsi, Stop, Obnovit };

// The commands the page's menu keeps, in the order of Nastaveni::textyNabidky.
enum class PrikazNabidky {
    Zpet,
    Dalsi,
    Obnovit,
    OtevritOdkaz,
    KopirovatOdkaz,
    Vyjmout,
    Kopirovat,
    Vlozit,
    VybratVse,
    KopirovatObrazek,
    KopirovatAdresuObrazku,
    Pocet
};

// What the browser takes from the program.
struct Nastaveni {
    // Whether the page itself may go to an address (frames inside a page load what it needs).
    std::function<bool(const QUrl&)> povolenaAdresa;
    // The texts of the page's menu in the program's language, one per PrikazNabidky.
    QStringList textyNabidky;
    // Called when a page has finished loading, with its address and its document as HTML.
    std::function<void(const QUrl&, const QString&)> nactenaStranka;
};

// The browser: it keeps everything it loads in memory (a profile that writes no cookies, cache
// or history to the disk), runs no download and opens a link meant for a new window in itself.
// Every page is taken as hostile: its scripts stay off until the user turns them on for it,
// it loads nothing from other hosts but its pictures (see RequestRules.h), a local page reads
// no other local file, and no permission it asks for is granted. Deleting it deletes its view.
class Rozhrani {
public:
    virtual ~Rozhrani() = default;
    // The view to put into a window; the browser is made as its child.
    virtual QWidget* widget() = 0;
    // The view itself, for the tests: the program has no WebEngine header to use it with.
    virtual QWebEngineView* view() = 0;
    virtual void nacist(const QUrl& url) = 0;
    virtual void spustit(Akce a) = 0;
    // The page's own action: enabled while the page can do it.
    virtual QAction* akce(Akce a) = 0;
    // True from the start of a page load to its end.
    virtual bool zaneprazdnen() const = 0;
    virtual QString vybranyText() const = 0;
    virtual QString titulek() const = 0;
    virtual QUrl adresa() const = 0;
    virtual QWebEngineProfile* profil() const = 0;
    // Downloads refused since the browser was made.
    virtual int odmitnutaStahovani() const = 0;
    // The page's menu for the place last clicked with the right mouse button; the caller owns it.
    virtual QMenu* nabidkaStranky() = 0;
    // Checked while the page's scripts run. Checking it runs them for the page in hand (loaded
    // again); unchecking stops them; any other page unchecks it.
    virtual QAction* akceSkriptu() = 0;
    // Requests of pages refused since the browser was made (other hosts, local files).
    virtual int odmitnutePozadavky() const = 0;
};

// The module's one export: a new browser in `parent`, or nullptr when `verze` is not the
// module's own kVerzeRozhrani.
using Tovarna = Rozhrani* (*)(int verze, QWidget* parent, const Nastaveni* nastaveni);

}
