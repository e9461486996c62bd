/*
 * Builds the printout as a list of formatted runs, where each run after the heading begins with
 * its own line break, so text() can join them without separators.
 */
#include "printing/ShoppingPrintout.h"

#include "core/Language.h"
#include "core/RecipeRecords.h"
#include "core/Region.h"
#include "core/Settings.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString VytiskNakupu::text() const
{
    QString all;
    for (const UsekVytisku& u : useky)
        all += u.text;
    return all;
}

VytiskNakupu SestaveniVytiskuNakupu(const QStringList& lines, const QDate& today, bool legend)
{
    VytiskNakupu v;
    v.useky.append(
        {TextLokalizace(QStringLiteral("NL002")) + QStringLiteral(" (") + Region::formatDate(today) + QLatin1Char(')'), true,
         false});
    // Without items the run is left out altogether, and a legend then follows the heading
    // directly.
    if (!lines.isEmpty()) {
        QString list;
        for (const QString& line : lines)
            list += kCrLf + QStringLiteral("---") + line;
        v.useky.append({list, false, false});
    }
    if (legend) {
        // Two breaks: one ends the line before, the other leaves a blank line above the legend.
        v.useky.append({kCrLf + kCrLf + TextLokalizace(QStringLiteral("EC008")), true, true});
        const QString names[4] = {TextLokalizace(QStringLiteral("EC010")), TextLokalizace(QStringLiteral("EC011")),
                                  TextLokalizace(QStringLiteral("EC012")), TextLokalizace(QStringLiteral("EC013"))};
        QString categories;
        // The names count from 0 but SeznamEcek() is asked from 1, so names[0] heads list 1 and
        // names[3] list 4.
        for (int k = 0; k < 4; ++k)
            categories += kCrLf + names[k] + QStringLiteral(": ") + SeznamEcek(k + 1);
        v.useky.append({categories, false, true});
    }
    return v;
}

VytiskNakupu SestaveniVytiskuNakupu(const QStringList& lines, const QDate& today)
{
    return SestaveniVytiskuNakupu(lines, today, SettingOn(Setting::TiskEcek));
}
