#pragma once
#include <QByteArray>
#include <QSet>
#include <QString>

// Entry names as archives from other systems carry them. UTF-8 names (flagged or simply
// valid UTF-8) are read as UTF-8; other names were written in the OEM code page (852 for
// Czech) by archivers on DOS and Windows, and in Windows-1250 by anything else.
QString NazevZaznamuZBajtu(const QByteArray& bajty, int systemAutora);

// How a name is written into an archive: ASCII as it is; other names in code page 852 marked
// as made on DOS, so that archivers on Windows show them right, or in UTF-8 (flagged) when
// code page 852 lacks one of their characters.
struct ZapisNazvu {
    QByteArray bajty;
    bool utf8 = false;
};
ZapisNazvu NazevZaznamuDoZipu(const QString& nazev);

// The indexes (in central-directory order) of the entries whose stored name holds a NUL byte.
// The zip library turns such bytes into blanks, which would hide a cut-off name.
QSet<quint64> ZaznamySNulouVNazvu(const QString& cestaArchivu);

// Whether an entry is a folder (a name ending in a separator, or the folder mark of the system
// that made it), or a symbolic link made on Unix, by the made-by system and external attributes
// the zip library reports.
bool JeSlozkaVZipu(const QString& nazev, quint8 system, quint32 atributy);
bool JeOdkazVZipu(quint8 system, quint32 atributy);
