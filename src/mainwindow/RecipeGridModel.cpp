/*
 * Supplies the recipe grid with its rows while keeping only their IDs in memory. fill() plans a
 * query, has readList() read and sort the IDs, and swaps the result in; the cells of a row are
 * fetched a page at a time when first asked for and kept in a cache. A row is a number pointing to
 * its ID, with one bit for the mark, and values set by callers lie over the cached ones. The order
 * of a full list is kept in m_order, so that searches can be picked out of it without sorting
 * again. Rows and columns count from 1 in the grid's own methods and from 0 in Qt's model methods.
 */
#include "mainwindow/RecipeGridModel.h"
#include "mainwindow/CzechSort.h"

#include <QHash>

#include "core/DatabaseCheck.h"
#include "core/DatabaseDamage.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/NutritionStore.h"
#include "core/RecipeListQuery.h"
#include "core/Region.h"
#include "core/SearchIndex.h"
#include "core/SqlConnection.h"
#include "core/SqlFunctions.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <QDate>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <QTimer>

const std::array<const char*, RecipeGridModel::kColumns> RecipeGridModel::kKeys = RecipeListQuery::kKeys;

namespace {
// Positions from 0, in the order of kKeys. A recipe's cached cells start at Kategorie, so a
// column's cell is found at its position less Kategorie.
enum Col { Mark = 0, Id, Kategorie, Nazev, Cas, Narocnost, Autor, Puvod, Obrazek, Vyzkouseno, Hodnoceni, Datum, Energie };
}

RecipeGridModel::RecipeGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    for (int i = 0; i < kColumns; ++i) {
        // The field keys serve as captions until setHeaderTexts() replaces them.
        m_headers << QString::fromLatin1(kKeys[static_cast<size_t>(i)]);
        m_headerIcons << QString();
    }
}

bool RecipeGridModel::isIconColumn(int column)
{
    const int c = column - 1;
    return c == Narocnost || c == Puvod || c == Obrazek || c == Vyzkouseno || c == Hodnoceni;
}

// ---- the rows' IDs ----

quint32 RecipeGridModel::addId(QByteArrayView utf8)
{
    IdRef ref;
    // Offsets are 32 bits: beyond four billion bytes of IDs a further ID stays empty.
    if (!utf8.isEmpty() && m_idBytes.size() + static_cast<size_t>(utf8.size()) < 0xFFFFFFFFu) {
        ref.offset = static_cast<quint32>(m_idBytes.size());
        ref.size = static_cast<quint32>(utf8.size());
        m_idBytes.insert(m_idBytes.end(), utf8.data(), utf8.data() + utf8.size());
    }
    // An entry is added for an empty ID too, so each call gives a number of its own. Shared IDs
    // come first: with 1000 of them and 3 own entries, the next number is 1003.
    m_ids.push_back(ref);
    return sharedIds() + static_cast<quint32>(m_ids.size() - 1);
}

// The view points into the shared or the own byte store. Adding an ID may move the own store, so a
// view must not be held across addId().
QByteArrayView RecipeGridModel::idBytes(quint32 id) const
{
    const quint32 shared = sharedIds();
    if (id < shared)
        return (*m_base)[id];
    const IdRef& ref = m_ids[id - shared];
    return QByteArrayView(m_idBytes.data() + ref.offset, static_cast<qsizetype>(ref.size));
}

QString RecipeGridModel::idText(quint32 id) const
{
    return QString::fromUtf8(idBytes(id));
}

namespace {
// A cell as the list shows it: Yes/No as True/False, numbers written the usual way, "" for NULL.
QString cellValue(const SqlQuery& q, int c, bool yesNo)
{
    switch (q.type(c)) {
    case SqlQuery::Null:
        return QString();
    case SqlQuery::Integer:
        if (yesNo)
            return q.integer(c) != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return QString::number(q.integer(c));
    case SqlQuery::Text:
        return QString::fromUtf8(q.utf8(c));
    default:
        return VariantText(q.value(c));
    }
}

// The sort value of a number column: empty (NULL) before every number, Yes/No as 0/1.
double numberKey(const SqlQuery& q, int c, bool yesNo)
{
    switch (q.type(c)) {
    case SqlQuery::Null:
        // Far below real values, so that NULL comes first ascending and last descending.
        return -1e300;
    case SqlQuery::Integer:
        return yesNo ? (q.integer(c) != 0 ? 1 : 0) : static_cast<double>(q.integer(c));
    case SqlQuery::Float:
        return q.value(c).toDouble();
    default: {
        const QString v = cellValue(q, c, yesNo);
        return v.isEmpty() ? -1e300 : v == QLatin1String("True") ? 1 : v == QLatin1String("False") ? 0 : v.toDouble();
    }
    }
}

}

