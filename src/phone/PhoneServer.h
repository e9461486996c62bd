#pragma once
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QPair>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct MHD_Daemon;

// The ports the page on the home network is offered on; the first free one is taken.
inline constexpr quint16 kPrvniPortNaMobil = 8431;
inline constexpr quint16 kPosledniPortNaMobil = 8439;

// One file the phone may fetch: its bytes and content type.
struct SouborNaMobil {
    QByteArray data;
    QByteArray typ;
};

// What one server allows.
struct LimityNaMobil {
    int pozadavkuZaMinutu = 300; // per client address
    int spojeni = 64;
    int spojeniNaAdresu = 16;
    int casovyLimitSpojeniS = 15; // a client that sends nothing for so long is dropped
    int pametSpojeni = 32 * 1024; // request line and headers must fit in this
    qint64 necinnostMs = 60LL * 60 * 1000;
};

// A read-only HTTP server for the pages shown on a phone. It listens only on the addresses it is
// given, and only private LAN or loopback ones; every path lies behind a random 128-bit token made
// anew for each server; only the files set with nastavitObsah are served, by exact name. GET and
// HEAD only, no request body, small headers, a rate limit per device, slow clients cut off, and it
// stops itself (kontrolaNecinnosti) after an hour without a page fetched.
class PhoneServer {
public:
    using Limity = LimityNaMobil;
    using Hodiny = std::function<qint64()>; // milliseconds, any epoch

    explicit PhoneServer(Limity limity = Limity{}, Hodiny hodiny = {});
    ~PhoneServer();
    PhoneServer(const PhoneServer&) = delete;
    PhoneServer& operator=(const PhoneServer&) = delete;

    // Starts listening on every address of `adresy` on the first port of the range free on all
    // of them. False (nothing listening) when an address is not private or loopback, or no port
    // is free.
    bool spustit(const QStringList& adresy, quint16 prvniPort = kPrvniPortNaMobil,
                 quint16 posledniPort = kPosledniPortNaMobil);
    void zastavit();
    bool bezi() const;

    // The files under the token: "" is the first page.
    void nastavitObsah(const QHash<QString, SouborNaMobil>& soubory);
    QString token() const { return m_token; }
    quint16 port() const { return m_port; }
    QStringList adresy() const { return m_adresy; }
    // "http://<address>:<port>/<token>/" of each address listened on.
    QStringList odkazy() const;
    // How many client addresses have fetched a page.
    int pocetZarizeni() const;
    // Stops the server when no page was fetched for the idle limit; true when it stopped.
    bool kontrolaNecinnosti();

    // The answer of one request (the daemon's handler calls it).
    struct Odpoved {
        int status = 404;
        QByteArray data;
        QByteArray typ;
    };
    Odpoved vyrizeni(const QByteArray& metoda, const QByteArray& cesta, const QString& klient, bool maTelo);

private:
    Limity m_limity;
    Hodiny m_hodiny;
    QString m_token;
    quint16 m_port = 0;
    QStringList m_adresy;
    std::vector<MHD_Daemon*> m_daemons;

    mutable std::mutex m_mutex;
    QHash<QString, SouborNaMobil> m_soubory;
    QSet<QString> m_zarizeni;
    struct Okno {
        qint64 zacatek = 0;
        int pocet = 0;
    };
    QHash<QString, Okno> m_pozadavky;
    qint64 m_posledniPristup = 0;
};

// True for an IPv4 address in 10/8, 172.16/12 or 192.168/16.
bool JeSoukromaAdresa(const QString& adresa);
// The private LAN IPv4 addresses of this machine's interfaces that are up, the likeliest home
// network first.
QStringList SoukromeAdresyPocitace();
// Of (interface name, address) pairs: the private addresses of interfaces that are no container,
// virtual machine or VPN bridge, 192.168.x.x first, then 10.x.x.x, then 172.16-31.x.x.
QStringList VyberAdresNaMobil(const QVector<QPair<QString, QString>>& rozhrani);
// A new random token of 128 bits, URL-safe (22 characters).
QString NovyTokenNaMobil();
