/*
 * Checks how a second copy of the program hands its files to the running one over a local socket,
 * and where that socket and the instance lock are placed. Both ends run in one process: the
 * receiver lives on the main thread, which has to keep its event loop turning, while the sender
 * blocks on a worker thread. The receiver must be listening before anything is sent, and received
 * files reach the test through a callback. The last tests arrange folders with different owners,
 * modes and links and check which of them may hold the socket.
 */
#include "core/InstanceHandoff.h"
#include "support/ScopedEnvironment.h"
#include "core/Startup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes an empty file; false when it cannot.
bool Touch(const QString& path)
{
    // Opening for writing creates the file, and the destructor closes it. A relative name lands in
    // the current folder, which the test with "relativni.mvf" relies on.
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

// The folder's mode bits, as lstat gives them.
unsigned Mode(const QString& path)
{
    // lstat looks at a link itself and does not follow it. The mask drops the file type and keeps
    // the permission bits; a failed call gives 0, which no test expects as a mode.
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Sends `message` as it stands, from another thread, while this one runs the receiving copy's
// event loop; the answer, and whether the receiver then ended the connection.
struct RawAnswer {
    QByteArray answer;
    // It starts as false, so a sender that could not even connect does not pass as properly
    // closed.
    bool closed = false;
};
RawAnswer SendRawWhileListening(const QString& socketPath, const QByteArray& message)
{
    // The lambda copies the path and the message, so the worker holds no reference to the caller's
    // variables. The socket is created inside it because a QLocalSocket belongs to the thread that
    // made it, and its waitFor calls need no event loop there.
    QFuture<RawAnswer> sent = QtConcurrent::run([=] {
        RawAnswer result;
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (!socket.waitForConnected(5000))
            return result;
        socket.write(message);
        // A stream may deliver the answer in pieces, so reading goes on to the line feed, or until
        // five seconds pass with nothing new.
        while (!result.answer.contains('\n') && socket.waitForReadyRead(5000))
            result.answer += socket.readAll();
        // The state is asked first because the receiver may already have hung up, and
        // waitForDisconnected returns false on a socket that is no longer connected.
        result.closed = socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(5000);
        return result;
    });
    // The waits for the connection, the answer and the close are five seconds each, so fifteen
    // cover one of each.
    const QDeadlineTimer deadline(15000);
    // Waiting on the future here instead would stop the event loop, the receiver would not answer,
    // and the sender would run into its timeouts.
    while (!sent.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return sent.result();
}

// Sends from another thread while this one runs the receiving copy's event loop.
bool SendWhileListening(const QString& socket, const QStringList& files, int timeoutMs = 5000)
{
    QFuture<bool> sent = QtConcurrent::run([=] { return PredaniSouboru::Predat(socket, files, timeoutMs); });
    // Five seconds more than the sender's own limit, so a sender that gives up does so first and
    // its false is what gets returned.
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
    // Declared before the receiver, because the callback holds a reference to it and locals are
    // destroyed in reverse order.
    QStringList received;
    PredaniSouboru::Prijemce prijemce([&](const QString& f) { received << f; });
    ASSERT_TRUE(prijemce.naslouchat(socket));

    // Blanks and Czech letters in the name show that the path survives its way through the socket.
    const QString czech = dir.filePath(QStringLiteral("Nedělní oběd s přáteli.mvf"));
    ASSERT_TRUE(Touch(czech));
    ASSERT_TRUE(Touch(dir.filePath(QStringLiteral("b.mvf"))));
    ASSERT_TRUE(SendWhileListening(socket, {czech, dir.filePath(QStringLiteral("b.mvf"))}));
    EXPECT_EQ(received, QStringList({czech, dir.filePath(QStringLiteral("b.mvf"))}));

    // A relative name is the sender's: it arrives as an absolute path.
    received.clear();
    // The current folder belongs to the whole process. It is put back before the result is
    // asserted, because a failed ASSERT returns at once and would leave later tests in a deleted
    // folder.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ASSERT_TRUE(Touch(QStringLiteral("relativni.mvf")));
    const bool sent = SendWhileListening(socket, {QStringLiteral("relativni.mvf")});
    QDir::setCurrent(before);
    ASSERT_TRUE(sent);
    EXPECT_EQ(received, QStringList({dir.filePath(QStringLiteral("relativni.mvf"))}));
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
        // For 300 ms the callback does not return, while the nested loop keeps serving events. The
        // sender can finish and close its connection in that time, so the receiver must not depend
        // on the connection once the callback runs.
        QTimer::singleShot(300, &modal, &QEventLoop::quit);
        modal.exec();
    });
    ASSERT_TRUE(prijemce.naslouchat(socket));
    const QString a = dir.filePath(QStringLiteral("a.mvf"));
    const QString b = dir.filePath(QStringLiteral("b.mvf"));
    ASSERT_TRUE(Touch(a) && Touch(b));
    ASSERT_TRUE(SendWhileListening(socket, {a}));
    ASSERT_TRUE(SendWhileListening(socket, {b}));
    // The second file may be handed over later than the few extra rounds in the helper, so the
    // test waits for both. The comparison then also checks their order and that neither came
    // twice.
    const QDeadlineTimer deadline(5000);
    while (received.size() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(received, QStringList({a, b}));
}

TEST(InstanceHandoff, NobodyListeningFailsAfterTheWait)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Called straight on this thread, since there is no receiver here whose event loop has to run.
    // The last argument limits the wait to 300 ms.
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
        // An ordinary file is enough, because what matters is that the path is taken: a local
        // server cannot bind to a path that already exists. The receiver has to clear it away
        // before it can listen.
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    QStringList received;
    PredaniSouboru::Prijemce prijemce([&](const QString& f) { received << f; });
    ASSERT_TRUE(prijemce.naslouchat(socket));
    const QString x = dir.filePath(QStringLiteral("x.mvf"));
    ASSERT_TRUE(Touch(x));
    ASSERT_TRUE(SendWhileListening(socket, {x}));
    EXPECT_EQ(received, QStringList({x}));
}

TEST(InstanceHandoff, TheSocketLivesBesideTheInstanceLock)
{
    const QString lock = CestaZamkuInstance(QStringLiteral("/usr/bin/morvelina"));
    const QString socket = PredaniSouboru::CestaSoketu(QStringLiteral("/usr/bin/morvelina"));
    EXPECT_TRUE(lock.endsWith(QStringLiteral(".lock")));
    // Without their endings the two paths must be equal, so the lock and the socket are found from
    // the same program path. The next check wants a different path for another installation, which
    // keeps its files apart from this one's.
    EXPECT_EQ(socket.chopped(QStringLiteral(".socket").size()), lock.chopped(QStringLiteral(".lock").size()));
    EXPECT_NE(socket, PredaniSouboru::CestaSoketu(QStringLiteral("/opt/other/morvelina")));
}

TEST(InstanceHandoff, TheReceiverTakesAFewAbsolutePathsOfFilesThatExist)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString socket = dir.filePath(QStringLiteral("h.socket"));
    QStringList received;
    PredaniSouboru::Prijemce prijemce([&](const QString& f) { received << f; });
    ASSERT_TRUE(prijemce.naslouchat(socket));

    const QString file = dir.filePath(QStringLiteral("recept.mvf"));
    ASSERT_TRUE(Touch(file));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("slozka")));
    // A file whose name is no UTF-8: the receiver would open another name than the one sent.
    const QByteArray latin = QFile::encodeName(dir.path()) + "/gul\xe1\xa8.mvf";
    // Made with open() from raw bytes, since these bytes are not valid UTF-8 and would not survive
    // the way through a QString.
    const int fd = ::open(latin.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // A relative name means nothing to the receiver, whatever its own folder holds.
    const QString before = QDir::currentPath();
    // The folder that holds "recept.mvf" becomes the current one, so the relative row would find a
    // real file if the receiver resolved it. Its refusal then comes from the name being relative.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // /dev/null exists but is not a regular file. The last row is a valid path followed by a zero
    // byte and "x"; its length is given because a C string would end at the zero, and system calls
    // would stop there too and open "recept.mvf".
    const struct {
        QByteArray line;
        bool taken;
    } cases[] = {
        {file.toUtf8(), true},
        {"recept.mvf", false},
        {dir.filePath(QStringLiteral("neni.mvf")).toUtf8(), false},
        {dir.filePath(QStringLiteral("slozka")).toUtf8(), false},
        {"/dev/null", false},
        {latin, false},
        {file.toUtf8() + QByteArray("\0x", 2), false},
    };
    for (const auto& c : cases) {
        received.clear();
        // One path to a line, and an empty line ends the message.
        const RawAnswer sent = SendRawWhileListening(socket, c.line + "\n\n");
        // The answer is "ok" for refused lines too: it confirms that the message was read, not
        // that a file was taken.
        EXPECT_EQ(sent.answer, "ok\n") << c.line.constData();
        EXPECT_TRUE(sent.closed) << c.line.constData();
        EXPECT_EQ(received, c.taken ? QStringList({QString::fromUtf8(c.line)}) : QStringList()) << c.line.constData();
    }
    QDir::setCurrent(before);

    // Twelve files in one message: the first eight.
    QByteArray message;
    QStringList twelve;
    for (int i = 0; i < 12; ++i) {
        twelve << dir.filePath(QStringLiteral("r%1.mvf").arg(i));
        ASSERT_TRUE(Touch(twelve.last()));
        // Each path brings its own line feed, so the one added on sending makes the empty line at
        // the end.
        message += twelve.last().toUtf8() + '\n';
    }
    received.clear();
    EXPECT_EQ(SendRawWhileListening(socket, message + '\n').answer, "ok\n");
    // Files r0 to r7 are taken in the order sent, and the other four are dropped without an error.
    // The limit is also checked as a number, since this comparison alone would follow any change
    // of the constant.
    EXPECT_EQ(received, twelve.mid(0, PredaniSouboru::kNejviceSouboru));
    EXPECT_EQ(PredaniSouboru::kNejviceSouboru, 8);
}

