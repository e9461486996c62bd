#pragma once
#include <QString>

// Entry paths of zip archives as the archive classes show and take them.

// Turns every "/" after the first character into "\" (a leading "/" stays). Returns 1 plus
// the 1-based position of the last "/" it replaced, or 1 when it replaced none.
int ConvertSlashes(QString& text);
// Splits an entry name at its last folder separator: `nazev` becomes the file name and
// `slozka` the folder, with "\" between folders ("" for an entry at the top level).
void SplitZipPath(QString& nazev, QString& slozka);
// Folder and file name as an entry name with "/" only; the bare name when the folder is "".
QString JoinZipPath(const QString& slozka, const QString& nazev);
