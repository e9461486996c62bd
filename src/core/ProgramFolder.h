#pragma once
#include <QString>

// The folder the program runs from: its data, texts and pictures live beside the executable.
// Tests point it at a temporary folder.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
// A path inside the program folder; `relative` uses "/" and has no leading separator.
QString ProgramPath(const QString& relative);
