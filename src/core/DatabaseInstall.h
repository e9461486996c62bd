#pragma once
#include <QString>

// Installs a database delivered in the folder Data beside the program. Returns false with
// `error` when the install failed; the files then stay so that the next start tries again,
// and the user's data.dnk is never lost.
bool InstalaceDodaneDatabaze(QString* error);
