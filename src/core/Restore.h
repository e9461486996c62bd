#pragma once
#include "core/TableCopy.h"

#include <QString>

// Brings the rows of a chosen backup file into the live data.dnk: recipes and downloaded packages
// are replaced by the backup's, the other tables merged by their first column (the backup's row
// wins), old category numbers renumbered. The chosen file is read from a private copy, checked
// (password, nine tables) before anything else; the new data.dnk is built beside the live one
// from the empty template in one transaction and takes its place only when complete, the
// previous file becoming ~data.dnk. On any failure the live file is exactly as before.
// `folder` (where the file dialog starts) gets a trailing "/" when it lacks one.
bool ObnovaDat(QString& folder, bool show);

// The data version of a database: setting DatoveCislo, 0 when it is missing, empty or not a
// number (0 = the older category numbering). Without a connection: the main connection.
int DatoveCislo(SqlConnection* connection = nullptr);

// The change of the column Kategorie of recipes of data version `version`.
VolbyKopie PrevodKategoriiReceptu(int version);
