#include "core/InstanceHandoff.h"
#include "core/Startup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

namespace {
// Sends from another thread while this one runs the receiving copy's event loop.
bool SendWhileListening(const QString& socket, const QStringList& files, int timeoutMs = 5000)
{
    QFuture<bool> sent = QtConcurrent::run([=] { return PredaniSouboru::Predat(socket, files, timeoutMs); });
    const QDeadlineTimer deadline(timeoutMs + 5000);
    while (!sent.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The receiver hands the files on from its next round of the event loop.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return sent.result();
}

TEST(InstanceHandoff, TheRunningCopyReceivesTheFilesInOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString socket = dir.filePath(QStringLiteral("h.socket"));
    QStringList received;
    PredaniSouboru::Prijemce prijemce([&](const QString& f) { received << f; });
    ASSERT_TRUE(prijemce.naslouchat(socket));

    const QString czech = dir.filePath(QStringLiteral("Nedělní oběd s přáteli.mvf"));
    ASSERT_TRUE(SendWhileListening(socket, {czech, dir.filePath(QStringLiteral("b.mvf"))}));
    EXPECT_EQ(received, QStringList({czech, dir.filePath(QStringLiteral("b.mvf"))}));

    // A relative name is the sender's: it arrives as an absolute path.
    received.clear();
    ASSERT_TRUE(SendWhileListening(socket, {QStringLiteral("relativni.mvf")}));
    EXPECT_EQ(received, QStringList({QDir::current().absoluteFilePath(QStringLiteral("relativni.mvf"))}));
}

TEST(InstanceHandoff, AModalWindowOpenedForTheFileOutlivesTheSender)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString socket = dir.filePath(QStringLiteral("h.socket"));
    QStringList received;
    PredaniSouboru::Prijemce prijemce([&](const QString& f) {
        received << f;
        // As the import wizard's modal loop does: the sender hangs up meanwhile.
        QEventLoop modal;
        QTimer::singleShot(300, &modal, &QEventLoop::quit);
        modal.exec();
    });
    ASSERT_TRUE(prijemce.naslouchat(socket));
    ASSERT_TRUE(SendWhileListening(socket, {QStringLiteral("/tmp/a.mvf")}));
    ASSERT_TRUE(SendWhileListening(socket, {QStringLiteral("/tmp/b.mvf")}));
    const QDeadlineTimer deadline(5000);
    while (received.size() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(received, QStringList({QStringLiteral("/tmp/a.mvf"), QStringLiteral("/tmp/b.mvf")}));
}

TEST(InstanceHandoff, NobodyListeningFailsAfterTheWait)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(PredaniSouboru::Predat(dir.filePath(QStringLiteral("none.socket")), {QStringLiteral("/a.mvf")}, 300));
}

TEST(InstanceHandoff, ASocketLeftByAKilledCopyIsTakenOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString socket = dir.filePath(QStringLiteral("h.socket"));
    {
        // A server that never closed: its socket file stays behind.
        QFile stale(socket);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    QStringList received;
    PredaniSouboru::Prijemce prijemce([&](const QString& f) { received << f; });
    ASSERT_TRUE(prijemce.naslouchat(socket));
    ASSERT_TRUE(SendWhileListening(socket, {QStringLiteral("/tmp/x.mvf")}));
    EXPECT_EQ(received, QStringList({QStringLiteral("/tmp/x.mvf")}));
}

TEST(InstanceHandoff, TheSocketLivesBesideTheInstanceLock)
{
    const QString lock = CestaZamkuInstance(QStringLiteral("/usr/bin/morvelina"));
    const QString socket = PredaniSouboru::CestaSoketu(QStringLiteral("/usr/bin/morvelina"));
    EXPECT_TRUE(lock.endsWith(QStringLiteral(".lock")));
    EXPECT_EQ(socket.chopped(QStringLiteral(".socket").size()), lock.chopped(QStringLiteral(".lock").size()));
    EXPECT_NE(socket, PredaniSouboru::CestaSoketu(QStringLiteral("/opt/other/morvelina")));
}
}
