#include "support/DavServer.h"

#include "support/LocalPort.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <unistd.h>

namespace {
constexpr char kApache[] = "/usr/sbin/apache2";
constexpr char kModules[] = "/usr/lib/apache2/modules/";

bool write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

int pidIn(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
}
}

bool DavServer::start(bool tls)
{
    if (!m_root.isValid() || !QFile::exists(QString::fromLatin1(kApache)))
        return false;
    const QString root = m_root.path();
    m_tls = tls;
    if (tls) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-keyout"), root + QStringLiteral("/key.pem"),
                       QStringLiteral("-out"), root + QStringLiteral("/cert.pem")});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return false;
    }
    QDir().mkpath(root + QStringLiteral("/data/Recipes"));
    QDir().mkpath(root + QStringLiteral("/logs"));
    // The password file as htpasswd writes it.
    QProcess htpasswd;
    htpasswd.start(QStringLiteral("/usr/bin/htpasswd"), {QStringLiteral("-bcB"), root + QStringLiteral("/htpasswd"),
                                                         QString::fromLatin1(kUser), QString::fromLatin1(kPassword)});
    if (!htpasswd.waitForFinished(20000) || htpasswd.exitCode() != 0)
        return false;
    // Apache started by root serves as an unprivileged user, who must own what it writes.
    QByteArray user;
    if (::geteuid() == 0) {
        user = "User nobody\nGroup nogroup\n";
        for (const char* d : {"", "/data", "/data/Recipes", "/logs"})
            if (::chown(QFile::encodeName(root + QString::fromLatin1(d)).constData(), 65534, 65534) != 0)
                return false;
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = FreeLocalPort();
        QByteArray conf;
        conf += "ServerRoot \"" + root.toUtf8() + "\"\n";
        conf += "ServerName 127.0.0.1\n";
        conf += "Listen 127.0.0.1:" + QByteArray::number(m_port) + "\n";
        conf += "PidFile \"" + root.toUtf8() + "/logs/httpd.pid\"\n";
        for (const char* m :
             {"mpm_event", "authz_core", "authz_user", "authn_core", "authn_file", "auth_basic", "dav", "dav_fs"})
            conf += "LoadModule " + QByteArray(m) + "_module " + kModules + "mod_" + m + ".so\n";
        conf += user;
        if (tls)
            conf += "LoadModule ssl_module " + QByteArray(kModules) + "mod_ssl.so\nSSLEngine on\nSSLCertificateFile \""
                    + root.toUtf8() + "/cert.pem\"\nSSLCertificateKeyFile \"" + root.toUtf8() + "/key.pem\"\n";
        conf += "ErrorLog \"" + root.toUtf8() + "/logs/error.log\"\n";
        conf += "DocumentRoot \"" + root.toUtf8() + "/data\"\n";
        conf += "DavLockDB \"" + root.toUtf8() + "/logs/davlock\"\n";
        conf += "KeepAliveTimeout 30\nMaxKeepAliveRequests 0\n";
        conf += "<Directory \"" + root.toUtf8()
                + "/data\">\n  Dav On\n  AuthType Basic\n  AuthName \"Recepty\"\n"
                  "  AuthUserFile \""
                + root.toUtf8() + "/htpasswd\"\n  Require valid-user\n</Directory>\n";
        if (!write(root + QStringLiteral("/httpd.conf"), conf))
            return false;
        QProcess apache;
        apache.start(QString::fromLatin1(kApache), {QStringLiteral("-f"), root + QStringLiteral("/httpd.conf"),
                                                    QStringLiteral("-k"), QStringLiteral("start")});
        apache.waitForFinished(20000);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            if (pidIn(root + QStringLiteral("/logs/httpd.pid")) > 0 && AcceptsLocal(m_port)) {
                m_running = true;
                return true;
            }
            QThread::msleep(20);
        }
        stop();
    }
    return false;
}

void DavServer::stop()
{
    const QString pidFile = m_root.path() + QStringLiteral("/logs/httpd.pid");
    const int pid = pidIn(pidFile);
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && ::kill(pid, 0) == 0)
            QThread::msleep(20);
        QFile::remove(pidFile);
    }
    m_running = false;
}

QString DavServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_port);
}

QString DavServer::url() const
{
    return baseUrl() + QStringLiteral("/Recipes/");
}

QString DavServer::log() const
{
    QFile f(m_root.path() + QStringLiteral("/logs/error.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

namespace {
const char* const kFaultyScript = R"py(
import http.server, sys, time
status, only_writes = int(sys.argv[2]), sys.argv[3] == "1"
EMPTY = b'<?xml version="1.0" encoding="utf-8"?><D:multistatus xmlns:D="DAV:"><D:response><D:href>/Recipes/</D:href><D:propstat><D:prop><D:resourcetype><D:collection/></D:resourcetype><D:getetag>"1"</D:getetag></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response></D:multistatus>'
class H(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *a): pass
    def answer(self):
        n = int(self.headers.get("Content-Length") or 0)
        if n: self.rfile.read(n)
        if status == 0:
            time.sleep(60); return
        if only_writes and self.command in ("PROPFIND", "GET"):
            code, body = (207, EMPTY) if self.command == "PROPFIND" else (404, b"")
        else:
            code, body = status, b"no"
        self.send_response(code)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    do_GET = do_PUT = do_PROPFIND = do_MKCOL = do_MOVE = do_DELETE = answer
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), H).serve_forever()
)py";
}

bool FaultyDavServer::start(int status, bool onlyWrites)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = FreeLocalPort();
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-c"), QString::fromUtf8(kFaultyScript), QString::number(m_port),
                         QString::number(status), onlyWrites ? QStringLiteral("1") : QStringLiteral("0")});
        if (!m_process.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && m_process.state() == QProcess::Running) {
            if (AcceptsLocal(m_port))
                return true;
            QThread::msleep(20);
        }
        stop();
    }
    return false;
}

void FaultyDavServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
    m_process.waitForFinished(5000);
}

QString FaultyDavServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1/Recipes/").arg(m_port);
}
