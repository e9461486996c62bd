/*
 * Keeps one progress window for the program, made by the first instance() call and destroyed by
 * unload(), and adds picture keys and a block on showing it during shutdown.
 */
#include "toolkit/FProgressWindow.h"
#include "toolkit/IconMap.h"
#include "core/Startup.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QStyle>

namespace {
// QPointer turns null when the window is destroyed by whatever route, so the next instance() makes
// a new one.
QPointer<FProgressWindow>& holder()
{
    static QPointer<FProgressWindow> window;
    return window;
}
}

QIcon IkonaProgresu(const QString& key)
{
    const QIcon icon = Ikona(key);
    // Without a style there is no fallback, and the empty icon is returned.
    if (!icon.isNull() || !QApplication::style())
        return icon;
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
}

FProgressWindow::FProgressWindow()
{
    setObjectName(QStringLiteral("FProgress"));
}

FProgressWindow& FProgressWindow::instance()
{
    QPointer<FProgressWindow>& w = holder();
    if (!w)
        w = new FProgressWindow;
    return *w;
}

bool FProgressWindow::isLoaded()
{
    return !holder().isNull();
}

void FProgressWindow::unload()
{
    delete holder().data();
}

void FProgressWindow::setPicture(const QString& key)
{
    m_pictureKey = key;
    setPicture(IkonaProgresu(key));
}

void FProgressWindow::showModeless(QWidget* owner)
{
    if (UkonceniProgramu())
        return;
    ProgressDialog::showModeless(owner);
}
