#pragma once
#include "core/RecipeStore.h"
#include "formats/RecipeFiles.h"
#include "formats/SchemaRecipe.h"

#include <QString>
#include <QStringList>
#include <optional>

class HledaniKategorie;

// A recipe read from a web page or from another cookbook's file, mapped onto the record the
// recipe store writes, with the text rules of the import applied to it once.

// The text rules of imported recipes: what the import options of the settings
// (ImportUpravaFormatuSurovin, ImportKonverzeZlomku, ImportPrevodNaMale) make of a recipe's
// texts before it is stored. Every import applies them once to each recipe it stores. The
// methods are const and touch no settings, so that readers on other threads use them.
class PravidlaTextu {
public:
    PravidlaTextu(bool upravaSurovin, bool konverzeZlomku, bool prevodNaMale)
        : m_upravaSurovin(upravaSurovin), m_konverzeZlomku(konverzeZlomku), m_prevodNaMale(prevodNaMale)
    {
    }
    virtual ~PravidlaTextu() = default;
    // The rules of the current settings.
    static PravidlaTextu zNastaveni();

    // The name: cleaned, in sentence case when typed in capitals (with the option on).
    virtual QString nazev(const QString& text) const;
    // The ingredients: cleaned, one per line, fractions as decimals (each with its option on).
    virtual QString suroviny(const QString& text) const;
    // The procedure: cleaned, fractions as decimals (with the option on and `zlomky`).
    virtual QString postup(const QString& text, bool zlomky = true) const;
    // Any other text (author, note): cleaned.
    virtual QString text(const QString& text) const;

private:
    bool m_upravaSurovin;
    bool m_konverzeZlomku;
    bool m_prevodNaMale;
};

// Where a read recipe comes from. A page's procedure is prose: its numbers stay as written
// (a price, "1/2 tablespoon" in a sentence); a file's procedure goes through the fraction rule.
enum class ZdrojReceptu { Stranka, Soubor };

// A read recipe as it is to be stored.
struct ReceptKUlozeni {
    // Name, ingredients (one per line), procedure (one step per paragraph, a section's name a
    // line of its own), servings and time when given, author (none when the source names none),
    // note, and the category when a look-up was given and the words name one.
    RecipeRecord zaznam;
    QStringList slova; // the recipe's categories, then its keywords: what its category is found by
    QString obrazek;   // the picture's address (or file name) as the source gives it, "" for none
};

// Maps `recept` with `poznamka` as its note (a page's address, a file's notes; "" for none).
// Lines are joined by CR LF and one-line values kept on one line before the rules run; a price
// beside an ingredient ("$6.99") keeps its decimal point. With `hledani` the category is the
// first one KategorieSlov finds.
ReceptKUlozeni MapovaniReceptu(const ReceptZeSchematu& recept, const QString& poznamka, const PravidlaTextu& pravidla,
                               ZdrojReceptu zdroj, HledaniKategorie* hledani = nullptr);
// A recipe of another cookbook's file: its note is the file's notes, after a yield that is no
// number of servings.
ReceptKUlozeni MapovaniReceptu(const ReceptZeSouboru& recept, const PravidlaTextu& pravidla,
                               HledaniKategorie* hledani = nullptr);

// The category words name: the first word that names a category by its name or number, else
// the first one table Konverze maps to a category.
std::optional<int> KategorieSlov(const QStringList& slova, HledaniKategorie& hledani);

// A text's lines joined by CR LF, the stored texts' line end: views and readers give LF, CR or
// a paragraph separator between lines.
QString RadkyCrLf(const QString& text);
// A text kept on one line: trimmed, each line break with the blanks around it a blank.
QString JedenRadek(const QString& text);
