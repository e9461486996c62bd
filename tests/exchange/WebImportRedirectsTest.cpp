// The import wizard's web pages behind redirections, served by a real HTTP server on 127.0.0.1
// that answers slowly or sends the client on and on: a page's time covers every request of
// it, and a chain of redirections is named as such.
#include "core/Language.h"
#include "imports/ImportLoading.h"
#include "imports/ImportOptions.h"
#include "imports/WebImport.h"
#include "ExchangeSupport.h"
#include "support/LocalPort.h"

#include <QElapsedTimer>
#include <QProcess>
#include <csignal>

#include <gtest/gtest.h>

namespace {
// /pomalu/N waits a while and sends the client to /pomalu/N-1; /pomalu/0 is a recipe.
// /dal/N sends it on to /dal/N+1 at once, without end; /ven to a plain http address outside.
const char* kServer = R"(
import http.server, sys, time
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        parts = self.path.strip('/').split('/')
        if parts[0] == 'pomalu':
            time.sleep(0.2)
            n = int(parts[1])
            where = '/pomalu/%d' % (n - 1) if n > 0 else None
        elif parts[0] == 'dal':
            where = '/dal/%d' % (int(parts[1]) + 1)
        elif parts[0] == 'ven':
            where = 'http://192.0.2.1/recept.html'
        else:
            self.send_response(404)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        if where:
            self.send_response(302)
            self.send_header('Location', where)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        body = ('<html><head><script type="application/ld+json">{"@type":"Recipe","name":"Kulajda",'
                '"recipeIngredient":["1 l mléka"],"recipeInstructions":"Uvaříme."}</script></head></html>').encode()
        self.send_response(200)
        self.send_header('Content-Type', 'text/html; charset=utf-8')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *a):
        pass
s = http.server.ThreadingHTTPServer(('127.0.0.1', int(sys.argv[1])), H)
print('Serving HTTP', flush=True)
s.serve_forever()
)";

class WebImportRedirects : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        // Another process may take the free port first: then another is tried.
        for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt) {
            const int port = FreeLocalPort();
            m_server.start(QStringLiteral("/usr/bin/python3"),
                           {QStringLiteral("-c"), QString::fromUtf8(kServer), QString::number(port)});
            ASSERT_TRUE(m_server.waitForStarted(5000));
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 10000 && m_server.state() == QProcess::Running && !AcceptsLocal(port))
                m_server.waitForReadyRead(50);
            if (m_server.state() == QProcess::Running && AcceptsLocal(port))
                m_port = port;
            else
                m_server.waitForFinished(5000);
        }
        ASSERT_NE(m_port, 0);
    }
    void TearDown() override
    {
        if (m_server.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(m_server.processId()), SIGTERM);
            m_server.waitForFinished(5000);
        }
        ExchangeFixture::TearDown();
    }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path); }

    QProcess m_server;
    int m_port = 0;
};
}

TEST_F(WebImportRedirects, APagesTimeCoversAllItsRedirectionsAndAChainIsNamed)
{
    // Each request of the slow chain is well within the second allowed; all six together are not.
    const QStringList adresy{url(QStringLiteral("pomalu/1")), url(QStringLiteral("pomalu/5")), url(QStringLiteral("dal/0")),
                             url(QStringLiteral("ven"))};
    VolbyImportu volby;
    DataImportu data;
    const VysledekWebu v = NacteniWebu(adresy, volby, data, {}, {}, 1);
    ASSERT_EQ(data.zaznamy.pocetZaznamu(), 1);
    EXPECT_EQ(data.zaznamy(0, 0), QStringLiteral("Kulajda"));
    ASSERT_EQ(v.chyby.size(), 3);
    EXPECT_EQ(v.chyby[0].adresa, adresy[1]);
    EXPECT_EQ(v.chyby[0].duvod, TextLokalizace(QStringLiteral("WB013")).arg(1));
    EXPECT_EQ(v.chyby[1].duvod, TextLokalizace(QStringLiteral("WB018")).arg(Online::kMaxRedirects));
    EXPECT_EQ(v.chyby[2].duvod, TextLokalizace(QStringLiteral("WB019")));
    EXPECT_NE(TextLokalizace(QStringLiteral("WB018")), TextLokalizace(QStringLiteral("WB010")));
}
