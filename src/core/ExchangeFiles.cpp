#include "core/ExchangeFiles.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Pictures.h"
#include "core/ProgramFolder.h"
#include "core/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

bool NacteniTextovehoSouboru(const QString& cesta, QString& text)
{
    const QString nazev = QFileInfo(cesta).fileName();
    QFile soubor(cesta);
    if (!soubor.open(QIODevice::ReadOnly)) {
        Dialogs::message(TextLokalizace(QStringLiteral("BA007")).arg(nazev), Msg::Exclamation);
        return false;
    }
    if (soubor.size() > kNejvetsiTextovySoubor) {
        Dialogs::message(TextLokalizace(QStringLiteral("BA006")).arg(nazev), Msg::Exclamation);
        return false;
    }
    // Read with a cap too: the size of a special file says nothing.
    const QByteArray obsah = soubor.read(kNejvetsiTextovySoubor + 1);
    if (obsah.size() > kNejvetsiTextovySoubor) {
        Dialogs::message(TextLokalizace(QStringLiteral("BA006")).arg(nazev), Msg::Exclamation);
        return false;
    }
    text = TextEncoding::decode(obsah);
    return true;
}

bool JeHolyNazevSouboru(const QString& nazev)
{
    if (nazev.isEmpty() || nazev == QLatin1String(".") || nazev == QLatin1String(".."))
        return false;
    for (const QChar c : nazev)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    return true;
}

QString NazevObrazkuZeSouboru(const QString& nazev)
{
    return JeHolyNazevSouboru(nazev) ? nazev : QString();
}

QString NalezeniSouboru(const QString& slozka, const QString& nazev)
{
    if (!JeHolyNazevSouboru(nazev))
        return QString();
    const QDir dir(slozka);
    if (QFileInfo(dir.filePath(nazev)).isFile())
        return dir.filePath(nazev);
    const QStringList soubory = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& s : soubory)
        if (s.compare(nazev, Qt::CaseInsensitive) == 0)
            return dir.filePath(s);
    return QString();
}

bool KopieSouboru(const QString& zdroj, const QString& cil)
{
    // A plain named file: a temporary file of the system's own kind costs far more per picture
    // on file systems that search for free inodes.
    QFile vstup(zdroj);
    if (!vstup.open(QIODevice::ReadOnly))
        return false;
    const QString docasny = cil + QLatin1String(kPriponaKopieObrazku);
    QFile vystup(docasny);
    if (!vystup.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray blok(256 * 1024, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const qint64 n = vstup.read(blok.data(), blok.size());
        if (n < 0 || (n > 0 && vystup.write(blok.constData(), n) != n)) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
    }
    vystup.close();
    ok = ok && vystup.error() == QFileDevice::NoError
         && std::rename(QFile::encodeName(docasny).constData(), QFile::encodeName(cil).constData()) == 0;
    if (!ok)
        QFile::remove(docasny);
    return ok;
}
