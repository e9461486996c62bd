#pragma once
#include <QString>

struct zip;

// A new archive for `cesta` that zip_close writes into a work file of our own beside it (the
// pattern of SafeFile::WorkFile, which a later export's clean-up recognises), renamed over
// `cesta` once complete; zip_discard leaves nothing behind. nullptr on failure, with the zip
// library's error code in `kod`.
zip* NovyArchivNaCil(const QString& cesta, int* kod);
