#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The shopping list's lines: read from the basket, scaled to the servings and merged, so that
// "1,5 kg mouka" and "2 kg Mouka" become one line "3,5 kg mouka". No widgets here: the shopping
// list window calls these and shows the result.

// Length of the amount at the start of a line: the first 1, 2, 3, ... characters are tested in
// turn with the Czech number test (Region::isNumeric); the count before the first one that is
// not a number is the length (the whole line when every count is a number). Blanks after the
// amount belong to it: in "1,5 kg mouka" the amount is "1,5 ".
qsizetype DelkaMnozstvi(const QString& line);

// One line taken apart for merging. A line whose digits and commas run on past the number
// ("1,2,5 kg") has no amount.
struct RozborRadku {
    QString mnozstvi; // the amount as written, trailing blanks included; "" when there is none
    QString zbytek;   // everything after the amount
    QString klic;     // the rest without surrounding blanks, in lower case: equal keys merge
    bool jeCislo = false;
    qint64 hodnota = 0; // the amount in ten-thousandths when it is a number
};
RozborRadku RozborRadkuNakupu(const QString& line);

// The basket's lines: its text split at every CR LF, TAB characters removed, empty lines kept.
QStringList RadkyKosiku(const QString& basket);

// Scales the lines to the current number of servings as the shopping list does (PrepocetPorci:
// only while recalculation is on and the servings are above 0; "@" only loses its mark).
void PrepocetRadkuNakupu(QStringList& lines);

// Merges lines with equal keys into the first of them, in the order of first occurrence. The
// later lines' amounts that are numbers are added up; when that sum is above 0 the first line
// becomes the sum plus its own amount (1 when it has none), a blank and its rest without
// surrounding blanks. When it is 0 the first line stays as it is; its duplicates go either way.
// `progress` is called with the index of each line as it is reached.
QStringList SlouceniRadku(const QStringList& lines, const std::function<void(int)>& progress = {});

// The status text while line `index` is merged.
QString TextSlucovani(int index);

// The left list of the shopping list window built from the basket text: lines, scaled, merged.
QStringList SestaveniNakupnihoSeznamu(const QString& basket, const std::function<void(int)>& progress = {});
