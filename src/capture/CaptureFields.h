#pragma once
#include "core/RecipeStore.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <array>

// The recipe capture window's logic without its widgets: the twelve values of the recipe being
// captured, how a selection of the source is taken into each of them, the author taken from the
// address, the fitting of a pasted picture, the addresses the browser may open and the lists and
// keys of the window.

// The window's modes, named by their texts "HTML", "RTF" and "TXT".
enum class RezimZachyceni { Zadny, HTML, RTF, TXT };
RezimZachyceni RezimZachyceniZTextu(const QString& text);
// The window's caption in a mode: the text of HT001, a blank and the mode ("" for none).
QString TitulekZachyceni(RezimZachyceni rezim);
// The file pattern of the open dialog in a mode ("" for none).
QString VzorSouboruZachyceni(RezimZachyceni rezim);

// The values by index; tab k of the window shows value k - 1.
namespace Zachyceni {
enum Hodnota : int {
    Nazev = 0,
    Suroviny = 1,
    Postup = 2,
    Porce = 3, // servings
    DobaPripravy = 4,
    Kategorie = 5,
    Autor = 6,
    Hodnoceni = 7, // "0" to "3"
    Narocnost = 8, // a difficulty item ("1 - ..."); its first character is the number
    Obrazek = 9,   // "" or the mark "Obrázek" while a picture is pasted
    Poznamka = 10,
    Prepocitavat = 11, // "1": the ingredients are recalculated for other servings, "0": not
};
inline constexpr int kPocetHodnot = 12;
// The mark of value 9 while the window holds a picture.
inline constexpr char kZnackaObrazku[] = "Obrázek";
}

// How the window shows one value: the caption key of its tab, and for values 0 to 10 its add
// button (caption and tooltip keys) and its function key (Qt::Key_F2 to Qt::Key_F12).
struct PopisHodnotyZachyceni {
    int hodnota;
    const char* zalozka;
    const char* tlacitko; // nullptr for the recalculate flag
    const char* tip;
    int klavesa; // 0 for none
};
const std::array<PopisHodnotyZachyceni, Zachyceni::kPocetHodnot>& PopisyHodnotZachyceni();
// The value a function key adds to (F2: 0 ... F12: 10), -1 for any other key.
int HodnotaKlavesyZachyceni(int klavesa);

// The twelve values of the recipe being captured.
class PoleReceptu {
public:
    PoleReceptu() { vymazat(); }
    QString& operator[](int index) { return m_hodnoty[static_cast<size_t>(index)]; }
    const QString& operator[](int index) const { return m_hodnoty[static_cast<size_t>(index)]; }

    // As after a clearing: every value "", the rating "0", the first difficulty item, the
    // ingredients recalculated ("1").
    void vymazat();
    // Whether Import can run: name, ingredients, procedure, servings, category and difficulty
    // are filled.
    bool lzeImportovat() const;
    // The first value the import still needs (name, ingredients, procedure, servings, category,
    // difficulty), -1 when none.
    int chybejiciHodnota() const;
    // Whether the tab of a value shows the tick (filled) or the question mark.
    bool vyplneno(int index) const { return !(*this)[index].isEmpty(); }

private:
    std::array<QString, Zachyceni::kPocetHodnot> m_hodnoty;
};

// Shows a recipe record in the values: each text as it stands, servings and time as whole
// numbers ("" when the record has none), the category by its name ("" for none), the rating,
// the difficulty item (the first one when the record has none) and the recalculation flag. The
// picture's mark stays as it is: a picture comes on its own.
void NaplneniZeZaznamu(PoleReceptu& pole, const RecipeRecord& zaznam);

// The record the values give back when the user imports them. `chybnaHodnota` is the first of
// servings and time that is no whole number (-1 when both are); `platny` is false when the
// category, the rating or the difficulty names none. ID, date and picture are the import's.
struct ZaznamZachyceni {
    RecipeRecord zaznam;
    int chybnaHodnota = -1;
    bool platny = false;
};
ZaznamZachyceni ZaznamZPoli(const PoleReceptu& pole);

// The items of the category list: the main categories, then each group as a heading
// "===NAME===" followed by its sub-categories. A heading is never a category.
QStringList PolozkyKategoriiZachyceni();
// What the user still has to fill in before the import (for value `index` of
// chybejiciHodnota), "" for -1.
QString TextChybejiciHodnoty(int index);
// The four difficulty items "n - name", n from 0 to 3.
QStringList PolozkyNarocnostiZachyceni();

// Takes a selected text into value `index` (0 to 8 or 10), treated by the value (with the
// import settings of slots 7 to 9): the lines of the ingredients and the procedure joined by
// CR LF, the other values kept on one line; the name's capitals fixed, the ingredients cleaned and split
// into lines and their fractions turned into decimals, the procedure cleaned, servings and
// preparation time as the first whole number of the text, the category, rating and
// difficulty by their names in any letter case. An empty selection, or a text that names no
// category, rating or difficulty, changes nothing. True when the value was set.
// Without `zlomkyPostupu` the procedure keeps its numbers as written: a page's prose (a price,
// "1/2 tablespoon" in a sentence) is no ingredient amount.
bool PridaniTextuDoPole(PoleReceptu& pole, int index, const QString& vyber, bool zlomkyPostupu = true);

// The author an address gives: the host of an http or https address, nothing for a file
// address, otherwise the text before its first "/".
QString AutorZAdresy(const QString& adresa);
// Sets the author from the address when the address is not "" and no author is set yet.
// True when it did.
bool DoplneniAutora(PoleReceptu& pole, const QString& adresa);

// The size the window shows a picture at, in twips: one larger than 3406 x 2536 is scaled to fit
// 3405 x 2535 keeping its proportions; a smaller one keeps its size.
QSizeF VelikostObrazkuZachyceni(const QSizeF& twips);
// The same for a picture of `pixels` (15 twips to a pixel), rounded to whole pixels.
QSize VelikostNahleduZachyceni(const QSize& pixels);
// The picture as the window shows it, at that size (the import stores it in its own size).
QImage NahledObrazkuZachyceni(const QImage& obrazek);
// Takes a picture from the clipboard: value 9 becomes the mark "Obrázek" when there is one and
// "" when the clipboard held none. True when there is a picture.
bool PridaniObrazku(PoleReceptu& pole, const QImage& obrazek);

// The address the browser goes to for the text of the address box: an http, https or file
// address (a path of this computer becomes a file address, a bare host an http address) or
// about:blank. An empty QUrl for anything else.
QUrl AdresaProhlizece(const QString& text);
// Whether the browser may open `url`, typed or followed from a page: http and https addresses
// with a host, local files and about:blank.
bool JePovolenaAdresaProhlizece(const QUrl& url);
