#pragma once
#include "core/CriteriaTree.h"
#include "core/SearchNode.h"
#include "core/StoredSearch.h" // the search window stores its condition as the last search

#include <QString>
#include <QStringList>

// The criteria of the search window as its controls hold them when Find is clicked. The lists
// carry the texts of their ticked items, in list order.
struct KriteriaHledani {
    QString nazev;
    QString suroviny;
    QString postup;
    QString autor;
    QString poznamka;
    QString zakazaneSuroviny;
    QString casOd = QStringLiteral("0");
    QString casDo = QStringLiteral("99999");
    QString datumOd;
    QString datumDo;
    bool kategorieZapnuto = false;
    QStringList kategorie;
    bool narocnostZapnuto = false;
    QStringList narocnost;
    bool hodnoceniZapnuto = false;
    QStringList hodnoceni;
    bool puvodZapnuto = false;
    QStringList puvod;
    bool vyzkousenoZapnuto = false;
    bool vyzkouseno = false;
    QString energieOd; // kcal per serving; an empty box is no bound
    QString energieDo;
};

// The criteria as values of the shared criteria form, and the order in which the search window
// writes their terms.
CriteriaValues HodnotyKriterii(const KriteriaHledani& kriteria);
const std::vector<Criterion>& PoradiKriteriiHledani();
// The search the criteria give: one term per criterion in parentheses, joined by AND; nothing
// (Everything) when no criterion applies.
SearchNode SearchTreeOf(const KriteriaHledani& kriteria);
// Its condition on table Recepty (without WHERE); "" when no criterion applies.
QString SestaveniPodminky(const KriteriaHledani& kriteria);

// The default time bounds, also used for a bound that is not a whole number.
inline constexpr int kCasOdVychozi = 0;
inline constexpr int kCasDoVychozi = 99999;
// A time box's text as a whole number of minutes, or `fallback` when it is not one.
qint64 CasovaMez(const QString& text, qint64 fallback);
// The first day the date range starts from ("1.1.1900").
QString VychoziDatumOd();

// The items of the search window's lists.
QStringList PolozkyKategorii();
QStringList PolozkyNarocnosti();
QStringList PolozkyHodnoceni();
QStringList PolozkyPuvodu();
// "== ..." heads the whole category list, "===...===" a group; neither is a category.
bool JeHlavickaVsech(const QString& item);
bool JeHlavickaSkupiny(const QString& item);
// The items (0-based, first and last) whose tick follows the tick of item `index` of the
// category list; first > last when the item is no header.
void RozsahHlavicky(const QStringList& items, int index, int* first, int* last);

// The forbidden ingredients offered by the search window (setting ZakazaneSuroviny); "" when
// the setting cannot be read.
QString NacteniZakazanychSurovin();
