/*
 * Keeps the table of recipe formats and picks the row that fits a path. Recognition walks the rows
 * in order and the first test to accept the opening bytes and the name wins, so row order matters
 * where formats share a pattern such as *.xml. Results point into a static table and stay valid
 * after the call.
 */
#include "formats/RecipeFiles.h"

#include "formats/GourmetReader.h"
#include "formats/MasterCookReader.h"
#include "formats/MealMasterFile.h"
#include "formats/RecipeMlReader.h"
#include "formats/PaprikaReader.h"
#include "formats/SchemaFileReader.h"

#include <QFile>
#include <QFileInfo>

const QVector<FormatReceptu>& FormatyReceptu()
{
    // One line per format, in the wizard's order.
    static const QVector<FormatReceptu> formaty{
        {"MMF", "MealMaster", "*.mmf; *.mm; *.txt", PoznaniMM, CteniSouboruMM, PrehledSouboruMM, true,
         OdhadZnakoveSadySouboruMM},
        {"MX2", "MasterCook", "*.mx2", PoznaMasterCook, CteniMasterCook, nullptr, false},
        {"RML", "RecipeML", "*.rml; *.xml", PoznaRecipeMl, CteniRecipeMl, nullptr, false},
        {"GRM", "Gourmet", "*.grmt; *.xml", PoznaGourmet, CteniGourmet, nullptr, false},
        {"PAP", "Paprika", "*.paprikarecipes; *.paprikarecipe", JePaprika, CteniPaprika, PrehledPaprika, false},
        {"SCH", "schema.org", "*.json; *.zip", JeReceptSchematu, CteniSchematu, nullptr, false, nullptr, true},
    };
    return formaty;
}

const FormatReceptu* RozpoznaniFormatu(const QString& cesta)
{
    const QFileInfo info(cesta);
    if (info.isDir()) {
        // A folder is read by the first format that can be one, whose reader tells.
        for (const FormatReceptu& f : FormatyReceptu())
            if (f.slozka)
                return &f;
        return nullptr;
    }
    // Stays empty when the path is no regular file, which leaves the tests with the name alone.
    QByteArray zacatek;
    if (info.isFile()) {
        QFile f(cesta);
        if (!f.open(QIODevice::ReadOnly))
            return nullptr;
        // 64 KiB at most, so recognising a huge archive costs no more than a small file.
        zacatek = f.read(64 * 1024);
    }
    for (const FormatReceptu& f : FormatyReceptu())
        if (f.pozna(zacatek, info.fileName()))
            return &f;
    return nullptr;
}
