#include "mainwindow/RecipeGridModel.h"

#include <QHash>

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Region.h"
#include "core/SqlConnection.h"
#include "core/SqlFunctions.h"

#include <algorithm>
#include <numeric>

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

namespace {

// Orders the rows by one column as the database would: names and texts the Czech way (letter
// case ignored), numbers as numbers, empty values first; ties keep the order read.
void sortRows(QVector<RecipeGridModel::Row>& rows, int column, bool descending)
{
    const int n = rows.size();
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    const bool text = column == Nazev || column == Autor || column == Obrazek;
    if (text) {
        std::vector<QByteArray> keys(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            keys[static_cast<size_t>(i)] = CzechSortKey(rows[i][static_cast<size_t>(column)]);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
            return descending ? c > 0 : c < 0;
        });
    } else if (column == Id) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = rows[a][Id].compare(rows[b][Id]);
            return descending ? c > 0 : c < 0;
        });
    } else {
        // Empty (NULL) sorts before every number; Yes/No sorts as 0/1.
        std::vector<double> keys(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const QString& v = rows[i][static_cast<size_t>(column)];
            keys[static_cast<size_t>(i)] = v.isEmpty()                   ? -1e300
                                           : v == QLatin1String("True")  ? 1
                                           : v == QLatin1String("False") ? 0
                                                                         : v.toDouble();
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const double x = keys[static_cast<size_t>(a)], y = keys[static_cast<size_t>(b)];
            return descending ? x > y : x < y;
        });
    }
    QVector<RecipeGridModel::Row> sorted;
    sorted.reserve(n);
    for (int i : order)
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
}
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
    const QString yes = QStringLiteral("True"), no = QStringLiteral("False");
    QVector<Row> rows;
    // A list is mostly as long as the one before (at start: the whole collection).
    rows.reserve(std::max<qsizetype>(m_rows.size(), 64));
    // Dates, authors and pictures repeat: each distinct text is kept once and shared by its rows.
    QHash<qint64, QString> numbers;
    QHash<QString, QString> texts;
    SqlQuery q(*db, withoutDateIndex(listStatement(condition, sortIndex >= Kategorie ? QString() : sortColumn, direction)));
    while (q.next()) {
        Row r;
        r[Id] = q.text(0);
        for (int c = 1; c <= 10; ++c) {
            QString& cell = r[static_cast<size_t>(c + 1)];
            switch (q.type(c)) {
            case SqlQuery::Null:
                break;
            case SqlQuery::Integer:
                if (c == 8) // Yes/No read back as True/False
                    cell = q.integer(c) != 0 ? yes : no;
                else if (const qint64 v = q.integer(c); v >= 0 && v < 1024)
                    cell = numberText(v);
                else {
                    auto it = numbers.constFind(v);
                    if (it == numbers.constEnd())
                        it = numbers.insert(v, numberText(v));
                    cell = *it;
                }
                break;
            case SqlQuery::Text:
                cell = q.text(c);
                if (c != 2) { // names are mostly distinct
                    auto it = texts.constFind(cell);
                    if (it == texts.constEnd())
                        texts.insert(cell, cell);
                    else
                        cell = *it;
                }
                break;
            default:
                cell = VariantText(q.value(c));
                break;
            }
        }
        rows.append(std::move(r));
    }
    if (q.failed()) {
        Dialogs::unexpectedError(q.failure().message);
        return false;
    }
    if (sortIndex >= Kategorie)
        sortRows(rows, sortIndex, direction.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0);
    beginResetModel();
    // The old rows are freed once the new list is on the screen.
    QTimer::singleShot(0, this, [old = std::move(m_rows)]() mutable {
        const bool large = old.size() >= 10000;
        old.clear();
#ifdef __GLIBC__
        // A long list leaves its many small blocks free inside the heap: hand them back.
        if (large)
            malloc_trim(0);
#endif
    });
    m_rows = std::move(rows);
    m_placeholders = 0;
    endResetModel();
    return true;
}

QString RecipeGridModel::text(int row, int column) const
{
    if (row < 1 || row > m_rows.size() || column < 1 || column > kColumns)
        return QString();
    return m_rows[row - 1][static_cast<size_t>(column - 1)];
}

void RecipeGridModel::setText(int row, int column, const QString& value)
{
    if (row < 1 || row > m_rows.size() || column < 1 || column > kColumns)
        return;
    m_rows[row - 1][static_cast<size_t>(column - 1)] = value;
    if (!m_bulk)
        emit dataChanged(index(row - 1, column - 1), index(row - 1, column - 1));
}

void RecipeGridModel::endBulk()
{
    m_bulk = false;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, kColumns - 1));
}

void RecipeGridModel::setRow(int row, const Row& values)
{
    if (row < 1 || row > m_rows.size())
        return;
    m_rows[row - 1] = values;
    emit dataChanged(index(row - 1, 0), index(row - 1, kColumns - 1));
}

void RecipeGridModel::insertEmptyRow(int row)
{
    const int at = std::clamp(row - 1, 0, static_cast<int>(m_rows.size()));
    beginInsertRows(QModelIndex(), at, at);
    m_rows.insert(at, Row());
    endInsertRows();
}

void RecipeGridModel::removeGridRow(int row)
{
    if (row < 1 || row > m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row - 1, row - 1);
    m_rows.removeAt(row - 1);
    endRemoveRows();
}

void RecipeGridModel::setPlaceholderRows(int count)
{
    beginResetModel();
    m_rows = QVector<Row>(count);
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
    if (row < 1 || row > m_rows.size())
        return;
    m_rows[row - 1][0] = marked ? QStringLiteral("x") : QString();
    if (!m_bulk)
        emit dataChanged(index(row - 1, 0), index(row - 1, kColumns - 1));
}

void RecipeGridModel::setMarkColours(const QColor& background, const QColor& text)
{
    m_markBackground = background;
    m_markText = text;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, kColumns - 1));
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
    return parent.isValid() ? 0 : m_rows.size();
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
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const int column = index.column() + 1;
    const Row& row = m_rows[index.row()];
    const QString& value = row[static_cast<size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(column, value);
    case Qt::DecorationRole:
        if (isIconColumn(column) && m_icons) {
            const QString key = iconKey(column, value);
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
        if (row[Mark] == QLatin1String("x") && index.column() >= Kategorie && m_markBackground.isValid())
            return m_markBackground;
        return QVariant();
    case Qt::ForegroundRole:
        if (row[Mark] == QLatin1String("x") && index.column() >= Kategorie && m_markText.isValid())
            return m_markText;
        return QVariant();
    case Qt::ToolTipRole:
        if (index.column() == Nazev)
            return value;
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
