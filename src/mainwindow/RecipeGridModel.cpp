#include "mainwindow/RecipeGridModel.h"

#include <QHash>

#include "core/DatabaseDamage.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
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

#include <QDate>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <QTimer>

const std::array<const char*, RecipeGridModel::kColumns> RecipeGridModel::kKeys = {
    "ID",    "Vyber", "Kategorie", "Nazev",      "CasovaNarocnost", "Narocnost",
    "Autor", "Puvod", "Obrazek",   "Vyzkouseno", "Hodnoceni",       "Datum"};

namespace {
enum Col { Mark = 0, Id, Kategorie, Nazev, Cas, Narocnost, Autor, Puvod, Obrazek, Vyzkouseno, Hodnoceni, Datum };

bool isTextSortColumn(const QString& column)
{
    return column.compare(QLatin1String("Nazev"), Qt::CaseInsensitive) == 0
           || column.compare(QLatin1String("Autor"), Qt::CaseInsensitive) == 0
           || column.compare(QLatin1String("Obrazek"), Qt::CaseInsensitive) == 0;
}
}

RecipeGridModel::RecipeGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    for (int i = 0; i < kColumns; ++i) {
        m_headers << QString::fromLatin1(kKeys[static_cast<size_t>(i)]);
        m_headerIcons << QString();
    }
}

bool RecipeGridModel::isIconColumn(int column)
{
    const int c = column - 1;
    return c == Narocnost || c == Puvod || c == Obrazek || c == Vyzkouseno || c == Hodnoceni;
}

QString RecipeGridModel::listStatement(const QString& condition, const QString& sortColumn, const QString& direction)
{
    QString sql = QStringLiteral(
        "SELECT ID,Kategorie,Nazev,CasovaNarocnost,Narocnost,Autor,Puvod,Obrazek,Vyzkouseno,Hodnoceni,Datum ");
    if (condition.isEmpty())
        sql += QStringLiteral("FROM Recepty");
    else
        sql += QStringLiteral(" FROM Recepty WHERE ") + condition;
    if (!sortColumn.isEmpty()) {
        sql += QStringLiteral(" ORDER BY ") + sortColumn;
        // Names sort the Czech way, letter case ignored.
        if (isTextSortColumn(sortColumn))
            sql += QStringLiteral(" COLLATE CZECH");
        sql += QLatin1Char(' ') + direction;
    }
    return sql + QLatin1Char(';');
}

namespace {
// Small whole numbers come back as shared texts: a list of 100,000 recipes holds mostly
// ratings, difficulties and times, and needs no text of its own for each.
QString numberText(qint64 v)
{
    static const std::vector<QString> cache = [] {
        std::vector<QString> c;
        c.reserve(1024);
        for (int i = 0; i < 1024; ++i)
            c.push_back(QString::number(i));
        return c;
    }();
    return (v >= 0 && v < 1024) ? cache[static_cast<size_t>(v)] : QString::number(v);
}

}

// A range on Datum outside any quoted text is written "+Datum": the same rows (the column holds
// whole numbers only), but the planner stays off the date index. A search's date range mostly
// spans the whole collection, and reading every row through that index (one table look-up for
// each) costs three times a plain scan of the table.
QString RecipeGridModel::withoutDateIndex(const QString& sql)
{
    static const QLatin1String range("Datum BETWEEN ");
    QString out;
    qsizetype copied = 0;
    bool quoted = false, changed = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted; // a doubled quote inside a literal closes and opens again
            continue;
        }
        if (quoted || c != QLatin1Char('D') || !QStringView(sql).sliced(i).startsWith(range))
            continue;
        const QChar before = i > 0 ? sql.at(i - 1) : QLatin1Char(' ');
        if (before != QLatin1Char('(') && before != QLatin1Char(' '))
            continue;
        out += QStringView(sql).sliced(copied, i - copied);
        out += QLatin1Char('+');
        copied = i;
        changed = true;
    }
    if (!changed)
        return sql;
    out += QStringView(sql).sliced(copied);
    return out;
}

// ---- the store ----

RecipeGridModel::Cell RecipeGridModel::Store::add(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // Offsets are 32 bits: a list beyond four billion characters keeps its further texts empty.
    if (chars.size() + static_cast<size_t>(text.size()) >= 0xFFFFFFFFu || ends.size() >= kNumber)
        return 0;
    chars.insert(chars.end(), text.utf16(), text.utf16() + text.size());
    ends.push_back(static_cast<quint32>(chars.size()));
    return static_cast<Cell>(ends.size() - 1);
}

