#pragma once
#include "exports/ExportTypes.h"
#include "formats/SchemaWriter.h"

#include <QString>

class ProgressSink;

// The picked recipes as schema.org Recipe JSON-LD in the layout of the Nextcloud Cookbook's
// export, which that cookbook, Mealie and Tandoor import: a zip archive with one folder per
// recipe, named after it, holding its `recipe.json` and its picture `full.jpg`.

// Writes the recipes of the queue (IDs joined by ",") to the zip archive `cesta`; an earlier
// file of that name is replaced only once the new one is complete.
VysledekExportu ExportJSON(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
