#include "mainwindow/LayoutStore.h"

#include "core/Database.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"

#include <algorithm>

namespace LayoutStore {

int twipsToPixels(double twips)
{
    return Region::boundedInt(twips / kTwipsPerPixel, 0, 100000, 0);
}

int pixelsToTwips(int pixels)
{
    return static_cast<int>(pixels * kTwipsPerPixel);
}

QVector<int> columnWidths()
{
    QVector<int> widths;
    for (int n = 1; n <= 10; ++n) {
        const QString stored = VariantText(ProvedeniSQL(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'Width")
                                                        + QString::number(n) + QLatin1Char('\'')));
        bool ok = false;
        double twips = stored.toDouble(&ok);
        if (!ok || twips <= 0)
            twips = 2000;
        widths << std::max(16, twipsToPixels(twips));
    }
    return widths;
}

int treeWidth()
{
    const QString stored = VariantText(
        ProvedeniSQL(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'WidthStrom'")));
    bool ok = false;
    double twips = stored.toDouble(&ok);
    if (stored.isEmpty() || !ok || twips < 300)
        twips = 3375;
    return twipsToPixels(twips);
}

void save(const QVector<int>& columnPixels, int treeTwips)
{
    for (int n = 1; n <= columnPixels.size(); ++n)
        ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ")
                     + HodnotaSQL(QString::number(pixelsToTwips(columnPixels[n - 1])))
                     + QStringLiteral(" WHERE NameN = 'width") + QString::number(n) + QLatin1Char('\''));
    ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + HodnotaSQL(QString::number(treeTwips))
                 + QStringLiteral(" WHERE NameN = 'WidthStrom'"));
    ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + HodnotaSQL(RazeniSloupec())
                 + QStringLiteral(" WHERE NameN = 'vychozirazeni'"));
    ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + HodnotaSQL(RazeniSmer())
                 + QStringLiteral(" WHERE NameN = 'VychoziRazeniSmer'"));
}
}
