#include "core/FProgress.h"
#include "core/IconMap.h"
#include "core/Startup.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QStyle>

namespace {
QPointer<FProgress>& holder()
{
    static QPointer<FProgress> window;
    return window;
}
}

QIcon IkonaProgresu(const QString& key)
{
    const QIcon icon = Ikona(key);
    if (!icon.isNull() || !QApplication::style())
        return icon;
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
}

FProgress::FProgress()
{
    setObjectName(QStringLiteral("FProgress"));
}

FProgress& FProgress::instance()
{
    QPointer<FProgress>& w = holder();
    if (!w)
        w = new FProgress;
    return *w;
}

bool FProgress::isLoaded()
{
    return !holder().isNull();
}

void FProgress::unload()
{
    delete holder().data();
}

void FProgress::setPicture(const QString& key)
{
    m_pictureKey = key;
    setPicture(IkonaProgresu(key));
}

void FProgress::showModeless(QWidget* owner)
{
    if (UkonceniProgramu())
        return;
    ProgressWindow::showModeless(owner);
}