bool RecipeGridModel::fill(const QString& condition, const QString& sortColumn, const QString& direction)
{
    return fill(ParseCondition(condition), sortColumn, direction);
}

bool RecipeGridModel::fill(const SearchNode& search, const QString& sortColumn, const QString& direction)
{
    const DatabaseCheck::UserWaits userFirst; // the check of the whole file waits meanwhile
    // The statement is recorded before the connection is checked, so it is set even when the list
    // cannot be read.
    PosledniSQL() = RecipeListQuery::Statement(SqlOf(search), sortColumn, direction);
    VysledekDotazu().close(); // every list replaces the shared result set
    SqlConnection* db = Spojeni();
    if (!db) {
        Dialogs::unexpectedError(QStringLiteral("Spojení s databází není otevřeno."));
        return false;
    }
    // Sorted by the kept energy: a file of an earlier build gets the (empty) table of it first.
    if (sortColumn == QLatin1String(kKeys[Energie]))
        Vyziva::ZajistitTabulky(*db);
    // A search that finds many recipes is picked out of the full list's order, made first when it
    // is not at hand (another sort, data changed since): it serves the next searches too.
    auto orderHeld = [&](const SearchIndex::RowSet& hits) {
        // The order matters: a held order is used at once, and only a search with more than
        // kListedRows hits is worth reading the whole table for.
        return m_order.holds(*db, sortColumn, direction)
               || (hits.count() > RecipeListQuery::kListedRows && makeOrder(*db, sortColumn, direction));
    };
    const RecipeListQuery::Plan plan = RecipeListQuery::Planned(*db, search, sortColumn, direction, orderHeld);
    // Everything is read into a separate list first. On failure the model returns false with its
    // old rows and cells intact.
    ListRows list;
    if (!readList(*db, plan, sortColumn, direction, &list))
        return false;
    // Must be worked out before the move below, as it compares the old list's size with the new
    // one's.
    const bool large = m_rows.size() >= 10000 || list.rowIds.size() >= 10000;
    beginResetModel();
    // Row numbers have a meaning only together with the ID stores they were made for, so the four
    // parts are replaced as one inside the reset, and the data keyed by the old numbers is
    // cleared.
    m_rows = std::move(list.rowIds);
    m_base = std::move(list.base);
    m_ids = std::move(list.ids);
    m_idBytes = std::move(list.idBytes);
    m_edited.clear();
    m_markTexts.clear();
    m_cache.clear();
    m_names.clear();
    m_rowsAdded = false;
    // The search and its sorting are remembered so that fetchPage() can run the same list again
    // after the database is reopened.
    m_search = search;
    m_sortColumn = sortColumn;
    m_direction = direction;
    m_connection = db;
    m_connectionSerial = db->serial();
    m_placeholders = 0;
    endResetModel();
#ifdef __GLIBC__
    // A long list leaves the blocks of its sort free inside the heap: hand them back.
    if (large)
        QTimer::singleShot(0, this, [] { malloc_trim(0); });
#endif
    return true;
}

bool RecipeGridModel::makeOrder(SqlConnection& db, const QString& sortColumn, const QString& direction)
{
    // An empty search stands for the whole table, and the empty function leaves the planner no
    // held order to ask about.
    const RecipeListQuery::Plan full = RecipeListQuery::Planned(db, SearchNode(), sortColumn, direction, {});
    ListRows list;
    // The list itself is thrown away: what counts is that readList() stored the order in m_order.
    // Asking holds() again covers a plan that did not keep it.
    return readList(db, full, sortColumn, direction, &list) && m_order.holds(db, sortColumn, direction);
}

