/*
 * Downloads two files from the web site and turns them into the text of a notice.
 * StazeniSouboruKontroly empties two work folders and fetches the files into them;
 * SestaveniUpozorneni reads them and adds one part for a newer version and one for packages not
 * yet known. ZnamyBalicek has the signature that the knownPackage argument asks for, so it can
 * serve as that test. A failed download leaves its path empty in the result.
 */
#include "mainwindow/UpdateCheck.h"

#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/Language.h"
#include "core/Online.h"
#include "core/TextEncoding.h"
#include "online/NetPackageList.h"

#include <QDir>
#include <QFile>

namespace {
bool readLines(const QString& path, QStringList* lines)
{
    if (path.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *lines = TextEncoding::splitLines(TextEncoding::decode(f.readAll()));
    return true;
}
}

void PripravaSlozky(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        QDir().mkpath(folder);
    // Hidden and system files have to be named, or the listing would leave them out. Subfolders
    // are not listed and stay, and a file that cannot be removed is passed over.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(f.absoluteFilePath());
}

UpdateFiles StazeniSouboruKontroly(const QString& baseUrl, const QString& programFolder)
{
    UpdateFiles files;
    const QString update = programFolder + QStringLiteral("/TmpUpdate");
    PripravaSlozky(update);
    const QString version = update + QStringLiteral("/novaverze.dat");
    if (StazeniSouboru(baseUrl + QStringLiteral("/aktualizace/novaverze.dat"), version, QString()) == QLatin1String("True"))
        files.versionFile = version;
    // The second download does not depend on the first: either file can arrive alone.
    const QString net = programFolder + QStringLiteral("/TmpNetMVF");
    PripravaSlozky(net);
    const QString list = net + QStringLiteral("/recepty.dat");
    if (StazeniSouboru(baseUrl + QStringLiteral("/aktrecepty/recepty.dat"), list, QString()) == QLatin1String("True"))
        files.listFile = list;
    return files;
}

bool ZnamyBalicek(const QString& name)
{
    // Only an empty string as the answer means that no row was found; a name, or a value of
    // another type, counts as known.
    const QVariant r = ProvedeniSQL(QStringLiteral("SELECT NameR FROM NetRecept WHERE NameR = ") + HodnotaSQL(name));
    // A failed query counts the package as not new.
    return !(r.typeId() == QMetaType::QString && r.toString().isEmpty());
}

UpdateNotice SestaveniUpozorneni(const QString& versionFile, const QString& listFile,
                                 const std::function<bool(const QString&)>& knownPackage)
{
    UpdateNotice n;
    QStringList lines;
    // The first 11 characters are a prefix and the trimmed rest is the version: a line of 16
    // characters leaves five, such as 3.2.1. A shorter line or an empty file adds no version part.
    if (readLines(versionFile, &lines) && !lines.isEmpty() && lines.first().size() >= 11) {
        const QString version = lines.first().mid(11).trimmed();
        bool ok = false;
        if (NovejsiVerze(version, &ok) && ok) {
            n.text = TextLokalizace(QStringLiteral("AK034")) + QLatin1Char(' ') + AppConfig::webBaseUrl() + QLatin1Char(' ')
                     + TextLokalizace(QStringLiteral("AK035")).toLower() + QLatin1Char(' ') + version
                     + QStringLiteral(".\r\n");
            ++n.parts;
        }
    }
    // The list as the internet exchange reads it, so that the count is of the packages it offers.
    SeznamBalicku seznam;
    // A web page or a faulty line in place of the list tells nothing about packages.
    if (NacteniSeznamuBalicku(listFile, true, &seznam) && seznam.stav == SeznamBalicku::Nacten) {
        int count = 0;
        for (const BalicekNaWebu& b : std::as_const(seznam.balicky))
            if (!knownPackage(b.soubor))
                ++count;
        n.newPackages = count;
        if (count == 0) {
            // With nothing new, parts is not raised. If there is no newer version either, the text
            // is a bare line break while parts stays 0, so parts, not the text, tells whether
            // there is news.
            n.text = QStringLiteral("\r\n") + n.text;
        } else {
            QString a, b;
            // The word forms follow the count, as Czech needs: 1 takes AK037 and AK041, 3 takes
            // AK036 and AK039, 7 takes AK037 and AK040.
            if (count == 1) {
                a = TextLokalizace(QStringLiteral("AK037"));
                b = TextLokalizace(QStringLiteral("AK041"));
            } else if (count <= 4) {
                a = TextLokalizace(QStringLiteral("AK036"));
                b = TextLokalizace(QStringLiteral("AK039"));
            } else {
                a = TextLokalizace(QStringLiteral("AK037"));
                b = TextLokalizace(QStringLiteral("AK040"));
            }
            // The version part already ends in a line break, so this one leaves an empty line
            // between the two parts.
            n.text += QStringLiteral("\r\n") + a + QLatin1Char(' ') + TextLokalizace(QStringLiteral("AK038")).toLower()
                      + QLatin1Char(' ') + QString::number(count) + QLatin1Char(' ') + b.toLower() + QLatin1Char(' ')
                      + TextLokalizace(QStringLiteral("AK042")).toLower() + QLatin1Char('.');
            ++n.parts;
        }
    }
    return n;
}
