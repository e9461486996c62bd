/*
 * Speaks WebDAV over libcurl behind the Target interface. OpenWebDav checks the address and makes
 * the object; its operations each choose a method, headers and path and go through perform, which
 * sets the handle up anew, blocks until the request has ended and turns curl's result or the HTTP
 * status into a Fault. While it blocks, curl calls collect, header, send and progressed with the
 * pointers perform gave it. The request delay is shared by all objects, the curl handle is not.
 */
#include "sync/SyncTarget.h"

#include <QUrl>
#include <QXmlStreamReader>

#include <curl/curl.h>

#include <chrono>
#include <thread>

// libcurl rather than Qt's network classes: the sync runs in a worker thread without an event
// loop, one connection is kept alive for all requests, and the program's downloads already use it.
namespace Sync {
namespace {

// curl may call this many times for one body, so it appends. Returning anything but the number of
// bytes given would make curl break off the transfer.
size_t collect(char* data, size_t size, size_t count, void* sink)
{
    static_cast<QByteArray*>(sink)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

struct Headers {
    QString tag;
};

size_t header(char* data, size_t size, size_t count, void* sink)
{
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    // Header names may come in any case. ETag: "a1" is cut after the five characters of the name
    // and colon and trimmed to "a1", quotes included.
    if (line.toLower().startsWith("etag:"))
        static_cast<Headers*>(sink)->tag = QString::fromUtf8(line.mid(5).trimmed());
    return size * count;
}

// Points to the caller's bytes without owning them; at counts those already handed to curl.
struct Upload {
    const QByteArray* data = nullptr;
    qsizetype at = 0;
};

// Gives curl the next piece: with 10 bytes left and room for 16 it copies 10, and the call after
// that returns 0, which marks the end of the upload.
size_t send(char* buffer, size_t size, size_t count, void* source)
{
    auto* u = static_cast<Upload*>(source);
    const qsizetype n = qMin<qsizetype>(static_cast<qsizetype>(size * count), u->data->size() - u->at);
    memcpy(buffer, u->data->constData() + u->at, static_cast<size_t>(n));
    u->at += n;
    return static_cast<size_t>(n);
}

// Atomic because perform reads it in whichever thread runs the request.
std::atomic<int>& requestDelay()
{
    static std::atomic<int> ms{0};
    return ms;
}

// Ends a transfer under way when the run is told to stop.
int progressed(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // Anything but 0 makes curl end with CURLE_ABORTED_BY_CALLBACK, which perform reports as
    // Stopped.
    return stop && static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

// Compares the text only and looks nothing up, so another name that leads to this machine does not
// count.
bool loopback(const QString& host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("[::1]")
           || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

constexpr char kPropfind[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                             "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/><d:getetag/></d:prop></d:propfind>";

// One object holds one curl handle, which must not be used by two threads at once; clone gives
// another thread an object with a handle of its own.
class WebDav final : public Target {
public:
    WebDav(const QUrl& base, const QString& user, const QString& password, int timeout)
        : m_base(base), m_user(user.toUtf8()), m_password(password.toUtf8()), m_timeout(timeout)
    {
        // Kept percent-encoded and with a slash at the end, so that encoded paths can simply be
        // appended: /dav/a%20b becomes /dav/a%20b/.
        QString path = m_base.path(QUrl::FullyEncoded);
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        m_basePath = path;
        m_curl = curl_easy_init();
    }
    ~WebDav() override
    {
        if (m_curl)
            curl_easy_cleanup(m_curl);
    }

    Outcome list(const QString& folder, QList<Entry>& entries) override
    {
        entries.clear();
        QByteArray body;
        const QByteArray request(kPropfind);
        // Depth 1 asks for the folder itself and what lies right under it.
        Outcome o = perform("PROPFIND", folder, true, &request, {"Depth: 1", "Content-Type: application/xml; charset=utf-8"},
                            &body);
        if (!o.ok()) {
            // The server does not take PROPFIND here; perform alone would report this as Other.
            if (o.status == 405 || o.status == 501)
                o.fault = Fault::NotWebDav;
            return o;
        }
        // PROPFIND is answered with 207 Multi-Status; a plain 200, say with a web page, is no
        // collection.
        if (o.status != 207)
            return {Fault::NotWebDav, o.status, QString()};
        // Decoded, like the href below, because a server may escape other characters than we do.
        const QString self = QUrl::fromPercentEncoding((m_basePath + encoded(folder, true)).toUtf8());
        QXmlStreamReader xml(body);
        Entry entry;
        QString href;
        bool inResponse = false, multistatus = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.namespaceUri() == QLatin1String("DAV:")) {
                const auto name = xml.name();
                if (name == QLatin1String("multistatus"))
                    multistatus = true;
                else if (name == QLatin1String("response")) {
                    inResponse = true;
                    // Started afresh so that a tag or folder mark does not carry over from the
                    // response before.
                    entry = Entry();
                    href.clear();
                } else if (inResponse && name == QLatin1String("href"))
                    href = xml.readElementText();
                else if (inResponse && name == QLatin1String("getetag"))
                    entry.tag = xml.readElementText().trimmed();
                else if (inResponse && name == QLatin1String("collection"))
                    entry.folder = true;
            } else if (xml.isEndElement() && xml.namespaceUri() == QLatin1String("DAV:")
                       && xml.name() == QLatin1String("response")) {
                inResponse = false;
                // The href may be a whole URL or only a path; this takes the path from either.
                // /dav/a%20b/ becomes /dav/a b, and its last segment, a b, is the name.
                QString path = QUrl::fromPercentEncoding(QUrl(href).path(QUrl::FullyEncoded).toUtf8());
                while (path.endsWith(QLatin1Char('/')))
                    path.chop(1);
                QString own = self;
                while (own.endsWith(QLatin1Char('/')))
                    own.chop(1);
                // The folder's own response; without this it would be listed as its own child.
                if (path == own || path.isEmpty())
                    continue;
                entry.name = path.section(QLatin1Char('/'), -1);
                if (!entry.name.isEmpty())
                    entries.append(entry);
            }
        }
        // Known only at the end, when entries may already hold what came before the error, so the
        // list counts only with an ok outcome.
        if (xml.hasError() || !multistatus)
            return {Fault::NotWebDav, o.status, xml.errorString()};
        return {};
    }

    Outcome get(const QString& path, QByteArray& data, QString* tag) override
    {
        data.clear();
        Headers h;
        Outcome o = perform("GET", path, false, nullptr, {}, &data, &h);
        if (tag)
            *tag = h.tag;
        return o;
    }

    Outcome put(const QString& path, const QByteArray& data, const QString& ifMatch, bool createOnly, QString* tag) override
    {
        QList<QByteArray> extra;
        // If-Match compares strongly and a weak tag can never match, so the W/ is dropped before
        // sending.
        if (!ifMatch.isEmpty())
            extra << "If-Match: " + PlainTag(ifMatch).toUtf8();
        // Makes the server answer 412 when the file exists, which perform reports as Changed.
        if (createOnly)
            extra << "If-None-Match: *";
        extra << "Content-Type: application/octet-stream";
        Headers h;
        QByteArray body;
        Outcome o = perform("PUT", path, false, &data, extra, &body, &h);
        if (tag)
            *tag = h.tag;
        return o;
    }

    Outcome move(const QString& from, const QString& to, bool overwrite) override
    {
        // Folders lie right under the root and files inside them, so a path without a slash is
        // taken for a folder and its URL ends in one.
        const bool folder = !to.contains(QLatin1Char('/'));
        const QByteArray destination = "Destination: " + url(to, folder);
        QByteArray body;
        return perform("MOVE", from, folder, nullptr, {destination, overwrite ? "Overwrite: T" : "Overwrite: F"}, &body);
    }

    Outcome remove(const QString& path) override
    {
        QByteArray body;
        Outcome o = perform("DELETE", path, !path.contains(QLatin1Char('/')), nullptr, {}, &body);
        if (o.fault == Fault::NotFound)
            return {};
        return o;
    }

    Outcome makeFolder(const QString& path) override
    {
        QByteArray body;
        Outcome o = perform("MKCOL", path, true, nullptr, {}, &body);
        // Reported as Changed, the same fault that move gives for a name already taken.
        if (o.status == 405) // there already
            return {Fault::Changed, 405, o.detail};
        return o;
    }

    QString where() const override { return m_base.toDisplayString(QUrl::RemoveUserInfo); }
    std::unique_ptr<Target> clone() const override
    {
        return std::make_unique<WebDav>(m_base, QString::fromUtf8(m_user), QString::fromUtf8(m_password), m_timeout);
    }

private:
    static QString encoded(const QString& path, bool folder)
    {
        QStringList parts;
        // Each segment is escaped by itself: a ? or # in a name is encoded while the slashes
        // between segments stay. a b/full.jpg gives a%20b/full.jpg.
        for (const QString& p : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            parts << QString::fromLatin1(QUrl::toPercentEncoding(p));
        QString s = parts.join(QLatin1Char('/'));
        if (folder && !s.isEmpty())
            s += QLatin1Char('/');
        return s;
    }
    QByteArray url(const QString& path, bool folder) const
    {
        QUrl u = m_base;
        // The path is already encoded; the default mode would take its percent signs as plain text
        // and escape them again, %20 to %2520.
        u.setPath(m_basePath + encoded(path, folder), QUrl::StrictMode);
        return u.toEncoded(QUrl::RemoveUserInfo);
    }

    // Runs one request and returns when it has ended. body must not be null, since collect appends
    // to it and the error detail is read from it; received may be null when the tag is not wanted.
    Outcome perform(const char* method, const QString& path, bool folder, const QByteArray* upload,
                    const QList<QByteArray>& headers, QByteArray* body, Headers* received = nullptr)
    {
        if (!m_curl)
            return {Fault::Other, 0, QStringLiteral("curl")};
        if (const int delay = requestDelay().load())
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        // Asked after the delay, so that a stop during the wait still keeps the request from going
        // out.
        if (stopped())
            return {Fault::Stopped, 0, QString()};
        CURL* c = m_curl;
        // Drops the options of the request before, such as its method and upload, but keeps the
        // open connection for the next one.
        curl_easy_reset(c);
        const QByteArray address = url(path, folder);
        curl_easy_setopt(c, CURLOPT_URL, address.constData());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, m_base.scheme() == QLatin1String("https") ? "https" : "http");
        // Keeps curl from using signals for its timeouts, which does not go with several threads.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        // A redirect comes back with its own 3xx status and ends as Other below.
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(qMin(m_timeout, 15)));
        // Covers the whole request, connecting and transfer included, so a large upload must fit
        // into it too.
        curl_easy_setopt(c, CURLOPT_TIMEOUT, long(m_timeout));
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(c, CURLOPT_USERAGENT, "Morvelina/" MORVELINA_VERSION);
        if (!m_user.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
            curl_easy_setopt(c, CURLOPT_USERNAME, m_user.constData());
            curl_easy_setopt(c, CURLOPT_PASSWORD, m_password.constData());
        }
        // Changes only the method's name; whether a body is sent depends on CURLOPT_UPLOAD below.
        // That is how PROPFIND goes out with its XML.
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method);
        if (qstrcmp(method, "GET") == 0)
            curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
        // Must outlive curl_easy_perform, which reads through its address.
        Upload source;
        if (upload) {
            source.data = upload;
            curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(c, CURLOPT_READFUNCTION, send);
            curl_easy_setopt(c, CURLOPT_READDATA, &source);
            curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload->size()));
        }
        // The empty value removes the Expect header that curl may add to an upload, and with it
        // the wait for the server's 100 Continue.
        curl_slist* list = curl_slist_append(nullptr, "Expect:");
        for (const QByteArray& h : headers)
            list = curl_slist_append(list, h.constData());
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, body);
        Headers ignored;
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, header);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, received ? received : &ignored);
        if (stopFlag()) {
            curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progressed);
            // The cast only fits curl's void pointer; progressed reads the flag as const again.
            curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(stopFlag()));
            curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        }
        const CURLcode rc = curl_easy_perform(c);
        // curl does not copy the list, so it can be freed only after the request.
        curl_slist_free_all(list);
        // Stays 0 when no answer came.
        long code = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
        Outcome o;
        o.status = static_cast<int>(code);
        // Says whether the transfer worked, not whether the server agreed: a 404 arrives with
        // CURLE_OK and is sorted out by its status further down.
        if (rc != CURLE_OK) {
            o.detail = QString::fromUtf8(curl_easy_strerror(rc));
            switch (rc) {
            case CURLE_OPERATION_TIMEDOUT:
                o.fault = Fault::Timeout;
                break;
            case CURLE_ABORTED_BY_CALLBACK:
                o.fault = Fault::Stopped;
                break;
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CACERT_BADFILE:
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_SSL_ISSUER_ERROR:
            case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
                o.fault = Fault::Certificate;
                break;
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_CONNECT:
            case CURLE_URL_MALFORMAT:
            case CURLE_UNSUPPORTED_PROTOCOL:
                o.fault = Fault::Address;
                break;
            default:
                o.fault = Fault::Other;
            }
            return o;
        }
        if (code >= 200 && code < 300)
            return o;
        switch (code) {
        case 401:
            o.fault = Fault::Password;
            break;
        case 403:
            o.fault = Fault::Forbidden;
            break;
        case 404:
        case 409: // a folder on the way is missing
            o.fault = Fault::NotFound;
            break;
        case 412:
            o.fault = Fault::Changed;
            break;
        case 413:
        case 507:
            o.fault = Fault::NoSpace;
            break;
        default:
            o.fault = Fault::Other;
        }
        // The start of the server's error text. For get, body is the caller's data, which after a
        // failure can hold this text instead of a file.
        o.detail = QString::fromUtf8(body->left(200));
        return o;
    }

    QUrl m_base;
    QString m_basePath;
    QByteArray m_user;
    QByteArray m_password;
    int m_timeout;
    // Owned here; null when curl could not make a handle, and then every request fails with Other.
    CURL* m_curl = nullptr;
};

}

