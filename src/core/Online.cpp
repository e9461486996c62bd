#include "core/Online.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <curl/curl.h>
#include <mutex>

#ifndef MORVELINA_VERSION
#define MORVELINA_VERSION "1.7"
#endif

bool MaVychoziTrasu(const QString& ipv4Routes, const QString& ipv6Routes)
{
    constexpr unsigned kRouteUp = 0x1;
    constexpr unsigned kRouteReject = 0x200;
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    const QStringList v4 = ipv4Routes.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 1; i < v4.size(); ++i) {
        const QStringList f = v4[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (f.size() < 8 || f[0] == QLatin1String("lo"))
            continue;
        bool ok = false;
        const unsigned flags = f[3].toUInt(&ok, 16);
        if (ok && f[1] == QLatin1String("00000000") && f[7] == QLatin1String("00000000") && (flags & kRouteUp)
            && !(flags & kRouteReject))
            return true;
    }
    // Destination PrefixLen Source SrcPrefixLen NextHop Metric RefCnt Use Flags Iface
    const QStringList v6 = ipv6Routes.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : v6) {
        const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (f.size() < 10 || f[9] == QLatin1String("lo"))
            continue;
        bool ok = false;
        const unsigned flags = f[8].toUInt(&ok, 16);
        if (ok && f[0] == QString(32, QLatin1Char('0')) && f[1] == QLatin1String("00") && (flags & kRouteUp)
            && !(flags & kRouteReject))
            return true;
    }
    return false;
}

bool JePripojeno()
{
    auto read = [](const char* path) {
        QFile f(QString::fromLatin1(path));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    };
    return MaVychoziTrasu(read("/proc/net/route"), read("/proc/net/ipv6_route"));
}

QString VelikostSouboru(const QString& path)
{
    if (path.isEmpty())
        return QString(QLatin1String(""));
    const QFileInfo info(path);
    if (!info.isFile())
        return QString(QLatin1String(""));
    return QString::number(info.size());
}

namespace {
void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    QSaveFile* file;
    qint64 written = 0;
    bool failed = false;
};

size_t writeChunk(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const qint64 n = static_cast<qint64>(size * count);
    if (sink->file->write(data, n) != n) {
        sink->failed = true;
        return 0; // stops the transfer
    }
    sink->written += n;
    return size * count;
}

enum class Attempt { Complete, WrongSize, Failed };

Attempt downloadOnce(const QByteArray& url, const QString& path, const QString& expectedSize)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Attempt::Failed;
    CURL* curl = curl_easy_init();
    if (!curl)
        return Attempt::Failed;
    Sink sink{&file};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, Online::kConnectTimeout);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, Online::kTotalTimeout);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Morvelina/" MORVELINA_VERSION);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK || sink.failed) {
        file.cancelWriting();
        return Attempt::Failed;
    }
    if (!expectedSize.isEmpty() && QString::number(sink.written) != expectedSize) {
        file.cancelWriting();
        return Attempt::WrongSize;
    }
    return file.commit() ? Attempt::Complete : Attempt::Failed;
}
}

QString StazeniSouboru(const QString& url, const QString& path, const QString& expectedSize)
{
    const QString expected = expectedSize.trimmed();
    if (url.isEmpty() || path.isEmpty())
        return QStringLiteral("False");
    initCurl();
    const QByteArray encoded = url.toUtf8();
    for (int attempt = 0; attempt < Online::kAttempts; ++attempt) {
        switch (downloadOnce(encoded, path, expected)) {
        case Attempt::Complete:
            return QStringLiteral("True");
        case Attempt::Failed:
            return QStringLiteral("False");
        case Attempt::WrongSize:
            break;
        }
    }
    return QStringLiteral("False");
}

bool NovejsiVerze(const QString& version, bool* ok)
{
    auto parse = [](const QString& text, int* major, int* minor) {
        const QStringList parts = text.trimmed().split(QLatin1Char('.'));
        if (parts.size() < 2)
            return false;
        bool a = false, b = false;
        *major = parts[0].trimmed().toInt(&a);
        *minor = parts[1].trimmed().toInt(&b);
        return a && b;
    };
    int ownMajor = 0, ownMinor = 0, major = 0, minor = 0;
    parse(QStringLiteral(MORVELINA_VERSION), &ownMajor, &ownMinor);
    const bool valid = parse(version, &major, &minor);
    if (ok)
        *ok = valid;
    if (!valid)
        return false;
    return major > ownMajor || (major == ownMajor && minor > ownMinor);
}