bool RecipeGridModel::readList(SqlConnection& db, const RecipeListQuery::Plan& plan, const QString& sortColumn,
                               const QString& direction, ListRows* list)
{
    std::vector<quint32>& rowIds = list->rowIds;
    std::vector<IdRef>& ids = list->ids;
    std::vector<char>& idBytes = list->idBytes;
    const int sortIndex = plan.sortIndex;
    const bool descending = plan.descending;
    const bool textSort = plan.textSort;
    const bool fromIndex = plan.fromIndex;
    const bool sortHere = plan.sortHere;
    const bool keepOrder = plan.keepOrder;
    const int rowidColumn = plan.rowidColumn;
    const bool picked = plan.picked;
    const SearchIndex::RowSet& hits = plan.hits;

    CzechSort::Texts texts;
    std::vector<double> numbers;
    // A list is mostly as long as the table (at start: the whole collection); the room reserved
    // and never used costs no memory.
    qint64 estimate = 64;
    {
        SqlQuery last(db, QStringLiteral("SELECT max(rowid) FROM Recepty;"));
        // Rowids can have gaps, so this is only a guess at the length, held between 64 and
        // 16777216. A highest rowid of 5000 gives 5001 rows, with 60012 bytes reserved for their
        // IDs.
        if (last.next())
            estimate = std::clamp<qint64>(last.integer(0) + 1, 64, 1 << 24);
    }
    if (!picked) {
        rowIds.reserve(static_cast<size_t>(estimate));
        ids.reserve(static_cast<size_t>(estimate));
        idBytes.reserve(static_cast<size_t>(estimate) * 12);
        if (sortHere && textSort) {
            texts.ends.reserve(static_cast<size_t>(estimate));
            texts.chars.reserve(static_cast<size_t>(estimate) * 24);
        } else if (sortHere) {
            numbers.reserve(static_cast<size_t>(estimate));
        }
    }
    std::vector<qint64> rowids;
    if (picked) {
        // The search's recipes in the full list's order, by their positions in it: no row read,
        // nothing sorted, no ID copied.
        list->base = m_order.ids();
        rowIds.reserve(static_cast<size_t>(hits.count()));
        // The positions serve directly as row numbers, because the numbers below the shared count
        // point into the base list taken over above.
        m_order.pick(hits, [&](quint32 position) { rowIds.push_back(position); });
    } else if (keepOrder) {
        rowids.reserve(static_cast<size_t>(estimate));
    }
    // Names equal in the Czech order come by ID in the list, a missing name (NULL) as "". The
    // index gives them so, but backwards (last ID first) when read backwards, and with the
    // recipes without a name before those named "": such runs of rows are put right.
    auto putRight = [&](size_t from, size_t to, bool missingName) {
        // Works on the rows from `from` up to but not including `to`; an empty range is left as it
        // is.
        const auto first = rowIds.begin() + static_cast<std::ptrdiff_t>(from);
        const auto last = rowIds.begin() + static_cast<std::ptrdiff_t>(to);
        if (!missingName) {
            // Rows of one name were read with the last ID first, so turning the run round is
            // enough and no comparison is needed.
            if (descending)
                std::reverse(first, last);
            return;
        }
        // A run that mixes NULL and "" holds two ID sequences, so it is sorted as a whole. IDs are
        // compared byte by byte and the shorter goes first when one begins the other: "12" comes
        // before "123".
        std::sort(first, last, [&](quint32 a, quint32 b) {
            const IdRef &x = ids[a], &y = ids[b];
            const int c = std::memcmp(idBytes.data() + x.offset, idBytes.data() + y.offset, std::min(x.size, y.size));
            return c != 0 ? c < 0 : x.size < y.size;
        });
    };
    std::string previous;
    size_t runStart = 0;
    bool runMissesName = false, leading = true;
    SqlQuery q(db, plan.keys);
    while (q.next()) {
        // Collected in step with the rows, so that entry i of both lists belongs to the same
        // recipe when the order is kept.
        if (keepOrder)
            rowids.push_back(q.integer(rowidColumn));
        IdRef ref;
        // Declared outside the branch below because the view may point into it until the bytes
        // have been copied.
        QByteArray number;
        QByteArrayView id = q.utf8(0);
        if (q.type(0) == SqlQuery::Integer) {
            number = QByteArray::number(q.integer(0));
            id = number;
        }
        if (!id.isEmpty() && idBytes.size() + static_cast<size_t>(id.size()) < 0xFFFFFFFFu) {
            ref.offset = static_cast<quint32>(idBytes.size());
            ref.size = static_cast<quint32>(id.size());
            idBytes.insert(idBytes.end(), id.data(), id.data() + id.size());
        }
        if (fromIndex && (descending || leading)) {
            const bool missing = q.type(1) == SqlQuery::Null;
            const QByteArrayView name = q.utf8(1);
            const std::string_view current(name.data(), static_cast<size_t>(name.size()));
            // A new name closes the run before it. Read backwards as B (ID 9), B (ID 4), A (ID 2),
            // the arrival of A turns the first two rows into 4, 9 and starts a run at row 2.
            if (descending && !CzechEqual(previous, current)) {
                putRight(runStart, rowIds.size(), runMissesName);
                runStart = rowIds.size();
                runMissesName = false;
            } else if (!descending && !missing && !CzechEqual(std::string_view(), current)) {
                // Read forwards, only the first rows (no name, then "") may need it.
                putRight(0, rowIds.size(), runMissesName);
                // From the first real name on, the rows read forwards are already in order, and
                // the name comparison is skipped for the rest.
                leading = false;
            }
            if (descending)
                previous.assign(current);
            runMissesName = runMissesName || missing;
        }
        // Must come before the ID is added: the size at this moment is the position the ID is
        // about to get.
        rowIds.push_back(static_cast<quint32>(ids.size()));
        ids.push_back(ref);
        if (sortHere && textSort && q.type(1) == SqlQuery::Text)
            texts.addUtf8(q.utf8(1));
        else if (sortHere && textSort)
            texts.add(cellValue(q, 1, false));
        else if (sortHere)
            numbers.push_back(numberKey(q, 1, sortIndex == Vyzkouseno));
    }
    // A query that breaks off ends the loop just as a finished one does, so a partly read list is
    // told apart only here.
    if (q.failed()) {
        DatabaseDamage::ReportFailure(q.failure());
        return false;
    }
    // The last run has no later name to close it. This also covers a list in which no recipe has a
    // name.
    if (fromIndex && (descending || leading))
        putRight(runStart, rowIds.size(), runMissesName);
    if (sortHere && !picked) {
        std::vector<quint32> order;
        if (textSort) {
            order = CzechSort::Order(texts, descending);
        } else {
            order.resize(numbers.size());
            std::iota(order.begin(), order.end(), 0u);
            // The stable sort leaves equal values in the order they were read. Descending swaps
            // the comparison instead of reversing the result, which would reverse the ties as
            // well.
            std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
                return descending ? numbers[a] > numbers[b] : numbers[a] < numbers[b];
            });
        }
        rowIds = std::move(order); // IDs were numbered in the order read
    }
    if (keepOrder) {
        // The list is the order itself: the order takes its IDs over, and the list shares them.
        m_order.keep(db, sortColumn, direction, rowIds, rowids, ids, idBytes);
        // Sharing is possible only if the order kept all the rows. They are then numbered 0, 1, 2
        // and so on in the shared list, and swapping with empty vectors frees the list's own
        // copies, which clear() would not.
        if (std::shared_ptr<const RecipeListOrder::Ids> kept = m_order.ids(); kept && kept->size() == rowIds.size()) {
            list->base = std::move(kept);
            std::iota(rowIds.begin(), rowIds.end(), 0u);
            std::vector<IdRef>().swap(ids);
            std::vector<char>().swap(idBytes);
        }
    }
    return true;
}

