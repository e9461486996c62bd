// Every window of the program opens within the screen's available area, on the screens of
// screen-*.json: a 1366x768 laptop with a task bar, and 1920x1080 at 150 % (1280x688 to Qt).
#include "support/ProgramFolderFixture.h"

#include "core/Dialogs.h"
#include "core/PickedRecipes.h"
#include "core/ProgressWindow.h"
#include "core/WindowRegistry.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FSplash.h"
#include "mainwindow/MainWindowSetup.h"
#include "recipes/RecipeWindowSetup.h"
#include "recipes/SearchWindowSetup.h"
#include "core/Language.h"
#include "toolkit/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
// Opens windows one after another and checks where they stand on the screen. placeOf does the
// work: it starts a timer, calls the function that opens the window, and from the timer records
// the window's place in a Seen and closes it again. That way modal windows, which block the
// opening call, and modeless ones go through the same path. The tests then compare the recorded
// frame with the available area, the recipe window's minimum and the screen's centre; a disabled
// test saves pictures instead.
struct Seen {
    bool shown = false;
    // The outer rectangle including the title bar and borders, so a window whose content fits but
    // whose frame does not is still noticed.
    QRect frame;
    QRect available;
    QSize minimum;
    QStringList unreachable; // controls not wholly on the screen
};

// Finds only visible windows, so a window that exists but is not shown yet gives null and placeOf
// keeps polling.
QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name)
            return w;
    return nullptr;
}

// Runs `open`; once `find` gives a shown window, notes where it stands and, with `close`,
// closes it (which also ends a modal window's loop).
Seen placeOf(const std::function<void()>& open, const std::function<QWidget*()>& find, const QStringList& controls,
             bool close = true)
{
    Seen seen;
    bool done = false;
    QTimer poll;
    poll.setInterval(10);
    QElapsedTimer started;
    started.start();
    // The timer fires in whichever event loop is running: the modal window's own while open() is
    // blocked, or the one of qWaitFor below once open() has returned.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* window = find();
        if (!window || !window->isVisible()) {
            // Gives up after 10 seconds, before the 12 seconds of the wait below run out. The
            // caller then sees shown still false and can name the window that did not appear.
            if (started.elapsed() > 10000) {
                poll.stop();
                done = true;
            }
            return;
        }
        poll.stop();
        seen.shown = true;
        seen.frame = window->frameGeometry();
        seen.available = window->screen()->availableGeometry();
        seen.minimum = window->minimumSize();
        for (const QString& name : controls) {
            auto* c = window->findChild<QWidget*>(name);
            // A control counts as unreachable when it is missing, hidden or even partly outside
            // the available area. Its position is turned into screen coordinates first, since
            // geometry inside a window is relative to the parent.
            if (!c || !c->isVisible() || !seen.available.contains(QRect(c->mapToGlobal(QPoint(0, 0)), c->size())))
                seen.unreachable << name;
        }
        if (close) {
            window->close();
            // A window may refuse close() in its closeEvent. Hiding it still ends the modal loop;
            // without that open() would not return and the test would hang.
            if (window->isVisible())
                window->hide();
        }
        done = true;
    });
    // Has to come before open(), which for a modal window returns only after the timer's function
    // has closed it.
    poll.start();
    open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 12000));
    return seen;
}

// Gives null while no modal window is active, which placeOf takes as not shown yet.
QWidget* modal()
{
    return QApplication::activeModalWidget();
}
}

class WindowsOnSmallScreens : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        ExecOrFail("INSERT INTO Recepty (ID, Nazev, Kategorie, CasovaNarocnost, Suroviny, Postup, PocetOsob, Datum) "
                   "VALUES ('R01', 'Bramborová polévka', 2, 40, '500 g brambor', 'Uvařte.', 4, 45000)");
        Okna::zapomenout();
        // Windows are opened by name through Okna below, so their registrations must be in place
        // before a test starts.
        RegistraceHlavnihoOknaProgramu();
        RegistraceOknaReceptu();
        RegistraceOkenHledani();
        Dialogs::clear();
    }
    void TearDown() override
    {
        // Windows still open are closed before the main window is destroyed, and the program
        // folder goes last.
        Okna::zavritVse({"FRead", "FSearch", "FShowRecept", "FJednotky", "FProgress"});
        FMain::destroy();
        Okna::zapomenout();
        ProgramFolderFixture::TearDown();
    }
};

