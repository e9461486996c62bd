#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

struct DatovySoubor;
namespace RecipeStore {
class Writer;
}
class PrubehNet;

// The last step of the internet exchange: the downloaded packages of TmpNetMVF are unpacked into
// TmpZip, every data file found there is imported into Recepty, and each imported data file is
// recorded in NetRecept so that the package list no longer offers its package.

// Unpacks every package of TmpNetMVF into TmpZip (emptied first), the files of all packages
// together. A package that cannot be unpacked or brings no data file is named in `poskozene`;
// nothing of it is imported.
struct RozbaleniNet {
    bool nalezeno = false; // at least one package brought a data file
    QStringList balicky;   // the packages found in TmpNetMVF
    QStringList poskozene;
};
RozbaleniNet UnzipRecepty(PrubehNet* prubeh = nullptr);

// What one import run did.
struct ImportNet {
    int SI = 0;              // recipes stored
    int SO = 0;              // left out as already stored (same name and procedure)
    int SJ = 0;              // refused otherwise (after the database's own message)
    int SD = 0;              // refused by the database (a constraint, a duplicate ID)
    int SV = 0;              // data files of a newer version, left out
    QStringList zaznamenane; // the names written into NetRecept
};

// Imports every data file of TmpZip. Each data file is stored in one transaction together with
// its NetRecept row, so a crash leaves either both or neither. The recipes of this run alone
// carry AktualNet: the mark of the earlier run goes with the first data file stored.
// `dnes` is the date of the import (Datum and DatumR).
ImportNet ImportReceptuNet(const QDate& dnes, PrubehNet* prubeh = nullptr);

// Stores the records of one data file (with format mark `znacka`) as new recipes through
// `zapis`, with their pictures, counting into `vysledek`. True when at least one recipe was
// stored. The record in hand shows on the item bar of `prubeh`.
bool UlozeniReceptuNet(const DatovySoubor& soubor, const QDate& dnes, ImportNet& vysledek, RecipeStore::Writer& zapis,
                       PrubehNet* prubeh = nullptr);

// The result text of the final frame; `uspech` (a recipe was stored) picks the tick picture.
// Packages that could not be downloaded or unpacked are named on lines of their own.
struct VysledekNet {
    QString text;
    bool uspech = false;
};
VysledekNet TextVysledkuNet(const ImportNet& import, const QStringList& nestazene = {}, const QStringList& poskozene = {});

// Step 3 after the downloads: unpacks, imports (when a package brought a data file) and gives
// the result text.
VysledekNet ImportStazenychBalicku(const QDate& dnes, const QStringList& nestazene = {}, PrubehNet* prubeh = nullptr);