bool RecipeGridModel::connectionChanged() const
{
    const SqlConnection* db = Spojeni();
    // The address alone is not enough: a connection opened afresh may have the same one, so the
    // serial number is compared too.
    return !db || db != m_connection || db->serial() != m_connectionSerial;
}

void RecipeGridModel::fetchPage(int row) const
{
    if (connectionChanged()) {
        // The database was opened afresh: the list is read again once the paint is over.
        if (m_connection && !m_refillPending && Spojeni()) {
            // One paint can ask for many rows, and the flag keeps it to a single refill. Until
            // that has run the cells stay empty.
            m_refillPending = true;
            QTimer::singleShot(0, const_cast<RecipeGridModel*>(this), [this] {
                auto* self = const_cast<RecipeGridModel*>(this);
                self->m_refillPending = false;
                // Checked again when the timer fires, since another fill() may have renewed the
                // list meanwhile.
                if (connectionChanged() && Spojeni())
                    self->fill(m_search, m_sortColumn, m_direction);
            });
        }
        return;
    }
    // The whole-number division rounds down to the start of the page: if a page had 50 rows, row
    // 130 would read rows 100 to 149, cut off at the end of the list.
    const int first = row / kPageRows * kPageRows;
    const int last = std::min(rows(), first + kPageRows);
    // The cache is emptied as a whole when another page might exceed its limit; visible rows are
    // simply fetched again.
    if (m_cache.size() + kPageRows > kCachedRows)
        m_cache.clear();
    QHash<QString, quint32> wanted;
    QString list;
    for (int r = first; r < last; ++r) {
        const quint32 id = idOfRow(r);
        // Rows without an ID, with values set by a caller or already cached need no query.
        if (idBytes(id).isEmpty() || m_edited.count(id) || m_cache.count(id))
            continue;
        const QString text = idText(id);
        if (!list.isEmpty())
            list += QLatin1Char(',');
        list += HodnotaSQL(text);
        wanted.insert(text, id);
        m_cache[id] = Cells{}; // a recipe deleted meanwhile stays empty
    }
    if (wanted.isEmpty())
        return;
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID,Kategorie,Nazev,CasovaNarocnost,Narocnost,Autor,Puvod,Obrazek,"
                                          "Vyzkouseno,Hodnoceni,Datum FROM Recepty WHERE ID IN (")
                               + list + QStringLiteral(");"));
    while (q.next()) {
        // The database may return the rows in another order than asked, so each is matched by the
        // text of its ID. cellValue() writes a numeric ID in the same digits as readList() stored.
        const auto it = wanted.constFind(cellValue(q, 0, false));
        if (it == wanted.constEnd())
            continue;
        Cells& c = m_cache[*it];
        // Result columns 1 to 10 fill cells 0 to 9; column 8 is Vyzkouseno, the only Yes/No value
        // among them. The energy cell after them is filled separately below.
        for (int i = 1; i <= 10; ++i)
            c[static_cast<size_t>(i - 1)] = cellValue(q, i, i == 8);
    }
    if (q.failed()) {
        const SqlFailure failure = q.failure();
        // A page is usually fetched while the grid is being painted, so the message waits until
        // control is back in the event loop.
        QTimer::singleShot(0, [failure] { DatabaseDamage::ReportFailure(failure); });
    }
    if (!m_energyShown)
        return;
    // The kept values: a file whose values are not made yet has none to show.
    SqlQuery e(*Spojeni(), QStringLiteral("SELECT ID,Energie,Nezapocteno FROM NutricniHodnoty WHERE ID IN (") + list
                               + QStringLiteral(");"));
    while (e.next()) {
        const auto it = wanted.constFind(cellValue(e, 0, false));
        // A NULL energy leaves the cell empty. A count above zero in Nezapocteno makes the value a
        // lower bound.
        if (it != wanted.constEnd() && !e.isNull(1))
            m_cache[*it][Energie - Kategorie] = energyText(e.value(1).toDouble(), e.integer(2) > 0);
    }
}