RecipeGridModel::Cell RecipeGridModel::Store::addUtf8(QByteArrayView bytes)
{
    const auto n = static_cast<size_t>(bytes.size());
    if (n == 0 || chars.size() + n >= 0xFFFFFFFFu || ends.size() >= kNumber)
        return 0;
    // Names and IDs are mostly plain letters: widened in place, the rest decoded.
    const size_t start = chars.size();
    chars.resize(start + n);
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    size_t i = 0;
    for (; i < n && p[i] < 0x80; ++i)
        chars[start + i] = p[i];
    size_t end = start + i;
    if (i < n) {
        const QString rest = QString::fromUtf8(bytes.sliced(static_cast<qsizetype>(i)));
        // UTF-16 never takes more units than UTF-8 takes bytes.
        std::copy(rest.utf16(), rest.utf16() + rest.size(), chars.begin() + static_cast<std::ptrdiff_t>(end));
        end += static_cast<size_t>(rest.size());
    }
    chars.resize(end);
    ends.push_back(static_cast<quint32>(end));
    return static_cast<Cell>(ends.size() - 1);
}

RecipeGridModel::Cell RecipeGridModel::Store::sharedText(const QString& text)
{
    if (text.isEmpty())
        return 0;
    auto it = shared.constFind(text);
    if (it != shared.constEnd())
        return *it;
    const Cell cell = add(text);
    if (cell != 0)
        shared.insert(text, cell);
    return cell;
}

RecipeGridModel::Cell RecipeGridModel::Store::cellOf(const QString& text)
{
    // Only a number written the usual way comes back as the same text.
    const qsizetype n = text.size();
    if (n > 0 && n <= 10 && (n == 1 || text.at(0) != QLatin1Char('0'))) {
        quint64 v = 0;
        bool digits = true;
        for (QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                digits = false;
                break;
            }
            v = v * 10 + static_cast<quint64>(c.unicode() - '0');
        }
        if (digits && v < kNumber)
            return kNumber | static_cast<Cell>(v);
    }
    return sharedText(text);
}

QStringView RecipeGridModel::Store::view(Cell cell) const
{
    if ((cell & kNumber) || cell == 0 || cell >= ends.size())
        return QStringView();
    const quint32 start = ends[cell - 1];
    return QStringView(chars.data() + start, static_cast<qsizetype>(ends[cell] - start));
}

QString RecipeGridModel::Store::text(Cell cell) const
{
    if (cell & kNumber)
        return numberText(cell & ~kNumber);
    return view(cell).toString();
}

namespace {
// A sort key: bytes in one of the key buffers.
struct Key {
    const char* data;
    size_t size;
};

bool lessKey(const Key& a, const Key& b)
{
    const int c = std::memcmp(a.data, b.data, std::min(a.size, b.size));
    return c != 0 ? c < 0 : a.size < b.size;
}
}

// Orders the rows by one column as the database would: names and texts the Czech way (letter
// case ignored), numbers as numbers, empty values first; ties keep the order read.
void RecipeGridModel::sortRows(Store& store, int column, bool descending)
{
    std::vector<Cells>& rows = store.rows;
    const size_t n = rows.size();
    std::vector<quint32> order(n);
    std::iota(order.begin(), order.end(), 0u);
    const auto col = static_cast<size_t>(column);
    const bool text = column == Nazev || column == Autor || column == Obrazek;
    if (text) {
        // The Czech keys are most of the work: made on several threads, each into its own buffer.
        const size_t threads = n < 20000 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
        std::vector<std::string> buffers(threads);
        std::vector<size_t> ends(n);
        auto makeKeys = [&](size_t t) {
            std::string& buffer = buffers[t];
            const size_t from = n * t / threads, to = n * (t + 1) / threads;
            buffer.reserve((to - from) * 48);
            for (size_t i = from; i < to; ++i) {
                const Cell cell = rows[i][col];
                if (cell & kNumber)
                    AppendCzechSortKey(store.text(cell), buffer);
                else
                    AppendCzechSortKey(store.view(cell), buffer);
                ends[i] = buffer.size();
            }
        };
        std::vector<std::thread> workers;
        for (size_t t = 1; t < threads; ++t)
            workers.emplace_back(makeKeys, t);
        makeKeys(0);
        for (std::thread& w : workers)
            w.join();
        std::vector<Key> keys(n);
        for (size_t t = 0; t < threads; ++t) {
            const size_t from = n * t / threads, to = n * (t + 1) / threads;
            size_t start = 0;
            for (size_t i = from; i < to; ++i) {
                keys[i] = Key{buffers[t].data() + start, ends[i] - start};
                start = ends[i];
            }
        }
        std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
            return descending ? lessKey(keys[b], keys[a]) : lessKey(keys[a], keys[b]);
        });
    } else {
        // Empty (NULL) sorts before every number; Yes/No sorts as 0/1.
        std::vector<double> keys(n);
        for (size_t i = 0; i < n; ++i) {
            const Cell cell = rows[i][col];
            if (cell & kNumber) {
                keys[i] = cell & ~kNumber;
                continue;
            }
            const QStringView v = store.view(cell);
            keys[i] = v.isEmpty() ? -1e300 : v == QLatin1String("True") ? 1 : v == QLatin1String("False") ? 0 : v.toDouble();
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](quint32 a, quint32 b) { return descending ? keys[a] > keys[b] : keys[a] < keys[b]; });
    }
    std::vector<Cells> sorted;
    sorted.reserve(n);
    for (quint32 i : order)
        sorted.push_back(rows[i]);
    rows = std::move(sorted);
}

