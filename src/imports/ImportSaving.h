#pragma once
#include "imports/ImportLoading.h"
#include "imports/ImportOptions.h"

#include <QString>

class PravidlaTextu;

// The saving step of the import wizard (step 6): every loaded record becomes one new recipe,
// its fields by the field order and the field rules, its category by the category rule,
// recipes already stored skipped on request, a package's pictures copied into Pictures.

// The four import options of the settings (slots 7 to 10).
struct VolbyUlozeni {
    bool upravaSurovin = false;  // ingredient lists reformatted
    bool konverzeZlomku = false; // fractions to decimals
    bool prevodNaMale = false;   // names typed in capitals in sentence case
    bool bezDuplicit = false;    // recipes already stored skipped
    // The text rules the records pass once; nullptr: the rules of the three options above.
    const PravidlaTextu* pravidla = nullptr;
    // From the settings array.
    static VolbyUlozeni zKonfigurace();
};

struct VysledekUlozeni {
    int ulozeno = 0;      // stored
    int duplicity = 0;    // skipped as already stored
    int odmitnuto = 0;    // refused by the database (a constraint, an ID already stored)
    int selhalo = 0;      // failed otherwise (the import stops at the first such failure)
    int chybiObrazku = 0; // stored recipes whose package picture is missing or could not be copied
    // The package came from a newer version and was refused as a whole.
    bool balicekOdmitnut = false;
    // The result text of the step.
    QString text;
    // The step shows the tick and disables Back when something was stored; else the cross.
    bool uspech() const { return ulozeno > 0; }
};

// Records stored in one transaction at most: each commit rewrites every index page its records
// touched, so that a collection's import costs far less in a few large transactions.
inline constexpr int kZaznamuVTransakci = 10000;

// Stores the records of `data` by the choices of `volby` (type, field order, category for
// all). Records go in batches of kZaznamuVTransakci, each in one transaction with the copies of
// its pictures; the first failure that is not a refusal ends the batch and the import. A record whose imported fields are
// all empty is skipped and not counted. Values of the categories of a package and of the two
// Yes/No fields are written back into the records as they were stored.
VysledekUlozeni UlozeniImportu(const VolbyImportu& volby, DataImportu& data, const VolbyUlozeni& moznosti);

// The result text of the counts (the refusal of a package is UlozeniImportu's own).
QString TextVysledkuUlozeni(const VysledekUlozeni& vysledek);
