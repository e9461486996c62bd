#pragma once
// python3 -m http.server serving a temporary folder on 127.0.0.1, started and stopped by a test;
// its request log counts the requests.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class HttpServer {
public:
    bool start();
    void stop();
    ~HttpServer() { stop(); }

    QString url(const QString& file) const;
    QString baseUrl() const;
    // Writes a file (sub-folders are made) under the served folder.
    bool put(const QString& file, const QByteArray& bytes);
    // The number of logged GET requests for `file`, once the log has caught up with `atLeast`.
    int requests(const QString& file, int atLeast);

private:
    QTemporaryDir m_root;
    QProcess m_process;
    QByteArray m_log;
    int m_port = 0;
};
