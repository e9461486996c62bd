// Pictures of the capture window in its three modes for looking at them: run with
// --gtest_also_run_disabled_tests and MORVELINA_SCREENSHOTS=<folder> under a real X server
// (xvfb-run).
#include "support/Screenshots.h"
#include "CaptureWindowFixture.h"

#include "core/Dialogs.h"
#include "capture/FWeb.h"
#include "capture/FWebProhlizec.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMovie>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
void shoot(QWidget* window, const QString& name)
{
    // The wait runs the event loop, so layout, painting and the browser's frames can reach the
    // screen before the grab. It is a fixed time and follows no signal from the window.
    QTest::qWait(600);
    // From the screen, so that the browser's own drawing is in the picture too.
    const QPixmap p = window->screen()->grabWindow(window->winId());
    // A failed grab gives a null pixmap. ASSERT leaves only this helper, so the caller goes on to
    // its next picture with the failure recorded.
    ASSERT_FALSE(p.isNull());
    EXPECT_TRUE(p.save(ScreenshotPath(name)));
}
}

// Each open call returns after its steps have run. An ASSERT inside the steps ends just those
// steps: open still returns true, so the next mode gets its pictures and the test is marked
// failed.
TEST_F(CaptureWindowFixture, DISABLED_Screenshots)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    const QString fixtures = QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/");
    ASSERT_TRUE(open(QStringLiteral("HTML|") + url(QStringLiteral("recept-utf8.html")), [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Bramboračka podle babičky")));
        for (const auto& [element, key] :
             {std::pair{"nazev", Qt::Key_F2}, std::pair{"postup", Qt::Key_F4}, std::pair{"porce", Qt::Key_F5},
              std::pair{"kategorie", Qt::Key_F7}, std::pair{"suroviny", Qt::Key_F3}}) {
            ASSERT_FALSE(selectElement(w, QString::fromLatin1(element)).isEmpty());
            // press sends the key to the widget with the focus, so the browser must have it before
            // each function key.
            w->prohlizec()->setFocus();
            press(key);
        }
        shoot(w, QStringLiteral("fweb-html.png"));
        // How the busy indicator looks while a page loads.
        QWidget* busy = w->findChild<QWidget*>(QStringLiteral("FFrameProges"));
        QTimer* ticks = w->findChild<QTimer*>(QStringLiteral("TimerProces"));
        // shoot keeps the event loop running for 600 ms, in which this timer would go on firing.
        // It is stopped so that its ticks cannot change the indicator shown by hand.
        ticks->stop();
        busy->setVisible(true);
        w->findChild<QLabel*>(QStringLiteral("FProgressB"))->movie()->start();
        shoot(w, QStringLiteral("fweb-html-nacitani.png"));
        busy->setVisible(false);
        ticks->start();
        w->findChild<QTabBar*>(QStringLiteral("FTab"))->setCurrentIndex(7);
        shoot(w, QStringLiteral("fweb-html-hodnoceni.png"));
        // The clipboard must hold the picture before F11 is pressed.
        QApplication::clipboard()->setImage(picture(600, 300));
        press(Qt::Key_F11);
        shoot(w, QStringLiteral("fweb-html-obrazek.png"));
        w->findChild<QTabBar*>(QStringLiteral("FTab"))->setCurrentIndex(5);
        shoot(w, QStringLiteral("fweb-html-kategorie.png"));
        // The maximized state is cleared first so that the window can take its minimum size.
        w->setWindowState(Qt::WindowNoState);
        w->resize(w->minimumSize());
        shoot(w, QStringLiteral("fweb-html-nejmensi.png"));
        w->setGeometry(w->screen()->availableGeometry());
        w->setWindowState(Qt::WindowMaximized);
    }));
    ASSERT_TRUE(open(QStringLiteral("RTF|"), [&](FWeb* w) {
        Dialogs::setNextFileName(fixtures + QStringLiteral("rtf/wordpad_cs.rtf"));
        w->otevritSoubor();
        // With the same text as both ends, the search for the end starts where the first match
        // starts, so exactly this phrase is selected.
        ASSERT_FALSE(selectText(w, QStringLiteral("Svíčková na smetaně"), QStringLiteral("Svíčková na smetaně")).isEmpty());
        w->richText()->setFocus();
        press(Qt::Key_F2);
        shoot(w, QStringLiteral("fweb-rtf.png"));
    }));
    ASSERT_TRUE(open(QStringLiteral("TXT|"), [&](FWeb* w) {
        Dialogs::setNextFileName(fixtures + QStringLiteral("capture/knedliky-1250.txt"));
        w->otevritSoubor();
        // The selection runs from the start of the first text to the end of the first "sůl" found
        // after that start, across the lines between.
        ASSERT_FALSE(selectText(w, QStringLiteral("1 kg brambor"), QStringLiteral("sůl")).isEmpty());
        w->richText()->setFocus();
        press(Qt::Key_F3);
        shoot(w, QStringLiteral("fweb-txt.png"));
    }));
}

TEST_F(CaptureWindowFixture, DISABLED_ScreenshotOfAPageWithARecipe)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    ASSERT_TRUE(open(QStringLiteral("HTML|") + url(QStringLiteral("svickova-schema.html")), [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Svíčková na smetaně – Vaříme s babičkou")));
        // The picture arrives apart from the page's values, so a finished page is not enough for
        // the last shot, on tab 9.
        ASSERT_TRUE(waitFor([w] { return !w->obrazek().isNull(); }));
        w->findChild<QTabBar*>(QStringLiteral("FTab"))->setCurrentIndex(1);
        shoot(w, QStringLiteral("fweb-recept-ze-stranky.png"));
        w->findChild<QTabBar*>(QStringLiteral("FTab"))->setCurrentIndex(2);
        shoot(w, QStringLiteral("fweb-recept-ze-stranky-postup.png"));
        w->findChild<QTabBar*>(QStringLiteral("FTab"))->setCurrentIndex(9);
        shoot(w, QStringLiteral("fweb-recept-ze-stranky-obrazek.png"));
    }));
}
