#pragma once
#include <QString>

// The check for a newer program version on the web site: the version file's address and local
// copy, reading the published version out of it, and the texts the update window shows.

// The web site's base address followed by /aktualizace/novaverze.dat.
QString AdresaSouboruVerze();
// TmpUpdate/novaverze.dat in the program folder.
QString CestaSouboruVerze();
// Downloads the version file over the local copy (creating TmpUpdate when it is missing).
// True when a complete file arrived.
bool StazeniSouboruVerze();

// The published version read from the first line of a version file: the line without its first
// 11 characters, "major.minor".
struct VerzeNaWebu {
    bool precteno = false; // false: the file could not be read or holds no version
    QString verze;
    bool novejsi = false; // newer than the running program
    QString chyba;        // why it could not be read (for the unexpected-error box)
};
VerzeNaWebu CteniSouboruVerze(const QString& path);

// Texts: offline; not newer; newer (the question whether to open the site); a failed check.
QString TextBezPripojeni();
QString TextNeniNovejsi();
QString TextNovaVerze(const QString& verze);
QString TextChybyAktualizace();
