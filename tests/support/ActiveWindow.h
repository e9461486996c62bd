#pragma once
#include <QApplication>
#include <QWidget>

// Makes `window` the active window where no window manager hands the focus over (the offscreen
// platform, a bare X server). Qt 6.5 deprecated the call in favour of QWidget::activateWindow,
// which only asks the window system and so does not act at once inside a modal loop.
inline void MakeActiveWindow(QWidget* window)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
}