// Rounds to whole numbers with halves going to the even neighbour: 419.6 and 420.5 both give 420,
// the latter as "≥ 420" when it is a lower bound. data() looks for that exact prefix.
QString RecipeGridModel::energyText(double kcal, bool lowerBound)
{
    const QString value = Region::formatNumber(Region::roundHalfEven(kcal, 0));
    return lowerBound ? QStringLiteral("≥ ") + value : value;
}

void RecipeGridModel::setEnergyShown(bool shown)
{
    if (m_energyShown == shown)
        return;
    m_energyShown = shown;
    // Pages read without the values are read again.
    m_cache.clear();
    // Energie counts from 0 here, as Qt's index does, so only that one column is repainted.
    if (rows() > 0)
        emit dataChanged(index(0, Energie), index(rows() - 1, Energie));
}

// Set values win over cached ones, and only a miss in both reads a page. The reference lasts until
// the cache is cleared, which another page fetch can do, so callers that go on to change something
// take a copy.
const RecipeGridModel::Cells& RecipeGridModel::cells(int row) const
{
    static const Cells empty{};
    const quint32 id = idOfRow(row);
    if (auto it = m_edited.find(id); it != m_edited.end())
        return it->second;
    if (auto it = m_cache.find(id); it != m_cache.end())
        return it->second;
    if (idBytes(id).isEmpty())
        return empty;
    fetchPage(row);
    if (auto it = m_cache.find(id); it != m_cache.end())
        return it->second;
    // Reached when the page could not be read, for example while a refill after reopening the
    // database is pending.
    return empty;
}

