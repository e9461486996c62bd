#pragma once
#include "exports/ExportTypes.h"

#include <QString>

class ProgressSink;

// The DOS recipe program's text (MealMasterExport.cpp): every line within 80 columns, in the
// character set ZnakovaSadaExportuMM names.
VysledekExportu ExportMMF(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
// The character set of the next MealMaster export (a name ZnakovaSadaMM accepts), kept while
// the program runs; "UTF-8" at start.
QString& ZnakovaSadaExportuMM();
// How many of the recipes of `vybraneID` would lose characters written in `sada` (each would
// stand as "?").
int ReceptySeZtratouMM(const QString& vybraneID, const QString& sada);
