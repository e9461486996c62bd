#include "core/FUpdateDatabase.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QStyle>

namespace {
QPointer<FUpdateDatabase>& holder()
{
    static QPointer<FUpdateDatabase> window;
    return window;
}
}

FUpdateDatabase::FUpdateDatabase()
{
    setObjectName(QStringLiteral("FUpdateDatabase"));
    setCaption(QStringLiteral("Update database"));
    setInfo(QStringLiteral("Update database..."));
    QIcon fallback;
    if (QApplication::style())
        fallback = QApplication::style()->standardIcon(QStyle::SP_BrowserReload);
    const QIcon icon = QIcon::fromTheme(QStringLiteral("system-software-update"), fallback);
    setWindowIcon(icon);
    setPicture(icon);
}

FUpdateDatabase& FUpdateDatabase::instance()
{
    QPointer<FUpdateDatabase>& w = holder();
    if (!w)
        w = new FUpdateDatabase;
    return *w;
}

bool FUpdateDatabase::isLoaded()
{
    return !holder().isNull();
}

void FUpdateDatabase::unload()
{
    delete holder().data();
}
