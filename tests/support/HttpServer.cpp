#include "support/HttpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

}

bool HttpServer::start()
{
    m_port = freePort();
    m_process.setWorkingDirectory(m_root.path());
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("--bind"),
                     QStringLiteral("127.0.0.1"), QString::number(m_port)});
    if (!m_process.waitForStarted(5000))
        return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        if (accepts(m_port))
            return true;
        QThread::msleep(20);
    }
    return false;
}

void HttpServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
    m_process.waitForFinished(5000);
}

QString HttpServer::url(const QString& file) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(file);
}

QString HttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

bool HttpServer::put(const QString& file, const QByteArray& bytes)
{
    const QString path = m_root.filePath(file);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(bytes) == bytes.size();
}

int HttpServer::requests(const QString& file, int atLeast)
{
    QElapsedTimer t;
    t.start();
    int n = 0;
    do {
        m_process.waitForReadyRead(50);
        m_log += m_process.readAllStandardError();
        n = m_log.count(QStringLiteral("\"GET /%1 ").arg(file).toUtf8());
    } while (n < atLeast && t.elapsed() < 3000);
    m_process.waitForReadyRead(100); // nothing more may come
    m_log += m_process.readAllStandardError();
    return m_log.count(QStringLiteral("\"GET /%1 ").arg(file).toUtf8());
}
