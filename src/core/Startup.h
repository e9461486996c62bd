#pragma once
#include <QString>
#include <functional>
#include <memory>

#include <QLockFile>

// Program-wide state set at start-up.
bool& UkonceniProgramu(); // the main window is closing: window initialisation does nothing
bool& TiskPoNahledu();    // print after the preview closes
int& OkrajVlevo();        // page margins in inches
int& OkrajVpravo();
int& OkrajNahore();
int& OkrajDole();

enum class StartResult { AnotherInstance, DatabaseFailed, LanguageMissing, Started };

// The lock that keeps a second copy from running; keyed by the executable's path.
std::unique_ptr<QLockFile> ZamekInstance(const QString& executablePath);

// Runs the start-up: single instance, print options, database, language texts, categories,
// settings; then calls `showWindows`. The lock is handed back in `instanceLock` and must live
// as long as the program.
StartResult Main(const QString& executablePath, const std::function<void()>& showWindows,
                 std::unique_ptr<QLockFile>* instanceLock);
