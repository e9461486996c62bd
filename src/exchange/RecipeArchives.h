#pragma once
#include "exchange/RecipeFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

// What the readers of other cookbooks' archives share: the members of a zip archive read into
// memory one at a time, gzip data unpacked within a limit, safe file names, a picture's type.

struct zip;

// The files of a zip archive, each read whole into memory when asked for, so that a reader
// keeps one record at a time. Folders, links, "__MACOSX/" members and "._*" files (what an
// archiver on a Mac adds beside the real files) and names holding a NUL are left out. Names
// are read as NazevZaznamuZBajtu reads them and put into composed form: a Mac writes
// decomposed UTF-8 ("a" and a combining accent) without the UTF-8 flag.
class ClenyZipu {
public:
    struct Clen {
        quint64 index = 0;
        QString cesta;       // "/" between folders
        qint64 velikost = 0; // as the archive states it (it may lie)
    };
    enum class Cteni { Precteno, Poskozeny, PrilisVelky, Nepodporovany };
    // More members than this are no recipe collection anyone has.
    static constexpr int kNejviceClenu = 200000;

    ClenyZipu();
    ~ClenyZipu();
    ClenyZipu(const ClenyZipu&) = delete;
    ClenyZipu& operator=(const ClenyZipu&) = delete;

    // False when the file cannot be opened or is no zip archive (or has too many members).
    bool otevrit(const QString& cesta);
    const QVector<Clen>& cleny() const { return m_cleny; }
    // The member's bytes; more than `nejvice` bytes unpacked stop the reading (the size the
    // archive states is not trusted).
    Cteni precist(const Clen& clen, QByteArray& data, qint64 nejvice) const;

private:
    struct Zavrit {
        void operator()(zip* archiv) const;
    };
    std::unique_ptr<zip, Zavrit> m_archiv;
    QVector<Clen> m_cleny;
};

// The names of the local entries a zip archive's first bytes show (for recognising a file by
// its first 64 KiB without opening it as an archive).
QStringList NazvyNaZacatkuZipu(const QByteArray& zacatek);

enum class Rozbaleni { Rozbaleno, NeniGzip, Poskozeny, PrilisVelky };
// Unpacks gzip data (several gzip members one after another too). More than `nejvice` bytes
// stop it: a small file may unpack into gigabytes.
Rozbaleni RozbaleniGzip(const QByteArray& vstup, QByteArray& vystup, qint64 nejvice);

// A file name other systems and archivers all accept, made of `text`: letters without their
// accents ("Guláš" is "Gulas"), digits, blanks, "-", "_", ".", "(", ")" and "&"; any other
// character (a folder separator too) becomes a blank, blanks run together; no leading or
// trailing dot or blank; at most `delka` characters; "recept" when nothing is left.
QString BezpecnyNazevSouboru(const QString& text, int delka = 60);

// The usual extension of a picture by its first bytes: "jpg", "png", "gif", "webp", "bmp";
// "" for anything else.
QString PriponaObrazku(const QByteArray& data);

// The file-name part of an archive member's path ("/" or "\" between folders).
QString NazevClenu(const QString& cesta);
// Hands over a refused record of member `polozka` (its name through NazevClenu), with the
// reason code and the title when it was read.
void OdmitnutiClenu(const PrijemOdmitnuti& odmitnuty, const QString& polozka, const char* duvod, const QString& nazev = {});
