#pragma once
#include <QString>

// Exchange packages (.mvf): zip archives whose first two bytes carry the mark "MV" in place of
// the zip signature "PK". Everything is packed from and unpacked into the work folder TmpZip
// in the program folder, which one export or import run at a time uses.

// The work folder, without a closing separator.
QString CestaTmpZip();
// Deletes every file of TmpZip/Pictures and of TmpZip (folders stay); errors are ignored.
void VycisteniTmpZip();
// Zips every file of TmpZip (no sub-folders, no folder names) into TmpZip/<nazev>.mvf, where
// only the file-name part of `nazev` counts. 0 when the package exists afterwards, else 1, with
// the reason in `chyba` (in the user's words).
int ZabaleniMVF(const QString& nazev, QString* chyba = nullptr);
// Writes the mark "MV" over the first two bytes of an existing file.
void OznaceniMVF(const QString& cesta);
// Writes "PK" back over a mark "MV"; any other file is left as it is, a missing one is not
// created. Only for packages of our own: the unpacking reads a marked package as it is.
void ObnoveniHlavickyZip(const QString& cesta);
// Empties TmpZip and unpacks the package into it (marked or not, also from inside TmpZip). The
// package is only read, never written.
// True when TmpZip then holds a data file (*.mvd). Limits and unreadable entries are told to
// the user in a message; a package stopped by the limits (10,000 entries, 256 MiB) gives false.
bool RozbaleniMVF(const QString& cesta);
// The same without emptying TmpZip first: files of earlier packages stay.
bool RozbaleniMVFNet(const QString& cesta);
