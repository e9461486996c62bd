#pragma once
#include "capture/CaptureFields.h"

#include <QDate>
#include <QImage>
#include <QString>

#include <functional>

class QTextDocument;

// Storing the captured recipe, and loading the source document of the RTF and TXT modes.

// A message for the window to show (Dialogs::message).
struct ZpravaZachyceni {
    QString text;
    QString titulek;
    int styl = 0;
};

struct VysledekZachyceni {
    enum Stav {
        Ulozeno,     // stored; the values are cleared
        Zruseno,     // a recipe of that name and procedure exists and the user chose not to store
        ChybneCislo, // servings or time are no whole number: to be shown on tab `zalozka`
        Neulozeno,   // the category, rating or difficulty is no value, the database refused, or
                     // the recipe or its picture could not be written
    };
    Stav stav = Neulozeno;
    int zalozka = 0;        // the tab to show (1-12), 0 for none
    QString id;             // the new recipe's ID when stored
    ZpravaZachyceni zprava; // what to tell the user (every outcome but a refused duplicate)
};

// Import: cleans the texts, asks about a duplicate through `potvrditDuplicitu` (with
// ImportDuplicitniRecepty on; true stores it), checks the whole-number fields, then stores the
// values as a new recipe with a new ID through the recipe store, with the picture (when
// `obrazek` is not null) as Pictures/<ID>.jpg in its own size, in place before the commit. A
// picture that cannot be written stores nothing. Messages are titled `titulekOkna` and given back
// for the window to show. `dnes` is the date stored as the day the recipe was added.
VysledekZachyceni ImportZachycenehoReceptu(PoleReceptu& pole, const QImage& obrazek, const QString& titulekOkna,
                                           const QDate& dnes,
                                           const std::function<bool(const ZpravaZachyceni&)>& potvrditDuplicitu);

// Loads the file chosen in the RTF mode (as RTF) or the TXT mode (as Windows-1250 or UTF-8
// text) into `dokument`. Files above 64 MiB are refused; every failure is told in a message and
// leaves the document as it was.
bool NacteniZdrojeZachyceni(const QString& cesta, RezimZachyceni rezim, QTextDocument* dokument);
