#pragma once
#include <QString>
#include <QVector>

// Texts read from an import file, indexed by field (the file's column) and record (its row),
// both from 0. Every cell of the table exists; a field a record does not have is "".
class PoleImportu {
public:
    PoleImportu() = default;
    PoleImportu(int pocetPoli, int pocetZaznamu);

    int pocetPoli() const { return m_pocetPoli; }
    int pocetZaznamu() const { return m_zaznamy; }
    // The last field and record index (-1 when there is none).
    int posledniPole() const { return m_pocetPoli - 1; }
    int posledniZaznam() const { return pocetZaznamu() - 1; }

    // The cell (field, record); both indexes must lie inside the table.
    QString& operator()(int pole, int zaznam) { return m_bunky[index(pole, zaznam)]; }
    const QString& operator()(int pole, int zaznam) const { return m_bunky[index(pole, zaznam)]; }
    // The cell, or "" outside the table.
    QString hodnota(int pole, int zaznam) const;

    // Changes the number of records; records that stay keep their texts, new ones are "".
    void zmenitPocetZaznamu(int pocet);
    void pridatZaznam() { zmenitPocetZaznamu(pocetZaznamu() + 1); }
    // True when every field of the record is "".
    bool prazdnyZaznam(int zaznam) const;
    // Records `od` to `od + pocet - 1` as a table of their own.
    PoleImportu vyber(int od, int pocet) const;

    bool operator==(const PoleImportu& other) const = default;

private:
    qsizetype index(int pole, int zaznam) const { return static_cast<qsizetype>(zaznam) * m_pocetPoli + pole; }

    int m_pocetPoli = 0;
    int m_zaznamy = 0;
    QVector<QString> m_bunky; // record after record
};
