// Downloads against a real HTTP server on 127.0.0.1, started and stopped by the test.
#include "core/Online.h"
#include "support/HttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Byte i is the low byte of i * 7 + i / 251: 0 for i = 0, 7 for i = 1, 222 for i = 251. The second
// term breaks the repetition after 256 bytes (i = 256 gives 1, not 0), so a shifted or doubled
// block changes the result. The product fits an int up to about 306 million bytes.
QByteArray content(int size)
{
    QByteArray b;
    b.reserve(size);
    for (int i = 0; i < size; ++i)
        b.append(static_cast<char>((i * 7 + i / 251) & 0xff));
    return b;
}

// A file that cannot be opened gives a marker text, so it is not mistaken for an empty one.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class Download : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.start());
        ASSERT_TRUE(m_server.put(QStringLiteral("recepty.mvf"), content(5000)));
        m_target = m_local.filePath(QStringLiteral("recepty.mvf"));
        // A good file from an earlier download, which only a complete new one may replace.
        QFile f(m_target);
        // The file object closes when SetUp ends, which writes the text to disk before the test
        // body starts.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dřívější balíček");
    }
    // Whatever lies beside the target counts, hidden files included, so a partial download under
    // another name is found.
    QStringList leftovers() const
    {
        QStringList files = QDir(m_local.path()).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral("recepty.mvf"));
        return files;
    }

    HttpServer m_server;
    QTemporaryDir m_local;
    QString m_target;
};
}

TEST_F(Download, CompleteFileOfTheExpectedSizeArrivesInOneAttempt)
{
    // The result is the text "True" or "False", not a bool, and the expected size is passed as
    // text too.
    EXPECT_EQ(StazeniSouboru(m_server.url(QStringLiteral("recepty.mvf")), m_target, QStringLiteral("5000")),
              QStringLiteral("True"));
    EXPECT_EQ(read(m_target), content(5000));
    EXPECT_EQ(m_server.requests(QStringLiteral("recepty.mvf"), 1), 1);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
}

TEST_F(Download, WithoutAnExpectedSizeAnyLengthIsComplete)
{
    EXPECT_EQ(StazeniSouboru(m_server.url(QStringLiteral("recepty.mvf")), m_target, QString()), QStringLiteral("True"));
    EXPECT_EQ(read(m_target), content(5000));
    EXPECT_EQ(m_server.requests(QStringLiteral("recepty.mvf"), 1), 1);
}

// One byte of difference, 4999 against 5000, is enough to reject the download. The server's count
// shows that the attempts were really made, and the old content shows that none of them reached
// the target.
TEST_F(Download, WrongSizeIsTriedThreeTimesAndKeepsTheEarlierFile)
{
    EXPECT_EQ(StazeniSouboru(m_server.url(QStringLiteral("recepty.mvf")), m_target, QStringLiteral("4999")),
              QStringLiteral("False"));
    EXPECT_EQ(read(m_target), QByteArray("dřívější balíček"));
    EXPECT_EQ(m_server.requests(QStringLiteral("recepty.mvf"), Online::kAttempts), Online::kAttempts);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
}

