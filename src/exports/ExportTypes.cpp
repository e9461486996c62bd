#include "exports/ExportTypes.h"

#include "core/Language.h"

QString TitulekExportu(FormatExportu format)
{
    // The schema.org export writes a ZIP archive: named as the file the user gets.
    static const char* const pripony[] = {" CSV", " MVF", " TGX", " RTF", " TXT", " ZIP", " MMF"};
    return TextLokalizace(QStringLiteral("11202")) + QLatin1String(pripony[static_cast<int>(format)]);
}

QStringList SeznamID(const QString& vybraneID)
{
    return vybraneID.isEmpty() ? QStringList() : vybraneID.split(QLatin1Char(','));
}
