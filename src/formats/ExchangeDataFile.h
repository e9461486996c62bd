#pragma once
#include "formats/PoleImportu.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The exchange data file (.mvd) of a recipe package: one record per recipe, 16 values each in
// double quotes joined by "|", CR LF after every record, Windows-1250 without a byte-order
// mark. The first value of the first record carries the data version (";1"). Files of an
// earlier layout have 14 values; files without a version use the old category numbers.

inline constexpr int kPocetPoliMVD = 16;
inline constexpr int kPocetPoliMVDStarych = 14;
// The data version writers set.
inline constexpr int kVerzeMVD = 1;

// The field names of a record, in file order: all 16, or the first 14 of the older layout.
const QStringList& NazvyPoliMVD();
QStringList NazvyPoliMVD(int pocet);

// One record as text: every value in double quotes (an embedded double quote doubled),
// "|" between them, CR LF after the last.
QString ZaznamMVD(const QStringList& hodnoty);

// Builds a data file record by record.
class ZapisMVD {
public:
    // Writes stored recipe `id` (surrounding blanks removed): its raw values, the picture name
    // only when the picture's file is in Pictures (letter case ignored), which is then copied
    // into TmpZip. False, and nothing written, when no recipe has that ID.
    bool zapsatRecept(const QString& id);
    // Writes 16 values as they stand; the first record gets the version mark.
    void zapsatHodnoty(QStringList hodnoty);
    int pocetZaznamu() const { return m_pocet; }
    // The file's bytes.
    QByteArray data() const;
    // Writes the file (whole or not at all); false with the reason in `chyba`, also when a
    // picture that could be read could not be copied (the package would lack it).
    bool ulozit(const QString& cesta, QString* chyba) const;

private:
    // The picture files of Pictures, listed once per data file.
    class Obrazky {
    public:
        // The path of picture `nazev`, its letter case ignored ("" when there is none).
        QString najit(const QString& nazev);

    private:
        bool m_nacteno = false;
        QString m_slozka;
        QSet<QString> m_presne;
        QHash<QString, QString> m_bezVelikosti;
    };

    QString m_text;
    int m_pocet = 0;
    Obrazky m_obrazky;
    QString m_chybaObrazku; // why the first picture copy failed
};

// A data file as read back.
struct DatovySoubor {
    enum Stav {
        Nacten,   // read (also when it holds no record)
        Odmitnut, // written by a newer version: its numbering is unknown
        Chyba,    // the file could not be read (the user was told why)
    };
    Stav stav = Chyba;
    int verze = 0;
    // The last field index the reader found (13 for the older layout).
    int posledniPole = 0;
    PoleImportu zaznamy;
    // The names of the fields, 14 or 16; fields beyond them are not used.
    QStringList nazvyPoli;

    int pocetZaznamu() const { return zaznamy.pocetZaznamu(); }
    // The value of the named field in record `zaznam` ("" for a field the file lacks).
    QString hodnota(int zaznam, const QString& pole) const;
};

// Reads the text of a data file: version, field names, categories of version 0 renumbered,
// picture names that are not bare file names emptied.
DatovySoubor RozborMVD(const QString& text);
// Reads a data file from disk (files above 64 MiB are refused with a message).
DatovySoubor NacteniMVD(const QString& cesta);
