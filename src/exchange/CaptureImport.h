#pragma once
#include "exchange/CaptureFields.h"

#include <QDate>
#include <QImage>
#include <QString>

#include <functional>

class QTextDocument;

// Storing the captured recipe, and loading the source document of the RTF and TXT modes.

struct VysledekZachyceni {
    enum Stav {
        Ulozeno,     // stored; the values are cleared
        Zruseno,     // a recipe of that name and procedure exists and the user chose not to store
        ChybneCislo, // servings or time are no whole number: the user was told, on tab `zalozka`
        Neulozeno,   // the category, rating or difficulty is no value, or the database refused
    };
    Stav stav = Neulozeno;
    int zalozka = 0; // the tab to show (1-12), 0 for none
    QString id;      // the new recipe's ID when stored
};

// Import: cleans the texts, asks about a duplicate (with ImportDuplicitniRecepty on), checks the
// whole-number fields, then stores the values as a new recipe with a new ID, every value bound,
// and the picture (when `obrazek` is not null) as Pictures/<ID>.jpg in its own size. Every
// outcome but a refused duplicate is told in a message titled `titulekOkna`. `dnes` is the date
// stored as the day the recipe was added. `ukazZalozku`, when given, is called with the faulty
// tab (1-12) before the message about a number is shown, so that the window shows that tab.
VysledekZachyceni ImportZachycenehoReceptu(PoleReceptu& pole, const QImage& obrazek, const QString& titulekOkna,
                                           const QDate& dnes = QDate::currentDate(),
                                           const std::function<void(int)>& ukazZalozku = {});

// Loads the file chosen in the RTF mode (as RTF) or the TXT mode (as Windows-1250 or UTF-8
// text) into `dokument`. Files above 64 MiB are refused; every failure is told in a message and
// leaves the document as it was.
bool NacteniZdrojeZachyceni(const QString& cesta, RezimZachyceni rezim, QTextDocument* dokument);
