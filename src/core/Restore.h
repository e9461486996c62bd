#pragma once
#include "core/TableCopy.h"

#include <QString>

// Brings the rows of a chosen backup file into the live data.dnk: recipes and downloaded packages
// are replaced, the other tables merged by their first column, old category numbers renumbered.
// The chosen file is read from a private copy, so any file (data.dnk and ~data.dnk included)
// can be chosen. The new data.dnk is built beside the live one and takes its place only when
// complete; on any failure the live file is exactly as before. ~data.dnk keeps the previous file.
// `folder` (where the file dialog starts) gets a trailing "/" when it lacks one.
bool ObnovaDat(QString& folder, bool show);

// The data version of the database on the main connection: setting DatoveCislo, 0 when it is
// missing, empty or not a number (0 = the older category numbering).
int DatoveCislo();

// The row change that renumbers the column Kategorie of recipes of data version `version`.
std::function<void(const QStringList&, QVector<QVariant>&)> PrevodKategoriiReceptu(int version);
