/*
 * Tells from the Linux routing tables whether there is a network, downloads over libcurl into a
 * file or into memory, and compares version numbers. Both kinds of download check the address
 * first, set up their handle with commonOptions and run through performFollowingRedirects, which
 * checks each redirection by the same rule. They differ in the sink that curl writes to and in how
 * they report: StazeniSouboru answers with the text "True" or "False", StazeniDat with a state,
 * the HTTP code and the data.
 */
#include "core/Online.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QUrl>
#include <curl/curl.h>
#include <functional>
#include <mutex>

#ifndef MORVELINA_VERSION
#define MORVELINA_VERSION "1.7"
#endif

// Takes the text of the two tables, so it works without touching the system. A default route is
// one to address zero with a zero mask or prefix length, up and not rejecting; flags 0003 qualify,
// 0201 do not because of the 200 bit. Routes of lo are passed over.
bool MaVychoziTrasu(const QString& ipv4Routes, const QString& ipv6Routes)
{
    constexpr unsigned kRouteUp = 0x1;
    constexpr unsigned kRouteReject = 0x200;
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    const QStringList v4 = ipv4Routes.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Starts at 1 because the IPv4 table opens with a line of column names; the IPv6 table has
    // none and is read from its first line.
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

// Sends nothing: a default route counts as connected, even if no server can be reached through it.
// A table that cannot be read counts as empty.
bool JePripojeno()
{
    auto read = [](const char* path) {
        QFile f(QString::fromLatin1(path));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    };
    return MaVychoziTrasu(read("/proc/net/route"), read("/proc/net/ipv6_route"));
}

// An empty file gives "0", while a missing one, a folder or an empty path gives an empty text.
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
// curl wants its global setup done once before other use; call_once also makes threads that arrive
// together wait for it.
void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Accepts localhost, ::1 and four-part addresses beginning with 127. The short form 127.1 has two
// parts and is refused, and so is a host name that merely starts with 127.
bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1"))
        return true;
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts[0] != QLatin1String("127"))
        return false;
    for (const QString& p : parts) {
        bool ok = false;
        const int n = p.toInt(&ok);
        if (!ok || n < 0 || n > 255 || p.isEmpty() || p.size() > 3)
            return false;
    }
    return true;
}

// Called from the write callbacks too, while the transfer is running: the status line has arrived
// before the first byte of the body.
bool isRedirection(CURL* curl)
{
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    return code >= 300 && code < 400;
}

// What every download shares: redirections are followed by hand so that each address is
// checked; no signals; the time and size limits; the program's name.
void commonOptions(CURL* curl, long connectSeconds, long seconds, qint64 maxBytes, curl_write_callback write, void* sink)
{
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, seconds);
    // This lets curl refuse a length announced up front; the sinks count the bytes themselves,
    // since a server need not announce one.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Morvelina/" MORVELINA_VERSION);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
}

// How a transfer through redirections ended.
enum class Konec { Odpoved, MocPresmerovani, PresmerovaniMimo, Cas };

// Runs the transfer from `current`, following at most kMaxRedirects redirections, each only to
// an address allowed for downloads; `current` ends as the address answered last. With
// `milisekund` above 0 all the requests together get that long: each is given what is left.
// `beforeEach` runs before every request.
Konec performFollowingRedirects(CURL* curl, QString& current, CURLcode& rc, long& code, qint64 milisekund = 0,
                                const std::function<void()>& beforeEach = {})
{
    QElapsedTimer hodiny;
    hodiny.start();
    for (int hop = 0;; ++hop) {
        if (milisekund > 0) {
            // One clock covers the whole chain: with 10 seconds in all and 4 spent on the first
            // request, the second gets 6000 ms. The loop leaves at 0 because curl takes a timeout
            // of 0 as no limit.
            const qint64 zbyva = milisekund - hodiny.elapsed();
            if (zbyva <= 0)
                return Konec::Cas;
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(zbyva));
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(qMin<qint64>(zbyva, Online::kConnectTimeout * 1000)));
        }
        const QByteArray encoded = current.toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, encoded.constData());
        const bool https = current.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
        // The handle is held to the scheme of the address just checked, and this is set anew for
        // each hop.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
        if (beforeEach)
            beforeEach();
        rc = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        // A transfer that failed and any answer outside 300 to 399 both end as Odpoved; the caller
        // has to look at rc and code to tell them apart.
        if (rc != CURLE_OK || code < 300 || code >= 400)
            return Konec::Odpoved;
        char* location = nullptr;
        // curl gives the target as a full address, or null when the answer names none. The text
        // belongs to the handle, so it is copied before the next request.
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
        const QString next = location ? QString::fromUtf8(location) : QString();
        // hop is 0 for the first request, so a limit of N allows N + 1 requests. On this and the
        // next return current still holds the address that sent the redirection.
        if (hop >= Online::kMaxRedirects)
            return Konec::MocPresmerovani;
        if (next.isEmpty() || !JePovolenaAdresaStazeni(next))
            return Konec::PresmerovaniMimo;
        current = next;
    }
}

