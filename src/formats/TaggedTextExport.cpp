/*
 * Loads one stored recipe in raw form and returns its tagged block, copying its picture to the
 * export folder on the way.
 */
#include "formats/TaggedTextExport.h"

#include "core/Database.h"
#include "core/FileUtils.h"
#include "core/ProgramFolder.h"
#include "core/RecipeRecords.h"
#include "core/SafeFile.h"
#include "core/Settings.h"
#include "core/ExchangeFiles.h"
#include "formats/TaggedText.h"

#include <QDir>

QString ZapisReceptuTGX(const QString& id)
{
    const QString klic = id.trimmed();
    // The count is compared as text. An unknown ID leaves here, before the folder is created or a
    // file copied.
    if (VariantText(ProvedeniSQL(QStringLiteral("SELECT COUNT(*) FROM Recepty WHERE ID=") + LiteralSQL(klic)))
        != QLatin1String("1"))
        return QString();
    ZaznamReceptu r;
    NacteniReceptu(klic, r, Surovy);
    const QString blok = BlokTGX(r, Konfigurace(Setting::ExportPicturePPCTGX));
    // The copies go only to a full path: a relative one would land wherever the program was
    // started from.
    const QString slozka = Konfigurace(Setting::ExportPictureTGX);
    if (!r.Obrazek.isEmpty() && QDir::isAbsolutePath(slozka)) {
        VytvoreniSlozky(slozka);
        const QString zdroj = NalezeniSouboru(ProgramPath(QStringLiteral("Pictures")), r.Obrazek);
        QString chyba;
        // The copy does not decide the result: when the picture is not found or the copy fails,
        // the block is returned all the same, with its "[IMAGE]" line.
        if (!zdroj.isEmpty())
            SafeFile::copy(zdroj, QDir(slozka).filePath(r.Obrazek), &chyba);
    }
    return blok;
}
