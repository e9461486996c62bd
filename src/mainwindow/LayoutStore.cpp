/*
 * Reads and writes the main window's layout as texts in table Nastaveni. Each stored size passes
 * through storedSize, so a missing or damaged text leads to a default width instead of an unusable
 * grid. Column widths stay in pixels on both ways, while the tree width is stored in twips and
 * converted when read.
 */
#include "mainwindow/LayoutStore.h"

#include "core/BoundSql.h"
#include "core/Database.h"
#include "core/Language.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"

#include <algorithm>
#include <cmath>

namespace LayoutStore {

namespace {
// A stored size: a whole number of at most six digits (a decimal part after "." or "," is
// rounded off). Anything else, "nan", "1e30" and negative numbers included, is no size.
bool storedSize(const QString& text, int* value)
{
    const QString t = text.trimmed();
    int digits = 0;
    while (digits < t.size() && t[digits] >= QLatin1Char('0') && t[digits] <= QLatin1Char('9'))
        ++digits;
    // Six digits keep toInt and the later sum far from overflow.
    if (digits == 0 || digits > 6)
        return false;
    int v = t.left(digits).toInt();
    if (digits < t.size()) {
        if (t[digits] != QLatin1Char('.') && t[digits] != QLatin1Char(','))
            return false;
        const QString fraction = t.mid(digits + 1);
        for (const QChar c : fraction)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        // The first decimal digit alone decides: "246.5" gives 247, "246,49" gives 246.
        if (!fraction.isEmpty() && fraction[0] >= QLatin1Char('5'))
            ++v;
    }
    *value = v;
    return true;
}

QString stored(const QString& key)
{
    return VariantText(ProvedeniSQL(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = ") + HodnotaSQL(key)));
}
}

int twipsToPixels(double twips)
{
    // At 15 twips to a pixel, 3375 twips give 225 pixels.
    return Region::boundedInt(twips / kTwipsPerPixel, 0, 100000, 0);
}

int pixelsToTwips(int pixels)
{
    // The clamp works on the double, because casting a value outside int's range is undefined.
    return static_cast<int>(std::clamp(static_cast<double>(pixels) * kTwipsPerPixel, -1e9, 1e9));
}

QVector<int> SirkySloupcu(const QStringList& texts)
{
    QVector<int> widths;
    long long sum = 0;
    for (int n = 0; n < 10; ++n) {
        int w = 0;
        // value(n) gives an empty text past the end of a short list, so missing entries take their
        // default too.
        if (!storedSize(texts.value(n), &w) || w == 0)
            w = kDefaultWidths[n];
        sum += w;
        widths << w;
    }
    // The defaults add up to 803 pixels; the same widths in twips would make 12045 and be caught
    // here.
    if (sum > kWidthSumLimit)
        widths = QVector<int>(std::begin(kDefaultWidths), std::end(kDefaultWidths));
    for (int& w : widths)
        w = std::max(w, kNarrowestColumn);
    return widths;
}

QVector<int> columnWidths()
{
    QStringList texts;
    for (int n = 1; n <= 10; ++n)
        texts << stored(QStringLiteral("Width") + QString::number(n));
    return SirkySloupcu(texts);
}

int treeWidth()
{
    int twips = 0;
    // 300 twips are 20 pixels; a narrower tree falls back to 225 pixels.
    if (!storedSize(stored(QStringLiteral("WidthStrom")), &twips) || twips < 300)
        twips = 3375;
    return twipsToPixels(twips);
}

void save(const QVector<int>& columnPixels, int treeTwips)
{
    // One write: on a full disk the user hears it once, in Czech, and the old layout stays.
    TransakceSQL transaction;
    // An UPDATE changes existing rows only, so the names must already be in the table.
    for (int n = 1; n <= columnPixels.size(); ++n)
        ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + HodnotaSQL(QString::number(columnPixels[n - 1]))
                     + QStringLiteral(" WHERE NameN = 'width") + QString::number(n) + QLatin1Char('\''));
    ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + HodnotaSQL(QString::number(treeTwips))
                 + QStringLiteral(" WHERE NameN = 'WidthStrom'"));
    ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + HodnotaSQL(RazeniSloupec())
                 + QStringLiteral(" WHERE NameN = 'vychozirazeni'"));
    ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + HodnotaSQL(RazeniSmer())
                 + QStringLiteral(" WHERE NameN = 'VychoziRazeniSmer'"));
    // The failure is announced only once the commit has been refused, not after each statement.
    if (!transaction.potvrdit())
        transaction.oznamitSelhani(TextLokalizace(QStringLiteral("CZ024")));
}
}
