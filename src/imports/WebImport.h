#pragma once
#include "core/Online.h"
#include "imports/ImportData.h"
#include "imports/ImportOptions.h"
#include "imports/RecipeMapping.h"
#include "formats/SchemaRecipe.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The import wizard's source "Webové stránky (adresy)": a list of page addresses, each page
// fetched, its schema.org recipe read into one record of the wizard's records, which then go
// through the category step and the saving step as a file's records do.

// The field order of the records a page gives.
QString PoradiPoliWebu();

// Turns recipes mapped onto their records (MapovaniReceptu) into records of the wizard: name,
// category value, time, ingredients, procedure, servings, author and note in PoradiPoliWebu's
// order, as they are stored: the saving step applies no text rule to them again. The category
// value is a category the words name (recipeCategory, then keywords), else the first category
// word for the category step; the words looked up are kept for the run.
class PrevodReceptuNaZaznamy {
public:
    // `zaznamy` has at least the fields of PoradiPoliWebu.
    explicit PrevodReceptuNaZaznamy(PoleImportu& zaznamy);
    ~PrevodReceptuNaZaznamy();
    // Appends the record of `recept`. The record's index.
    int pridat(const ReceptKUlozeni& recept);
    // The category value alone.
    QString kategorie(const QStringList& slova);
    QString kategorie(const ReceptZeSchematu& recept) { return kategorie(recept.kategorie + recept.klicovaSlova); }

private:
    PoleImportu& m_zaznamy;
    QHash<QString, QString> m_slova;
    std::unique_ptr<HledaniKategorie> m_hledani;
};

// The addresses of a pasted text or a text file: one per line (or separated by blanks), http
// and https only, each once, at most kNejviceAdres.
inline constexpr int kNejviceAdres = 1000;
QStringList AdresyZTextu(const QString& text);

// One page that gave no recipe, and why (a text for the user): it did not come, or it came
// without a recipe.
struct ChybaStranky {
    QString adresa;
    QString duvod;
    bool bezReceptu = false;
};

struct VysledekWebu {
    int stranek = 0; // pages tried
    QList<ChybaStranky> chyby;
    bool preruseno = false; // stopped by the user before the last page
    int bezObrazku = 0;     // recipes whose picture could not be fetched or read
};

// Time allowed to one page (its redirections and requests together), size allowed to a page
// and to its picture.
inline constexpr long kCasStranky = 15;
inline constexpr qint64 kNejvetsiStranka = 10LL * 1024 * 1024;
inline constexpr qint64 kNejvetsiObrazekStranky = 20LL * 1024 * 1024;

// Fetches every address with `stahovani(adresa, limit)` (by default StazeniDat with `sekund`
// and the limit it is given), reads it and appends one record per recipe to `data`
// (slot 5 of `volby` takes PoradiPoliWebu()). The picture a recipe names is fetched the same
// way (http and https only, kNejvetsiObrazekStranky at most) and written as a JPEG file into
// the import's work folder (CestaTmpZip), which the saving step copies into Pictures as it
// copies a package's pictures; a picture that cannot be had leaves the record without one and
// is counted. Only a recipe the page's structured data declares is taken.
// `prubeh(i, pocet, adresa)` is called before page i (0-based); when it returns false the
// load stops there, keeping the records read so far. A failed download, a page without a
// recipe and a page above the size limit are listed with their reason and the rest go on.
// `sekund` is the time of one page (the default downloader's, and the one a late page's reason
// names). Each recipe's texts pass `pravidla` once (nullptr: the rules of the settings).
VysledekWebu NacteniWebu(const QStringList& adresy, VolbyImportu& volby, DataImportu& data,
                         const std::function<bool(int, int, const QString&)>& prubeh = {},
                         const std::function<StazenaData(const QString&, qint64)>& stahovani = {}, long sekund = kCasStranky,
                         const PravidlaTextu* pravidla = nullptr);

// The lines the saving step's result adds: the pages that could not be downloaded, then those
// without a recipe, each list under its own heading and each page with its address and reason, the pictures that could not
// be stored and a stop by the user ("" when every page gave a recipe with its picture).
QString TextChybWebu(const VysledekWebu& vysledek);
