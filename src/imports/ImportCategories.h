#pragma once
#include "imports/ImportOptions.h"
#include "formats/PoleImportu.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

// The category number a value of an import file names: a whole number that is a category with
// a name, or a category's name in any letter case. Nothing for any other value, numbers
// outside 0-82 included.
std::optional<int> KategorieHodnoty(const QString& hodnota);
// The name of category `cislo`, "" for a number without one (also outside 0-82).
QString NazevCislaKategorie(qint64 cislo);

class PrikazSQL;
class SqlConnection;

// The one look-up of the category an imported value stands for (a number, a name, a word of
// another cookbook): the category the value names (KategorieHodnoty), else the one table
// Konverze maps it to, as the user chose in an earlier import's category step. Each value is
// looked up once for the look-up's life.
class HledaniKategorie {
public:
    // Without a connection only the values that name a category are found.
    explicit HledaniKategorie(SqlConnection* spojeni);
    ~HledaniKategorie();
    HledaniKategorie(const HledaniKategorie&) = delete;
    HledaniKategorie& operator=(const HledaniKategorie&) = delete;

    struct Nalez {
        std::optional<int> kategorie; // none: the value names none and Konverze maps it to none
        bool vKonverzi = false;       // Konverze holds the value (mapped or not yet)
        bool selhalo = false;         // Konverze could not be read (why: dotaz().selhani())
    };
    Nalez hledat(const QString& hodnota);
    std::optional<int> kategorie(const QString& hodnota) { return hledat(hodnota).kategorie; }
    // The statement that reads Konverze (nullptr without a connection).
    const PrikazSQL* dotaz() const { return m_dotaz.get(); }

private:
    std::unique_ptr<PrikazSQL> m_dotaz;
    QHash<QString, Nalez> m_nalezy;
};

// The category step of the import wizard (step 5) without its widgets: one row per distinct
// category value of the file, lower-cased, with the category it maps to; table Konverze keeps
// what the user decided, so that the same value maps the same way in every later import.
class KonverzeImportu {
public:
    struct Radek {
        QString nazev;     // the value lower-cased
        QString kategorie; // the category's name, "" for none
    };

    // The drop-down lists (the grid's and the one for all records): the none item, the main
    // categories, each group as a heading and its sub-categories. Items beginning "==" are no
    // category.
    static QStringList seznamKategorii();
    static bool jeNadpis(const QString& polozka);
    // The grid's column headings.
    static QString nadpisNazvu();
    static QString nadpisKategorie();

    // Showing the step: builds the rows from the field "Kategorie" of the records (values that
    // name no category and are not in Konverze get an unmapped row there), checks the filter
    // when some row lacks a category, and sets the all-into choice: checked without rows (its
    // category taken from slot 6 when that names one), unchecked with rows. True when every
    // row has a category (false without a field "Kategorie").
    bool zobrazeni(const VolbyImportu& volby, const PoleImportu& zaznamy);

    int pocet() const { return static_cast<int>(m_radky.size()); }
    const Radek& radek(int i) const { return m_radky[i]; }
    const QVector<Radek>& radky() const { return m_radky; }
    bool maPoleKategorie() const { return m_maPole; }

    // Row `i` takes the chosen item of the list; the none item and headings change nothing. A
    // category can be changed but not cleared. True when the row changed.
    bool zvoleni(int i, const QString& polozka);
    // The row Enter moves to: the next one (hidden rows count), the last staying where it is.
    int radekPoEnteru(int i) const { return i + 1 < pocet() ? i + 1 : i; }

    // "Show only rows without category": a row is shown when the filter is off or it has none.
    // The filter is applied when it is set: rows mapped later stay shown until it is set again.
    void setJenBezKategorie(bool zapnuto);
    bool jenBezKategorie() const { return m_filtr; }
    bool zobrazen(int i) const { return m_zobrazene.value(i, false); }
    // The first shown row, or -1.
    int prvniZobrazeny() const;

    // "All records into one category". Unchecking is refused (false) while there is no row.
    bool setVse(bool zapnuto);
    bool vse() const { return m_vse; }
    // The list item chosen for all records.
    void setKategorieVse(const QString& polozka) { m_kategorieVse = polozka; }
    QString kategorieVse() const { return m_kategorieVse; }

    // Whether Next is enabled: all-into with a real category chosen, otherwise every row
    // (hidden ones too) with a category.
    bool dalsiPovoleno() const;

    // Next: slot 6 takes the all-into category (or ""); without all-into every row's category
    // is written to Konverze. Then every unmapped row of Konverze goes. False, with the rows
    // before it written and nothing removed, when a row has no category: the step stays.
    bool ulozeni(VolbyImportu& volby);

private:
    void pouzitFiltr();

    QVector<Radek> m_radky;
    QVector<bool> m_zobrazene;
    bool m_maPole = false;
    bool m_filtr = false;
    bool m_vse = false;
    QString m_kategorieVse;
};