QString RecipeGridModel::cellText(int row, int column) const
{
    if (column == Mark) {
        // The usual mark "x" is a bit in the row number; other mark texts are rare and lie in a
        // map of their own.
        if (m_rows[static_cast<size_t>(row)] & kMarked)
            return QStringLiteral("x");
        const auto it = m_markTexts.find(idOfRow(row));
        return it == m_markTexts.end() ? QString() : it->second;
    }
    if (column == Id)
        return idText(idOfRow(row));
    return cells(row)[static_cast<size_t>(column - Kategorie)];
}

QString RecipeGridModel::text(int row, int column) const
{
    if (row < 1 || row > rows() || column < 1 || column > kColumns)
        return QString();
    // The step from counting by 1 to counting by 0; cellText() checks no range and relies on the
    // test above.
    return cellText(row - 1, column - 1);
}

bool RecipeGridModel::isMarked(int row) const
{
    return row >= 1 && row <= rows() && (m_rows[static_cast<size_t>(row - 1)] & kMarked);
}

void RecipeGridModel::setText(int row, int column, const QString& value)
{
    if (row < 1 || row > rows() || column < 1 || column > kColumns)
        return;
    const int r = row - 1;
    quint32& slot = m_rows[static_cast<size_t>(r)];
    if (column - 1 == Mark) {
        setMarkText(r, value);
    } else if (column - 1 == Id) {
        // A copy taken before the row gets its new ID, because cells() looks up by the ID the row
        // has at that moment.
        const Cells kept = cells(r);
        const quint32 id = addId(value.toUtf8());
        // The new ID replaces the old number and the mark bit is carried over.
        slot = (slot & kMarked) | id;
        m_rowsAdded = true;
        // A row given a recipe's ID shows that recipe's cells unless some were set.
        if (m_edited.count(idOfRow(r))
            || std::any_of(kept.begin(), kept.end(), [](const QString& t) { return !t.isEmpty(); }))
            m_edited[id] = kept;
    } else {
        // The whole row is copied and then changed in one cell, since an entry in m_edited hides
        // the cached row completely. It lasts until the next fill() and is not written to the
        // database here.
        Cells c = cells(r);
        c[static_cast<size_t>(column - 1 - Kategorie)] = value;
        m_edited[idOfRow(r)] = c;
    }
    if (!m_bulk)
        emit dataChanged(index(r, column - 1), index(r, column - 1));
}

// Emits no signal: the callers do that, once for the range they changed.
void RecipeGridModel::setMarkText(int row, const QString& value)
{
    quint32& slot = m_rows[static_cast<size_t>(row)];
    slot = value == QLatin1String("x") ? (slot | kMarked) : (slot & ~kMarked);
    // The bit and the map exclude each other, so a row set to "x" or cleared loses its former
    // text. The map is keyed by the number without the mark bit.
    if (value.isEmpty() || value == QLatin1String("x"))
        m_markTexts.erase(slot & ~kMarked);
    else
        m_markTexts[slot & ~kMarked] = value;
}

void RecipeGridModel::endBulk()
{
    m_bulk = false;
    // setText() and setMarked() stay silent while m_bulk is set, so one signal for the whole grid
    // makes up for them.
    if (rows() > 0)
        emit dataChanged(index(0, 0), index(rows() - 1, kColumns - 1));
}

void RecipeGridModel::setRow(int row, const Row& values)
{
    if (row < 1 || row > rows())
        return;
    quint32& slot = m_rows[static_cast<size_t>(row - 1)];
    // The row keeps its number if the ID text is unchanged; otherwise a new entry is made, and the
    // old one stays in the store.
    const quint32 id = values[Id] == idText(slot & ~kMarked) ? (slot & ~kMarked) : addId(values[Id].toUtf8());
    if (id != (slot & ~kMarked))
        m_rowsAdded = true;
    slot = (slot & kMarked) | id;
    setMarkText(row - 1, values[Mark]);
    Cells c;
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = values[i + Kategorie];
    // Stored as set values, so the row shows exactly what was passed, without asking the database.
    m_edited[id] = c;
    emit dataChanged(index(row - 1, 0), index(row - 1, kColumns - 1));
}

void RecipeGridModel::insertEmptyRow(int row)
{
    // Row 1 inserts at the very top, and a row beyond the end appends. With 5 rows, row 9 gives
    // position 5.
    const int at = std::clamp(row - 1, 0, rows());
    beginInsertRows(QModelIndex(), at, at);
    // Even an empty row takes an ID number of its own, so that cells set in it later do not show
    // in other empty rows.
    m_rows.insert(m_rows.begin() + at, addId(QByteArrayView()));
    endInsertRows();
}

