#pragma once
#include <QHash>
#include "core/TextEncoding.h"
#include "formats/PoleImportu.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>
#include <functional>

// The plain-text recipe files of the old DOS recipe program and its successors (.mmf, .mm,
// .txt): many recipes per file, each between a header line ("MMMMM----- Recipe via Meal-Master",
// "---------- ...", "----- ...") and an end line ("MMMMM" or "-----"); fields "Title:",
// "Categories:", "Yield:" or "Servings:"; ingredients in one or two columns of fixed width
// (amount 7 characters, unit code 2, text); directions as paragraphs.

// The fields of the records NacteniMM fills, in order, and the import field order they match.
inline constexpr int kPocetPoliMM = 6;
inline constexpr const char* kPoradiPoliMM = "Nazev;Kategorie;Suroviny;Postup;PocetOsob;Poznamka";

// One recipe read: ingredients one per line and direction paragraphs, both joined by CR LF;
// amounts in the program's form (decimal comma, "1-2" for a range), unit codes as the
// program's unit names where it has them.
struct ReceptMM {
    int radek = 0; // line of the header, from 1
    QString nazev;
    QString kategorie; // as the file lists them, joined by ", "
    QString suroviny;
    QString postup;
    QString pocetOsob; // the number of servings, "" when the yield is not a number of servings
    QString vytezek;   // the yield as the file gives it ("4 servings", "2 loaves")
};

// Why a record was refused.
enum class DuvodMM {
    BezKonce,     // another header or the file's end came before the end line
    BezNazvu,     // no title
    DlouhyZaznam, // more lines than any recipe has: a file that is not what it says
};
// A short fixed name of the reason ("no-end-line", ...), for logs and the command-line tool.
const char* KodDuvoduMM(DuvodMM duvod);

struct OdmitnutyMM {
    int radek = 0; // line of the record's header, from 1
    QString nazev; // the title when it was read
    DuvodMM duvod = DuvodMM::BezKonce;
};

// Reads every record of `text` in file order, handing each read recipe and each refused record
// over as it ends; the rest go on after a refused one. Ctrl-Z and text outside records are
// skipped.
void CteniMealMaster(QStringView text, const std::function<void(ReceptMM&&)>& recept,
                     const std::function<void(OdmitnutyMM&&)>& odmitnuty);

// The same records and refusals as CteniMealMaster, each recipe with its fields alone (title,
// categories, yield, servings; no ingredients or directions): a quick survey of a file.
void PrehledMealMaster(QStringView text, const std::function<void(ReceptMM&&)>& recept,
                       const std::function<void(OdmitnutyMM&&)>& odmitnuty);

// True when a line of `text` is a recipe header.
bool JeMealMaster(QStringView text);

// The records for the import wizard: kPocetPoliMM fields (title, categories, ingredients,
// directions, servings, the yield when it is not a number of servings) per recipe read.
void NacteniMM(QStringView text, PoleImportu& zaznamy, QVector<OdmitnutyMM>* odmitnute = nullptr);

// The character sets such files come in: "UTF-8", "CP852", "WINDOWS-1250", "ISO-8859-2", "CP437",
// "CP850", "WINDOWS-1252", "ISO-8859-1" (letter case and a few common spellings such as "IBM852",
// "cp1250", "latin2" accepted). The canonical name, or "" for another name.
QString ZnakovaSadaMM(const QString& nazev);
// Those sets in the order they are offered: UTF-8, then the Czech ones, then the rest.
const QStringList& ZnakoveSadyMM();
// The set bytes are in: "UTF-8" for valid UTF-8 (or a byte-order mark), else the 8-bit set of
// ZnakoveSadyMM that reads them as the most Czech letters and the fewest control characters.
QString OdhadZnakoveSadyMM(const QByteArray& bytes);
// The 8-bit set for bytes that are not UTF-8, by their counts of bytes from 0x80 up.
QString OdhadZnakoveSadyMM(const TextEncoding::HighBytes& bajty);

// The bytes of a file as text: UTF-8 when they are valid UTF-8 (a byte-order mark dropped),
// else the character set `sada` (a name ZnakovaSadaMM accepts; for "", "UTF-8" or an unknown
// name the set OdhadZnakoveSadyMM guesses). A byte with no character becomes "?", a NUL a blank.
QString DekodovaniMM(const QByteArray& bytes, const QString& sada);
// The bytes in the character set `sada` as it stands, without looking for UTF-8 ("" or an
// unknown name: the set guessed from these bytes), for a file read piece by piece once its set
// is known.
QString DekodovaniSadouMM(const QByteArray& bytes, const QString& sada);

// The text in character set `sada` (a name ZnakovaSadaMM accepts); a character the set lacks
// becomes one "?", and `ztraceno` counts them. `ok` is false for an unknown set (the text is
// then written as UTF-8).
QByteArray KodovaniMM(const QString& text, const QString& sada, bool* ok = nullptr, qsizetype* ztraceno = nullptr);

// The program's form of a file's amount: "1 1/2" is "1,5", "1/2-1" is "0,5-1", "1.25" is
// "1,25"; "" for an empty amount; the text as it stands when it is no amount.
QString MnozstviMM(QStringView amount);
// The program's unit name for a unit code ("t" lžička, "T" lžíce, "c" hrnek, "g", ...); the
// code itself when the program has no such unit, "" for none or "x".
QString JednotkaMM(QStringView kod);
// A unit name of the program (as JednotkaMM gives it) in the form its amount asks for:
// "1 hrnek", "2 hrnky", "5 hrnků", "1,5 hrnku"; names without forms stay as they are.
QString TvarJednotkyMM(const QString& nazev, QStringView mnozstvi);
// Every form of the program's unit names with the name each stands for ("hrnky" → "hrnek").
const QHash<QString, QString>& TvaryJednotekMM();
