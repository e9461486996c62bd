#include "archives/Packages.h"

#include "core/Dialogs.h"
#include "core/FaultText.h"
#include "core/ProgramFolder.h"
#include "archives/cMRU.h"
#include "archives/cUnzip.h"
#include "archives/cZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>

namespace {
void smazatSoubory(const QString& slozka)
{
    QDir dir(slozka);
    if (!dir.exists())
        return;
    for (const QString& s : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(s);
}

// Writes `znacka` over the first two bytes when they are `ocekavane` (any when empty). A missing
// file is not created.
bool prepsatZnacku(const QString& cesta, const QByteArray& ocekavane, const QByteArray& znacka)
{
    QFile f(cesta);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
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
    // The package is only read: a mark is taken off in what is read, never in the file. A
    // package lying in the folder about to be emptied is read from a copy of its own.
    QString archiv = cesta;
    const QFileInfo info(cesta);
    const bool citelny = info.isFile() && info.isReadable();
    const QString tmpZip = QFileInfo(CestaTmpZip()).canonicalFilePath();
    const bool vTmpZip = !tmpZip.isEmpty() && info.canonicalPath() == tmpZip;
    const QTemporaryDir docasna;
    bool pripraven = citelny;
    if (citelny && vTmpZip) {
        archiv = docasna.filePath(QStringLiteral("balicek.mvf"));
        pripraven = docasna.isValid() && QFile::copy(cesta, archiv);
    }
    if (vycistit)
        VycisteniTmpZip();
    if (!pripraven)
        return false;

    QDir().mkpath(CestaTmpZip());
    cUnzip unzip;
    cMRU naposledy;
    unzip.setZipFile(archiv);
    unzip.setZnackaBalicku(true);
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

int ZabaleniMVF(const QString& nazev, QString* chyba)
{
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