void RecipeGridModel::removeGridRow(int row)
{
    if (row < 1 || row > rows())
        return;
    beginRemoveRows(QModelIndex(), row - 1, row - 1);
    // Only the row goes. Its ID entry remains, because removing it would shift the numbers that
    // the other rows use.
    m_rows.erase(m_rows.begin() + (row - 1));
    endRemoveRows();
}

void RecipeGridModel::setPlaceholderRows(int count)
{
    beginResetModel();
    m_rows.clear();
    // The shared list must go before the new rows are numbered, as addId() counts its numbers on
    // from the shared ones.
    m_base.reset();
    m_ids.clear();
    m_idBytes.clear();
    m_edited.clear();
    m_markTexts.clear();
    m_cache.clear();
    m_names.clear();
    m_rowsAdded = false;
    for (int i = 0; i < count; ++i)
        m_rows.push_back(addId(QByteArrayView()));
    m_placeholders = count;
    endResetModel();
}

// Gives the column counted from 1, as the grid's methods expect it; 0 means the key is unknown.
int RecipeGridModel::columnOfKey(const QString& key) const
{
    for (int i = 0; i < kColumns; ++i)
        if (key == QLatin1String(kKeys[static_cast<size_t>(i)]))
            return i + 1;
    return 0;
}

void RecipeGridModel::setMarked(int row, bool marked)
{
    if (row < 1 || row > rows())
        return;
    setMarkText(row - 1, marked ? QStringLiteral("x") : QString());
    // The whole row is announced, not just the mark, because the mark's colours apply to the
    // columns from Kategorie on.
    if (!m_bulk)
        emit dataChanged(index(row - 1, 0), index(row - 1, kColumns - 1));
}

void RecipeGridModel::setRowTextColours(const QColor& plain, const QColor& alternate)
{
    // The row's position modulo 2 picks the colour in data(): the first row takes the plain one
    // and the second the alternate. An invalid colour leaves the choice to the view.
    m_rowText[0] = plain;
    m_rowText[1] = alternate;
    if (rows() > 0)
        emit dataChanged(index(0, 0), index(rows() - 1, kColumns - 1));
}

void RecipeGridModel::setMarkColours(const QColor& background, const QColor& text)
{
    m_markBackground = background;
    m_markText = text;
    if (rows() > 0)
        emit dataChanged(index(0, 0), index(rows() - 1, kColumns - 1));
}

void RecipeGridModel::setHeaderIcon(int column, const QString& key)
{
    if (column < 1 || column > kColumns)
        return;
    // Only the key is stored; headerData() asks m_icons for the picture when the header is drawn.
    m_headerIcons[column - 1] = key;
    emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
}

void RecipeGridModel::setHeaderTexts(const QStringList& texts)
{
    // A shorter list changes only the first captions, and texts beyond the last column are
    // ignored.
    for (int i = 0; i < kColumns && i < texts.size(); ++i)
        m_headers[i] = texts[i];
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

int RecipeGridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children: Qt expects 0 for a valid parent, and otherwise the cells would seem
    // to hold rows of their own.
    return parent.isValid() ? 0 : rows();
}

int RecipeGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

// Joins the field name and the value, so a difficulty of "2" gives "Narocnost2". An empty key
// means no icon, as for a difficulty or rating of 0; Puvod gets a key whatever its value.
QString RecipeGridModel::iconKey(int column, const QString& value)
{
    switch (column - 1) {
    case Narocnost:
        return (Region::isNumeric(value) && value != QLatin1String("0")) ? QStringLiteral("Narocnost") + value : QString();
    case Puvod:
        return QStringLiteral("Puvod") + value;
    case Obrazek:
        return value.isEmpty() ? QString() : QStringLiteral("Obrazek");
    case Vyzkouseno:
        return value == QLatin1String("True") ? QStringLiteral("Vyzkouseno") : QString();
    case Hodnoceni:
        return (Region::isNumeric(value) && Region::toNumber(value) != 0) ? QStringLiteral("Hodnoceni") + value : QString();
    default:
        return QString();
    }
}

