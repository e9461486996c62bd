#pragma once
#include "core/RecipeStore.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVector>

// What the recipe window does with a recipe row, without widgets: loading it, checking the
// fields, cleaning the texts, and the record the recipe store writes with its picture.

// The editing options of settings slots 11-14.
struct NastaveniEditace {
    bool upravaFormatuSurovin = false; // one ingredient per line
    bool konverzeZlomku = false;       // fractions become decimals (ingredients and procedure)
    bool prevodNaMale = false;         // the capitals of the name are fixed
    bool duplicitniRecepty = false;    // warn about a recipe with the same name and procedure
    static NastaveniEditace zKonfigurace();
};

// ---- loading ----

// One stored recipe as the window shows it; every value as read ("" for NULL).
struct UlozenyRecept {
    QString id, nazev, autor, poznamka, suroviny, postup, obrazek;
    QVariant puvod, kategorie, casovaNarocnost, hodnoceni, narocnost, pocetOsob, datum;
    bool vyzkouseno = false;
    bool neprepocitavat = false;
    bool oblibeny = false;
};
// Reads recipe `id`; false when no row has it (or the query failed, after the common error box).
// Replaces the shared result set.
bool NacteniUlozenehoReceptu(const QString& id, UlozenyRecept* recept);

// ---- pictures ----

// The path of a picture of the folder Pictures named by the file-name part of `name`, found
// ignoring letter case (packages made elsewhere may differ in case); "" when there is none.
QString NajitObrazek(const QString& name);
// The file name a recipe's picture is written under: its ID followed by ".jpg" (file-name part only).
QString NazevObrazkuReceptu(const QString& id);
// True when `path` lies in the folder Pictures (letter case ignored).
bool JeVeSlozceObrazku(const QString& path);
// The size a picture of `natural` size is shown at in a frame of `frame` size: unchanged while it
// is no more than one unit larger than the frame in either direction, otherwise fitted into the
// frame keeping its proportions.
QSizeF VelikostZobrazeni(const QSizeF& natural, const QSizeF& frame);
// Drops the reference to a missing picture file. True when the row was written.
bool ZruseniOdkazuNaObrazek(const QString& id);
// Writes the favourite flag of a recipe at once. True when the row was written.
bool ZapisOblibeneho(const QString& id, bool oblibeny);

// ---- validation ----

// One field as the check sees it. The rule code: "1" required text, "S" required choice (not a
// group header), "E" required while a picture is shown, "0" or "" none. The format code of a
// text box: "0" whole number, "dd.MM.yyyy" date, "" none.
struct KontrolaPole {
    QString nazev; // control name
    QString klic;  // text key; its text names the field in messages
    QString pravidlo;
    QString format;
    bool seznam = false; // a list: `text` is its selected item, `vybrano` whether there is one
    bool vybrano = false;
    QString text;
};

// The first field that fails, with the message to show; index -1 when every field passes.
struct ChybaValidace {
    int index = -1;
    QString zprava;
    QString titulek;
    bool ok() const { return index < 0; }
};
// Checks the fields in the order given: for each, its rule and then, when its text is not
// empty, its format. `obrazek`: the window shows a picture.
ChybaValidace Validace(const QVector<KontrolaPole>& pole, bool obrazek);

// The fields of the recipe window in the order the check takes them.
QStringList PoradiKontroly();

// A date as the date field takes it.
bool JeDatum(const QString& text, QDate* date = nullptr);
// The message shown when the date field is left with no date in it.
QString ZpravaNeplatnehoData();
QString TitulekNeplatnehoData();

// ---- saving ----

// The window's fields as the save reads them. Texts in the program's form (CR LF line ends).
struct FormularReceptu {
    QString id; // empty for a new recipe
    QString nazev;
    QString kategorie; // the selected category name
    QString pocetOsob;
    QString casovaNarocnost;
    int narocnost = 0;
    QString puvod;
    int hodnoceni = 0;
    bool vyzkouseno = false;
    bool prepocitavat = true;
    bool oblibeny = false;
    QString datum;
    QString autor;
    QString poznamka;
    QString suroviny;
    QString postup;
    QString obrazek;        // the picture name shown (FTObrazek)
    QString ulozenyObrazek; // Obrazek as it was loaded
    bool zmenaObrazku = false;
};

// The values the statement writes, after cleaning and the editing options.
struct HodnotyReceptu {
    QString nazev, autor, suroviny, postup, poznamka;
    qint64 kategorie = 0, casovaNarocnost = 0, pocetOsob = 0, datum = 0;
    int narocnost = 0, puvod = 0, hodnoceni = 0;
};
// Fills an empty origin (origin 0) and an empty preparation time ("0").
void DoplneniVychozichHodnot(FormularReceptu& f);
HodnotyReceptu UpravaHodnot(const FormularReceptu& f, const NastaveniEditace& nastaveni);
// The Obrazek value for recipe `id`: "" (NULL) without a picture, the stored name while the
// picture was not changed, otherwise the ID followed by ".jpg".
QString HodnotaObrazku(const FormularReceptu& f, const QString& id);
// The recipe as the store writes it (its picture name by HodnotaObrazku).
RecipeRecord ZaznamUlozeni(const HodnotyReceptu& h, const FormularReceptu& f, const QString& id);

enum class StavUlozeni {
    Ulozeno, // row written (and the picture file, when one was chosen)
    Zruseno, // the user declined at the duplicate question: nothing written
    Selhalo, // the statement failed: reported, nothing written
};
struct VysledekUlozeni {
    StavUlozeni stav = StavUlozeni::Selhalo;
    QString id;
};
// Steps of the save after a successful check: defaults, cleaning, the duplicate question, the
// statement, the picture file. `f.nazev` takes the cleaned name in every case. `obrazek` is the
// picture shown (null for none); it is written as <ID>.jpg when it was changed.
VysledekUlozeni UlozeniReceptu(FormularReceptu& f, const QImage& obrazek, const NastaveniEditace& nastaveni);
