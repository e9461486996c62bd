/*
 * Serves a set of files held in memory to phones on the local network, read-only and under a path
 * that begins with a random token. spustit() starts one libmicrohttpd daemon per address, all on
 * the same port; their threads enter obsluha(), which asks vyrizeni() for the answer and sends it
 * through odeslat(). The files, request counts, seen clients and time of last access are shared
 * with those threads and guarded by m_mutex. The server stops itself only when its owner calls
 * kontrolaNecinnosti(), and the daemons must never be stopped while that mutex is held.
 */
#include "phone/PhoneServer.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <arpa/inet.h>
#include <algorithm>
#include <cstring>
#include <ifaddrs.h>
#include <microhttpd.h>
#include <net/if.h>
#include <netinet/in.h>

namespace {
// Nothing from elsewhere, nothing sent anywhere: the page's own script, style and pictures only.
constexpr char kCsp[] = "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                        "connect-src 'none'; media-src 'none'; object-src 'none'; base-uri 'none'; "
                        "form-action 'none'; frame-ancestors 'none'";

bool jeLoopback(const QString& adresa)
{
    // Takes numeric IPv4 only, so "localhost" is refused. After ntohl() the top byte is the first
    // number of the address, and all of 127.x.x.x counts.
    in_addr a{};
    return inet_pton(AF_INET, adresa.toLatin1().constData(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

// Equal without telling by the time taken where the first difference is.
bool stejne(const QByteArray& a, const QByteArray& b)
{
    // The prefix compared here has a fixed length, the 22 characters of the token and two slashes,
    // so leaving early on a different size tells nothing about the token's characters.
    if (a.size() != b.size())
        return false;
    unsigned char rozdil = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        rozdil |= static_cast<unsigned char>(a[i] ^ b[i]);
    return rozdil == 0;
}

QString adresaKlienta(MHD_Connection* connection)
{
    // An address that cannot be read gives an empty string, and all such clients share one request
    // count.
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr)
        return QString();
    char text[INET6_ADDRSTRLEN] = {};
    const sockaddr* sa = info->client_addr;
    if (sa->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, text, sizeof text);
    else if (sa->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

MHD_Result odeslat(MHD_Connection* connection, const PhoneServer::Odpoved& o)
{
    // The data must be copied: obsluha() passes a temporary that is gone before the daemon has
    // sent the response.
    MHD_Response* r = MHD_create_response_from_buffer(static_cast<size_t>(o.data.size()),
                                                      const_cast<char*>(o.data.constData()), MHD_RESPMEM_MUST_COPY);
    if (!r)
        return MHD_NO;
    MHD_add_response_header(r, "Content-Type", o.typ.isEmpty() ? "text/plain; charset=utf-8" : o.typ.constData());
    MHD_add_response_header(r, "Content-Security-Policy", kCsp);
    MHD_add_response_header(r, "X-Content-Type-Options", "nosniff");
    MHD_add_response_header(r, "X-Frame-Options", "DENY");
    MHD_add_response_header(r, "Referrer-Policy", "no-referrer");
    MHD_add_response_header(r, "Cache-Control", "no-store");
    if (o.status == MHD_HTTP_METHOD_NOT_ALLOWED)
        MHD_add_response_header(r, "Allow", "GET, HEAD");
    const MHD_Result result = MHD_queue_response(connection, static_cast<unsigned>(o.status), r);
    // Gives up this function's own reference; the queued response is kept by the connection until
    // it is sent.
    MHD_destroy_response(r);
    return result;
}

MHD_Result obsluha(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*, const char*,
                   size_t* uploadDataSize, void** conCls)
{
    // The pointer is the one spustit() handed to the daemon. libmicrohttpd calls this more than
    // once for a request with a body, and *conCls, null at first, merely marks that the answer has
    // been queued.
    auto* server = static_cast<PhoneServer*>(cls);
    // The first call comes with the headers only; answering then never reads a body.
    if (*conCls == nullptr) {
        *conCls = connection;
        const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length");
        const char* chunked = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Transfer-Encoding");
        const bool maTelo = (length && std::strcmp(length, "0") != 0) || chunked;
        return odeslat(connection, server->vyrizeni(QByteArray(method), QByteArray(url), adresaKlienta(connection), maTelo));
    }
    // A body nobody asked for is dropped unread.
    *uploadDataSize = 0;
    return MHD_YES;
}

// Paths are taken as sent: no name served has an escape, and an escaped NUL would cut the
// path short where the handler reads it.
size_t bezDekodovani(void*, MHD_Connection*, char* uri)
{
    // Returning the length with the text untouched leaves a sequence such as %41 as three
    // characters.
    return std::strlen(uri);
}

PhoneServer::Odpoved text(int status, const char* zprava)
{
    return {status, QByteArray(zprava), QByteArray("text/plain; charset=utf-8")};
}
}

bool JeSoukromaAdresa(const QString& adresa)
{
    in_addr a{};
    if (inet_pton(AF_INET, adresa.toLatin1().constData(), &a) != 1)
        return false;
    const quint32 ip = ntohl(a.s_addr);
    // Accepts 10.x.x.x, 172.16.x.x to 172.31.x.x and 192.168.x.x. In the middle test the shift by
    // 20 keeps the upper half of the second byte: 16 to 31 give 1, while 32 gives 2 and fails.
    // Loopback is not included, so spustit() tests it separately.
    return (ip >> 24) == 10 || (ip >> 20) == ((172u << 4) | 1u) || (ip >> 16) == ((192u << 8) | 168u);
}

QStringList VyberAdresNaMobil(const QVector<QPair<QString, QString>>& rozhrani)
{
    static const QStringList virtualni = {QStringLiteral("docker"), QStringLiteral("br-"),     QStringLiteral("veth"),
                                          QStringLiteral("virbr"),  QStringLiteral("vmnet"),   QStringLiteral("vboxnet"),
                                          QStringLiteral("lxc"),    QStringLiteral("lxd"),     QStringLiteral("podman"),
                                          QStringLiteral("cni"),    QStringLiteral("flannel"), QStringLiteral("tun"),
                                          QStringLiteral("tap"),    QStringLiteral("wg")};
    // Home routers hand out 192.168.x.x most often, then 10.x.x.x.
    auto poradi = [](const QString& a) {
        return a.startsWith(QLatin1String("192.168.")) ? 0 : a.startsWith(QLatin1String("10.")) ? 1 : 2;
    };
    QStringList out;
    for (const auto& [nazev, adresa] : rozhrani) {
        // Compares beginnings of names: "br-" drops br-1a2b but keeps a bridge called br0.
        const bool jeVirtualni = std::any_of(virtualni.begin(), virtualni.end(),
                                             [&](const QString& v) { return nazev.startsWith(v); });
        if (!jeVirtualni && JeSoukromaAdresa(adresa) && !out.contains(adresa))
            out << adresa;
    }
    // The stable sort keeps the system's order among addresses of equal rank.
    std::stable_sort(out.begin(), out.end(), [&](const QString& a, const QString& b) { return poradi(a) < poradi(b); });
    return out;
}

QStringList SoukromeAdresyPocitace()
{
    QVector<QPair<QString, QString>> rozhrani;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // An interface may have no address at all, so the null test must come before the family is
        // read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
        rozhrani.append({QString::fromLocal8Bit(i->ifa_name), QString::fromLatin1(text)});
    }
    freeifaddrs(list);
    return VyberAdresNaMobil(rozhrani);
}

QString NovyTokenNaMobil()
{
    // Four words make 128 random bits, written as 22 characters. The URL alphabet has no + or /,
    // so the token fits in a path without escapes, which matters because paths are not decoded.
    quint32 bits[4];
    QRandomGenerator::system()->fillRange(bits);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bits), sizeof bits)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

PhoneServer::PhoneServer(Limity limity, Hodiny hodiny) : m_limity(limity), m_hodiny(std::move(hodiny))
{
    if (!m_hodiny)
        m_hodiny = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

PhoneServer::~PhoneServer()
{
    zastavit();
}

bool PhoneServer::spustit(const QStringList& adresy, quint16 prvniPort, quint16 posledniPort)
{
    zastavit();
    if (adresy.isEmpty())
        return false;
    // Every address is checked before a daemon starts, and a single unsuitable one refuses the
    // whole call. A server that was running has been stopped by then.
    for (const QString& a : adresy)
        if (!JeSoukromaAdresa(a) && !jeLoopback(a))
            return false;
    // Written without the lock, which works because zastavit() has just ended the daemons' threads
    // that read it.
    m_token = NovyTokenNaMobil();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_zarizeni.clear();
        m_pozadavky.clear();
        m_posledniPristup = m_hodiny();
    }
    // The counter is wider than a port number, so that a range ending at 65535 can finish; a
    // 16-bit one would wrap to 0.
    for (quint32 port = prvniPort; port <= posledniPort; ++port) {
        bool vse = true;
        for (const QString& a : adresy) {
            sockaddr_in sa{};
            sa.sin_family = AF_INET;
            sa.sin_port = htons(static_cast<quint16>(port));
            inet_pton(AF_INET, a.toLatin1().constData(), &sa.sin_addr);
            MHD_Daemon* d = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL, static_cast<quint16>(port),
                                             nullptr, nullptr, &obsluha, this, MHD_OPTION_SOCK_ADDR,
                                             reinterpret_cast<sockaddr*>(&sa), MHD_OPTION_CONNECTION_LIMIT,
                                             static_cast<unsigned>(m_limity.spojeni), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
                                             static_cast<unsigned>(m_limity.spojeniNaAdresu), MHD_OPTION_CONNECTION_TIMEOUT,
                                             static_cast<unsigned>(m_limity.casovyLimitSpojeniS),
                                             MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(m_limity.pametSpojeni),
                                             MHD_OPTION_UNESCAPE_CALLBACK, &bezDekodovani, nullptr, MHD_OPTION_END);
            if (!d) {
                vse = false;
                break;
            }
            // Stored at once so that, if the next address fails on this port, zastavit() also
            // closes the daemons already started before the next port is tried.
            m_daemons.push_back(d);
        }
        if (vse) {
            m_port = static_cast<quint16>(port);
            m_adresy = adresy;
            return true;
        }
        zastavit();
    }
    return false;
}

void PhoneServer::zastavit()
{
    // Waits for the daemon's thread, which may itself be waiting for m_mutex in vyrizeni().
    // Holding the mutex here would lock both up.
    for (MHD_Daemon* d : m_daemons)
        MHD_stop_daemon(d);
    m_daemons.clear();
    m_port = 0;
    m_adresy.clear();
}

bool PhoneServer::bezi() const
{
    return !m_daemons.empty();
}

void PhoneServer::nastavitObsah(const QHash<QString, SouborNaMobil>& soubory)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_soubory = soubory;
}

