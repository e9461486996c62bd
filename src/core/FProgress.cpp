#include "core/FProgress.h"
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
    struct Entry {
        const char* theme;
        QStyle::StandardPixmap fallback;
    };
    static const QHash<QString, Entry> map = {
        {QStringLiteral("Zaloha"), {"backup", QStyle::SP_DriveHDIcon}},
        {QStringLiteral("Obnova"), {"document-revert", QStyle::SP_BrowserReload}},
        {QStringLiteral("Vymazani"), {"edit-delete", QStyle::SP_TrashIcon}},
        {QStringLiteral("Export"), {"document-export", QStyle::SP_DialogSaveButton}},
    };
    const auto it = map.constFind(key);
    const Entry e = it != map.constEnd() ? *it : Entry{"dialog-information", QStyle::SP_MessageBoxInformation};
    QIcon fallback;
    if (QApplication::style())
        fallback = QApplication::style()->standardIcon(e.fallback);
    return QIcon::fromTheme(QString::fromLatin1(e.theme), fallback);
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
