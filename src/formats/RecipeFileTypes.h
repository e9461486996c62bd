#pragma once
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

// Why a record was refused: short fixed codes, every reader's here. The wizard says each in
// words through the text key "RF_" and the code with "_" for "-".
namespace KodOdmitnuti {
inline constexpr const char* BezKonce = "no-end-line";   // a MealMaster record without its end line
inline constexpr const char* BezNazvu = "no-title";      // a record without its name
inline constexpr const char* PrilisDlouhy = "too-long";  // a MealMaster record of too many lines
inline constexpr const char* SpatneXml = "bad-xml";      // a record that is no well-formed XML
inline constexpr const char* PrilisHluboko = "too-deep"; // XML nested deeper than any recipe file
inline constexpr const char* SpatnyJson = "bad-json";    // a record that is no JSON
inline constexpr const char* BezReceptu = "no-recipe";   // a recipe.json without any Recipe
inline constexpr const char* SpatnyClen = "bad-member";  // an archive's member that cannot be read
inline constexpr const char* SpatnyGzip = "bad-gzip";    // a Paprika record that is no gzip data
inline constexpr const char* PrilisVelky = "too-large";  // one text or the whole record beyond its limit
inline constexpr const char* PrilisPomaly = "too-slow";  // the record took longer than kNejdelsiZaznamMs
// What followed in an archive once it had unpacked kNejvetsiRozbaleni bytes: not read.
inline constexpr const char* ArchivPrilisVelky = "archive-too-large";
} // namespace KodOdmitnuti
// All of them in one list, for giving each its words in the language file.
const QVector<const char*>& KodyOdmitnuti();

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