// The single request shows that a missing file is not tried again, unlike a wrong size.
TEST_F(Download, NotFoundFailsAtOnceAndKeepsTheEarlierFile)
{
    EXPECT_EQ(StazeniSouboru(m_server.url(QStringLiteral("chybi.mvf")), m_target, QString()), QStringLiteral("False"));
    EXPECT_EQ(read(m_target), QByteArray("dřívější balíček"));
    EXPECT_EQ(m_server.requests(QStringLiteral("chybi.mvf"), 1), 1);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(Download, ServerGoneFailsQuicklyAndKeepsTheEarlierFile)
{
    // The address is taken while the server still runs, because it is stopped before the download
    // starts.
    const QString url = m_server.url(QStringLiteral("recepty.mvf"));
    m_server.stop();
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(StazeniSouboru(url, m_target, QStringLiteral("5000")), QStringLiteral("False"));
    // The constant is in seconds and the timer in milliseconds. A refused connection has to end
    // the call before the connection timeout would.
    EXPECT_LT(t.elapsed(), Online::kConnectTimeout * 1000);
    EXPECT_EQ(read(m_target), QByteArray("dřívější balíček"));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(Download, UnwritableTargetOrOtherSchemeFails)
{
    // The folder in this target does not exist, so the file cannot be created although the
    // download itself is possible.
    EXPECT_EQ(StazeniSouboru(m_server.url(QStringLiteral("recepty.mvf")), m_local.filePath(QStringLiteral("není/x.mvf")),
                             QString()),
              QStringLiteral("False"));
    // The source exists and is readable, so the failure below comes from the file scheme and not
    // from a missing file.
    const QString source = m_local.filePath(QStringLiteral("zdroj.txt"));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("místní soubor");
    f.close();
    EXPECT_EQ(StazeniSouboru(QStringLiteral("file://") + source, m_target, QString()), QStringLiteral("False"));
    EXPECT_EQ(read(m_target), QByteArray("dřívější balíček"));
}

TEST(FileSize, GivesTheLengthAsText)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("prazdny"));
    QFile e(empty);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    const QString full = dir.filePath(QStringLiteral("plny"));
    QFile f(full);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content(123456));
    f.close();
    // An empty path and a missing file both give an empty text, while an existing file without
    // content gives "0"; callers can tell the two apart.
    EXPECT_EQ(VelikostSouboru(QString()), QString(QLatin1String("")));
    EXPECT_EQ(VelikostSouboru(empty), QStringLiteral("0"));
    EXPECT_EQ(VelikostSouboru(full), QStringLiteral("123456"));
    EXPECT_EQ(VelikostSouboru(dir.filePath(QStringLiteral("neni"))), QString(QLatin1String("")));
}

TEST(Version, ComparesMajorAndMinorAsNumbers)
{
    // The table below is written relative to 1.7. When the program's version changes, the test
    // stops here until the cases are adapted.
    ASSERT_STREQ(MORVELINA_VERSION, "1.7");
    struct Case {
        const char* version;
        bool newer;
        bool valid;
    };
    // "1.10" is newer because 10 is greater than 7, though as text or as a decimal it would come
    // before 1.7. Surrounding white space and a third part are accepted; a missing or non-numeric
    // minor part makes the text invalid, and then the answer is not newer.
    const Case cases[] = {{"1.8", true, true},   {"2.0", true, true},   {"1.10", true, true}, {"1.7", false, true},
                          {"1.6", false, true},  {"0.9", false, true},  {"0.8", false, true}, {" 1.8\r\n", true, true},
                          {"2.0.1", true, true}, {"abc", false, false}, {"1", false, false},  {"1.x", false, false},
                          {"", false, false}};
    for (const Case& c : cases) {
        // The flag starts as the opposite of the expected value, so the check passes only if the
        // function really sets it.
        bool ok = !c.valid;
        EXPECT_EQ(NovejsiVerze(QString::fromUtf8(c.version), &ok), c.newer) << c.version;
        EXPECT_EQ(ok, c.valid) << c.version;
    }
}

TEST(Connected, NeedsADefaultRouteOutsideLoopback)
{
    const QString head = QStringLiteral(
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n");
    // A default route has a zero destination and mask. Flags 0003 combine the bits for up (1) and
    // gateway (2).
    const QString v4Default = head
                              + QStringLiteral("eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                                               "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n");
    const QString v4Lan = head + QStringLiteral("eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n");
    // Flags 0002 lack the up bit, so this otherwise complete default route must not count.
    const QString v4Down = head + QStringLiteral("eth0\t00000000\t0100A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n");
    const QString v6Default = QStringLiteral(
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fe800000000000000000000000000001 00000400 "
        "00000001 00000000 00000003 wlan0\n");
    // The destination is zero with prefix length 00, as in a default route, but the interface is
    // lo and the up bit is missing.
    const QString v6LoReject = QStringLiteral(
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 ffffffff "
        "00000001 00000000 00200200       lo\n");
    struct Case {
        const char* name;
        QString v4, v6;
        bool connected;
    };
    // The IPv6 default route is paired with a purely local IPv4 table, so the positive answer can
    // come only from the second argument.
    const Case cases[] = {
        {"ipv4 default route", v4Default, QString(), true}, {"only the local network", v4Lan, QString(), false},
        {"default route not up", v4Down, QString(), false}, {"ipv6 default route", v4Lan, v6Default, true},
        {"loopback reject route", head, v6LoReject, false}, {"nothing at all", QString(), QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaVychoziTrasu(c.v4, c.v6), c.connected) << c.name;
}
