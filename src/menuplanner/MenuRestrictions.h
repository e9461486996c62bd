#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

// The meal planner's restrictions: what the user entered for each of the four courses, kept
// for as long as the program runs, and the rules of the inputs that fill it. No widgets here.

inline constexpr int kPocetChodu = 4;
// The courses, in menu order.
enum ChodMenu : int { Predkrm = 0, Polevka = 1, HlavniJidlo = 2, Dezert = 3 };

// How a course's recipe is found.
enum class RezimChodu { DleOmezeni, Nahodne, Zadne };

// The fields of a course's record. Lists (categories, difficulties, ratings) are joined by CR LF.
enum class Omezeni {
    Rezim,            // "1" by restrictions, "2" random, "3" none
    Kategorie,        // category numbers
    Suroviny,         // search text for the ingredients
    ZakazaneSuroviny, // search text for ingredients that must not appear
    CasOd,            // preparation time in minutes, as typed
    CasDo,
    Narocnosti, // difficulty digits 0-3
    Hodnoceni,  // rating digits 0-3
    Vyzkouseno, // "1" tried, "0" not tried, "" either
    Poznamka,   // search text for the note
    DatumOd,    // date texts
    DatumDo,
    EnergieOd, // kcal per serving, as typed
    EnergieDo,
};

// Sixty-eight texts, one record per course at fixed places (9k to 9k+8 for the first nine fields,
// 36+k for the note, 52+2k and 53+2k for the dates, 60+2k and 61+2k for the energy). An empty
// field means no restriction.
class UlozisteOmezeni {
public:
    static constexpr int kPocetPolozek = 68;
    static int index(int chod, Omezeni pole);

    QString& polozka(int index) { return m_polozky.at(static_cast<size_t>(index)); }
    const QString& polozka(int index) const { return m_polozky.at(static_cast<size_t>(index)); }
    QString& pole(int chod, Omezeni pole) { return polozka(index(chod, pole)); }
    const QString& pole(int chod, Omezeni pole) const { return polozka(index(chod, pole)); }

    // A list field as its items; none when the field is empty.
    QStringList seznam(int chod, Omezeni pole) const;
    void nastaveniSeznamu(int chod, Omezeni pole, const QStringList& polozky);

    RezimChodu rezim(int chod) const; // "1" and "2" as named; anything else is none
    void nastaveniRezimu(int chod, RezimChodu rezim);

    // Empties the nine fields, the note and the energy of a course (the dates stay).
    void vyprazdneniChodu(int chod);
    // Every course's dates: from "1.1.1900" to `dnes`.
    void nastaveniRozsahuDat(const QDate& dnes);
    // What showing a course's step writes back: an empty time from "0", time to "99999", an
    // empty mode random.
    void doplneniVychozich(int chod);

private:
    std::array<QString, kPocetPolozek> m_polozky;
};

// The program's one store; empty at start, never cleared while the program runs.
UlozisteOmezeni& OmezeniMenu();

// Preparation time: the bounds an empty box reads as.
inline constexpr int kCasOdMenu = 0;
inline constexpr int kCasDoMenu = 99999;
// A time box's text as whole minutes (ASCII digits, blanks around allowed); false otherwise.
bool CteniCasuMenu(const QString& text, qint64* minuty);
// Leaving a time box: an empty from becomes "0", an empty to "99999"; when both are whole
// numbers and to is below from, the box not being left takes the value of the one being left.
void UpravaCasuPriOpusteni(QString& od, QString& doo, bool opoustiOd);

// Dates are written d.M.yyyy with a four-digit year.
QString DatumOdMenu(); // "1.1.1900"
QString TextDataMenu(const QDate& datum);
// A date box's text as a date ("5.2.2007", "5. 2. 2007", "2007-02-05"; a time after it is ignored).
bool CteniDataMenu(const QString& text, QDate* datum);
// Leaving a date box: a valid date is rewritten d.M.yyyy and true comes back; anything else
// (the empty text too) stays and gives false: the window then shows the message below.
bool UpravaDataPriOpusteni(QString& text);
// The invalid-date message and its title.
QString TextNeplatnehoDataMenu();
QString TitulekNeplatnehoDataMenu();

// The categories a course draws from.
QVector<int> KategorieChodu(int chod);
// The items of a course's category list: names, with group headings "===NAME===" for the
// main course and the desserts.
QStringList PolozkyKategoriiChodu(int chod);
bool JeNadpisKategorii(const QString& polozka);
// The items (first and last index) whose tick follows the heading at `index`; first > last
// when the item is no heading.
void RozsahNadpisu(const QStringList& polozky, int index, int* prvni, int* posledni);
// The numbers to store for the ticked items, in list order; headings are left out.
QStringList CislaKategorii(const QStringList& vybranePolozky);
// True when `polozka` is the name of stored category number `cislo` (letter case ignored).
bool PolozkaJeKategorie(const QString& polozka, const QString& cislo);

// The difficulty items ("0 - ...") and the rating items, in the order of their digits.
QStringList PolozkyNarocnostiMenu();
QStringList PolozkyHodnoceniMenu();

// The forbidden ingredients offered when a course's field is empty (setting ZakazaneSuroviny).
QString ZakazaneSurovinyNastaveni();
