#pragma once
#include "menuplanner/MenuRestrictions.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

// The planner's proposals: for each course every recipe that meets its restrictions, in name
// order, or up to twenty recipes drawn at random from its categories. No widgets here: the
// wizard shows the lists and ticks its progress bar from the callback.

struct KandidatMenu {
    QString id;
    QString nazev;
};
// A course's candidates in the order found; empty when the course has none.
using SeznamKandidatu = QVector<KandidatMenu>;

// A draw in [0, 1).
using ZdrojNahody = std::function<double()>;
// One tick of the progress bar, every tenth row read or draw.
using TikProgresu = std::function<void()>;

// The program's pseudo-random sequence: a 24-bit linear congruential generator that always
// starts from the same seed, so that after every start of the program the same draws repeat.
class NahodnaRadaMenu {
public:
    double dalsi();
    ZdrojNahody zdroj(); // draws from this object, which must outlive the source

private:
    quint32 m_stav = 0x50000;
};
// The one sequence of the running program.
NahodnaRadaMenu& NahodaProgramu();

// The row a draw r picks among n rows: (n - 1) * r + 1 rounded half to even, less 1. The first
// and the last row have half the chance of each other row.
int IndexNahodnehoReceptu(int n, double r);

// The statement listing the IDs and names of the recipes of the filter in the order (names in Czech order).
QString PrikazSeznamuMenu(const QString& filtr, const QString& poradi);

// Appends to `seznam` every recipe that matches `filtr`, in `poradi` ("Nazev"); recipes with
// an empty ID and IDs already listed are skipped. False when the query failed (the common
// error box has told the user); the list is then unchanged.
bool SeznamReceptuMenu(const QString& filtr, const QString& poradi, SeznamKandidatu& seznam, const TikProgresu& tik);
// Appends up to twenty distinct recipes drawn with `nahoda` from those that match `filtr`,
// in the order first drawn. Nothing when no recipe matches.
bool NahodneRecepty(const QString& filtr, const QString& poradi, SeznamKandidatu& seznam, const TikProgresu& tik,
                    const ZdrojNahody& nahoda);

// What one generation proposes.
struct NavrhMenu {
    std::array<SeznamKandidatu, kPocetChodu> kandidati;
    // False for a course in mode none: its frame, list and Show button are disabled.
    std::array<bool, kPocetChodu> aktivni{};
    // True for a course whose dates are no dates; it has no candidates.
    std::array<bool, kPocetChodu> chybnaData{};
};

// Generates the four courses from the store, in menu order.
NavrhMenu GenerovaniMenu(const UlozisteOmezeni& omezeni, const ZdrojNahody& nahoda, const TikProgresu& tik);

// The entries of a course's drop-down list: the candidates' names, or one empty entry when
// there is none. Entry i is candidate i.
QStringList PolozkyVyberuChodu(const SeznamKandidatu& seznam);

// The menu's recipe IDs for printing, the basket and the exports: for each course with
// candidates whose entry `vybrane[k]` is selected (-1: none), its ID; joined by ",".
QString SeznamIDMenu(const NavrhMenu& navrh, const std::array<int, kPocetChodu>& vybrane);

// The progress bar's next value: it runs 0 to 100 and starts again.
inline int DalsiHodnotaProgresu(int hodnota)
{
    return hodnota >= 100 ? 0 : hodnota + 1;
}
