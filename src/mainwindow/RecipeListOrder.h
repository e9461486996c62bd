#pragma once
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <vector>

#include "core/SearchIndex.h"

class SqlConnection;

// The whole collection in the order of the last full list (every recipe, sorted by one column):
// each recipe's row number and ID. A search whose recipes the word index gives (SearchIndex::Hits)
// is listed in that order by picking its recipes out, without reading their rows or sorting
// them. The order holds as long as the file's data is unchanged since it was kept, by this
// connection or another (SearchIndex::FileStamp: the settings the program writes do not count).
class RecipeListOrder {
public:
    // Starts a new order for `connection` sorted by `sortColumn` `direction`; add() then gives
    // the recipes in list order. A file whose row numbers do not fit is not kept.
    void start(SqlConnection& connection, const QString& sortColumn, const QString& direction, size_t recipes);
    void add(qint64 rowid, QByteArrayView id);
    void clear();

    // Whether the order kept is the full list of `connection` sorted so, with the data unchanged.
    bool holds(SqlConnection& connection, const QString& sortColumn, const QString& direction) const;
    size_t size() const { return m_rowids.size(); }
    // The IDs of the recipes one after the other, in list order.
    const std::vector<char>& idBytes() const { return m_idBytes; }
    // Calls `take(start, end)` for every recipe of `rows` in list order, its ID being
    // idBytes()[start, end).
    template <class Take>
    void pick(const SearchIndex::RowSet& rows, Take take) const;

private:
    SearchIndex::FileStamp m_stamp;
    QString m_sortColumn, m_direction;
    bool m_ok = false;
    std::vector<quint32> m_rowids;
    std::vector<quint32> m_idEnds; // recipe i's ID: m_idBytes[m_idEnds[i - 1], m_idEnds[i])
    std::vector<char> m_idBytes;
};

template <class Take>
void RecipeListOrder::pick(const SearchIndex::RowSet& rows, Take take) const
{
    quint32 start = 0;
    for (size_t i = 0; i < m_rowids.size(); ++i) {
        const quint32 end = m_idEnds[i];
        if (rows.has(m_rowids[i]))
            take(start, end);
        start = end;
    }
}
