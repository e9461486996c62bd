#pragma once
#include <QString>
#include <QVector>

// Kitchen units of table Jednotky and the arithmetic of the unit converter, without widgets.

// One unit as the converter holds it: the seven columns of its row as texts ("" for NULL),
// with the localised name in place of the name key once loaded.
struct Jednotka {
    QString cislo;      // unit number, 1..n in table order
    QString zkratka;    // short form, may be empty
    QString nazev;      // name (after loading: the language text of KlicNazvu)
    QString koeficient; // size in the common measure of the group; "." or "," as decimal separator
    QString poznamka;   // not read by the program
    QString hledText;   // "|word|word|...|"
    QString skupina;    // group number

    // "name (short)" or the name alone when there is no short form.
    QString zobrazeni() const;
};

// The unit table loaded by NacteniJednotek, one entry per row in Cislo order.
QVector<Jednotka>& PoleJednotek();

// Reads the whole table (ordered by Cislo) into PoleJednotek and puts the language names in
// place of the keys. False after the common error box when the query fails.
bool NacteniJednotek();

// The group of a unit as a whole number; false when it is not one.
bool SkupinaJednotky(const Jednotka& jednotka, int* skupina);

// The first row of `jednotky` whose display text is `text`; -1 when none.
int RadekJednotky(const QVector<Jednotka>& jednotky, const QString& text);

// The filter of the amount box: digits and at most one comma pass. The first other character
// (or a second comma) is removed, and the filter runs again on the result.
QString FiltrMnozstvi(const QString& text);

// The converter's result for an amount text and two factor texts: amount x (f1 / f2) rounded
// to two places (halves to even), Czech number format. "" when the amount is "" or "0", when it
// is no number, or when a factor is not a positive number.
QString VysledekPrevodu(const QString& mnozstvi, const QString& koeficient1, const QString& koeficient2);

// What a text handed to the converter brings: the number at its start and the unit word after it.
// The word "půl" at the start stands for the amount 0,5; a full stop at the end of the unit word
// is dropped ("2 čl." looks up "čl").
struct RozborVstupu {
    bool maMnozstvi = false;     // the leading digits and commas form a number, or the text starts with "půl"
    QString mnozstvi;            // that number as typed ("0,5" for "půl")
    bool hledatJednotku = false; // there is more than the amount: look the word up
    QString slovo;               // the rest after the amount, trimmed, without a final full stop
};
RozborVstupu RozborTextu(const QString& text);

// The LIKE pattern that finds `slovo` as one of a unit's words; "%", "_" and "\" of the word
// are escaped with "\".
QString VzorJednotky(const QString& slovo);
// The number (Cislo) of the first unit that has `slovo` among its words; 0 when none has it,
// -1 when the lookup failed (the failure is reported by the common error box).
int HledaniJednotky(const QString& slovo);
