#pragma once
#include <QList>
#include <QWidget>

// True while `o` is a whole widget, told by its address alone. Events reach objects that are
// no widgets or no longer whole ones (a widget being deleted has left the application's widgets;
// a web page's own items, built without type information, get keys too): a filter that sees
// every event asks nothing of an object before this says it is a widget.
bool JeZivyOvladac(const QObject* o);

// The controls of one window, for handlers that follow the focus: a dialog, menu or popup
// parented to the window is a window of its own and is left out, and so is whatever is being
// deleted (a file dialog closing under a focus change has its children half gone).
QList<QWidget*> OvladaceOkna(const QWidget* okno);

template <class T>
QList<T*> OvladaceOkna(const QWidget* okno)
{
    QList<T*> vysledek;
    for (QWidget* w : OvladaceOkna(okno))
        if (T* t = qobject_cast<T*>(w))
            vysledek << t;
    return vysledek;
}
