#include "mainwindow/UpdateCheck.h"

#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/Language.h"
#include "core/Online.h"
#include "core/TextEncoding.h"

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
    const QString net = programFolder + QStringLiteral("/TmpNetMVF");
    PripravaSlozky(net);
    const QString list = net + QStringLiteral("/recepty.dat");
    if (StazeniSouboru(baseUrl + QStringLiteral("/aktrecepty/recepty.dat"), list, QString()) == QLatin1String("True"))
        files.listFile = list;
    return files;
}

bool ZnamyBalicek(const QString& name)
{
    const QVariant r = ProvedeniSQL(QStringLiteral("SELECT NameR FROM NetRecept WHERE NameR = ") + HodnotaSQL(name));
    // A failed query counts the package as not new.
    return !(r.typeId() == QMetaType::QString && r.toString().isEmpty());
}

UpdateNotice SestaveniUpozorneni(const QString& versionFile, const QString& listFile,
                                 const std::function<bool(const QString&)>& knownPackage)
{
    UpdateNotice n;
    QStringList lines;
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
    lines.clear();
    if (readLines(listFile, &lines) && !lines.isEmpty() && !lines.first().startsWith(QLatin1String("<!"))) {
        int count = 0;
        bool complete = true;
        for (const QString& line : std::as_const(lines)) {
            if (line == QLatin1String("[END]"))
                break;
            const QStringList fields = line.split(QLatin1Char(';'));
            if (fields.size() < 3) {
                complete = false;
                break;
            }
            if (!knownPackage(fields[2]))
                ++count;
        }
        if (complete) {
            n.newPackages = count;
            if (count == 0) {
                n.text = QStringLiteral("\r\n") + n.text;
            } else {
                QString a, b;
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
                n.text += QStringLiteral("\r\n") + a + QLatin1Char(' ') + TextLokalizace(QStringLiteral("AK038")).toLower()
                          + QLatin1Char(' ') + QString::number(count) + QLatin1Char(' ') + b.toLower() + QLatin1Char(' ')
                          + TextLokalizace(QStringLiteral("AK042")).toLower() + QLatin1Char('.');
                ++n.parts;
            }
        }
    }
    return n;
}
