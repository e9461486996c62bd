#pragma once
#include <QList>
#include <QWidget>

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
