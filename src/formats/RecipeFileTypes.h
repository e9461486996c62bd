#pragma once
#include "core/Language.h"
#include "formats/SchemaRecipe.h"

#include <QByteArray>
#include <QString>
#include <QElapsedTimer>
#include <QVector>

#include <atomic>
#include <functional>

// Recipe files of other cookbooks (MealMaster text, MasterCook and RecipeML XML, Gourmet XML,
// Paprika archives, schema.org JSON and Nextcloud Cookbook exports): one shape for what every
// reader yields, so the import wizard, the command-line tool and the fuzzers treat them alike.
// The table of the formats is RecipeFiles.h.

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

// Why a record was refused: the reason's name in the code, the short fixed code stored with the
// record, and the text key that says it in words in the wizard. The one list of them: the
// constants of KodOdmitnuti and the table kDuvodyOdmitnuti follow from it.
#define MORVELINA_DUVODY_ODMITNUTI(X)                                                                                       \
    X(BezKonce, "no-end-line", TextKey("RF030"))          /* a MealMaster record without its end line */                    \
    X(BezNazvu, "no-title", TextKey("RF031"))             /* a record without its name */                                   \
    X(PrilisDlouhy, "too-long", TextKey("RF032"))         /* a MealMaster record of too many lines */                       \
    X(SpatneXml, "bad-xml", TextKey("RF_bad_xml"))        /* a record that is no well-formed XML */                         \
    X(PrilisHluboko, "too-deep", TextKey("RF_too_deep"))  /* XML nested deeper than any recipe file */                      \
    X(SpatnyJson, "bad-json", TextKey("RF_bad_json"))     /* a record that is no JSON */                                    \
    X(BezReceptu, "no-recipe", TextKey("RF_no_recipe"))   /* a recipe.json without any Recipe */                            \
    X(SpatnyClen, "bad-member", TextKey("RF_bad_member")) /* an archive's member that cannot be read */                     \
    X(SpatnyGzip, "bad-gzip", TextKey("RF_bad_gzip"))     /* a Paprika record that is no gzip data */                       \
    X(PrilisVelky, "too-large", TextKey("RF_too_large"))  /* one text or the whole record too big */                        \
    X(PrilisPomaly, "too-slow", TextKey("RF_too_slow"))   /* longer than kNejdelsiZaznamMs */                               \
    /* what followed in an archive once it had unpacked kNejvetsiRozbaleni bytes: not read */                               \
    X(ArchivPrilisVelky, "archive-too-large", TextKey("RF_archive_too_large"))

namespace KodOdmitnuti {
#define MORVELINA_KOD_ODMITNUTI(jmeno, kod, klic) inline constexpr const char* jmeno = kod;
MORVELINA_DUVODY_ODMITNUTI(MORVELINA_KOD_ODMITNUTI)
#undef MORVELINA_KOD_ODMITNUTI
} // namespace KodOdmitnuti

// A reason's code and the key of its words.
struct PopisOdmitnuti {
    const char* kod;
    const char* klic;
};
#define MORVELINA_POPIS_ODMITNUTI(jmeno, kod, klic) PopisOdmitnuti{kod, klic},
inline constexpr PopisOdmitnuti kDuvodyOdmitnuti[] = {MORVELINA_DUVODY_ODMITNUTI(MORVELINA_POPIS_ODMITNUTI)};
#undef MORVELINA_POPIS_ODMITNUTI

// Limits every reader keeps while it reads, so that a small hostile file (an archive that
// unpacks into gigabytes, one text of gigabytes) costs seconds and megabytes: the reader
// stops at the limit instead of reading the whole thing first.
// Characters (JSON: bytes) of one text: the stored text ends there anyway.
inline constexpr qsizetype kNejdelsiText = 1 << 20;
inline constexpr qint64 kNejvetsiZaznamXml = 16LL << 20; // characters of one XML record (a picture's own limit may be more)
inline constexpr qint64 kNejvetsiRozbaleni = 2LL << 30;  // bytes an archive unpacks into in all
inline constexpr qint64 kNejviceHodnotJsonu = 2000000;   // values of one JSON document (each costs the parser memory)
inline constexpr int kNejdelsiZaznamMs = 10000;          // one record's reading

// The time one record may take: started at the record's start.
class LhutaZaznamu {
public:
    void start() { m_cas.start(); }
    bool vyprsela() const { return m_cas.isValid() && m_cas.elapsed() > kNejdelsiZaznamMs; }

private:
    QElapsedTimer m_cas;
};

// While it lives, the readings on the thread that made it stop as soon as `zruseno` is set: the
// readers ask CteniZruseno() between records and inside long ones, hand over nothing more and
// return (the one who set the flag knows why).
class HlidaniCteni {
public:
    explicit HlidaniCteni(const std::atomic_bool* zruseno);
    ~HlidaniCteni();
    HlidaniCteni(const HlidaniCteni&) = delete;
    HlidaniCteni& operator=(const HlidaniCteni&) = delete;

private:
    const std::atomic_bool* m_predchozi;
};
bool CteniZruseno();

// How a whole file went.
enum class StavCteni {
    Precteno,   // read (records may still have been refused)
    Nelze,      // missing, unreadable or damaged beyond any record (a zip that is no zip)
    JinyFormat, // not a file of this format
};