std::unique_ptr<Target> OpenWebDav(const QString& address, const QString& user, const QString& password, Outcome* refused,
                                   int timeoutSeconds)
{
    // An address without a scheme, just a host and a path, has no host for QUrl either and is
    // refused below.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A password goes over plain http only to this machine.
    const bool allowed = url.isValid() && !url.host().isEmpty()
                         && (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && loopback(url.host())));
    if (!allowed) {
        if (refused)
            *refused = {Fault::Address, 0, address};
        return nullptr;
    }
    // Before any thread makes a handle of its own.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(ready);
    QUrl base = url;
    // Credentials come only from user and password, not from the address. A query or fragment left
    // in would be repeated in every request, since url starts from a copy of the base.
    base.setUserInfo(QString());
    base.setQuery(QString());
    base.setFragment(QString());
    return std::make_unique<WebDav>(base, user, password, timeoutSeconds);
}

QString PlainTag(const QString& tag)
{
    // W/"a1" gives "a1"; the quotes belong to the tag and stay.
    return tag.startsWith(QLatin1String("W/")) ? tag.mid(2) : tag;
}

namespace Testing {
void SetRequestDelay(int milliseconds)
{
    // Also reaches objects already open, from their next request on.
    requestDelay() = milliseconds;
}
}

}
