#pragma once
#include <QString>

// The last search as table NastaveniRoz keeps it: apostrophes written as "|". A condition that
// holds a "|" or "\" of its own is kept in an escaped form that begins with "\"; the forms
// stored by earlier versions read as they always did.
QString UlozenyTvarHledani(const QString& condition);
QString PodminkaZUlozenehoHledani(const QString& stored);
// Stores the condition as the last search (the row comes with the database).
void UlozeniPoslednihoHledani(const QString& condition);
// The last search's condition as stored; "" when none is stored or it cannot be read.
QString NacteniPoslednihoHledani();
// The forbidden ingredients the search forms offer (setting ZakazaneSuroviny); "" when the
// setting cannot be read.
QString UlozeneZakazaneSuroviny();
