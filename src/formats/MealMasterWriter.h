#pragma once
#include <QString>

struct ZaznamReceptu;

// Writing recipes in the plain-text format MealMasterReader reads: header, "Title:",
// "Categories:", "Yield:", one column of ingredients (amount 7 characters, unit code 2, text,
// long texts continued on lines beginning with "-", "Name:" lines as section headings), the
// directions as paragraphs, and the end line. Every line within 80 columns, CR LF after each.

// The record of one recipe given with texts for display (category names, not numbers):
// title, categories, ingredients, directions and servings (PocetOsob) are written.
QString ZapisMM(const ZaznamReceptu& recept);

// An amount in the program's form ("1,5", "0,5-1", "200") as the format writes it ("1 1/2",
// "1/2-1", "200"); "" when it does not fit the 7 characters of the column or is no amount.
QString MnozstviDoMM(const QString& mnozstvi);
// The unit code of one of the program's unit names ("lžička" t, "lžíce" T, "hrnek" c, "g", ...),
// "" when the word is no unit the format has.
QString KodJednotkyMM(const QString& slovo);
