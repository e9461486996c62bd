/*
 * Drives the real capture window from a test, with its pages coming from a local server. SetUp
 * starts the server, fills the database and registers the window before the main window appears,
 * and TearDown removes the windows before the server and the program folder. A test hands its
 * steps to open or whenShown, where a timer finds the window, runs the steps inside the opener's
 * event loop and hides the window again. Within the steps, the helpers wait by running events,
 * select text in the browser or the text box, and send keys to the focused widget.
 */
#include "CaptureWindowFixture.h"
#include "support/ActiveWindow.h"

#include "ExchangeSupport.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "core/WindowRegistry.h"
#include "capture/CaptureWindowSetup.h"
#include "capture/FWeb.h"
#include "capture/FWebProhlizec.h"
#include "mainwindow/FMain.h"
#include "support/Seed.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>

#include <memory>

// A failed ASSERT here ends SetUp early; GoogleTest then skips the test body but still calls
// TearDown.
void CaptureWindowFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    startCore();
    ASSERT_TRUE(m_server.start());
    for (const char* file : {"recept-utf8.html", "recept-1250.html", "recept-obrazek.html", "svickova-schema.html"})
        ASSERT_TRUE(
            m_server.put(QString::fromLatin1(file), ReadAll(QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/capture/")
                                                            + QString::fromLatin1(file))));
    // The PNG is built in memory once and served under two names, so both addresses give the same
    // 600 by 300 picture.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture(600, 300).save(&buffer, "PNG");
    ASSERT_TRUE(m_server.put(QStringLiteral("kolac.png"), png));
    ASSERT_TRUE(m_server.put(QStringLiteral("svickova.png"), png));
    // An empty zip archive: the browser would download it.
    ASSERT_TRUE(m_server.put(QStringLiteral("recepty.zip"), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')));

    SeedRecipes({Recipe(QStringLiteral("R01"), QStringLiteral("Česnečka"), 2, 15, 1, 2, false, true, false, 40000)});
    // The first web link of the tree leads to the local page.
    ExecOrFail(QStringLiteral("UPDATE Web SET Odkaz = ") + HodnotaSQL(url(QStringLiteral("recept-utf8.html")))
               + QStringLiteral(" WHERE ID = '1'"));
    for (int slot = 7; slot <= 10; ++slot)
        Konfigurace(slot) = QStringLiteral("True");
    Okna::zapomenout();
    RegistraceOknaZachyceni();
    Dialogs::clear();
    // The clipboard outlives a single test, so what an earlier one copied is removed.
    QApplication::clipboard()->clear();
    m = FMain::instance();
    m->show();
    QApplication::processEvents();
}

// The windows go before the server, so no open page loses it while loading. m is cleared because
// FMain::destroy leaves it pointing at nothing.
void CaptureWindowFixture::TearDown()
{
    FWeb::unload();
    FMain::destroy();
    m = nullptr;
    Okna::zapomenout();
    m_server.stop();
    ProgramFolderFixture::TearDown();
}

// The timer starts before opener is called, because opener is expected to stay in its own event
// loop while the window is shown. If it returned at once, no tick would have run and the result
// would be false.
bool CaptureWindowFixture::whenShown(const std::function<void()>& opener, const std::function<void(FWeb*)>& steps)
{
    auto ran = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, steps, started, ran] {
        FWeb* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* web = qobject_cast<FWeb*>(top); web && web->isVisible())
                w = web;
        if (!w) {
            // Without a visible window for 20 seconds the timer gives up, and ran stays false.
            if (started->elapsed() > 20000)
                timer->deleteLater();
            return;
        }
        // The offscreen platform has no window manager to activate a dialog shown again.
        if (!w->isActiveWindow() && started->elapsed() < 15000) {
            // Activation is asked for again at each 10 ms tick. From 15000 ms after the start, the
            // steps run even if the window never became active.
            MakeActiveWindow(w);
            return;
        }
        // The steps run the event loop themselves, so a timer still going would start them a
        // second time inside the first run.
        timer->stop();
        // Deleting the timer directly would destroy this lambda while it is running.
        timer->deleteLater();
        steps(w);
        *ran = true;
        // The steps may have unloaded the window, so its existence is checked before w is touched.
        // Hiding a modal dialog ends its loop, which lets opener return.
        if (FWeb::exists() && w->isVisible())
            w->hide();
    });
    timer->start();
    opener();
    return *ran;
}

bool CaptureWindowFixture::open(const QString& argument, const std::function<void(FWeb*)>& steps)
{
    return whenShown([argument] { Okna::otevrit(QStringLiteral("FWeb"), argument); }, steps);
}

