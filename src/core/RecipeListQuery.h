#pragma once
#include "core/SearchIndex.h"
#include "core/SearchNode.h"

#include <QString>
#include <array>
#include <functional>

class SqlConnection;

// How the recipe list reads the recipes of a search: the statement it records, and the one that
// reads the rows' IDs (with the sort key and the row number where the list needs them), through
// the name order index, the word index and the time index as they serve.
namespace RecipeListQuery {

inline constexpr int kColumns = 13;
// The list's column keys, in grid order (index 0 is grid column 1: the mark; 1: the ID). The
// last, the energy per serving, is no column of Recepty but the value kept for the recipe.
inline constexpr std::array<const char*, kColumns> kKeys = {"ID",        "Vyber", "Kategorie", "Nazev",   "CasovaNarocnost",
                                                            "Narocnost", "Autor", "Puvod",     "Obrazek", "Vyzkouseno",
                                                            "Hodnoceni", "Datum", "Energie"};
// Indexes into kKeys.
enum Column { Mark = 0, Id, Kategorie, Nazev, Cas, Narocnost, Autor, Puvod, Obrazek, Vyzkouseno, Hodnoceni, Datum, Energie };
// What a row of Recepty is sorted by for column `key`: the column itself, or for Energie the
// energy per serving kept for the recipe (NULL while it is not worked out).
QString SortKey(const QString& key);
// The index of `key` in kKeys; -1 when none.
int ColumnOfKey(const QString& key);

// The list statement (kept in PosledniSQL): the list's columns of the recipes of `condition`,
// names sorted the Czech way with letter case ignored.
QString Statement(const QString& condition, const QString& sortColumn, const QString& direction);
// The same rows with a date range kept off the date index: a range on Datum outside any quoted
// text is written "+Datum".
QString WithoutDateIndex(const QString& sql);

struct Plan {
    QString statement;  // Statement() of the search
    QString keys;       // reads column 0 the ID, then the sort key, then the row number, as below
    int sortIndex = -1; // the sort column's index in kKeys
    bool descending = false;
    bool textSort = false;  // the sort key is a text sorted the Czech way
    bool fromIndex = false; // the rows come in order from the sort column's order index (column 1: its text)
    bool sortHere = false;  // column 1 holds the sort key: the caller sorts the rows
    bool keepOrder = false; // the full list: the row number in column rowidColumn
    int rowidColumn = 1;
    // The word index answered the search whole: `hits` are its recipes, to be taken from the full
    // list's order; `keys` reads nothing.
    bool picked = false;
    SearchIndex::RowSet hits;
};

// A search the word index answers with no more recipes than this, when the full list's order is
// not at hand, reads its recipes by their row numbers.
inline constexpr qint64 kListedRows = 30000;

// The plan of the list of `search` sorted by `sortColumn` `direction`. `orderHeld` tells whether
// the caller holds (or has now made) the full list's order for this sort and file, given the
// recipes the word index found; it is asked only for a search the index answers.
Plan Planned(SqlConnection& connection, const SearchNode& search, const QString& sortColumn, const QString& direction,
             const std::function<bool(const SearchIndex::RowSet& hits)>& orderHeld);

}
