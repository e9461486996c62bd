#include "exchange/Packages.h"

#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "exchange/RecentList.h"
#include "exchange/ZipReader.h"
#include "exchange/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
void smazatSoubory(const QString& slozka)
{
    QDir dir(slozka);
    if (!dir.exists())
        return;
    for (const QString& s : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(s);
}

// Writes `znacka` over the first two bytes when they are `ocekavane` (any when empty).
bool prepsatZnacku(const QString& cesta, const QByteArray& ocekavane, const QByteArray& znacka)
{
    QFile f(cesta);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    if (!ocekavane.isEmpty() && f.read(2) != ocekavane)
        return false;
    return f.seek(0) && f.write(znacka) == 2;
}

bool obsahujeDatovySoubor()
{
    const QStringList soubory = QDir(CestaTmpZip()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& s : soubory)
        if (s.endsWith(QLatin1String(".mvd"), Qt::CaseInsensitive))
            return true;
    return false;
}

bool rozbaleni(const QString& cesta, bool vycistit)
{
    // The archive is read from a copy of its own: the package may lie in the folder about to be
    // emptied, or be marked and read-only.
    const QTemporaryDir docasna;
    const QString nazev = QFileInfo(cesta).fileName();
    QFile kopie(docasna.filePath(nazev.isEmpty() ? QStringLiteral("balicek.mvf") : nazev));
    QFile zdroj(cesta);
    if (!docasna.isValid() || !kopie.open(QIODevice::WriteOnly) || !zdroj.open(QIODevice::ReadOnly))
        return false;
    QByteArray blok(1 << 20, Qt::Uninitialized);
    bool zacatek = true;
    for (;;) {
        const qint64 n = zdroj.read(blok.data(), blok.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (zacatek && n >= 2 && blok[0] == 'M' && blok[1] == 'V') {
            blok[0] = 'P';
            blok[1] = 'K';
        }
        zacatek = false;
        if (kopie.write(blok.constData(), n) != n)
            return false;
    }
    zdroj.close();
    kopie.close();
    if (kopie.error() != QFileDevice::NoError)
        return false;

    if (vycistit)
        VycisteniTmpZip();
    QDir().mkpath(CestaTmpZip());
    cUnzip unzip;
    cMRU naposledy;
    unzip.setZipFile(kopie.fileName());
    naposledy.Add(CestaTmpZip());
    unzip.setUnzipFolder(CestaTmpZip());
    // A file that is no archive shows only in the result; what went wrong inside one is told.
    if (!unzip.Unzip() && unzip.Vysledek() != cUnzip::UnzipNeniArchiv && !unzip.Chyba().isEmpty())
        Dialogs::message(unzip.Chyba(), Msg::Exclamation);
    // A package that went past the limits is not read at all.
    if (unzip.Vysledek() == cUnzip::UnzipPrilisVelky || unzip.Vysledek() == cUnzip::UnzipPrilisMnohoZaznamu)
        return false;
    return obsahujeDatovySoubor();
}
}

QString CestaTmpZip()
{
    return ProgramPath(QStringLiteral("TmpZip"));
}

void VycisteniTmpZip()
{
    smazatSoubory(CestaTmpZip() + QStringLiteral("/Pictures"));
    smazatSoubory(CestaTmpZip());
}

int ZabaleniMVF(const QString& nazev)
{
    const QString zaklad = QFileInfo(QString(nazev).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    const QString balicek = CestaTmpZip() + QLatin1Char('/') + zaklad + QStringLiteral(".mvf");
    if (zaklad.isEmpty())
        return 1;
    QFile::remove(balicek);
    cZip zip;
    zip.setEncrypt(false);
    zip.setAddComment(false);
    zip.setZipFile(balicek);
    zip.setStoreFolderNames(false);
    zip.setRecurseSubDirs(false);
    zip.ClearFileSpecs();
    zip.AddFileSpec(CestaTmpZip() + QStringLiteral("/*"));
    zip.Zip();
    return QFileInfo(balicek).isFile() ? 0 : 1;
}

void OznaceniMVF(const QString& cesta)
{
    prepsatZnacku(cesta, QByteArray(), QByteArrayLiteral("MV"));
}

void ObnoveniHlavickyZip(const QString& cesta)
{
    prepsatZnacku(cesta, QByteArrayLiteral("MV"), QByteArrayLiteral("PK"));
}

bool RozbaleniMVF(const QString& cesta)
{
    return rozbaleni(cesta, true);
}

bool RozbaleniMVFNet(const QString& cesta)
{
    return rozbaleni(cesta, false);
}
