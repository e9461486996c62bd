// The server of the phone pages on a home network: what an unfriendly neighbour on the same Wi-Fi
// might send is refused or served within limits, and the server keeps serving the phone.
#include "RawHttp.h"
#include "phone/PhoneServer.h"
#include "support/LocalPort.h"

#include <QElapsedTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QSet>
#include <atomic>
#include <gtest/gtest.h>

namespace {
// Each test gets a running server with one page and one style sheet. The server asks m_cas for the
// time, so tests of the rate limit and of the idle hour move the clock by hand. The time limit of
// a connection runs in real time and is therefore cut to a second.
class PhoneServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_limity.casovyLimitSpojeniS = 1;
        m_server = std::make_unique<PhoneServer>(m_limity, [this] { return m_cas.load(); });
        // The empty name is the page found at the token's own path.
        m_server->nastavitObsah({{QString(), {"<!DOCTYPE html><p>Suroviny</p>", "text/html; charset=utf-8"}},
                                 {QStringLiteral("styl.css"), {"body{}", "text/css"}}});
        const int port = FreeLocalPort();
        ASSERT_GT(port, 0);
        // Another program can take the port between the search and the start, so 30 more may be
        // tried. That is why m_port is read from the server afterwards.
        ASSERT_TRUE(m_server->spustit({QStringLiteral("127.0.0.1")}, static_cast<quint16>(port),
                                      static_cast<quint16>(std::min(port + 30, 65535))));
        m_port = m_server->port();
        // The token has to be read after spustit(), which makes a new one at each start.
        m_koren = '/' + m_server->token().toLatin1() + '/';
    }
    // Called after refused requests to show that they did no harm. It is a visit itself: it counts
    // the device and starts the idle hour again, so its place in a test matters.
    void expectStillServing()
    {
        const RawReply r = RawGet(m_port, m_koren);
        EXPECT_EQ(r.status, 200);
        EXPECT_TRUE(r.body.contains("Suroviny"));
    }

    PhoneServer::Limity m_limity;
    // Declared before m_server and so destroyed after it, because the server's clock function
    // reads it. It is atomic so that it can be read on another thread while a test moves it. The
    // unit is milliseconds.
    std::atomic<qint64> m_cas{1'000'000};
    std::unique_ptr<PhoneServer> m_server;
    quint16 m_port = 0;
    QByteArray m_koren;
};

TEST_F(PhoneServerTest, ServesTheChosenFilesWithAStrictPolicy)
{
    const RawReply r = RawGet(m_port, m_koren);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.header("Content-Type"), "text/html; charset=utf-8");
    const QByteArray csp = r.header("Content-Security-Policy");
    EXPECT_TRUE(csp.startsWith("default-src 'none'")) << csp.constData();
    EXPECT_TRUE(csp.contains("script-src 'self'"));
    EXPECT_TRUE(csp.contains("connect-src 'none'"));
    // Rules out 'unsafe-inline' and 'unsafe-eval' alike, so the pages can only use scripts kept in
    // files of their own.
    EXPECT_FALSE(csp.contains("unsafe"));
    EXPECT_EQ(r.header("X-Content-Type-Options"), "nosniff");
    // The token is part of the address, and a Referer header would pass it on to another site.
    EXPECT_EQ(r.header("Referrer-Policy"), "no-referrer");
    EXPECT_EQ(RawGet(m_port, m_koren + "styl.css").body, "body{}");
    // HEAD tells the headers and nothing else.
    const RawReply head = RawGet(m_port, m_koren, "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());
    EXPECT_FALSE(head.header("Content-Security-Policy").isEmpty());
}

TEST_F(PhoneServerTest, TokensAre128RandomBitsMadeAnewForEachServer)
{
    QSet<QString> tokens;
    for (int i = 0; i < 200; ++i) {
        const QString t = NovyTokenNaMobil();
        // 16 bytes are 128 bits. At 6 bits a character that is 21.3, so 22 characters without
        // padding.
        EXPECT_EQ(QByteArray::fromBase64(t.toLatin1(), QByteArray::Base64UrlEncoding).size(), 16);
        EXPECT_EQ(t.size(), 22);
        tokens.insert(t);
    }
    EXPECT_EQ(tokens.size(), 200);
    const QString first = m_server->token();
    // Started again on the very same port, so the 404 below comes from a live server that no
    // longer knows the old token, not from a closed port.
    ASSERT_TRUE(m_server->spustit({QStringLiteral("127.0.0.1")}, m_port, m_port));
    EXPECT_NE(m_server->token(), first);
    EXPECT_EQ(RawGet(m_port, '/' + first.toLatin1() + '/').status, 404);
}

