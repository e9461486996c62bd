#pragma once
#include <QString>
#include <QStringList>

// Helpers shared by the readers and writers of exchange files.

// Text files larger than this are refused instead of being read whole.
inline constexpr qint64 kNejvetsiTextovySoubor = 64LL * 1024 * 1024;

// Reads a whole text file (Windows-1250, or UTF-8 when its bytes say so) into `text`.
// A missing or unreadable file, or one above the size limit, shows why and gives false.
bool NacteniTextovehoSouboru(const QString& cesta, QString& text);

// True for a bare file name: not empty, not "." or "..", no folder separator ("/" or "\"),
// no drive or stream colon and no control character.
bool JeHolyNazevSouboru(const QString& nazev);
// A picture name read from a file: the name itself when it is a bare file name, else "".
QString NazevObrazkuZeSouboru(const QString& nazev);

// The path of the file `nazev` in `slozka`, its letter case ignored ("" when there is none).
// An exact match wins over one that differs in case.
QString NalezeniSouboru(const QString& slozka, const QString& nazev);

// Copies `zdroj` to `cil` through a file beside the target that is renamed over it once complete
// (an earlier `cil` is replaced). No sync to disk: for work files and for pictures that the
// package still holds. False, with nothing left behind, when it fails.
bool KopieSouboru(const QString& zdroj, const QString& cil);
