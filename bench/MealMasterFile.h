#pragma once
// A MealMaster file of generated recipes, as the old program's users have them: CP850, CR LF,
// English category words for the import's category step. Header-only.
#include "RecipeGenerator.h"

#include "core/RecipeRecords.h"
#include "formats/MealMasterReader.h"
#include "formats/MealMasterWriter.h"

#include <QFile>
#include <QFileInfo>

namespace bench {

// Writes `count` recipes other than the collection's (another seed, numbered names) to `path`
// unless a file is there already; false when it could not be written.
inline bool MealMasterFile(const QString& path, int count)
{
    if (QFileInfo::exists(path))
        return true;
    static const char* const words[] = {"Soups", "Main dish", "Desserts", "Breads", "Salads", "Sauces"};
    RecipeGenerator generator(4242);
    const QString part = path + QStringLiteral(".part");
    QFile f(part);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (int n = 0; n < count; ++n) {
        const GeneratedRecipe g = generator.next();
        ZaznamReceptu r;
        r.Nazev = g.nazev + QStringLiteral(" %1").arg(n);
        r.Kategorie = QLatin1String(words[n % std::size(words)]);
        r.Suroviny = g.suroviny;
        r.Postup = g.postup;
        r.PocetOsob = QString::number(g.pocetOsob);
        if (f.write(KodovaniMM(ZapisMM(r), QStringLiteral("CP850"))) < 0)
            return false;
    }
    f.close();
    return f.error() == QFileDevice::NoError && QFile::rename(part, path);
}

}