TEST_F(PhoneServerTest, WrongTokensAndPathsOutsideTheChosenFilesAreNotFound)
{
    QByteArray jiny = m_koren;
    // Index 0 is the slash, so this is the token's fifth character. Choosing between two letters
    // makes sure that it really changes.
    jiny[5] = jiny[5] == 'A' ? 'B' : 'A';
    // Besides climbing out of the folder, plain or percent-encoded, the list has near misses: the
    // token without its last slash, half a token, a name in capitals and "./styl.css". Paths are
    // taken as they are sent, so a form that would lead to a served file after tidying up is not
    // found either.
    const QByteArray paths[] = {
        "/",
        "/index.html",
        jiny,
        m_koren.left(m_koren.size() - 1),
        m_koren.left(12) + "/",
        m_koren + "../../../../etc/passwd",
        m_koren + "..%2f..%2f..%2fetc%2fpasswd",
        m_koren + "%2e%2e/%2e%2e/etc/passwd",
        "/../../../../etc/passwd",
        m_koren + "/etc/passwd",
        m_koren + "styl.css/../../etc/passwd",
        m_koren + "./styl.css",
        m_koren + "STYL.CSS",
        m_koren + "%00../etc/passwd",
        m_koren + "..\\..\\etc\\passwd",
        "/" + m_koren,
    };
    for (const QByteArray& path : paths) {
        const RawReply r = RawGet(m_port, path);
        EXPECT_EQ(r.status, 404) << path.constData();
        // "root:" would come from the system's password file and "Suroviny" from the page itself.
        EXPECT_FALSE(r.body.contains("root:")) << path.constData();
        EXPECT_FALSE(r.body.contains("Suroviny")) << path.constData();
    }
    // This has to come before expectStillServing(), whose own visit would make the count 1.
    EXPECT_EQ(m_server->pocetZarizeni(), 0);
    expectStillServing();
}

TEST_F(PhoneServerTest, OnlyGetAndHeadAreAnswered)
{
    // The path is right, token included, so the method alone is the reason for the refusal.
    for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS", "TRACE", "CONNECT"}) {
        const RawReply r = RawGet(m_port, m_koren, method);
        EXPECT_EQ(r.status, 405) << method;
        EXPECT_EQ(r.header("Allow"), "GET, HEAD") << method;
    }
    expectStillServing();
}

TEST_F(PhoneServerTest, RequestsOfTenMegabytesAreRefusedUnread)
{
    const QByteArray ten(10 * 1024 * 1024, 'x');
    struct Case {
        const char* name;
        QByteArray request;
        int status;
    };
    // The same body gives 405 with POST and 413 with GET: a wrong method is answered as such,
    // whatever the size.
    const Case cases[] = {
        {"POST with a body",
         "POST " + m_koren + " HTTP/1.1\r\nHost: a\r\nContent-Length: " + QByteArray::number(ten.size()) + "\r\n\r\n" + ten,
         405},
        {"GET with a body",
         "GET " + m_koren + " HTTP/1.1\r\nHost: a\r\nContent-Length: " + QByteArray::number(ten.size()) + "\r\n\r\n" + ten,
         413},
        {"a header", "GET " + m_koren + " HTTP/1.1\r\nHost: a\r\nX-Big: " + ten + "\r\n\r\n", 431},
        {"a path", "GET " + m_koren + ten + " HTTP/1.1\r\nHost: a\r\n\r\n", 414},
    };
    for (const Case& c : cases) {
        QElapsedTimer timer;
        timer.start();
        const RawReply r = RawRequest(m_port, c.request);
        // Refused with an answer, or the connection cut: never served. Our own answers are exact;
        // what the library refuses before the handler sees it may be another 4xx in another version.
        if (r.status != 0 && (c.status == 405 || c.status == 413)) {
            EXPECT_EQ(r.status, c.status) << c.name;
        } else if (r.status != 0) {
            EXPECT_GE(r.status, 400) << c.name;
            EXPECT_LT(r.status, 500) << c.name;
        }
        EXPECT_FALSE(r.body.contains("Suroviny")) << c.name;
        EXPECT_LT(timer.elapsed(), 4000) << c.name;
    }
    expectStillServing();
}

TEST_F(PhoneServerTest, AThousandRequestsInARowMeetTheRateLimit)
{
    int served = 0;
    int limited = 0;
    for (int i = 0; i < 1000; ++i) {
        const int status = RawGet(m_port, m_koren + "styl.css").status;
        served += status == 200;
        limited += status == 429;
    }
    // The count is exact because the test's clock stands still during the loop: all thousand
    // requests fall into the same minute however long they take, and SetUp has sent none before
    // them.
    EXPECT_EQ(served, m_limity.pozadavkuZaMinutu);
    EXPECT_EQ(limited, 1000 - m_limity.pozadavkuZaMinutu);
    // Another device on the network is not held back by it.
    EXPECT_EQ(RawGet(m_port, m_koren, "GET", QStringLiteral("127.0.0.2")).status, 200);
    // A minute later the first one is served again.
    m_cas += 61 * 1000;
    expectStillServing();
}

