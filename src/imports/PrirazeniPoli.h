#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// The field assignment of the import wizard's step 3 without its grid: which recipe field each
// column of a delimited file fills. Every field but "NO" (do not import) goes to one column at
// most; assigning a field to a column that had another frees that other one.
class PrirazeniPoli {
public:
    // One of the twelve field buttons: the field name (the button's name after "FBP") and the
    // text key of its caption.
    struct Pole {
        const char* nazev;
        const char* klic;
    };
    // The twelve buttons in the order they stand, three columns of four read down.
    static const QVector<Pole>& tlacitka();
    // The caption of a field's button ("" for a name that has none).
    static QString popisek(const QString& nazev);
    // True for the names of the twelve buttons.
    static bool jePole(const QString& nazev);
    static inline const QString kNeimportovat = QStringLiteral("NO");

    // The number of the file's columns, as the preview found it. Columns that no longer exist
    // lose their field; new ones have none.
    void setPocetSloupcu(int pocet);
    int pocetSloupcu() const { return static_cast<int>(m_sloupce.size()); }
    // The field of a column ("" for none, "NO" for a column not imported).
    QString pole(int sloupec) const { return m_sloupce.value(sloupec); }
    const QStringList& sloupce() const { return m_sloupce; }

    // Gives column `sloupec` the field `nazev`. False, and nothing changed, for a column that
    // does not exist (-1: no column selected), a name without a button, or a field already
    // assigned elsewhere (its button is disabled).
    bool prirazeni(int sloupec, const QString& nazev);
    // A field's button is enabled while no column carries the field; "NO" always.
    bool povoleno(const QString& nazev) const;

    // The field order for slot 5: one name per column, "" for a column without field.
    QString poradiPoli() const;
    // Puts a remembered field order back on the columns there are: an empty name empties a
    // column, a button's name assigns it, any other name leaves the column as it is.
    void obnoveni(const QString& poradi);

private:
    QStringList m_sloupce;
};