// The condition is tested before the clock, so one that already holds returns without waiting.
bool CaptureWindowFixture::waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        // qWait processes events; a plain sleep would hold back the very callbacks the condition
        // waits for.
        QTest::qWait(10);
    }
    return true;
}

// The title can be known while the page is still loading, so both signs are needed.
bool CaptureWindowFixture::waitForPage(FWeb* w, const QString& title)
{
    return waitFor([w, title] { return w->prohlizec()->title() == title && !w->prohlizec()->zaneprazdnen(); });
}

// The id is placed inside a quoted script string, so it must contain no quote or backslash.
QString CaptureWindowFixture::selectElement(FWeb* w, const QString& id)
{
    // These are shared with the callback, which may still arrive after a timeout has ended this
    // function.
    auto result = std::make_shared<QString>();
    auto done = std::make_shared<bool>(false);
    w->prohlizec()->view()->page()->runJavaScript(
        QStringLiteral("(function(){var e=document.getElementById('%1');var r=document.createRange();"
                       "r.selectNodeContents(e);var s=window.getSelection();s.removeAllRanges();s.addRange(r);"
                       "return s.toString();})()")
            .arg(id),
        QWebEngineScript::ApplicationWorld, [result, done](const QVariant& v) {
            *result = v.toString();
            *done = true;
        });
    // An empty result must stop here: it would match a view with nothing selected and pass for
    // success.
    if (!waitFor([done] { return *done; }) || result->isEmpty())
        return QString();
    // The view learns of the selection a moment later.
    if (!waitFor([w, result] { return w->prohlizec()->selectedText() == *result; }, 5000))
        return QString();
    return *result;
}

// The position is relative to the visible part of the page, so it changes with scrolling.
QRect CaptureWindowFixture::elementRect(FWeb* w, const QString& id)
{
    auto rect = std::make_shared<QRect>();
    auto done = std::make_shared<bool>(false);
    w->prohlizec()->view()->page()->runJavaScript(
        QStringLiteral("(function(){var e=document.getElementById('%1');if(!e)return [];"
                       "var r=e.getBoundingClientRect();return [r.left, r.top, r.width, r.height];})()")
            .arg(id),
        QWebEngineScript::ApplicationWorld, [rect, done](const QVariant& v) {
            const QVariantList l = v.toList();
            // A missing element gives an empty list, so the rectangle stays invalid, as it does
            // after a timeout.
            if (l.size() == 4)
                *rect = QRect(l[0].toInt(), l[1].toInt(), l[2].toInt(), l[3].toInt());
            *done = true;
        });
    waitFor([done] { return *done; });
    return *rect;
}

QString CaptureWindowFixture::selectText(FWeb* w, const QString& from, const QString& to)
{
    QTextDocument* doc = w->richText()->document();
    const QTextCursor start = doc->find(from);
    // The search begins at the start of the first match, not its end, so equal texts find the same
    // place. The 0 merely avoids asking a null cursor for a position.
    const QTextCursor end = doc->find(to, start.isNull() ? 0 : start.selectionStart());
    if (start.isNull() || end.isNull())
        return QString();
    QTextCursor c(doc);
    c.setPosition(start.selectionStart());
    // KeepAnchor leaves the anchor at the start and moves the other end, which makes the
    // selection.
    c.setPosition(end.selectionEnd(), QTextCursor::KeepAnchor);
    w->richText()->setTextCursor(c);
    return c.selection().toPlainText();
}

void CaptureWindowFixture::press(int key)
{
    // The function keys belong to the active window.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && !modal->isActiveWindow()) {
        MakeActiveWindow(modal);
        waitFor([modal] { return modal->isActiveWindow(); }, 5000);
    }
    // The focus is read after the activation above, since activating a window can change it.
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QTest::keyClick(target, Qt::Key(key));
    QApplication::processEvents();
}

// The column name goes into the statement unquoted, while the id is turned into an SQL value.
QString CaptureWindowFixture::column(const QString& id, const QString& name)
{
    return VariantText(
        ProvedeniSQL(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM Recepty WHERE ID = ") + HodnotaSQL(id)));
}

QImage CaptureWindowFixture::picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(0xF2, 0xC1, 0x6A));
    g.setColorAt(1, QColor(0xA8, 0x55, 0x1E));
    // A new QImage holds undefined pixels, so the gradient covers all of it first.
    p.fillRect(image.rect(), g);
    p.setBrush(QColor(0xFF, 0xF4, 0xDD));
    p.setPen(Qt::NoPen);
    // For 600 by 300 the ellipse lies in a box at 150, 50 that is 300 wide and 200 high.
    p.drawEllipse(QRect(w / 4, h / 6, w / 2, h * 2 / 3));
    return image;
}
