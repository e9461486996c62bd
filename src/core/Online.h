#pragma once
#include <QByteArray>
#include <QString>

// The online test, the download of one file and the version comparison every internet feature
// rests on. None of them shows a message.

// True when the computer has a network route out (a default route on an interface other than lo).
bool JePripojeno();
// The same test on the texts of /proc/net/route and /proc/net/ipv6_route.
bool MaVychoziTrasu(const QString& ipv4Routes, const QString& ipv6Routes);

// Downloads `url` to `path`. "True" when a complete file arrived (of the `expectedSize` in
// bytes, unless that is ""), else "False". A file of the wrong size is fetched again, three
// attempts in all; an HTTP error or a failed transfer ends at once. The file at `path` is
// replaced only by a complete download; otherwise it stays as it was.
// Sizes are compared as numbers ("0123" is 123); an expected size that is no whole number, or
// one above the size limit, fails without a download. Only https addresses are fetched, plain
// http only from the loopback address; a redirection must keep to the same rule. No download
// grows past Online::kMaxDownloadBytes.
QString StazeniSouboru(const QString& url, const QString& path, const QString& expectedSize);

// One web page or picture fetched into memory by the download rule above: one attempt, at
// most `sekund` seconds in all (every redirection and request together) and at most `limit`
// bytes (a longer body is refused, not cut).
struct StazenaData {
    // MocPresmerovani: more than Online::kMaxRedirects redirections in a row; PresmerovaniMimo:
    // a redirection to an address the rule does not fetch.
    enum Stav { Ok, Adresa, Spojeni, Http, Cas, Velikost, MocPresmerovani, PresmerovaniMimo };
    Stav stav = Spojeni;
    long httpKod = 0;     // the final HTTP status, 0 when none came
    QByteArray data;      // the body (empty unless Ok)
    QByteArray typObsahu; // the Content-Type header
    QString adresa;       // the address it came from at last (after redirections)
    bool ok() const { return stav == Ok; }
};
StazenaData StazeniDat(const QString& url, long sekund, qint64 limit);

// Whether the download rule above lets `url` be fetched.
bool JePovolenaAdresaStazeni(const QString& url);

// The length of the file in bytes as a decimal text; "" for an empty path or a missing file.
QString VelikostSouboru(const QString& path);

// True when `version` ("major.minor") is newer than the program's. A text that is no version
// gives false, with `ok` cleared.
bool NovejsiVerze(const QString& version, bool* ok = nullptr);

namespace Online {
// Time limits of one download attempt, in seconds.
inline constexpr long kConnectTimeout = 15;
inline constexpr long kTotalTimeout = 300;
inline constexpr int kAttempts = 3;
inline constexpr qint64 kMaxDownloadBytes = 50LL * 1024 * 1024;
inline constexpr int kMaxRedirects = 5;
}
