#include "toolkit/WindowWidgets.h"

namespace {
void sbirat(const QObject* rodic, QList<QWidget*>& vysledek)
{
    for (QObject* o : rodic->children()) {
        // A parent deleting its children leaves an empty place for each one it took.
        if (!o || !o->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(o);
        if (w->isWindow())
            continue;
        vysledek << w;
        sbirat(w, vysledek);
    }
}
}

QList<QWidget*> OvladaceOkna(const QWidget* okno)
{
    QList<QWidget*> vysledek;
    if (okno)
        sbirat(okno, vysledek);
    return vysledek;
}
