/*
 * Speaks HTTP/1.x over a raw blocking TCP socket, so the exact bytes handed in go out on the wire.
 * RawGet composes a request and passes it to RawRequest, which binds, connects, sends, reads and
 * splits the answer into a RawReply. Connects stops after the connection attempt. Failure is told
 * by a status of 0, not by an exception.
 */
#include "RawHttp.h"

#include <QList>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
sockaddr_in address(const QString& ip, quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, ip.toLatin1().constData(), &a.sin_addr);
    return a;
}

struct Socket {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ~Socket() { ::close(fd); }
};
}

// The first match wins, whatever the case of the name. The trim also drops the '\r' that splitting
// at '\n' leaves. No match gives an empty array.
QByteArray RawReply::header(const QByteArray& name) const
{
    for (const QByteArray& line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

bool Connects(const QString& to, quint16 port)
{
    Socket s;
    const sockaddr_in a = address(to, port);
    return ::connect(s.fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

RawReply RawRequest(quint16 port, const QByteArray& request, const QString& from, int timeoutMs, const QString& to)
{
    RawReply reply;
    Socket s;
    // Port 0 lets the system pick a free source port; only the address is fixed.
    const sockaddr_in source = address(from, 0);
    ::bind(s.fd, reinterpret_cast<const sockaddr*>(&source), sizeof source);
    const sockaddr_in target = address(to, port);
    if (::connect(s.fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0)
        return reply;
    // The server may answer and close before it has it all: what it refuses it need not read.
    qsizetype sent = 0;
    // One send may take only part of the request, so `sent` marks where the next one starts.
    while (sent < request.size()) {
        pollfd p{s.fd, POLLOUT, 0};
        if (::poll(&p, 1, timeoutMs) <= 0 || (p.revents & (POLLERR | POLLHUP)))
            break;
        const ssize_t n = ::send(s.fd, request.constData() + sent, static_cast<size_t>(request.size() - sent),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0)
            break;
        sent += n;
    }
    QByteArray all;
    // One deadline covers the whole read, so a server that trickles bytes cannot stretch it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{s.fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[65536];
        const ssize_t n = ::recv(s.fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        all.append(buffer, n);
    }
    const qsizetype split = all.indexOf("\r\n\r\n");
    if (!all.startsWith("HTTP/1.") || split < 0)
        return reply;
    reply.headers = all.left(split);
    reply.body = all.mid(split + 4);
    // In "HTTP/1.1 200 OK" the code starts at index 9, giving 200.
    reply.status = all.mid(9, 3).toInt();
    return reply;
}

RawReply RawGet(quint16 port, const QByteArray& path, const QByteArray& method, const QString& from)
{
    return RawRequest(port, method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", from);
}
