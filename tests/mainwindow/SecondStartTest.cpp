// A second start of the program brings the running copy's main window to the front: shown
// again when minimised, keeping its maximised size, whether it hands over a package or nothing.
#include "MainWindowFixture.h"

#include "core/InstanceHandoff.h"
#include "mainwindow/SecondStart.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// Sends from another thread, as the second copy does, while this one runs the window's events.
bool SendWhileListening(const QString& socket, const QStringList& files)
{
    QFuture<bool> sent = QtConcurrent::run([=] { return PredaniSouboru::Predat(socket, files, 5000); });
    const QDeadlineTimer deadline(10000);
    while (!sent.isFinished() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return sent.result();
}
}

using SecondStart = MainWindowFixture;

TEST_F(SecondStart, BringsTheWindowToTheFrontKeepingItsSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString socket = dir.filePath(QStringLiteral("h.socket"));
    const QString package = dir.filePath(QStringLiteral("Nedělní obědy.mvf"));
    QFile f(package);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // As the program's own receiver: the window to the front, then the file to the import.
    QStringList received;
    PredaniSouboru::Prijemce receiver([&](const QString& file) {
        DopreduOkno(w);
        received << file;
    });
    ASSERT_TRUE(receiver.naslouchat(socket));
    DopreduPriPredani(receiver);

    const Qt::WindowStates sizeStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    struct Case {
        const char* name;
        Qt::WindowStates before;
        bool withPackage;
        Qt::WindowStates after;
    } cases[] = {
        {"minimised, started from the desktop entry", Qt::WindowMinimized, false, Qt::WindowNoState},
        {"minimised while maximised, started from the desktop entry", Qt::WindowMinimized | Qt::WindowMaximized, false,
         Qt::WindowMaximized},
        {"minimised, a package handed over", Qt::WindowMinimized, true, Qt::WindowNoState},
        {"maximised, a package handed over", Qt::WindowMaximized, true, Qt::WindowMaximized},
        {"minimised while maximised, a package handed over", Qt::WindowMinimized | Qt::WindowMaximized, true,
         Qt::WindowMaximized},
        {"full screen, a package handed over", Qt::WindowFullScreen, true, Qt::WindowFullScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->setWindowState(c.before);
        QApplication::processEvents();
        ASSERT_EQ(w->windowState() & sizeStates, c.before);
        received.clear();
        const QStringList files = c.withPackage ? QStringList{package} : QStringList{};
        ASSERT_TRUE(SendWhileListening(socket, files));
        EXPECT_EQ(w->windowState() & sizeStates, c.after);
        EXPECT_FALSE(w->isMinimized());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(received, files);
    }
}
