#pragma once
#include "formats/PoleImportu.h"
#include "formats/RecipeFiles.h"

#include <QString>
#include <QVector>

// What a load of the import wizard gives the later steps, shared by the loading of each kind
// of file (ImportLoading.h, RecipeFileImport.h, WebImport.h).

// The records of the last load, and what the load found out about a package.
struct DataImportu {
    PoleImportu zaznamy;
    // The data version of a package (categories of version 0 already renumbered); -1 when it
    // could not be read.
    int verzeBalicku = 0;
    // The package was written by a newer version: the saving refuses it as a whole.
    bool balicekNovejsi = false;
    // The package's data file in the work folder ("" when none).
    QString datovySoubor;
    // A recipe file of another cookbook (RecipeFileImport.h), read again when it is stored.
    const FormatReceptu* format = nullptr;
    QString soubor;
    QString znakovaSada;
    int pocetReceptu = 0;
    QVector<OdmitnutyZaznam> odmitnute; // at most kNejviceOdmitnutych
    int pocetOdmitnutych = 0;
};

// How the load of step 4 went.
struct VysledekNacteni {
    enum Stav {
        Nacteno,        // go on to the category step (a package: to the saving)
        SouborNenacten, // the file was too large or no text: `zprava` says so, the step stays
        ChybaBalicku,   // the package could not be unpacked: `zprava` ("IM031!"), then the window hides
    };
    Stav stav = Nacteno;
    QString zprava;
    QString titulek;
    int sloupcuNavic = 0;
};