namespace {
// Texts of the list that repeat (authors, pictures, odd values) are kept once: found by their
// bytes as read, before any conversion.
struct BytesHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using SeenTexts = std::unordered_map<std::string, quint32, BytesHash, std::equal_to<>>;
}

bool RecipeGridModel::fill(const QString& condition, const QString& sortColumn, const QString& direction)
{
    const QString sql = listStatement(condition, sortColumn, direction);
    PosledniSQL() = sql;
    VysledekDotazu().close(); // every list replaces the shared result set
    SqlConnection* db = Spojeni();
    if (!db) {
        Dialogs::unexpectedError(QStringLiteral("Spojení s databází není otevřeno."));
        return false;
    }
    // The rows are read unordered and sorted here: the sort keys of the Czech order are made once
    // per row instead of once per comparison.
    const int sortIndex = sortColumn.isEmpty() ? -1 : columnOfKey(sortColumn) - 1;
    Store store;
    // A list is mostly as long as the one before (at start: the whole collection).
    store.rows.reserve(std::max<size_t>(m_store.rows.size(), 64));
    store.chars.reserve(m_store.chars.size());
    store.ends.reserve(m_store.ends.size());
    const Cell yes = store.sharedText(QStringLiteral("True")), no = store.sharedText(QStringLiteral("False"));
    SeenTexts seen;
    auto textCell = [&](QByteArrayView bytes, bool repeats) -> Cell {
        if (bytes.isEmpty())
            return 0;
        const std::string_view key(bytes.data(), static_cast<size_t>(bytes.size()));
        if (repeats)
            if (auto it = seen.find(key); it != seen.end())
                return it->second;
        const Cell cell = store.addUtf8(bytes);
        if (repeats)
            seen.emplace(key, cell);
        return cell;
    };
    auto wholeNumber = [&](qint64 v) -> Cell {
        if (v >= 0 && v < static_cast<qint64>(kNumber))
            return kNumber | static_cast<Cell>(v);
        return store.sharedText(QString::number(v));
    };
    // The word index narrows the rows the condition is tested on; the rows found stay the same.
    SqlQuery q(*db, withoutDateIndex(listStatement(SearchIndex::Narrowed(*db, condition),
                                                   sortIndex >= Kategorie ? QString() : sortColumn, direction)));
    while (q.next()) {
        Cells r{};
        r[Id] = q.type(0) == SqlQuery::Integer ? wholeNumber(q.integer(0)) : textCell(q.utf8(0), false);
        for (int c = 1; c <= 10; ++c) {
            Cell& cell = r[static_cast<size_t>(c + 1)];
            switch (q.type(c)) {
            case SqlQuery::Null:
                break;
            case SqlQuery::Integer:
                if (c == 8) // Yes/No read back as True/False
                    cell = q.integer(c) != 0 ? yes : no;
                else
                    cell = wholeNumber(q.integer(c));
                break;
            case SqlQuery::Text:
                cell = textCell(q.utf8(c), c != 2 && c != 7); // names and pictures are mostly distinct
                break;
            default:
                cell = store.sharedText(VariantText(q.value(c)));
                break;
            }
        }
        store.rows.push_back(r);
    }
    if (q.failed()) {
        DatabaseDamage::ReportFailure(q.failure());
        return false;
    }
    if (sortIndex >= Kategorie)
        sortRows(store, sortIndex, direction.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0);
    beginResetModel();
    // The old rows are freed once the new list is on the screen.
    QTimer::singleShot(0, this, [old = std::make_shared<Store>(std::move(m_store))]() mutable {
        const bool large = old->rows.size() >= 10000;
        old.reset();
#ifdef __GLIBC__
        // A long list leaves its blocks free inside the heap: hand them back.
        if (large)
            malloc_trim(0);
#endif
    });
    m_store = std::move(store);
    m_placeholders = 0;
    endResetModel();
    return true;
}