TEST(InstanceHandoff, AFolderOnlyTheUserCanEnter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = dir.filePath(QStringLiteral("nova"));
    // The folder does not exist yet, so the call makes it as well as judging it. The second call
    // has to accept what the first one made.
    EXPECT_TRUE(PredaniSouboru::JeSoukromaSlozka(fresh));
    EXPECT_EQ(Mode(fresh), 0700u);
    EXPECT_TRUE(PredaniSouboru::JeSoukromaSlozka(fresh)) << "found again";

    const QString open = dir.filePath(QStringLiteral("otevrena"));
    ASSERT_TRUE(QDir().mkdir(open));
    // The mode is set with chmod because the umask would take bits away from a folder just made.
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    EXPECT_FALSE(PredaniSouboru::JeSoukromaSlozka(open));
    // Here other users are shut out but the group may still enter, and that is already too much.
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0750), 0);
    EXPECT_FALSE(PredaniSouboru::JeSoukromaSlozka(open));

    const QString link = dir.filePath(QStringLiteral("odkaz"));
    // The link points to the folder accepted above, so it is refused for being a link and not for
    // what it leads to.
    ASSERT_TRUE(QFile::link(fresh, link));
    EXPECT_FALSE(PredaniSouboru::JeSoukromaSlozka(link));

    const QString file = dir.filePath(QStringLiteral("soubor"));
    ASSERT_TRUE(Touch(file));
    EXPECT_FALSE(PredaniSouboru::JeSoukromaSlozka(file));
    EXPECT_FALSE(PredaniSouboru::JeSoukromaSlozka(QString()));

    // Placed last, because GTEST_SKIP returns from the test: the checks above have run by then for
    // an ordinary user too.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder of another user needs root to make";
    const QString foreign = dir.filePath(QStringLiteral("cizi"));
    ASSERT_TRUE(QDir().mkdir(foreign));
    // With mode 0700 the folder differs from an accepted one in its owner alone.
    ASSERT_EQ(::chmod(QFile::encodeName(foreign).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    EXPECT_FALSE(PredaniSouboru::JeSoukromaSlozka(foreign));
}

TEST(InstanceHandoff, WithoutARuntimeFolderOnlyAPrivateFolderOfTheUserTakesTheSocket)
{
    // No runtime folder from the session, and the one Qt would make in the temporary folder
    // taken by a file: Qt gives none, and the program's own folder there is the fallback.
    QTemporaryDir tmp;
    QTemporaryDir cache;
    ASSERT_TRUE(tmp.isValid() && cache.isValid());
    const Environment noRuntime("XDG_RUNTIME_DIR", QByteArray());
    const Environment tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    const Environment cacheHome("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    // Qt's own fallback is a folder named "runtime-" plus the user name in the temporary folder.
    // The name is looked up so that a file can be put exactly there.
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(Touch(tmp.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name))));
    const QString own = tmp.filePath(QStringLiteral("morvelina-") + QString::number(::geteuid()));
    const QString elsewhere = tmp.filePath(QStringLiteral("soukroma"));
    // This makes a folder that passes on its own. The link case points to it later, so a refusal
    // there is due to the link.
    ASSERT_TRUE(PredaniSouboru::JeSoukromaSlozka(elsewhere));
    const QString exe = QStringLiteral("/usr/bin/morvelina");

    // In the first case nothing stands at the path and the program makes the folder itself. In the
    // others something is already there that it must not use.
    enum Made { Nothing, OpenToAll, OtherUser, LinkToPrivate };
    const struct {
        Made made;
        bool used;
    } cases[] = {{Nothing, true}, {OpenToAll, false}, {OtherUser, false}, {LinkToPrivate, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.made));
        // The order matters after a link: remove() takes away the link itself, whereas clearing
        // the folder through it would empty its target. On a real folder remove() fails without
        // harm, and the next line deletes it.
        QFile::remove(own);
        QDir(own).removeRecursively();
        const QByteArray path = QFile::encodeName(own);
        if (c.made == OpenToAll || c.made == OtherUser) {
            ASSERT_TRUE(QDir().mkdir(own));
            ASSERT_EQ(::chmod(path.constData(), c.made == OpenToAll ? 0777 : 0700), 0);
        }
        if (c.made == OtherUser) {
            // Leaves out this row alone; GTEST_SKIP would end the test and drop the link case
            // after it.
            if (::geteuid() != 0)
                continue; // another user's folder needs root to make
            ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
        }
        if (c.made == LinkToPrivate) {
            ASSERT_TRUE(QFile::link(elsewhere, own));
        }

        // Asked only after the folder is arranged, because the answer depends on what stands there
        // at that moment.
        const QString socket = PredaniSouboru::CestaSoketu(exe);
        const QString lock = CestaZamkuInstance(exe);
        if (c.used) {
            // The folder did not exist before, so this row also checks that it was made, with mode
            // 0700, and that socket and lock share it.
            EXPECT_EQ(PredaniSouboru::SlozkaBehu(), own);
            EXPECT_EQ(QFileInfo(socket).path(), own);
            EXPECT_EQ(QFileInfo(lock).path(), own);
            EXPECT_EQ(Mode(own), 0700u);
            continue;
        }
        // No hand-over: nobody listens, nothing is sent; the lock goes where nobody else writes.
        EXPECT_EQ(PredaniSouboru::SlozkaBehu(), QString());
        // An empty path stands for "no hand-over"; listening and sending must both return false
        // for it, as checked below.
        EXPECT_EQ(socket, QString());
        // The slash keeps a neighbouring folder whose name merely begins like the cache folder
        // from passing.
        EXPECT_TRUE(lock.startsWith(cache.path() + QLatin1Char('/'))) << lock.toStdString();
        PredaniSouboru::Prijemce prijemce([](const QString&) {});
        EXPECT_FALSE(prijemce.naslouchat(socket));
        EXPECT_FALSE(PredaniSouboru::Predat(socket, {cache.path()}, 100));
        // Nothing may have been left in the refused folder. QDir::System is needed because sockets
        // are not listed without it. In the link case the listing shows the target, so it also
        // proves that nothing was written through the link.
        EXPECT_EQ(QDir(own).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
    }
    // The last row leaves a link behind, and this removes the link without touching the folder it
    // points to.
    QFile::remove(own);
}
}
