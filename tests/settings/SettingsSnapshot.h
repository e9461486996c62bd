#pragma once
#include <QStringList>

// Every row of the three tables the settings dialog writes, as text, to tell whether anything
// changed.
QStringList SettingsTablesSnapshot();
