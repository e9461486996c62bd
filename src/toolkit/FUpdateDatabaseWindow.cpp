/*
 * Keeps the single database update window, made by the first instance() call with its texts and
 * icon set in the constructor, and destroyed by unload().
 */
#include "toolkit/FUpdateDatabaseWindow.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QStyle>

namespace {
// QPointer turns null once the window is deleted, so isLoaded() stays right and instance() can
// make another.
QPointer<FUpdateDatabaseWindow>& holder()
{
    static QPointer<FUpdateDatabaseWindow> window;
    return window;
}
}

FUpdateDatabaseWindow::FUpdateDatabaseWindow()
{
    setObjectName(QStringLiteral("FUpdateDatabase"));
    setCaption(QStringLiteral("Update database"));
    setInfo(QStringLiteral("Update database..."));
    QIcon fallback;
    if (QApplication::style())
        fallback = QApplication::style()->standardIcon(QStyle::SP_BrowserReload);
    // The style's reload icon serves where the theme lacks this one.
    const QIcon icon = QIcon::fromTheme(QStringLiteral("system-software-update"), fallback);
    setWindowIcon(icon);
    setPicture(icon);
}

FUpdateDatabaseWindow& FUpdateDatabaseWindow::instance()
{
    QPointer<FUpdateDatabaseWindow>& w = holder();
    if (!w)
        w = new FUpdateDatabaseWindow;
    return *w;
}

bool FUpdateDatabaseWindow::isLoaded()
{
    return !holder().isNull();
}

void FUpdateDatabaseWindow::unload()
{
    delete holder().data();
}
