#pragma once
#include "exchange/SchemaRecipe.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

// Recipe files of other cookbooks (MealMaster text, MasterCook and RecipeML XML, Gourmet XML,
// Paprika archives, schema.org JSON and Nextcloud Cookbook exports): one shape for what every
// reader yields, so the import wizard, the command-line tool and the fuzzers treat them alike.

// One recipe read from a file. `recept` holds what schema.org names (name, ingredients one per
// item, steps one per item with a section's name as its own item, servings, minutes, author,
// categories, keywords); `recept.obrazek` is the picture's file name or address as the file
// gives it.
struct ReceptZeSouboru {
    ReceptZeSchematu recept;
    QString vytezek;        // the yield as the file gives it when it is no number of servings ("2 loaves")
    QString poznamka;       // notes, source, description
    QByteArray obrazekData; // the picture's bytes when the file carries them
    QString obrazekNazev;   // a bare file name for them ("" when none)
};

// A record that could not be read: where it is and why. The rest of the file goes on.
struct OdmitnutyZaznam {
    int radek = 0;   // line of a text file or of an XML element, from 1; 0 when not known
    QString polozka; // a member of an archive or folder ("" when none)
    QString nazev;   // the recipe's title when it was read
    QString duvod;   // a short fixed code such as "no-end-line", "bad-json", "no-title"
};

using PrijemReceptu = std::function<void(ReceptZeSouboru&&)>;
using PrijemOdmitnuti = std::function<void(OdmitnutyZaznam&&)>;

// How a whole file went.
enum class StavCteni {
    Precteno,   // read (records may still have been refused)
    Nelze,      // missing, unreadable or damaged beyond any record (a zip that is no zip)
    JinyFormat, // not a file of this format
};

// One format: its code for the wizard's type list, its file name patterns, a test of a file's
// first bytes (and name) and its reader. `sada` is the character set the user chose for
// formats that do not declare one ("" lets the reader choose). Readers work on a path because
// some formats are folders or archives; they hand each record over as it ends and keep no
// more than one batch in memory.
struct FormatReceptu {
    const char* kod;  // three letters: "MMF", "MX2", "RML", "GRM", "PAP", "SCH"
    const char* vzor; // "*.mmf; *.mm; *.txt"
    bool (*pozna)(const QByteArray& zacatek, const QString& nazevSouboru);
    StavCteni (*cti)(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                     const PrijemOdmitnuti& odmitnuty);
    // The load step's survey where a format has a quicker one than `cti` (nullptr: `cti`): the same
    // records and refusals, each record with at least its name, categories and keywords.
    StavCteni (*prehled)(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                         const PrijemOdmitnuti& odmitnuty);
    // `cti` may run on a thread of its own: it touches no database, settings or windows.
    bool vlastniVlakno;
};

// Every format the program reads, in the order the wizard lists them.
const QVector<FormatReceptu>& FormatyReceptu();
// The format of a file by its content (first bytes, and its name where the content cannot
// tell), nullptr when none is recognised. A folder is tried as a Nextcloud Cookbook export.
const FormatReceptu* RozpoznaniFormatu(const QString& cesta);
