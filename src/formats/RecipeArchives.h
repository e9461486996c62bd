#pragma once
#include "formats/RecipeFileTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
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
    // The same, showing each piece to `kontrola` as it is unpacked: false from it stops the
    // reading (PrilisVelky), before the rest is unpacked.
    Cteni precist(const Clen& clen, QByteArray& data, qint64 nejvice,
                  const std::function<bool(const char*, qsizetype)>& kontrola) const;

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
// The same, showing each unpacked piece to `kontrola`: false from it stops (PrilisVelky).
Rozbaleni RozbaleniGzip(const QByteArray& vstup, QByteArray& vystup, qint64 nejvice,
                        const std::function<bool(const char*, qsizetype)>& kontrola);

// Follows JSON text piece by piece as it is unpacked or read and tells when it goes past the
// limits before the parser holds it: a string (a key too) longer than `nejdelsi` bytes, more
// than kNejviceHodnotJsonu values. The string value of the key `vyjimka` (a picture's base64)
// is not limited here: the record's limit bounds it.
class HlidacJsonu {
public:
    explicit HlidacJsonu(qsizetype nejdelsi = kNejdelsiText, const char* vyjimka = nullptr)
        : m_nejdelsi(nejdelsi), m_vyjimka(vyjimka)
    {
    }
    // False once the text went past a limit (and for every piece after).
    bool pridat(const char* data, qsizetype n);
    bool prekroceno() const { return m_prekroceno; }
    // Where the first value of `vyjimka` lies in the text, between its quotes: the byte after the
    // opening one and the closing one; -1 while none has ended.
    qint64 vyjimkaOd() const { return m_vyjimkaDo < 0 ? -1 : m_vyjimkaOd; }
    qint64 vyjimkaDo() const { return m_vyjimkaDo; }

private:
    qsizetype m_nejdelsi;
    const char* m_vyjimka;
    bool m_prekroceno = false;
    bool m_vRetezci = false;
    bool m_escape = false;
    bool m_bezMeze = false;     // the string is the exception's value
    bool m_poDvojtecce = false; // a value after "key":
    qsizetype m_delka = 0;
    qint64 m_hodnot = 0;
    qint64 m_pozice = 0; // of the piece's first byte in the text
    qint64 m_vyjimkaOd = -1;
    qint64 m_vyjimkaDo = -1;
    QByteArray m_retezec; // the current string's start, for knowing a key
    QByteArray m_klic;    // the last key
};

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
