/*
 * Builds, drops and checks the kept list order. start() with one add() per recipe, or a single
 * keep(), fills two parallel arrays, row numbers and ID slices, where index i is the same recipe
 * in both. One value that does not fit drops the whole order, and holds() then answers false until
 * a new one is built.
 */
#include "mainwindow/RecipeListOrder.h"

#include "core/SqlConnection.h"

void RecipeListOrder::start(SqlConnection& connection, const QString& sortColumn, const QString& direction, size_t recipes)
{
    clear();
    m_stamp = SearchIndex::StampOf(connection);
    m_sortColumn = sortColumn;
    m_direction = direction;
    m_ok = true;
    m_ids = std::make_shared<Ids>();
    m_rowids.reserve(recipes);
    m_ids->refs.reserve(recipes);
    // The 12 bytes per ID only size the first allocation; longer IDs make the buffer grow.
    m_ids->bytes.reserve(recipes * 12);
}

void RecipeListOrder::add(qint64 rowid, QByteArrayView id)
{
    // After a recipe that did not fit, m_ids is null and the later ones are ignored.
    if (!m_ok)
        return;
    if (rowid < 0 || rowid > 0xFFFFFFFFll || m_ids->bytes.size() + static_cast<size_t>(id.size()) >= 0xFFFFFFFFu) {
        clear(); // not kept: the list is read as before
        return;
    }
    m_rowids.push_back(static_cast<quint32>(rowid));
    m_ids->refs.push_back(IdRef{static_cast<quint32>(m_ids->bytes.size()), static_cast<quint32>(id.size())});
    m_ids->bytes.insert(m_ids->bytes.end(), id.data(), id.data() + id.size());
}

void RecipeListOrder::keep(SqlConnection& connection, const QString& sortColumn, const QString& direction,
                           const std::vector<quint32>& list, const std::vector<qint64>& rowids,
                           const std::vector<IdRef>& refs, std::vector<char>& bytes)
{
    start(connection, sortColumn, direction, 0);
    if (bytes.size() >= 0xFFFFFFFFu) {
        clear();
        return;
    }
    m_rowids.reserve(list.size());
    m_ids->refs.reserve(list.size());
    for (const quint32 k : list) {
        const qint64 rowid = rowids[k];
        if (rowid < 0 || rowid > 0xFFFFFFFFll) {
            clear(); // not kept: the list is read as before
            return;
        }
        m_rowids.push_back(static_cast<quint32>(rowid));
        m_ids->refs.push_back(refs[k]);
    }
    // Moved last, so a failure above leaves the caller its bytes. The refs stay valid, as their
    // offsets count from the buffer's start.
    m_ids->bytes = std::move(bytes);
}

void RecipeListOrder::clear()
{
    m_ok = false;
    m_stamp = SearchIndex::FileStamp();
    // Swapping frees the memory, which vector::clear() would keep.
    std::vector<quint32>().swap(m_rowids);
    m_ids.reset(); // lists made of it keep their own reference
}

bool RecipeListOrder::holds(SqlConnection& connection, const QString& sortColumn, const QString& direction) const
{
    return m_ok && m_sortColumn == sortColumn && m_direction.compare(direction, Qt::CaseInsensitive) == 0
           && m_stamp == SearchIndex::StampOf(connection);
}
