/*
 * Keeps the lists and flags in one static object, created on first use; the accessors return
 * references, so callers change it directly.
 */
#include "core/PickedRecipes.h"

#include <QStringList>

namespace {
struct Queue {
    QString picked, print, basket;
    bool building = false;
    bool recipeChanged = false;
    bool temporaryPrint = false;
};
Queue& q()
{
    static Queue s;
    return s;
}
}

QString& VybraneID()
{
    return q().picked;
}
QString& TiskFrontaID()
{
    return q().print;
}
QString& KosikFrontaID()
{
    return q().basket;
}
bool& VytvareniDokumentu()
{
    return q().building;
}
bool& ZmenaReceptu()
{
    return q().recipeChanged;
}
bool& DocasnyTisk()
{
    return q().temporaryPrint;
}

bool JeVSeznamu(const QString& id, bool basket)
{
    const QString& list = basket ? q().basket : q().print;
    // Splitting an empty text gives one empty element, which an empty ID would match.
    if (list.isEmpty())
        return false;
    const QStringList elements = list.split(QLatin1Char(','));
    // Whole elements are compared: "1" is not found in "12,13".
    return elements.contains(id, Qt::CaseSensitive);
}
