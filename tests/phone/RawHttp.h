#pragma once
#include <QByteArray>
#include <QString>

// A plain HTTP client over a socket of its own, so that tests can send what no browser would: any
// method, huge headers or bodies, half a request.
struct RawReply {
    int status = 0; // 0: no answer at all
    QByteArray headers;
    QByteArray body;
    QByteArray header(const QByteArray& name) const;
};

// Sends `request` from source address `from` to `to`:`port` and reads until the server closes the
// connection or `timeoutMs` passes.
RawReply RawRequest(quint16 port, const QByteArray& request, const QString& from = QStringLiteral("127.0.0.1"),
                    int timeoutMs = 5000, const QString& to = QStringLiteral("127.0.0.1"));
// "GET <path> HTTP/1.1" with Connection: close.
RawReply RawGet(quint16 port, const QByteArray& path, const QByteArray& method = "GET",
                const QString& from = QStringLiteral("127.0.0.1"));
// Whether a TCP connection to `address`:`port` is taken.
bool Connects(const QString& address, quint16 port);
