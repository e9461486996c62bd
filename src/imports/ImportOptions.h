#pragma once
#include <QString>
#include <QVector>
#include <array>

struct FormatReceptu;

// The choices one run of the import wizard carries from step to step, and what the wizard's
// steps decide from them: the file types, the separators, the fixed field orders, the steps
// Back leads to.

// The slots of the import choices.
namespace SlotImportu {
enum : int {
    Typ = 0,           // "MVF", "TGX", "CSV", "CS2", "TXT", "RCP", "XLS" or ""
    Cesta = 1,         // the file's full path
    PrvniZaznam = 2,   // "1" to "20": the first record to import
    KodOddelovace = 3, // "1" tab, "2" ";", "3" ",", "4" blank, "5" the character of slot 4
    JinyOddelovac = 4, // one character
    PoradiPoli = 5,    // field names joined by ";", one per column ("" or "NO": not imported)
    KategorieVse = 6,  // the category number for all records, or ""
    ZnakovaSada = 7,   // the character set of a recipe file that declares none ("" the format's own)
    Pocet = 8
};
}

class VolbyImportu {
public:
    QString& operator[](int slot) { return m_sloty[static_cast<size_t>(slot)]; }
    const QString& operator[](int slot) const { return m_sloty[static_cast<size_t>(slot)]; }
    QString typ() const { return m_sloty[SlotImportu::Typ]; }
    bool operator==(const VolbyImportu& other) const = default;

private:
    std::array<QString, SlotImportu::Pocet> m_sloty;
};

// The program's import choices: all "" at start, kept from one run to the next while the
// program runs, so that a new run offers the type, path, start row and separator of the last.
VolbyImportu& NastaveniImportu();

// A file type of the import.
struct TypImportu {
    const char* kod;   // slot 0
    const char* volba; // the option on step 0 ("" for a type offered only by the main window)
    const char* klic;  // the option's text key
    const char* vzor;  // the file dialog's pattern
};
// The types in the order step 0 lists them: the program's own, the recipe file formats
// (FormatyReceptu), "any recipe file"; then "XLS", which only the main window offers.
const QVector<TypImportu>& TypyImportu();
// The type of a code, or nullptr.
const TypImportu* NajitTypImportu(const QString& kod);
// The type whose format is recognised from the file.
inline constexpr char kTypLibovolnySoubor[] = "ANY";
// The format of a type ("MMF" ...); nullptr for "ANY" and every other type.
const FormatReceptu* FormatTypu(const QString& kod);
// The code of a type option's name ("FOT_CSV" gives "CSV"); "" for another name.
QString KodVolbyImportu(const QString& nazevVolby);
// The types read as delimited text, which have steps 2 (separator) and 3 (field assignment).
bool JeOddelovanyTyp(const QString& kod);
// The file dialog of step 1: its pattern, and its title (text "11201", a blank and the
// pattern's three letters after "*." in upper case). Both "" when the code is not a known
// type of three characters: the file button then does nothing.
// A file type of another cookbook is titled "Import – " and its name (NazevTypuSouboru).
QString VzorSouboruImportu(const QString& kod);
QString TitulekDialoguImportu(const QString& kod);
// The name a user knows a recipe-file type by ("PAP" gives "Paprika"); other codes unchanged.
QString NazevTypuSouboru(const QString& kod);

// Step 0's display: an empty type becomes "MVF".
void PripravaKroku0(VolbyImportu& volby);
// Step 2's display: the separator forced by the type ("RCP" the character U+0005, "CS2" the
// comma, "CSV" the semicolon; "TXT" keeps the last one), an empty start row "1", an empty
// separator code "2".
void PripravaKroku2(VolbyImportu& volby);
// Step 2's Next: the start row, the separator code and, for code "5", the other separator.
void UlozeniKroku2(VolbyImportu& volby, const QString& prvniZaznam, const QString& kodOddelovace,
                   const QString& jinyOddelovac);
// The separator of a code: tab, ";", ",", " ", or `jiny` for "5"; "" for another code.
QString OddelovacZKodu(const QString& kod, const QString& jiny);
// The separator the choices name.
QString OddelovacImportu(const VolbyImportu& volby);

// The fixed field orders of the tagged text and of a package data file of 16 or 14 fields.
QString PoradiPoliTGX();
QString PoradiPoliMVF(int pocetPoli);

// The step Back leads to from step `pozice`: from the saving of a package and from the
// category step of every type that is no delimited text back to the file (their steps 2 and 3
// are never shown), from the category step past the loading to the field assignment,
// otherwise one step back.
int KrokZpet(int pozice, const QString& typ);
