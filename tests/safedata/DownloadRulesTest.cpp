// The rules every download keeps: https only (plain http only from the loopback address, also
// after a redirection), sizes compared as numbers, and no file above the size limit.
#include "core/Online.h"
#include "support/HttpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class DownloadRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.start());
        m_target = m_local.filePath(QStringLiteral("cil.mvf"));
        QFile f(m_target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dřívější");
    }
    HttpServer m_server;
    QTemporaryDir m_local;
    QString m_target;
};

// A server whose paths redirect: /ven to a plain http address outside, /dovnitr to its own /data.
const char* kRedirects = R"(
import http.server, sys
port = int(sys.argv[1])
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path == '/data':
            body = b'obsah po presmerovani'
            self.send_response(200)
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        where = {'/ven': 'http://192.0.2.1/data', '/dovnitr': 'http://127.0.0.1:%d/data' % port,
                 '/soubor': 'file:///etc/passwd'}.get(self.path)
        self.send_response(302 if where else 404)
        if where:
            self.send_header('Location', where)
        self.send_header('Content-Length', '0')
        self.end_headers()
    def log_message(self, *a):
        pass
http.server.HTTPServer(('127.0.0.1', port), H).serve_forever()
)";
}

TEST(DownloadAddress, HttpsOrPlainHttpFromTheLoopbackAddressOnly)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://morvelina.example/aktrecepty/recepty.dat", true},
        {"HTTPS://morvelina.example/x", true},
        {"http://127.0.0.1:8000/x", true},
        {"http://127.1.2.3/x", true},
        {"http://localhost:8000/x", true},
        {"http://[::1]:8000/x", true},
        {"http://morvelina.example/x", false},
        {"http://127.0.0.1.evil.example/x", false},
        {"http://0x7f.0.0.1/x", true}, // 127.0.0.1 written otherwise
        {"http://192.168.1.1/x", false},
        {"https://jana:heslo@morvelina.example/x", false},
        {"ftp://morvelina.example/x", false},
        {"file:///etc/passwd", false},
        {"morvelina.example/x", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JePovolenaAdresaStazeni(QString::fromLatin1(c.url)), c.allowed) << c.url;
}

TEST_F(DownloadRules, APlainHttpAddressOutsideIsNeverContacted)
{
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(StazeniSouboru(QStringLiteral("http://192.0.2.1/recepty.dat"), m_target, QString()), QStringLiteral("False"));
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(read(m_target), QByteArray("dřívější"));
}

TEST_F(DownloadRules, SizesAreComparedAsNumbers)
{
    ASSERT_TRUE(m_server.put(QStringLiteral("a.mvf"), QByteArray(5000, 'a')));
    EXPECT_EQ(StazeniSouboru(m_server.url(QStringLiteral("a.mvf")), m_target, QStringLiteral(" 05000 ")),
              QStringLiteral("True"));
    EXPECT_EQ(read(m_target), QByteArray(5000, 'a'));
    // A size that is no number (or beyond the limit) can never match: nothing is fetched.
    for (const char* size : {"5e3", "abc", "-5000", "52428801"})
        EXPECT_EQ(StazeniSouboru(m_server.url(QStringLiteral("a.mvf")), m_target, QString::fromLatin1(size)),
                  QStringLiteral("False"))
            << size;
    EXPECT_EQ(m_server.requests(QStringLiteral("a.mvf"), 1), 1);
}

TEST_F(DownloadRules, NothingGrowsPastTheLimit)
{
    ASSERT_TRUE(m_server.put(QStringLiteral("velky.mvf"), QByteArray(Online::kMaxDownloadBytes + 1, 'v')));
    ASSERT_TRUE(m_server.put(QStringLiteral("presne.mvf"), QByteArray(Online::kMaxDownloadBytes, 'p')));
    EXPECT_EQ(StazeniSouboru(m_server.url(QStringLiteral("velky.mvf")), m_target, QString()), QStringLiteral("False"));
    EXPECT_EQ(read(m_target), QByteArray("dřívější"));
    EXPECT_EQ(m_server.requests(QStringLiteral("velky.mvf"), 1), 1);
    EXPECT_EQ(StazeniSouboru(m_server.url(QStringLiteral("presne.mvf")), m_target, QString()), QStringLiteral("True"));
    EXPECT_EQ(QFileInfo(m_target).size(), Online::kMaxDownloadBytes);
    EXPECT_TRUE(QDir(m_local.path()).entryList(QDir::Files | QDir::Hidden) == QStringList{QStringLiteral("cil.mvf")});
}

TEST_F(DownloadRules, ARedirectionKeepsToTheSameRule)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("redirects.py"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kRedirects);
    f.close();
    // The port of a server just stopped is free again.
    HttpServer volny;
    ASSERT_TRUE(volny.start());
    const int p = QUrl(volny.baseUrl()).port();
    volny.stop();
    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"), {script, QString::number(p)});
    ASSERT_TRUE(server.waitForStarted(5000));
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(p);
    QElapsedTimer t;
    t.start();
    QString answer;
    while (t.elapsed() < 10000
           && (answer = StazeniSouboru(base + QStringLiteral("/dovnitr"), m_target, QString())) != QLatin1String("True"))
        QThread::msleep(50);
    EXPECT_EQ(answer, QStringLiteral("True"));
    EXPECT_EQ(read(m_target), QByteArray("obsah po presmerovani"));
    for (const char* path : {"/ven", "/soubor"}) {
        t.restart();
        EXPECT_EQ(StazeniSouboru(base + QLatin1String(path), m_target, QString()), QStringLiteral("False")) << path;
        EXPECT_LT(t.elapsed(), 2000) << path;
        EXPECT_EQ(read(m_target), QByteArray("obsah po presmerovani")) << path;
    }
    ::kill(static_cast<pid_t>(server.processId()), SIGTERM);
    server.waitForFinished(5000);
}