// written counts only bytes that went into the file, so downloadOnce can compare it with the
// expected size.
struct Sink {
    QSaveFile* file;
    CURL* curl;
    qint64 limit; // stop once more than this arrived
    qint64 written = 0;
    bool failed = false;
    bool overLimit = false;
};

// Returning fewer bytes than were handed over makes curl abort with a write error; the two flags
// tell downloadOnce the reason.
size_t writeChunk(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    if (isRedirection(sink->curl))
        return size * count; // the body of a redirection is not the file
    const qint64 n = static_cast<qint64>(size * count);
    // Tested before writing, so nothing beyond the limit is stored: with a limit of 1000, 900
    // written and a chunk of 200, it stops at 900.
    if (sink->written + n > sink->limit) {
        sink->overLimit = true;
        return 0; // stops the transfer
    }
    if (sink->file->write(data, n) != n) {
        sink->failed = true;
        return 0;
    }
    sink->written += n;
    return size * count;
}

// WrongSize is kept apart from Failed because StazeniSouboru tries again only after it.
enum class Attempt { Complete, WrongSize, Failed };

// `expected` is the expected size, or -1 for any.
Attempt downloadOnce(const QString& url, const QString& path, qint64 expected)
{
    // QSaveFile writes beside the target and replaces it on commit, so until then a file already
    // at path stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Attempt::Failed;
    CURL* curl = curl_easy_init();
    if (!curl)
        return Attempt::Failed;
    // A file longer than expected is known to be wrong as soon as one byte too many arrives.
    Sink sink{&file, curl, expected >= 0 ? expected : Online::kMaxDownloadBytes};
    commonOptions(curl, Online::kConnectTimeout, Online::kTotalTimeout, Online::kMaxDownloadBytes, &writeChunk, &sink);
    // Makes codes from 400 up a curl error, so that the body of an error page is not saved as the
    // file.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    QString current = url;
    CURLcode rc = CURLE_OK;
    long code = 0;
    // Refused redirections leave rc at CURLE_OK, as the request itself went well; any error code
    // would do to send them to Failed below.
    if (performFollowingRedirects(curl, current, rc, code) != Konec::Odpoved)
        rc = CURLE_TOO_MANY_REDIRECTS;
    curl_easy_cleanup(curl);
    // Comes before the test of rc, because stopping at the limit also leaves a curl error. With
    // 500 bytes expected, a chunk that would reach 501 ends here as WrongSize; without an expected
    // size, going over the limit is a plain failure.
    if (sink.overLimit && expected >= 0 && expected < Online::kMaxDownloadBytes) {
        file.cancelWriting();
        return Attempt::WrongSize;
    }
    if (rc != CURLE_OK || sink.failed || sink.overLimit) {
        file.cancelWriting();
        return Attempt::Failed;
    }
    // The sink stops anything longer, so this catches a file that ended too short.
    if (expected >= 0 && sink.written != expected) {
        file.cancelWriting();
        return Attempt::WrongSize;
    }
    return file.commit() ? Attempt::Complete : Attempt::Failed;
}
}

namespace {
struct PametovaData {
    CURL* curl = nullptr;
    qint64 limit = 0;
    QByteArray data;
    bool overLimit = false;
};

// Works like writeChunk but collects into data; the chunk that would pass the limit is dropped
// whole.
size_t writeMemory(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<PametovaData*>(user);
    if (isRedirection(sink->curl))
        return size * count;
    const qint64 n = static_cast<qint64>(size * count);
    if (sink->data.size() + n > sink->limit) {
        sink->overLimit = true;
        return 0;
    }
    sink->data.append(data, n);
    return size * count;
}
}