QString RecipeGridModel::iconMeaning(int column, const QString& value)
{
    // Cells without an icon get no description either, so the two stay in step.
    if (iconKey(column, value).isEmpty())
        return QString();
    auto of = [](const char* field, const QString& meaning) {
        return TextLokalizace(QLatin1String(field)) + QStringLiteral(": ") + meaning;
    };
    // The difficulty's and the origin's names are the texts L0000.. and L1000.. by value.
    const QString difficulty = QStringLiteral("L000") + value;
    const QString origin = QStringLiteral("L100") + value;
    switch (column - 1) {
    case Narocnost:
        return of("91405", TextLokalizace(difficulty));
    case Puvod:
        // Only 0, 1 and 2 have a name text; other origins are left without a description.
        if (value != QLatin1String("0") && value != QLatin1String("1") && value != QLatin1String("2"))
            return QString();
        return of("91409", TextLokalizace(origin));
    case Obrazek:
        return TextLokalizace(QStringLiteral("91439"));
    case Vyzkouseno:
        return TextLokalizace(QStringLiteral("91435"));
    case Hodnoceni:
        // The text takes two values, the rating and the highest rating, 3.
        return TextLokalizace(QStringLiteral("AN004")).arg(value).arg(3);
    default:
        return QString();
    }
}

QString RecipeGridModel::displayText(int column, const QString& value)
{
    switch (column - 1) {
    case Kategorie:
        return Region::isNumeric(value) ? NazvyKategorii(Region::boundedInt(Region::toNumber(value), -1, 83, -1))
                                        : QString();
    case Cas:
        // A recipe saved without a time holds 0: no time given, not a dish done at once.
        return value == QLatin1String("0") ? QString() : value;
    case Datum: {
        if (value.isEmpty())
            return QString();
        // Dates are stored as a count of days from 30 December 1899, so 2 becomes 1 January 1900.
        // Text that is no whole number is shown unchanged.
        bool ok = false;
        const qint64 day = value.toLongLong(&ok);
        return ok ? Region::formatDate(QDate(1899, 12, 30).addDays(day)) : value;
    }
    default:
        // The value of an icon column is not written out, as it would stand beside its picture.
        return isIconColumn(column) ? QString() : value;
    }
}

QVariant RecipeGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows())
        return QVariant();
    // The static helpers and isMarked() count from 1, while cellText() takes Qt's positions as
    // they are.
    const int column = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return displayText(column, cellText(index.row(), index.column()));
    case Qt::AccessibleTextRole:
        if (index.column() == Energie) {
            // "nejméně 420 kcal" for a lower bound, as the recipe window says it.
            QString text = cellText(index.row(), index.column());
            if (text.isEmpty())
                return QVariant();
            // Two characters are cut off, the sign and the space after it, and the words from the
            // language texts take their place.
            if (text.startsWith(QStringLiteral("≥ ")))
                text = TextLokalizace(QStringLiteral("NV027")) + QLatin1Char(' ') + text.mid(2);
            return text + QStringLiteral(" kcal");
        }
        return isIconColumn(column) ? iconMeaning(column, cellText(index.row(), index.column())) : QVariant();
    case Qt::DecorationRole:
        // Without an icon function the column stays blank instead of calling an empty one, which
        // would throw.
        if (isIconColumn(column) && m_icons) {
            const QString key = iconKey(column, cellText(index.row(), index.column()));
            if (!key.isEmpty())
                return m_icons(key);
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == Cas || index.column() == Datum || index.column() == Energie)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (isIconColumn(column))
            return QVariant(Qt::AlignCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The mark and ID columns keep their normal look; colouring starts at Kategorie.
        if (index.column() >= Kategorie && m_markBackground.isValid() && isMarked(index.row() + 1))
            return m_markBackground;
        return QVariant();
    case Qt::ForegroundRole:
        // The mark's text colour is tested first, so it wins over the alternating row colours,
        // which still apply if no mark colour is set.
        if (index.column() >= Kategorie && m_markText.isValid() && isMarked(index.row() + 1))
            return m_markText;
        if (m_rowText[index.row() % 2].isValid())
            return m_rowText[index.row() % 2];
        return QVariant();
    case Qt::ToolTipRole:
        // The full name helps where the column is too narrow to show it.
        if (index.column() == Nazev)
            return cellText(index.row(), index.column());
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant RecipeGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header and sections out of range keep Qt's default answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_headers[section];
    if (role == Qt::DecorationRole && !m_headerIcons[section].isEmpty() && m_icons)
        return m_icons(m_headerIcons[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}
