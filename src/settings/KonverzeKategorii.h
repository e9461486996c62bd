#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// The category conversion page of the settings dialog without its widgets: table Konverze maps
// the category names met in imported files to the program's categories. The editor gives names
// a category; it never adds, deletes or renames rows.
class KonverzeKategorii {
public:
    struct Radek {
        QString nazev;     // as stored ("" for NULL)
        QString kategorie; // the category's name, "" for none
    };

    // The drop-down list: a heading for the categories, the categories 1-18 without the groups,
    // then each group (3, 7, 8, 9) as a heading followed by its sub-categories.
    static QStringList seznamKategorii();
    // Headings cannot be chosen.
    static bool jeNadpis(const QString& polozka);
    // The headings of the two columns: name and category.
    static QString nadpisNazvu();
    static QString nadpisKategorie();

    // Reads every row of the table, in the order the database gives them.
    void nacteni();
    int pocet() const { return m_radky.size(); }
    const Radek& radek(int i) const { return m_radky[i]; }
    const QVector<Radek>& radky() const { return m_radky; }
    // Row `i` takes the chosen entry of the list; a heading (or an unknown row) changes nothing.
    // True when the row changed.
    bool zvoleni(int i, const QString& polozka);
    // The row Enter moves to from row `i`: the next one, the last row staying where it is.
    int radekPoEnteru(int i) const { return i + 1 < m_radky.size() ? i + 1 : i; }
    // Writes the category of every row that has one, by name; rows without one stay as stored.
    void ulozeni() const;

private:
    QVector<Radek> m_radky;
};