QString RecipeGridModel::text(int row, int column) const
{
    if (row < 1 || row > rows() || column < 1 || column > kColumns)
        return QString();
    return cellText(row - 1, column - 1);
}

bool RecipeGridModel::isMarked(int row) const
{
    return row >= 1 && row <= rows() && m_store.view(m_store.rows[static_cast<size_t>(row - 1)][Mark]) == QLatin1String("x");
}

void RecipeGridModel::setText(int row, int column, const QString& value)
{
    if (row < 1 || row > rows() || column < 1 || column > kColumns)
        return;
    m_store.rows[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] = m_store.cellOf(value);
    if (!m_bulk)
        emit dataChanged(index(row - 1, column - 1), index(row - 1, column - 1));
}

void RecipeGridModel::endBulk()
{
    m_bulk = false;
    if (rows() > 0)
        emit dataChanged(index(0, 0), index(rows() - 1, kColumns - 1));
}

void RecipeGridModel::setRow(int row, const Row& values)
{
    if (row < 1 || row > rows())
        return;
    Cells cells{};
    for (size_t c = 0; c < values.size(); ++c)
        cells[c] = c == Nazev ? m_store.add(values[c]) : m_store.cellOf(values[c]);
    m_store.rows[static_cast<size_t>(row - 1)] = cells;
    emit dataChanged(index(row - 1, 0), index(row - 1, kColumns - 1));
}

void RecipeGridModel::insertEmptyRow(int row)
{
    const int at = std::clamp(row - 1, 0, rows());
    beginInsertRows(QModelIndex(), at, at);
    m_store.rows.insert(m_store.rows.begin() + at, Cells{});
    endInsertRows();
}

void RecipeGridModel::removeGridRow(int row)
{
    if (row < 1 || row > rows())
        return;
    beginRemoveRows(QModelIndex(), row - 1, row - 1);
    m_store.rows.erase(m_store.rows.begin() + (row - 1));
    endRemoveRows();
}

void RecipeGridModel::setPlaceholderRows(int count)
{
    beginResetModel();
    m_store = Store();
    m_store.rows.resize(static_cast<size_t>(std::max(count, 0)));
    m_placeholders = count;
    endResetModel();
}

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
    m_store.rows[static_cast<size_t>(row - 1)][Mark] = marked ? m_store.sharedText(QStringLiteral("x")) : 0;
    if (!m_bulk)
        emit dataChanged(index(row - 1, 0), index(row - 1, kColumns - 1));
}

void RecipeGridModel::setRowTextColours(const QColor& plain, const QColor& alternate)
{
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
    m_headerIcons[column - 1] = key;
    emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
}

void RecipeGridModel::setHeaderTexts(const QStringList& texts)
{
    for (int i = 0; i < kColumns && i < texts.size(); ++i)
        m_headers[i] = texts[i];
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

int RecipeGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows();
}

int RecipeGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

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

QString RecipeGridModel::displayText(int column, const QString& value)
{
    switch (column - 1) {
    case Kategorie:
        return Region::isNumeric(value) ? NazvyKategorii(Region::boundedInt(Region::toNumber(value), -1, 83, -1))
                                        : QString();
    case Datum: {
        if (value.isEmpty())
            return QString();
        bool ok = false;
        const qint64 day = value.toLongLong(&ok);
        return ok ? Region::formatDate(QDate(1899, 12, 30).addDays(day)) : value;
    }
    default:
        return isIconColumn(column) ? QString() : value;
    }
}

QVariant RecipeGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows())
        return QVariant();
    const int column = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return displayText(column, cellText(index.row(), index.column()));
    case Qt::DecorationRole:
        if (isIconColumn(column) && m_icons) {
            const QString key = iconKey(column, cellText(index.row(), index.column()));
            if (!key.isEmpty())
                return m_icons(key);
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == Cas || index.column() == Datum)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (isIconColumn(column))
            return QVariant(Qt::AlignCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (index.column() >= Kategorie && m_markBackground.isValid() && isMarked(index.row() + 1))
            return m_markBackground;
        return QVariant();
    case Qt::ForegroundRole:
        if (index.column() >= Kategorie && m_markText.isValid() && isMarked(index.row() + 1))
            return m_markText;
        if (m_rowText[index.row() % 2].isValid())
            return m_rowText[index.row() % 2];
        return QVariant();
    case Qt::ToolTipRole:
        if (index.column() == Nazev)
            return cellText(index.row(), index.column());
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant RecipeGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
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
