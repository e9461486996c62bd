#pragma once
#include <QString>
#include <QVariant>

// Category numbers 1-18 with the sub-categories 21-44, 51-61, 71-73 and 81-82 of the groups
// 3, 7, 8 and 9. Names come from the language texts.
void NacteniKategorii();
// The name held for category `number` (0-82), "" for groups and gaps.
QString& NazvyKategorii(int number);
// A number (or numeric text) gives its name; a name gives the number of the first category
// with that name (letter case ignored). Nothing (an invalid QVariant) when there is none.
QVariant NazevKategorie(const QVariant& value);
// The category number to store for `number` of data version `version` (0: older numbering).
QString PrevodKategorie(int version, int number);
// The text key of a category's name ("S1001", "S1101", ...), or "" for a number that has none.
QString KlicKategorie(int number);
// True for the numbers that are categories or sub-categories (not the groups).
bool JeKategorie(int number);
// True for the four group numbers.
inline bool JeSkupina(int number)
{
    return number == 3 || number == 7 || number == 8 || number == 9;
}
