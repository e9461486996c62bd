#pragma once
#include "formats/RecipeFileTypes.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The one table of the recipe file formats the program reads (RecipeFileTypes.h has what their
// readers yield).

// One format: its code for the wizard's type list, its file name patterns, a test of a file's
// first bytes (and name) and its reader. `sada` is the character set the user chose for
// formats that do not declare one ("" lets the reader choose). Readers work on a path because
// some formats are folders or archives; they hand each record over as it ends and keep no
// more than one batch in memory.
struct FormatReceptu {
    const char* kod;   // three letters: "MMF", "MX2", "RML", "GRM", "PAP", "SCH"
    const char* nazev; // the name users know it by, UTF-8: "MealMaster"
    const char* vzor;  // "*.mmf; *.mm; *.txt"
    bool (*pozna)(const QByteArray& zacatek, const QString& nazevSouboru);
    StavCteni (*cti)(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                     const PrijemOdmitnuti& odmitnuty);
    // The load step's survey where a format has a quicker one than `cti` (nullptr: `cti`): the same
    // records and refusals, each record with at least its name, categories and keywords.
    StavCteni (*prehled)(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                         const PrijemOdmitnuti& odmitnuty);
    // `cti` may run on a thread of its own: it touches no database, settings or windows.
    bool vlastniVlakno;
    // For a format whose files name no character set: the set of the file at a path as its bytes
    // suggest it, which the wizard offers for the user to confirm (nullptr: the file names its own).
    QString (*odhadSady)(const QString& cesta) = nullptr;
    // A folder can hold a file of this format (the wizard reads a folder as the first such format).
    bool slozka = false;
};

// Every format the program reads, in the order the wizard lists them.
const QVector<FormatReceptu>& FormatyReceptu();
// The format of a file by its content (first bytes, and its name where the content cannot
// tell), nullptr when none is recognised. A folder is tried as a Nextcloud Cookbook export.
const FormatReceptu* RozpoznaniFormatu(const QString& cesta);
