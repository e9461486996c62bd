#include "toolkit/WindowWidgets.h"

#include <QApplication>
#include <QHash>

namespace {
// The application's widgets, found by address alone: nothing is asked of an object before it
// is known to be one of them.
QHash<const QObject*, QWidget*> ziveOvladace()
{
    const QWidgetList vsechny = QApplication::allWidgets();
    QHash<const QObject*, QWidget*> zive;
    zive.reserve(vsechny.size());
    for (QWidget* w : vsechny)
        zive.insert(w, w);
    return zive;
}

void sbirat(const QWidget* rodic, const QHash<const QObject*, QWidget*>& zive, QList<QWidget*>& vysledek)
{
    for (const QObject* o : rodic->children()) {
        // A parent deleting its children leaves an empty place for each one it took; a child
        // on its way out is no longer among the application's widgets.
        QWidget* w = zive.value(o);
        if (!w || w->isWindow())
            continue;
        vysledek << w;
        sbirat(w, zive, vysledek);
    }
}
}

bool JeZivyOvladac(const QObject* o)
{
    if (!o)
        return false;
    const QWidgetList vsechny = QApplication::allWidgets();
    for (const QWidget* w : vsechny)
        if (static_cast<const QObject*>(w) == o)
            return true;
    return false;
}

QList<QWidget*> OvladaceOkna(const QWidget* okno)
{
    QList<QWidget*> vysledek;
    const QHash<const QObject*, QWidget*> zive = ziveOvladace();
    if (zive.contains(okno))
        sbirat(okno, zive, vysledek);
    return vysledek;
}