QStringList PhoneServer::odkazy() const
{
    QStringList out;
    for (const QString& a : m_adresy)
        out << QStringLiteral("http://%1:%2/%3/").arg(a).arg(m_port).arg(m_token);
    return out;
}

int PhoneServer::pocetZarizeni() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_zarizeni.size());
}

bool PhoneServer::kontrolaNecinnosti()
{
    if (!bezi())
        return false;
    // The time is copied out and the lock released before zastavit() can run, for the reason given
    // there.
    qint64 posledni = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        posledni = m_posledniPristup;
    }
    if (m_hodiny() - posledni < m_limity.necinnostMs)
        return false;
    zastavit();
    return true;
}

PhoneServer::Odpoved PhoneServer::vyrizeni(const QByteArray& metoda, const QByteArray& cesta, const QString& klient,
                                           bool maTelo)
{
    if (metoda != "GET" && metoda != "HEAD")
        return text(MHD_HTTP_METHOD_NOT_ALLOWED, "Jen ke čtení.\n");
    if (maTelo)
        return text(MHD_HTTP_CONTENT_TOO_LARGE, "Požadavek nesmí mít tělo.\n");
    std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 ted = m_hodiny();
    // Each client has a fixed window that opens with a request and lasts a minute. With a limit of
    // 100, the 101st request in it is refused, and refused ones count too. Counting comes before
    // the path is compared, so requests with a wrong token use up the allowance as well.
    Okno& okno = m_pozadavky[klient];
    if (ted - okno.zacatek >= 60 * 1000) {
        okno.zacatek = ted;
        okno.pocet = 0;
    }
    if (++okno.pocet > m_limity.pozadavkuZaMinutu)
        return text(MHD_HTTP_TOO_MANY_REQUESTS, "Příliš mnoho požadavků.\n");
    // A path shorter than the prefix fails on its size, and so does one with the token but no
    // closing slash.
    const QByteArray predpona = '/' + m_token.toLatin1() + '/';
    if (!stejne(cesta.left(predpona.size()), predpona))
        return text(MHD_HTTP_NOT_FOUND, "Nenalezeno.\n");
    const QString nazev = QString::fromUtf8(cesta.mid(predpona.size()));
    const auto it = m_soubory.constFind(nazev);
    if (it == m_soubory.constEnd())
        return text(MHD_HTTP_NOT_FOUND, "Nenalezeno.\n");
    // Only a request that found a file moves this time, so wrong paths do not keep the server from
    // going idle.
    m_posledniPristup = ted;
    if (it->typ.startsWith("text/html"))
        m_zarizeni.insert(klient);
    return {MHD_HTTP_OK, it->data, it->typ};
}
