#pragma once
#include "formats/PoleImportu.h"

#include <QString>

struct ZaznamReceptu;

// The tagged recipe text (.tgx) of handheld recipe programs: per recipe a block of tag lines
// ("[BEGIN]", "[TITLE]", ...) each followed by its value, an empty line after every value,
// CR LF after every line.

// The fields of the records NacteniTGX fills, in order.
inline constexpr int kPocetPoliTGX = 7;
// The import field order those records match.
inline constexpr const char* kPoradiPoliTGX = "Nazev;Kategorie;CasovaNarocnost;Suroviny;Postup;PocetOsob;Hodnoceni";

// The block of one recipe given in stored (raw) form. `slozkaZarizeni` is the picture folder
// on the device, ending in "\" when not empty; "[IMAGE]" is written only for a picture.
QString BlokTGX(const ZaznamReceptu& recept, const QString& slozkaZarizeni);

// Reads a whole tagged text into `zaznamy`: 7 fields (title, category, time, ingredients,
// procedure, servings, rating on the stored scale) per "[BEGIN]"; a NUL reads as a blank. Reading stops silently at a
// field tag met before any "[BEGIN]"; what was read stays.
void NacteniTGX(const QString& text, PoleImportu& zaznamy);

// Ingredient lines without their leading ";" marks (and the blanks around them).
QString OdstraneniStredniku(const QString& text);
