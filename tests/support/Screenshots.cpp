#include "support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

QString ScreenshotFolder()
{
    return qEnvironmentVariable("MORVELINA_SCREENSHOTS");
}

bool ScreenshotFolderReady()
{
    const QString folder = ScreenshotFolder();
    return !folder.isEmpty() && QDir().mkpath(folder);
}

QString ScreenshotPath(const QString& name)
{
    return QDir(ScreenshotFolder()).filePath(name);
}

void SaveScreenshot(QWidget* window, const QString& name)
{
    QApplication::processEvents();
    QTest::qWait(300);
    const QPixmap p = window->grab();
    ASSERT_FALSE(p.isNull());
    EXPECT_TRUE(p.save(ScreenshotPath(name)));
}
