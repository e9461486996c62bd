/*
 * Lists the .lng files as choices and converts between a choice and the stored Langue value.
 * VyberJazyka goes from the stored value to an index in the list, LangueZeSouboru from a chosen
 * file name back to the value.
 */
#include "settings/LanguageList.h"

#include "core/Language.h"
#include "core/ProgramFolder.h"

#include <QCollator>
#include <QDir>
#include <algorithm>

QVector<PolozkaJazyka> NacteniJazyku()
{
    QVector<PolozkaJazyka> jazyky;
    const QDir folder(ResourcePath(QStringLiteral("Language")));
    const QStringList files = folder.entryList({QStringLiteral("*.lng")}, QDir::Files);
    for (const QString& file : files)
        jazyky.append({NazevJazyka(folder.filePath(file)) + QStringLiteral(" (") + file + QLatin1Char(')'), file});
    // Compares by Czech alphabet rules instead of character codes; the stable sort keeps equal
    // texts in listing order.
    QCollator czech(QLocale(QLocale::Czech, QLocale::Czechia));
    std::stable_sort(jazyky.begin(), jazyky.end(),
                     [&czech](const PolozkaJazyka& a, const PolozkaJazyka& b) { return czech.compare(a.text, b.text) < 0; });
    return jazyky;
}

int VyberJazyka(const QVector<PolozkaJazyka>& jazyky, const QString& langue)
{
    const QString wanted = langue + QStringLiteral(".lng");
    for (int i = 0; i < jazyky.size(); ++i)
        if (jazyky[i].soubor.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString LangueZeSouboru(const QString& soubor)
{
    // Only the file-name part counts, whichever separator the text uses.
    const qsizetype cut = std::max(soubor.lastIndexOf(QLatin1Char('/')), soubor.lastIndexOf(QLatin1Char('\\')));
    // Without a separator both searches give -1, so the whole text is kept; "Language/czech.LNG"
    // gives "czech".
    QString name = soubor.mid(cut + 1);
    if (name.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}
