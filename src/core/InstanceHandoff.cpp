#include "core/InstanceHandoff.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <memory>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QString CestaZamkuInstance(const QString& executablePath)
{
    QString dir = PredaniSouboru::SlozkaBehu();
    // Without a private runtime folder the lock goes to the user's cache folder, where nobody
    // else can hold it; the files of a second start are then not handed over.
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/morvelina");
        QDir().mkpath(dir);
    }
    const QByteArray hash = QCryptographicHash::hash(QFileInfo(executablePath).absoluteFilePath().toUtf8(),
                                                     QCryptographicHash::Sha1)
                                .toHex()
                                .left(16);
    return dir + QStringLiteral("/morvelina-") + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

namespace PredaniSouboru {

namespace {
// One absolute path a line, then an empty line; the answer "ok" once they are taken.
constexpr char kKonec[] = "\n";
constexpr char kPrijato[] = "ok\n";
constexpr qsizetype kNejvyse = 64 * 1024;

// The files a message names: absolute paths in valid UTF-8 of files that exist, the first
// kNejviceSouboru of them. Anything else is dropped.
QStringList SouboryZeZpravy(const QByteArray& message)
{
    QStringList files;
    for (const QByteArray& line : message.split('\n')) {
        if (files.size() == kNejviceSouboru)
            break;
        if (line.isEmpty() || line.contains('\0'))
            continue;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString path = utf8.decode(line);
        if (utf8.hasError() || !QDir::isAbsolutePath(path) || !QFileInfo(path).isFile())
            continue;
        files << path;
    }
    return files;
}
}

bool JeSoukromaSlozka(const QString& dir)
{
    if (dir.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(dir);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // lstat: a link, even to a private folder, may be changed under us by whoever made it.
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

QString SlozkaBehu()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (JeSoukromaSlozka(runtime))
        return runtime;
    // Qt found no runtime folder or refused it (another user made the folder it would take):
    // a folder of the user's own in the temporary folder, made private here. Found made by
    // someone else, or open to others, it is no place for the socket.
    const QString own = QDir::tempPath() + QStringLiteral("/morvelina-") + QString::number(::geteuid());
    return JeSoukromaSlozka(own) ? own : QString();
}

QString CestaSoketu(const QString& executablePath)
{
    const QString dir = SlozkaBehu();
    if (dir.isEmpty())
        return QString();
    return dir + QLatin1Char('/') + QFileInfo(CestaZamkuInstance(executablePath)).completeBaseName()
           + QStringLiteral(".socket");
}

bool Predat(const QString& socketPath, const QStringList& files, int timeoutMs)
{
    if (socketPath.isEmpty())
        return false;
    QByteArray message;
    for (const QString& f : files.mid(0, kNejviceSouboru))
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
                const QStringList files = SouboryZeZpravy(*buffer);
                buffer->clear();
                // One message a connection: the next hand-over connects anew.
                socket->disconnect(this);
                socket->write(kPrijato);
                socket->disconnectFromServer();
                // Later, from the event loop: the wizard the files open is modal, and its loop
                // would delete this socket under the running handler once the sender hangs up.
                QTimer::singleShot(0, this, [this, files] {
                    if (m_taken)
                        m_taken();
                    for (const QString& f : files)
                        m_received(f);
                });
            });
        }
    });
}

bool Prijemce::naslouchat(const QString& socketPath)
{
    if (socketPath.isEmpty())
        return false;
    if (m_server->listen(socketPath))
        return true;
    QLocalServer::removeServer(socketPath);
    return m_server->listen(socketPath);
}

}
