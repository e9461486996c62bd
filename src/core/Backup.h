#pragma once
#include <QString>

// Writes every row of the nine tables of the live database into a fresh copy of the empty
// template bdf.ctf and puts it into `folder` as databackup.dnk. The new backup replaces an
// earlier one only once it is complete; the live database is only read.
// `folder` gets a trailing "/" when it lacks one (the caller's variable is completed).
// `show`: progress window and closing message; failures are shown either way.
bool ZalohaDat(QString& folder, bool show);
