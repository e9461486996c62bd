#pragma once
#include "exports/RecipeExports.h"

#include <QString>

// An export of the picked recipes (VybraneID) as the windows run it: the title in the main
// window's status bar while it runs, the file dialog, the progress window over the main
// window, the closing message.
// `argument` "": the export asks for the target and says when it is done (the main window's
// export menu, the meal planner). For MVF and RTF a file path instead names the target: no
// dialog, no progress window, no done message; a failure is still told.
void SpusteniExportu(FormatExportu format, const QString& argument);
