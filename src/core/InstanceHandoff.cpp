#include "core/InstanceHandoff.h"
#include "core/Startup.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <memory>

namespace PredaniSouboru {

namespace {
// One absolute path a line, then an empty line; the answer "ok" once they are taken.
constexpr char kKonec[] = "\n";
constexpr char kPrijato[] = "ok\n";
constexpr qsizetype kNejvyse = 64 * 1024;
}

QString CestaSoketu(const QString& executablePath)
{
    QString path = CestaZamkuInstance(executablePath);
    path.chop(QStringLiteral(".lock").size());
    return path + QStringLiteral(".socket");
}

bool Predat(const QString& socketPath, const QStringList& files, int timeoutMs)
{
    QByteArray message;
    for (const QString& f : files)
        message += QFileInfo(f).absoluteFilePath().toUtf8() + '\n';
    message += kKonec;
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
            socket.write(message);
            QByteArray answer;
            while (socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
                answer += socket.readAll();
                if (answer.contains('\n'))
                    break;
            }
            return answer == kPrijato;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
}

Prijemce::Prijemce(std::function<void(const QString& file)> received, QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_received(std::move(received))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                if (buffer->size() > kNejvyse) {
                    socket->abort();
                    return;
                }
                if (!buffer->endsWith("\n\n") && *buffer != "\n")
                    return;
                QStringList files;
                for (const QByteArray& line : buffer->split('\n'))
                    if (!line.isEmpty())
                        files << QString::fromUtf8(line);
                buffer->clear();
                socket->write(kPrijato);
                socket->flush();
                // Later, from the event loop: the wizard the files open is modal, and its loop
                // would delete this socket under the running handler once the sender hangs up.
                QTimer::singleShot(0, this, [this, files] {
                    for (const QString& f : files)
                        m_received(f);
                });
            });
        }
    });
}

bool Prijemce::naslouchat(const QString& socketPath)
{
    if (m_server->listen(socketPath))
        return true;
    QLocalServer::removeServer(socketPath);
    return m_server->listen(socketPath);
}

}
