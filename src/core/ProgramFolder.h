#pragma once
#include <QString>

// Where the program's files live. Two folders, as on any Linux desktop:
// - the program's own, read-only files (language files, help, assistant texts, the timer's
//   sound, the empty template bdf.ctf, the shipped database), found relative to the executable:
//   `../share/morvelina` of an install, else the executable's folder (a staged build);
//   the libraries it loads (Velbrin, its registration, the browser module) in `../lib/morvelina`;
// - the household's files (data.dnk, ~data.dnk, Pictures/, Data/, the Tmp* work folders, the
//   default backup folder): $XDG_DATA_HOME/morvelina, and morvelina.conf in
//   $XDG_CONFIG_HOME/morvelina.
// Portable mode: an executable's folder that is writable and already holds data.dnk (the staged
// build/Morvelina/) is all of these at once, and so is a folder tests set with SetProgramFolder.

// The household's folder and a path inside it; `relative` uses "/" and has no leading separator.
QString DataFolder();
QString DataPath(const QString& relative);
// The program's read-only files.
QString ResourceFolder();
QString ResourcePath(const QString& relative);
// The libraries the program loads on use.
QString LibraryFolder();
QString LibraryPath(const QString& relative);
// The folder of the user's configuration: morvelina.conf, secret.key (the key that protects
// stored secrets) and registry.ini (the registry of other systems); a path inside it.
QString ConfigFolder();
QString ConfigPath(const QString& relative);
// True when one folder holds everything (staged build, tests).
bool PortableMode();

// Older names of the household's folder: the folder that was "beside the program".
QString ProgramFolder();
QString ProgramPath(const QString& relative);

// Points every folder at `folder` (portable mode); empty goes back to the executable's.
void SetProgramFolder(const QString& folder);
// Tests: decide as if the executable lived in `folder` (empty: the real one).
void SetExecutableFolder(const QString& folder);

// Where versions before this one kept secret.key and registry.ini: "Morvelina" (capital M) in
// the user's configuration folder, apart from ConfigFolder().
QString OldUserConfigFolder();
