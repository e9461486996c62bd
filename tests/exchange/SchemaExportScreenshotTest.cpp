// A picture of the main window's export menu with the export for other cookbooks, for looking
// at it: run with --gtest_also_run_disabled_tests and MORVELINA_SCREENSHOTS=<folder> under a
// real X server (xvfb-run, QT_QPA_PLATFORM=xcb).
#include "support/Screenshots.h"
#include "ExchangeWindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

class SchemaExportScreenshotTest : public ExchangeWindowFixture { };

TEST_F(SchemaExportScreenshotTest, DISABLED_ExportMenu)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    auto* menu = w->findChild<QMenu*>(QStringLiteral("MExport"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->actions().contains(w->menuAction(QStringLiteral("MExportJSON"))));
    menu->popup(w->mapToGlobal(QPoint(40, 40)));
    QTest::qWait(300);
    SaveScreenshot(menu, QStringLiteral("export-menu-json.png"));
    menu->hide();
}
