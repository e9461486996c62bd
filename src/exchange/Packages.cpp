/*
 * Packs the files of the TmpZip folder into an .mvf package there and unpacks packages into the
 * same folder. A package is a zip archive whose first two bytes may be changed from "PK" to "MV";
 * OznaceniMVF sets that mark and ObnoveniHlavickyZip takes it back. Both ways of unpacking go
 * through rozbaleni and differ only in whether the folder is emptied first. Since the folder is
 * shared, ZabaleniMVF packs whatever files lie in it when it is called.
 */
#include "exchange/Packages.h"

#include "core/Dialogs.h"
#include "core/FaultText.h"
#include "core/ProgramFolder.h"
#include "exchange/RecentList.h"
#include "exchange/ZipReader.h"
#include "exchange/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>

namespace {
// Removes only the files directly in the folder; subfolders stay, which is why VycisteniTmpZip
// names Pictures separately.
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
    // The check above has moved the position past the mark, so writing starts again from 0.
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

bool kopieBalicku(const QString& cesta, QFile& kopie)
{
    QFile zdroj(cesta);
    if (!kopie.open(QIODevice::WriteOnly) || !zdroj.open(QIODevice::ReadOnly))
        return false;
    QByteArray blok(1 << 20, Qt::Uninitialized);
    bool zacatek = true;
    for (;;) {
        const qint64 n = zdroj.read(blok.data(), blok.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        // Only the start of the first block is looked at, and the mark is turned back in the copy
        // alone; the source stays as it is.
        if (zacatek && n >= 2 && blok[0] == 'M' && blok[1] == 'V') {
            blok[0] = 'P';
            blok[1] = 'K';
        }
        zacatek = false;
        if (kopie.write(blok.constData(), n) != n)
            return false;
    }
    // Buffered bytes may reach the disk only on closing, so the error is asked for afterwards.
    kopie.close();
    return kopie.error() == QFileDevice::NoError;
}

bool rozbaleni(const QString& cesta, bool vycistit)
{
    // A marked package (say a read-only one) and a package lying in the folder about to be
    // emptied are read from a copy of their own.
    QString archiv = cesta;
    QFile soubor(cesta);
    const bool citelny = soubor.open(QIODevice::ReadOnly);
    const bool oznaceny = citelny && soubor.read(2) == QByteArrayLiteral("MV");
    soubor.close();
    // Canonical paths make different spellings of the folder compare equal; the path is empty when
    // the folder does not exist.
    const QString tmpZip = QFileInfo(CestaTmpZip()).canonicalFilePath();
    const bool vTmpZip = !tmpZip.isEmpty() && QFileInfo(cesta).canonicalPath() == tmpZip;
    // The copy lives in this folder, which is deleted on return, so it must stay in scope until
    // unpacking is done.
    const QTemporaryDir docasna;
    bool pripraven = citelny;
    if (citelny && (oznaceny || vTmpZip)) {
        const QString nazev = QFileInfo(cesta).fileName();
        QFile kopie(docasna.filePath(nazev.isEmpty() ? QStringLiteral("balicek.mvf") : nazev));
        pripraven = docasna.isValid() && kopieBalicku(cesta, kopie);
        archiv = kopie.fileName();
    }
    // Emptying has to wait for the copy, or a package lying in TmpZip would be deleted before it
    // is read.
    if (vycistit)
        VycisteniTmpZip();
    if (!pripraven)
        return false;

    QDir().mkpath(CestaTmpZip());
    cUnzip unzip;
    cMRU naposledy;
    unzip.setZipFile(archiv);
    naposledy.Add(CestaTmpZip());
    unzip.setUnzipFolder(CestaTmpZip());
    // A file that is no archive shows only in the result; what went wrong inside one is told.
    if (!unzip.Unzip() && unzip.Vysledek() != cUnzip::UnzipNeniArchiv && !unzip.Chyba().isEmpty())
        Dialogs::message(unzip.Chyba(), Msg::Exclamation);
    // A package that went past the limits is not read at all.
    if (unzip.Vysledek() == cUnzip::UnzipPrilisVelky || unzip.Vysledek() == cUnzip::UnzipPrilisMnohoZaznamu)
        return false;
    // Success rests on an .mvd file being in the folder, not on what Unzip returned.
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

int ZabaleniMVF(const QString& nazev, QString* chyba)
{
    // Only the last part of the name counts: "Sbirky\Letni" gives TmpZip/Letni.mvf. A name ending
    // in a slash leaves nothing and is reported as a failure.
    const QString zaklad = QFileInfo(QString(nazev).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    const QString balicek = CestaTmpZip() + QLatin1Char('/') + zaklad + QStringLiteral(".mvf");
    if (zaklad.isEmpty()) {
        if (chyba)
            *chyba = NelzeZapsat(balicek, ENOENT);
        return 1;
    }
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
    if (QFileInfo(balicek).isFile())
        return 0;
    if (chyba)
        *chyba = NelzeZapsat(balicek, zip.SystemovaChyba());
    return 1;
}

void OznaceniMVF(const QString& cesta)
{
    // The empty expected value means the mark is written whatever the first two bytes are.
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
    // Files already in TmpZip stay beside the unpacked ones.
    return rozbaleni(cesta, false);
}
