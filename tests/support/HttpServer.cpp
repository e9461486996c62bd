#include "support/HttpServer.h"

#include "support/LocalPort.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <csignal>

bool HttpServer::start()
{
    m_process.setWorkingDirectory(m_root.path());
    m_process.setReadChannel(QProcess::StandardOutput);
    // The server says where it listens once it has bound; when another process took the port
    // first, it exits and another port is tried.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = FreeLocalPort();
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("--bind"),
                         QStringLiteral("127.0.0.1"), QString::number(m_port)});
        if (!m_process.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        QByteArray out;
        while (t.elapsed() < 10000 && m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(50);
            out += m_process.readAllStandardOutput();
            if (out.contains("Serving HTTP") && AcceptsLocal(m_port))
                return true;
        }
        stop();
        m_log.clear();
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
