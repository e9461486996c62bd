#pragma once
#include "core/TableCopy.h"

// The data version of a database and the renumbering of its recipes' categories that an older
// version needs: what both the restore and the upgrade read an older file with.

// The data version of a database: setting DatoveCislo, 0 when it is missing, empty or not a
// number (0 = the older category numbering). Without a connection: the main connection.
int DatoveCislo(SqlConnection* connection = nullptr);

// The change of the column Kategorie of recipes of data version `version`.
VolbyKopie PrevodKategoriiReceptu(int version);
