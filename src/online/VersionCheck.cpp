/*
 * Fetches a small version file from the web site into the program folder, reads the published
 * version from its first line and compares it with the running program. StazeniSouboruVerze() has
 * to succeed before CteniSouboruVerze() can see fresh data, since the two share only the local
 * path. The remaining functions assemble localised messages for the possible outcomes.
 */
#include "online/VersionCheck.h"

#include "core/AppConfig.h"
#include "core/Language.h"
#include "core/Online.h"
#include "core/ProgramFolder.h"
#include "core/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// These leading characters are skipped without being checked; spaces among them count too, because
// trimming comes later.
constexpr int kPrefixLength = 11;
}

QString AdresaSouboruVerze()
{
    return AppConfig::webBaseUrl() + QStringLiteral("/aktualizace/novaverze.dat");
}

QString CestaSouboruVerze()
{
    return ProgramPath(QStringLiteral("TmpUpdate/novaverze.dat"));
}

bool StazeniSouboruVerze()
{
    const QString path = CestaSouboruVerze();
    // The start-up check makes the folder, but it may have been switched off.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The download reports its outcome as text, and any answer other than "True" counts as
    // failure.
    return StazeniSouboru(AdresaSouboruVerze(), path, QString()) == QLatin1String("True");
}

// `precteno` turns true only at the very end, so each early return leaves it false and puts the
// reason in `chyba`.
VerzeNaWebu CteniSouboruVerze(const QString& path)
{
    VerzeNaWebu v;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        v.chyba = TextLokalizace(QStringLiteral("VZ001")) + QStringLiteral(": ") + QFileInfo(path).fileName();
        return v;
    }
    // Only the first line counts; a version file is a few bytes.
    const QStringList lines = TextEncoding::splitLines(TextEncoding::decode(file.read(64 * 1024)));
    if (lines.isEmpty()) {
        v.chyba = TextLokalizace(QStringLiteral("VZ002"));
        return v;
    }
    const QString first = lines.first();
    if (first.size() < kPrefixLength) {
        v.chyba = TextLokalizace(QStringLiteral("VZ003"));
        return v;
    }
    v.verze = first.mid(kPrefixLength).trimmed();
    bool ok = false;
    v.novejsi = NovejsiVerze(v.verze, &ok);
    if (!ok) {
        // Without `ok` the comparison has no meaning, so its result is reset. `verze` keeps the
        // unreadable text, which the message quotes.
        v.novejsi = false;
        v.chyba = TextLokalizace(QStringLiteral("VZ004")) + QStringLiteral(": „") + v.verze + QStringLiteral("“");
        return v;
    }
    v.precteno = true;
    return v;
}

QString TextBezPripojeni()
{
    return TextLokalizace(QStringLiteral("AK001")) + QLatin1Char('!');
}

QString TextNeniNovejsi()
{
    return TextLokalizace(QStringLiteral("AK017")) + QStringLiteral(".\r\n") + TextLokalizace(QStringLiteral("AK018"))
           + QLatin1Char('.');
}

// Ends with a question, so the caller is expected to offer an answer.
QString TextNovaVerze(const QString& verze)
{
    QString text = TextLokalizace(QStringLiteral("AK031")) + QStringLiteral(": ") + verze + QStringLiteral(".\r\n")
                   + TextLokalizace(QStringLiteral("AK032")) + QStringLiteral(": ") + AppConfig::webBaseUrl()
                   + QStringLiteral(".\r\n");
    // An installed program is upgraded by its package: files replaced under /usr by hand would
    // be the package manager's to overwrite or remove.
    if (!PortableMode())
        text += TextLokalizace(QStringLiteral("AK051")) + QStringLiteral(".\r\n");
    return text + QStringLiteral("\r\n") + TextLokalizace(QStringLiteral("AK033")) + QLatin1Char('?');
}

QString TextChybyAktualizace()
{
    return TextLokalizace(QStringLiteral("AK024")) + QStringLiteral("! ") + TextLokalizace(QStringLiteral("AK014"))
           + QLatin1Char('.');
}
