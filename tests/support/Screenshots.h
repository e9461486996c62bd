#pragma once
// The disabled screenshot tests save pictures of the windows for looking at them: run with
// --gtest_also_run_disabled_tests and MORVELINA_SCREENSHOTS=<folder> under a real X server.
#include <QString>

class QWidget;

// The folder from MORVELINA_SCREENSHOTS; empty when it is not set.
QString ScreenshotFolder();
// Creates the folder; false when MORVELINA_SCREENSHOTS is not set.
bool ScreenshotFolderReady();
// Where a picture named `name` goes.
QString ScreenshotPath(const QString& name);
// Lets the window settle and saves its own drawing as `name` in the folder.
void SaveScreenshot(QWidget* window, const QString& name);
