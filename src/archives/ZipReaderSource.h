#pragma once
#include <QString>

struct zip;

// Opens a zip archive for reading only; nullptr on failure, with the zip library's error code
// in `kod`. With `znacka`, a package that carries the mark "MV" over the zip signature is read
// as the archive it is: the signature is put back in what is read, never into the file.
zip* OtevreniZipuKeCteni(const QString& cesta, bool znacka, int* kod);
