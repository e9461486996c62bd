#pragma once
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <memory>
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
    // The IDs of the recipes in list order, shared with the lists made of them: a list keeps
    // the positions of its recipes, not copies of their IDs.
    // An ID: `size` bytes of UTF-8 at `offset`.
    struct IdRef {
        quint32 offset = 0;
        quint32 size = 0;
    };
    struct Ids {
        std::vector<IdRef> refs; // recipe i's ID in bytes
        std::vector<char> bytes;
        size_t size() const { return refs.size(); }
        QByteArrayView operator[](size_t i) const
        {
            return QByteArrayView(bytes.data() + refs[i].offset, static_cast<qsizetype>(refs[i].size));
        }
    };

    // Starts a new order for `connection` sorted by `sortColumn` `direction`; add() then gives
    // the recipes in list order. A file whose row numbers do not fit is not kept.
    void start(SqlConnection& connection, const QString& sortColumn, const QString& direction, size_t recipes);
    void add(qint64 rowid, QByteArrayView id);
    // Keeps a full list just read as the order, taking over its IDs without copying them: recipe
    // k of `list` (in list order) has row number rowids[list[k]] and ID refs[list[k]] in `bytes`.
    // `bytes` is taken only when the order is kept (ids() then holds them).
    void keep(SqlConnection& connection, const QString& sortColumn, const QString& direction,
              const std::vector<quint32>& list, const std::vector<qint64>& rowids, const std::vector<IdRef>& refs,
              std::vector<char>& bytes);
    void clear();

    // Whether the order kept is the full list of `connection` sorted so, with the data unchanged.
    bool holds(SqlConnection& connection, const QString& sortColumn, const QString& direction) const;
    size_t size() const { return m_rowids.size(); }
    // The IDs of the recipes one after the other, in list order; null when no order is kept.
    std::shared_ptr<const Ids> ids() const { return m_ok ? m_ids : nullptr; }
    // Calls `take(position)` for every recipe of `rows` in list order, its ID being
    // ids()[position].
    template <class Take>
    void pick(const SearchIndex::RowSet& rows, Take take) const;

private:
    SearchIndex::FileStamp m_stamp;
    QString m_sortColumn, m_direction;
    bool m_ok = false;
    std::vector<quint32> m_rowids;
    std::shared_ptr<Ids> m_ids;
};

template <class Take>
void RecipeListOrder::pick(const SearchIndex::RowSet& rows, Take take) const
{
    const size_t n = m_rowids.size();
    for (size_t i = 0; i < n; ++i)
        if (rows.has(m_rowids[i]))
            take(static_cast<quint32>(i));
}