TEST_F(PhoneServerTest, ASlowClientIsCutOffWhileOthersAreServed)
{
    // Half a request line, then nothing.
    const int slow = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(m_port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(slow, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // MSG_NOSIGNAL turns a connection that is already closed into an error here; otherwise SIGPIPE
    // would end the whole test program.
    ASSERT_EQ(::send(slow, "GET /", 5, MSG_NOSIGNAL), 5);
    expectStillServing();
    QElapsedTimer timer;
    timer.start();
    char c = 0;
    // Keeps the test from hanging. If the server never closed the connection, recv would give up
    // after ten seconds with -1, which is not the 0 of a closed connection.
    timeval wait{10, 0};
    ::setsockopt(slow, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const ssize_t n = ::recv(slow, &c, 1, 0);
    ::close(slow);
    EXPECT_EQ(n, 0) << "the server closes the connection";
    // The limit is one second; the rest is room for a busy machine.
    EXPECT_LT(timer.elapsed(), 5000);
    expectStillServing();
}

TEST_F(PhoneServerTest, CountsTheDevicesThatOpenedThePage)
{
    EXPECT_EQ(m_server->pocetZarizeni(), 0);
    EXPECT_EQ(RawGet(m_port, m_koren + "styl.css").status, 200);
    EXPECT_EQ(m_server->pocetZarizeni(), 0) << "a style sheet is no visit";
    for (const char* from : {"127.0.0.1", "127.0.0.1", "127.0.0.2", "127.0.0.3"})
        EXPECT_EQ(RawGet(m_port, m_koren, "GET", QLatin1String(from)).status, 200);
    EXPECT_EQ(m_server->pocetZarizeni(), 3);
}

TEST_F(PhoneServerTest, StopsAfterAnHourWithoutAVisit)
{
    m_cas += 59 * 60 * 1000;
    EXPECT_FALSE(m_server->kontrolaNecinnosti());
    expectStillServing(); // a visit starts the hour again
    m_cas += 59 * 60 * 1000;
    // 118 minutes have passed since the start, but only 59 since the visit.
    EXPECT_FALSE(m_server->kontrolaNecinnosti());
    // Refused requests keep nothing alive.
    RawGet(m_port, "/wrong/");
    m_cas += 2 * 60 * 1000;
    // 59 + 2 = 61 minutes since the last visit. Had the refused request counted, it would be only
    // 2. The check stops the server itself, as the next two lines show.
    EXPECT_TRUE(m_server->kontrolaNecinnosti());
    EXPECT_FALSE(m_server->bezi());
    EXPECT_FALSE(Connects(QStringLiteral("127.0.0.1"), m_port));
}

TEST_F(PhoneServerTest, ListensOnlyOnPrivateOrLoopbackAddressesItIsGiven)
{
    // Only the address given: another loopback address of the machine gets no answer.
    EXPECT_TRUE(Connects(QStringLiteral("127.0.0.1"), m_port));
    EXPECT_FALSE(Connects(QStringLiteral("127.0.0.2"), m_port));
    PhoneServer other;
    for (const char* address : {"0.0.0.0", "8.8.8.8", "172.32.0.1", "192.169.1.1", "", "::", "localhost"})
        EXPECT_FALSE(other.spustit({QLatin1String(address)}, m_port, m_port)) << address;
    EXPECT_FALSE(other.bezi());
    struct Case {
        const char* address;
        // The pairs sit at the edges of the ranges: 172.16 to 172.31 is private, 172.15 and 172.32
        // are not. Loopback doesn't count as private here, although spustit() accepts it.
        bool soukroma;
    } cases[] = {{"10.0.0.1", true},    {"10.255.255.254", true}, {"172.16.0.1", true},   {"172.31.255.1", true},
                 {"172.15.0.1", false}, {"172.32.0.1", false},    {"192.168.1.20", true}, {"192.167.1.20", false},
                 {"127.0.0.1", false},  {"8.8.8.8", false},       {"0.0.0.0", false},     {"fd00::1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(JeSoukromaAdresa(QLatin1String(c.address)), c.soukroma) << c.address;
    // A computer without a private address gives an empty list, and the loop then checks nothing.
    for (const QString& a : SoukromeAdresyPocitace())
        EXPECT_TRUE(JeSoukromaAdresa(a)) << a.toStdString();
    // The home network first; containers, virtual machines, VPNs and public addresses left out.
    EXPECT_EQ(VyberAdresNaMobil({{QStringLiteral("docker0"), QStringLiteral("172.17.0.1")},
                                 {QStringLiteral("enp3s0"), QStringLiteral("172.20.1.5")},
                                 {QStringLiteral("wlp2s0"), QStringLiteral("192.168.1.20")},
                                 {QStringLiteral("virbr0"), QStringLiteral("192.168.122.1")},
                                 {QStringLiteral("wg0"), QStringLiteral("10.8.0.2")},
                                 {QStringLiteral("eth1"), QStringLiteral("10.0.0.7")},
                                 {QStringLiteral("eth2"), QStringLiteral("85.13.1.1")},
                                 {QStringLiteral("br-4f2a"), QStringLiteral("172.18.0.1")}}),
              (QStringList{QStringLiteral("192.168.1.20"), QStringLiteral("10.0.0.7"), QStringLiteral("172.20.1.5")}));
}
}
