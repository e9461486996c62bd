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

// The lock that keeps a second copy from running, at CestaZamkuInstance (core/InstanceHandoff.h).
std::unique_ptr<QLockFile> ZamekInstance(const QString& executablePath);

// OpravaPuvoduImportu (core/Upgrade.h) for the live file once it may take upkeep (after the file
// check found it sound).
void OpravaPuvoduImportuPriStartu();

// Settings of the process the program relies on: a write beyond a file-size limit fails instead
// of ending the program. Main calls it first.
void PripravaProcesu();

// A subsystem's work folder that its operations fill and empty again (the package folder TmpZip):
// a kill half-way leaves files there. Main runs `cleanup` once the instance lock is held, beside
// the removal of the database work files; a second registration under `name` replaces the first.
void RegistraceUklidu(const QString& name, std::function<void()> cleanup);

// Runs the start-up: single instance, the household's folder (made on an installed program's
// first start), print options, database, language texts, categories,
// settings; then calls `showWindows`. The lock is handed back in `instanceLock` and must live
// as long as the program. Working files left by a killed backup, restore or install are removed
// once the lock is held (program folder, and the registered work folders) and the settings are
// read (backup folder). A damaged page read on the way ends the start with the damaged-database
// message; once the windows show, the whole file is checked in the background (DatabaseCheck).
StartResult Main(const QString& executablePath, const std::function<void()>& showWindows,
                 std::unique_ptr<QLockFile>* instanceLock);
