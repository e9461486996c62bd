#pragma once
#include "imports/ImportData.h"
#include "imports/ImportOptions.h"
#include "formats/PoleImportu.h"

#include <QString>

// The import wizard's reading of files: the whole file as text, the preview of a delimited file
// (step 2) and the load by type (step 4) into the records the later steps store.

// How reading an import file went.
enum class StavSouboru {
    Nacten,      // read (an empty file too)
    Chybi,       // missing or unreadable: it reads as an empty text
    PrilisVelky, // above 64 MiB: not read
    NeniText,    // holds a NUL byte, so it is no text file: not read
};
// The whole file as one text (Windows-1250, or UTF-8 when its bytes say so). A missing file
// gives "" and Chybi; a file that cannot be a text gives "" too.
StavSouboru NacteniSouboru(const QString& cesta, QString& text);
// What the user is told about a file that was not read ("" for Nacten and Chybi).
QString ZpravaOSouboru(StavSouboru stav, const QString& cesta);

// The preview of step 2: at most 24 records of the file from its start, those from the start
// row on. The window's error line shows when `chyba` is set: the reader failed, or the
// separator divided no record into columns.
struct NahledImportu {
    // False when the start row is no number: the grids stay as they are.
    bool proveden = true;
    PoleImportu zaznamy;
    int pocetSloupcu = 1; // columns of the grids (fields of the records)
    bool chyba = false;
    // Columns of the file's first record beyond the 101 the reader keeps.
    int sloupcuNavic = 0;
    StavSouboru soubor = StavSouboru::Nacten;
};
// `prvniZaznam` is the start row as the drop-down list holds it; a text that is not a number
// gives no preview (`zaznamy` empty, no error).
NahledImportu NahledDat(const QString& cesta, const QString& oddelovac, const QString& prvniZaznam);

// The program's records of the current import, kept until the next load.
DataImportu& ZaznamyImportu();

// The load of step 4 by the type in slot 0: slot 5 takes the field order (`poradiPoli`, the
// field assignment, for the delimited types; the fixed order of a package or a tagged text),
// `data` the records. A type without reader loads no record.
VysledekNacteni NacteniImportu(VolbyImportu& volby, const QString& poradiPoli, DataImportu& data);

// The line the preview and the load show for columns beyond the 101 the reader keeps ("" for none).
QString ZpravaSloupcuNavic(int sloupcuNavic);

// The number of fields of the first record of a delimited text (quotes respected).
int PocetPoliPrvnihoZaznamu(const QString& text, const QString& oddelovac);
