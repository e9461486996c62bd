#pragma once
#include "exports/ExportTypes.h"

#include <QString>

class ProgressSink;

// The picked recipes laid out by the print layout, saved as RTF (RecipeExports.h says more).
VysledekExportu ExportRTF(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
