#pragma once
#include "exports/ExportTypes.h"

#include <QString>

class ProgressSink;

// The picked recipes as an exchange package: `cesta` gets ".mvf" when its name does not end so;
// its data file bears the same name with ".mvd".
VysledekExportu ExportMVF(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
