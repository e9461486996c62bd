#pragma once
#include "printing/PrintLayout.h"

#include <QString>
#include <QVector>

class RichDocument;
class StatusText;
struct ZaznamReceptu;

// Appends to `dokument` (the main window's print document) every recipe of VybraneID that
// TiskFrontaID does not list yet, laid out by the print layout, and adds its ID to
// TiskFrontaID. Each recipe shows its progress on `stav` (when given), whose text is put back
// at the end. VytvareniDokumentu is set while recipes are written; afterwards the document
// reports a change with the flag clear, so that its owner updates the print indicator (and
// empties TiskFrontaID when the document is still empty). Empty IDs and IDs of no stored
// recipe add nothing.
void TiskReceptu(RichDocument& dokument, StatusText* stav = nullptr);

// Loads stored recipe `id` in display form into a fresh `zaznam`; false when no recipe has
// that ID (or the query failed, after the common error box).
bool NacteniUlozenehoReceptu(const QString& id, ZaznamReceptu& zaznam);
// True when recipe `id` is marked not to be recalculated.
bool ZustavaNeprepocitany(const QString& id);
// The status text while the recipe at `pozice` (from 1) of the queue is added.
QString TextPrubehu(int pozice);
// Stored servings as the recalculation takes them: "0" and "" (and anything that is no
// positive number) count as 4, which `pocetOsob` then holds when it was "0" or "".
double PocetOsobKPrepoctu(QString& pocetOsob);

// Recipe `id` as it is printed: display form, ingredients recalculated for PocetPorci and
// servings set to it, unless the recipe is marked not to be recalculated or recalculation
// is off. False when no recipe has that ID.
bool NacteniReceptuKTisku(const QString& id, ZaznamReceptu& zaznam);

// What layout item `polozka` prints for a recipe: a label's caption and ":", or the field's
// cleaned value; "" for an item that names neither.
QString TextPolozky(const QString& polozka, const ZaznamReceptu& zaznam);

// Appends one recipe at the end of `dokument`, item after item as `sestava` orders and formats
// them: an item on a new line goes after a line break, any other after a blank; a document
// that already holds text gets three line breaks first.
void ZapisReceptu(RichDocument& dokument, const ZaznamReceptu& zaznam, const QVector<PolozkaSestavy>& sestava);
