#pragma once
#include <QString>

// Installs a database delivered in the folder Data beside the program. Without a data.dnk the
// delivered file is copied into place. With one, the user's data move into a working copy of
// the delivered file first (AktualizaceDatabaze); only a complete result becomes data.dnk, the
// previous file being kept as ~data.dnk. When that fails the user is told, data.dnk stays the
// live database untouched and Data stays for the next start; the result is still true.
// Returns false with `error` only when no database could be put in place.
bool InstalaceDodaneDatabaze(QString* error);