TEST_F(WindowsOnSmallScreens, EveryWindowOpensWithinTheAvailableArea)
{
    FMain* main = FMain::instance();
    // Captured by reference in the cases below, so it has to live until the loop has ended.
    QtDialogs dialogs;
    struct Case {
        const char* window;
        std::function<void()> open;
        std::function<QWidget*()> find;
        QStringList controls;
        // False only for the main window: it comes first and stays open, because later cases use
        // it as their parent.
        bool close = true;
    };
    // Each case pairs the call that opens a window with a way to find it. Modal windows are found
    // as the active modal widget, the splash and the help by object name among the top-level
    // windows. The casts to QMessageBox and QFileDialog give null for a window of another kind, so
    // that one is not measured by mistake.
    const Case cases[] = {
        {"the main window", [main] { main->showMaximized(); }, [main] { return main; }, {"FGrid", "Toolbar"}, false},
        {"the splash", [main] { FSplash::showSplash(main); }, [] { return topLevel("FSplash"); }, {"FTOdkaz"}},
        {"the About box", [main] { FSplash::showAbout(main); }, modal, {"FTOdkaz"}},
        {"the recipe window",
         [] {
             VybraneID() = "R01";
             Okna::otevrit("FRead.view");
         },
         modal,
         {"FBClose", "FBEdit", "FBDel", "FBNew"}},
        {"the recipe window for a new recipe", [] { Okna::otevrit("FRead.new"); }, modal, {"FBClose", "FBSave"}},
        {"the search window", [] { Okna::otevrit("FSearch"); }, modal, {"FBClose", "FBOK"}},
        {"the full-screen view",
         [] {
             VybraneID() = "R01";
             Okna::otevrit("FShowRecept");
         },
         modal,
         {"FBClose"}},
        {"the unit converter", [] { Okna::otevrit("FJednotky", "250 g"); }, modal, {"FBClose"}},
        {"the help", [] { Okna::otevrit("Napoveda", "uvod.htm#"); }, [] { return topLevel("FNapoveda"); }, {}},
        {"a message box",
         [&] { dialogs.message("Čas vypršel!", Msg::Information, "Kuchyňské minutky", main); },
         [] { return qobject_cast<QMessageBox*>(modal()); },
         {}},
        {"the file dialog",
         [&] { dialogs.openFile("Vyberte obrázek k receptu", "Obrázky (*.jpg *.png)", QString(), main); },
         [] { return qobject_cast<QFileDialog*>(modal()); },
         {}},
        {"the progress window",
         [main] {
             FProgress& p = FProgress::instance();
             p.setMaximum(10);
             p.setCaption("Zálohování");
             p.showModeless(main);
         },
         [] {
             // The window is asked for only once it is loaded, so that polling does not itself
             // create it.
             QWidget* w = FProgress::isLoaded() ? dynamic_cast<QWidget*>(&FProgress::instance()) : nullptr;
             return w;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const Seen seen = placeOf(c.open, c.find, c.controls, c.close);
        // Ends the whole test at the first window that does not appear, as its recorded place
        // would be empty.
        ASSERT_TRUE(seen.shown);
        EXPECT_TRUE(seen.available.contains(seen.frame))
            << "frame " << seen.frame.x() << "," << seen.frame.y() << " " << seen.frame.width() << "x" << seen.frame.height()
            << " on " << seen.available.width() << "x" << seen.available.height();
        EXPECT_TRUE(seen.unreachable.isEmpty()) << seen.unreachable.join(", ").toStdString();
    }
}

TEST_F(WindowsOnSmallScreens, RecipeWindowKeepsItsOwnMinimum)
{
    // 860x640, or what its layout needs in the font it has, fits both screens: the window is not
    // squeezed below it.
    VybraneID() = "R01";
    const Seen seen = placeOf([] { Okna::otevrit("FRead.view"); }, modal, {"FBClose"});
    ASSERT_TRUE(seen.shown);
    EXPECT_GE(seen.minimum.width(), 860);
    EXPECT_GE(seen.minimum.height(), 640);
    // The minimum alone is not enough: the frame really shown must be at least as large, otherwise
    // the window was squeezed to fit the screen.
    EXPECT_GE(seen.frame.width(), seen.minimum.width());
    EXPECT_GE(seen.frame.height(), seen.minimum.height());
}

TEST_F(WindowsOnSmallScreens, SplashStandsInTheMiddleOfTheScreen)
{
    FMain* main = FMain::instance();
    // The main window is not yet at its maximised size when the splash opens.
    main->setGeometry(20, 30, 500, 400);
    main->show();
    const Seen seen = placeOf([main] { FSplash::showSplash(main); }, [] { return topLevel("FSplash"); }, {});
    ASSERT_TRUE(seen.shown);
    // Allows two pixels in all for the rounding of centres: off by one in both directions passes,
    // off by two and one does not. The main window's centre lies near 269,229, so a splash centred
    // on it would fail on both screens.
    EXPECT_LE((seen.frame.center() - seen.available.center()).manhattanLength(), 2);
}

// Pictures of the whole screen for looking at them: run with --gtest_also_run_disabled_tests and
// MORVELINA_SCREENSHOTS=<folder> under a real X server (xvfb-run -s "-screen 0 1366x768x24").
TEST_F(WindowsOnSmallScreens, DISABLED_Pictures)
{
    const QString folder = qEnvironmentVariable("MORVELINA_SCREENSHOTS");
    // The folder must be given, as the pictures would otherwise have nowhere to go.
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    ExecOrFail("UPDATE Recepty SET Vyzkouseno = 1, Puvod = 1, Hodnoceni = 3, Obrazek = 'R01.jpg', Autor = 'Babička' WHERE "
               "ID = 'R01'");
    // Handles waiting events and then gives the windows 400 ms to be drawn, since the picture is
    // taken from the screen and not from the widget.
    auto shoot = [&](const QString& name) {
        QApplication::processEvents();
        QTest::qWait(400);
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name)));
    };
    FMain* main = FMain::instance();
    main->showMaximized();
    main->setGeometry(20, 30, 500, 400); // not yet maximised when the splash opens
    // The last argument leaves the splash open so that it is still there for the picture; it is
    // closed by hand afterwards.
    placeOf([main] { FSplash::showSplash(main); }, [] { return topLevel("FSplash"); }, {}, false);
    shoot("splash.png");
    if (QWidget* s = topLevel("FSplash"))
        s->close();
    // A virtual screen has no window manager to maximise the window.
    main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    QTest::qWait(300);
    shoot("main.png");
    auto shootModal = [&](const QString& name, const std::function<void()>& open) {
        // Started before open(), which blocks until the window is closed. After 800 ms the picture
        // is taken from inside the modal loop, and closing the window lets open() return.
        QTimer::singleShot(800, [&, name] {
            shoot(name);
            if (QWidget* m = QApplication::activeModalWidget())
                m->close();
        });
        open();
    };
    VybraneID() = "R01";
    shootModal("recept.png", [] { Okna::otevrit("FRead.view"); });
    QtDialogs dialogs;
    shootModal("minutky.png", [&] {
        dialogs.message(TextLokalizace("PP002") + "!", Msg::OkOnly | Msg::Information, TextLokalizace("PP001"), main);
    });
    // Holds two small pictures, so that the file dialog has something to list under its filter.
    // The folder is deleted when dir goes out of scope, which is after the dialog has closed.
    QTemporaryDir dir;
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkYellow);
    photo.save(dir.filePath("obed.jpg"));
    photo.save(dir.filePath("vecere.png"));
    shootModal("soubory.png",
               [&] { dialogs.openFile("Vyberte obrázek k receptu", "Obrázky (*.jpg *.jpeg *.png)", dir.path(), main); });
}
