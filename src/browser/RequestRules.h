#pragma once
// What a page in the capture window may load besides itself. Every page is treated as hostile:
// advertising, trackers and scripts of other hosts are what a recipe page carries most.
//
// - A page on the web loads anything from its own host (the same name, any port).
// - Pictures may also come from the page's picture host: a host one of whose labels, split at
//   hyphens, is the page's name, or is that name followed by a picture word ("cdn", "img",
//   "static"...). The page's name is the label before the top-level domain, a generic
//   second-level label such as "co" or "com" skipped: for www.recepty.cz it is "recepty", so
//   img.recepty.cz, recepty-cdn.net, cdn.recepty.example and receptyimg.net qualify, while
//   reklama.cz does not. A page addressed by IP address has no name: only its own host.
// - A local page loads its pictures, styles, fonts and scripts from its own folder and below
//   (links resolved), and nothing else: no file a script or a frame asks for, which the script
//   could read. Nor does it go on by itself to a local file elsewhere.
// - data: and blob: addresses come from the page itself.
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Prohlizec {

// An address written as numbers (IPv4) or with colons (IPv6) rather than a name.
inline bool JeAdresaIp(const QString& host)
{
    if (host.contains(QLatin1Char(':')))
        return true;
    bool cislo = false;
    for (const QString& cast : host.split(QLatin1Char('.'))) {
        cast.toUInt(&cislo);
        if (!cislo)
            return false;
    }
    return true;
}

// The page's name as above ("" for an IP address or no host).
inline QString NazevWebu(const QString& host)
{
    const QString h = host.toLower();
    if (h.isEmpty() || JeAdresaIp(h))
        return QString();
    QStringList casti = h.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (casti.size() > 1)
        casti.removeLast();
    static const QStringList obecne = {QStringLiteral("co"),  QStringLiteral("com"), QStringLiteral("org"),
                                       QStringLiteral("net"), QStringLiteral("gov"), QStringLiteral("edu"),
                                       QStringLiteral("ac")};
    if (casti.size() > 1 && obecne.contains(casti.last()))
        casti.removeLast();
    return casti.isEmpty() ? QString() : casti.last();
}

inline bool StejnyHost(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// True when `obrazky` is the picture host of a page on `stranka` (its own host included).
inline bool JeHostObrazkuWebu(const QString& stranka, const QString& obrazky)
{
    if (StejnyHost(stranka, obrazky))
        return true;
    const QString nazev = NazevWebu(stranka);
    if (nazev.isEmpty() || JeAdresaIp(obrazky))
        return false;
    static const QStringList slova = {QStringLiteral("cdn"),    QStringLiteral("img"),   QStringLiteral("images"),
                                      QStringLiteral("static"), QStringLiteral("media"), QStringLiteral("foto")};
    QStringList casti = obrazky.toLower().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (casti.size() > 1)
        casti.removeLast(); // the top-level domain is nobody's name
    for (const QString& cast : std::as_const(casti)) {
        for (const QString& slovo : cast.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
            if (slovo == nazev)
                return true;
            if (slovo.startsWith(nazev) && slova.contains(slovo.mid(nazev.size())))
                return true;
        }
    }
    return false;
}

inline bool JeWeb(const QUrl& url)
{
    const QString s = url.scheme().toLower();
    return (s == QLatin1String("http") || s == QLatin1String("https")) && !url.host().isEmpty();
}

// What a request is for, as far as the rule cares.
enum class DruhPozadavku {
    Obrazek, // a picture (a page's icon included)
    Vzhled,  // a style sheet or a font
    Skript,  // a script file
    Jiny,    // anything else: frames, what scripts ask for, media, workers
};

// True when the local file `cil` lies in the folder of the local page `stranka` or below it,
// where a saved page keeps its pictures. Both are taken with their links resolved: a link in the
// page's folder to a folder elsewhere ("sub" to "/") leads out of it. A file that does not exist
// lies nowhere.
inline bool JeVeSlozceStranky(const QUrl& stranka, const QUrl& cil)
{
    const QString soubor = QFileInfo(cil.toLocalFile()).canonicalFilePath();
    QString slozka = QDir(QFileInfo(QDir::cleanPath(stranka.toLocalFile())).absolutePath()).canonicalPath();
    if (soubor.isEmpty() || slozka.isEmpty())
        return false;
    if (!slozka.endsWith(QLatin1Char('/')))
        slozka += QLatin1Char('/');
    return soubor.startsWith(slozka);
}

// Whether a page at `stranka` may load `cil`.
inline bool JePovolenyPozadavek(const QUrl& stranka, const QUrl& cil, DruhPozadavku druh)
{
    const QString schema = cil.scheme().toLower();
    if (schema == QLatin1String("data") || schema == QLatin1String("blob"))
        return true;
    // A local page shows what it is made of, from its own folder; nothing a script or frame asks
    // for, which could be read.
    if (stranka.isLocalFile())
        return cil.isLocalFile() && druh != DruhPozadavku::Jiny && JeVeSlozceStranky(stranka, cil);
    if (!JeWeb(stranka) || !JeWeb(cil))
        return false;
    if (StejnyHost(stranka.host(), cil.host()))
        return true;
    return druh == DruhPozadavku::Obrazek && JeHostObrazkuWebu(stranka.host(), cil.host());
}

// Whether the page at `stranka` may go on to `cil` in its place. What the user's click or the
// program starts goes where the program allows; what the page starts by itself (a refresh, a
// redirect, a form, a script) reaches a local file only in the page's folder, as what the page
// loads does: else a page could show any file under its own address.
inline bool JePovolenaNavigace(const QUrl& stranka, const QUrl& cil, bool odUzivatele)
{
    if (odUzivatele || !cil.isLocalFile())
        return true;
    return stranka.isLocalFile() && JeVeSlozceStranky(stranka, cil);
}

}
