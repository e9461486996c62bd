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

// The lock that keeps a second copy from running; keyed by the executable's path, in the user's
// runtime folder.
QString CestaZamkuInstance(const QString& executablePath);
std::unique_ptr<QLockFile> ZamekInstance(const QString& executablePath);

// Settings of the process the program relies on: a write beyond a file-size limit fails instead
// of ending the program. Main calls it first.
void PripravaProcesu();

// Runs the start-up: single instance, the household's folder (made on an installed program's
// first start), print options, database, language texts, categories,
// settings; then calls `showWindows`. The lock is handed back in `instanceLock` and must live
// as long as the program. Working files left by a killed backup, restore or install are removed
// once the lock is held (program folder) and the settings are read (backup folder).
StartResult Main(const QString& executablePath, const std::function<void()>& showWindows,
                 std::unique_ptr<QLockFile>* instanceLock);