// Here sekund covers all redirections together, unlike in StazeniSouboru, where each request has
// its own limit. The data is handed over only with the state Ok.
StazenaData StazeniDat(const QString& url, long sekund, qint64 limit)
{
    StazenaData vysledek;
    vysledek.adresa = url;
    if (!JePovolenaAdresaStazeni(url)) {
        vysledek.stav = StazenaData::Adresa;
        return vysledek;
    }
    initCurl();
    CURL* curl = curl_easy_init();
    if (!curl)
        return vysledek;
    // A negative limit becomes 0. curl takes 0 as no limit, so then it is the sink that stops at
    // the first byte.
    limit = qBound<qint64>(0, limit, Online::kMaxDownloadBytes);
    PametovaData sink;
    sink.curl = curl;
    sink.limit = limit;
    commonOptions(curl, qMin(sekund, Online::kConnectTimeout), sekund, limit, &writeMemory, &sink);
    // curl unpacks compressed answers before the sink sees them, so the limit also holds for the
    // unpacked size.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    QString current = url;
    CURLcode rc = CURLE_OK;
    long code = 0;
    const Konec konec = performFollowingRedirects(curl, current, rc, code, qint64(sekund) * 1000,
                                                  [&sink] { sink.data.clear(); });
    if (konec != Konec::Odpoved) {
        vysledek.stav = konec == Konec::Cas               ? StazenaData::Cas
                        : konec == Konec::MocPresmerovani ? StazenaData::MocPresmerovani
                                                          : StazenaData::PresmerovaniMimo;
        vysledek.adresa = current;
        curl_easy_cleanup(curl);
        return vysledek;
    }
    // The text belongs to the handle and has to be copied before the cleanup.
    char* typ = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &typ);
    vysledek.typObsahu = typ ? QByteArray(typ) : QByteArray();
    curl_easy_cleanup(curl);
    vysledek.httpKod = code;
    vysledek.adresa = current;
    // The order matters: a stop by the sink leaves a write error in rc and would otherwise be
    // reported as Spojeni. CURLOPT_FAILONERROR is not set here, so a 404 arrives with CURLE_OK and
    // is told by its code.
    if (sink.overLimit || rc == CURLE_FILESIZE_EXCEEDED)
        vysledek.stav = StazenaData::Velikost;
    else if (rc == CURLE_OPERATION_TIMEDOUT)
        vysledek.stav = StazenaData::Cas;
    else if (rc != CURLE_OK)
        vysledek.stav = StazenaData::Spojeni;
    else if (code < 200 || code >= 300)
        vysledek.stav = StazenaData::Http;
    else {
        vysledek.stav = StazenaData::Ok;
        vysledek.data = std::move(sink.data);
    }
    return vysledek;
}

// https is allowed to any host, plain http only to this computer, and an address with a user name
// or password is refused. A relative address has no host and fails too.
bool JePovolenaAdresaStazeni(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty() || !u.userInfo().isEmpty())
        return false;
    const QString scheme = u.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(u.host());
}

QString StazeniSouboru(const QString& url, const QString& path, const QString& expectedSize)
{
    const QString expectedText = expectedSize.trimmed();
    if (url.isEmpty() || path.isEmpty() || !JePovolenaAdresaStazeni(url))
        return QStringLiteral("False");
    // -1 stands for no expected size; an expected size of 0 is a real one and asks for an empty
    // file.
    qint64 expected = -1;
    if (!expectedText.isEmpty()) {
        // Eighteen digits fit into a qint64, so the conversion below cannot overflow; signs,
        // blanks inside and units are refused.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
        if (!digits.match(expectedText).hasMatch())
            return QStringLiteral("False");
        expected = expectedText.toLongLong();
        if (expected > Online::kMaxDownloadBytes)
            return QStringLiteral("False");
    }
    initCurl();
    // Only a wrong size leads to another attempt, each with a new handle and a new temporary file;
    // other failures end at once.
    for (int attempt = 0; attempt < Online::kAttempts; ++attempt) {
        switch (downloadOnce(url, path, expected)) {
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
