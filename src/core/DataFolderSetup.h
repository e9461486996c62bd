#pragma once
#include <QString>

// The first start's work on the folders that core/ProgramFolder names: the household's folder
// made, the shipped database copied in, the old configuration files taken over. Above
// ProgramFolder, which only names the folders.

// Brings secret.key and registry.ini from `oldFolder` into the configuration folder. An installed
// program moves them: each file is written whole beside its place and synced before the old one
// goes, so a start killed at any point loses nothing and the next start finishes the move. A
// portable folder takes a copy and leaves the user's folder to the installed program. A file the
// configuration folder already holds is kept; the old one goes only when it is the same.
void TakeOverOldUserConfig(const QString& oldFolder);

// Makes the household's folder on the first start of an installed program and copies the shipped
// database into it when it has none; makes the configuration folder too and takes over the files
// of the old one (TakeOverOldUserConfig). False with the step that failed in `why` when that
// fails, its system error number noted (SystemError::last()).
bool PripravaDatoveSlozky(QString* why);
