#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

// The print layout: table Sestava, one row per printable item of a recipe (a field, or its
// label "Name" + field) with its visibility, order and character format.

namespace Sestava {
// The columns in the order the loader reads them.
enum Sloupec : int {
    Polozka = 0,
    Lng,
    Zobrazovat,
    Poradi,
    FBold,
    FItalic,
    FUnderline,
    FAlignment,
    FColor,
    FSize,
    FFont,
    NovyRadek,
    PocetSloupcu
};
}

// One row as texts: "" for Null, "True"/"False" for Yes/No, numbers as decimal text.
using RadekSestavy = std::array<QString, Sestava::PocetSloupcu>;

// The in-memory copy of every row for the layout editor, rows in the order loaded.
QVector<RadekSestavy>& PoleSestavy();

// Loads the rows of Sestava that `podminka` selects ("" for all), ordered by the column
// `poradi` ascending ("" for the database's order), into PoleSestavy; an empty table leaves
// one row of empty texts. Returns the editor's list: one entry per shown row, in row order.
// A failing query shows the common error box and leaves that one empty row.
QStringList NacteniSestavy(const QString& podminka, const QString& poradi);

// The list entry of a row: "(" + key + ")" + TAB + the key's caption ("" when the language
// file lacks the key). The key in the row is left as it is.
QString PolozkaSeznamuSestavy(const RadekSestavy& radek);
// The key of an entry: the five characters after its first.
QString KlicPolozkySeznamu(const QString& polozka);
// The caption of an entry: the text after its TAB.
QString NazevPolozkySeznamu(const QString& polozka);
// The first row of PoleSestavy whose key is the entry's, or -1.
int RadekPolozkySeznamu(const QString& polozka);

// The text key of a label item's printed caption ("NameNazev" gives "91401"); "" for an item
// that is no label.
QString KlicPopisku(const QString& polozka);
// The item that prints the nutrition values per serving, worked out from the ingredients as
// printed (not one of the recipe's fields).
inline constexpr char kPolozkaNutricnichHodnot[] = "NutricniHodnoty";
// The eleven recipe fields a layout item can print, in the order of ZaznamReceptu::pole.
const QStringList& PolePolozek();

// One shown item as the print document and the exports read the layout.
struct PolozkaSestavy {
    QString Polozka;
    QString FBold;
    QString FItalic;
    QString FUnderline;
    QString FAlignment;
    QString FColor;
    QString FSize;
    QString FFont;
    QString NovyRadek;
};

// The shown rows (Zobrazovat true) in ascending Poradi into `polozky`. Replaces the shared
// result set; a failing query shows the common error box and gives false.
bool NacteniTiskoveSestavy(QVector<PolozkaSestavy>& polozky);
