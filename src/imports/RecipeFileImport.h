#pragma once
#include "imports/ImportData.h"
#include "imports/ImportOptions.h"
#include "formats/RecipeFiles.h"

class PravidlaTextu;

#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>

// The import wizard's types read through the recipe file formats (FormatyReceptu) and the type
// "any recipe file", whose format the file's content names. Such a file is read twice: the
// load collects the category values for the category step and the records that cannot be read;
// the saving reads it again and stores it batch by batch, so that no more than one batch of
// records is held however large the file is.

// The field order of a recipe file's records: PoradiPoliWebu's (the picture last).
QString PoradiPoliSouboru();
// A type of a recipe file format or "ANY".
bool JeTypSouboruReceptu(const QString& kod);
// The types whose files declare no character set, so that the wizard asks for it.
bool TypSeZnakovouSadou(const QString& kod);
// The character sets offered, the default first.
QStringList ZnakoveSadySouboru();
// The set of those that the file at `cesta` of type `kod` is likely in ("" for a type that asks
// for none, or a file that cannot be read).
QString OdhadZnakoveSadySouboru(const QString& kod, const QString& cesta);

// The records the wizard lists as not read, at most this many (the rest are counted).
inline constexpr int kNejviceOdmitnutych = 1000;

// What the load step's reading found in a file.
struct PrehledNacteni {
    bool existuje = false;
    const FormatReceptu* format = nullptr;
    StavCteni stav = StavCteni::Nelze;
    int pocetReceptu = 0;
    QVector<OdmitnutyZaznam> odmitnute; // at most kNejviceOdmitnutych
    int pocetOdmitnutych = 0;
    // The records' categories and keywords, each distinct pair once, in file order.
    QVector<ReceptZeSchematu> slova;
    bool zruseno = false; // the reading was stopped: nothing of it counts
};
// The load step's reading of the file of type `typ` (the format by the type, or by the
// content for "ANY"), through the format's survey. It touches no database, settings or
// windows, so that the wizard runs it on a thread of its own; setting `zruseno` stops it.
PrehledNacteni CteniProNacteni(const QString& typ, const QString& cesta, const QString& sada,
                               const std::atomic_bool* zruseno = nullptr);

// The load step for these types: the format (by type, or by content for "ANY"), one record per
// distinct category value in `data.zaznamy`, the count of recipes and the records refused.
// A file that cannot be read or is of no known format gives SouborNenacten with the message.
VysledekNacteni NacteniSouboruReceptu(VolbyImportu& volby, DataImportu& data);
// The same with the reading done already (CteniProNacteni of the options' type, file and set).
VysledekNacteni NacteniSouboruReceptu(VolbyImportu& volby, DataImportu& data, const PrehledNacteni& prehled);

// Reads the loaded file again: `data.zaznamy` holds each batch of at most `velikostDavky`
// records (fields of PoradiPoliSouboru) when `ulozeni` is called. The pictures the file carries
// lie in the work folder under a name free in Pictures and are named in the field "Obrazek"
// while their batch is stored; they are removed from the work folder afterwards.
// `priprava` is called once before the first batch, while a format that reads on a thread of
// its own already reads the first batches (and `data.zaznamy` holds none).
// Each record's texts pass `pravidla` once (nullptr: the rules of the settings).
void CteniDavekSouboru(DataImportu& data, int velikostDavky, const std::function<void()>& ulozeni,
                       const std::function<void()>& priprava = {}, const PravidlaTextu* pravidla = nullptr);

// The lines the result adds about records that were not read, each with its place and reason
// ("" when every record was read).
QString TextOdmitnutychZaznamu(const DataImportu& data);
// The reason of a reader's code in words.
QString DuvodOdmitnuti(const QString& kod);
