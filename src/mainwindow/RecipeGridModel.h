#pragma once
#include <QAbstractTableModel>
#include "core/RecipeListQuery.h"
#include "core/SearchNode.h"
#include "mainwindow/RecipeListOrder.h"
#include <QColor>
#include <QIcon>
#include <QHash>
#include <QString>
#include <QVector>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

// The recipe grid's data: one row per recipe, thirteen columns. Column 1 ("ID") holds the mark "x",
// column 2 ("Vyber") the recipe ID, columns 3-12 the Recepty columns by name, column 13
// ("Energie") the kcal per serving kept for the recipe, read only while the column is shown
// ("≥ 420" for a lower bound, "" when not worked out yet). Cells hold the texts
// as read from the database; the category name, the date and the icons are derived for display.
// The model keeps only the IDs of its rows, in list order, and their marks; the other columns
// are read from the database when a row is shown, a page of rows at a time, and a few pages are
// kept. Memory thus follows the rows on the screen, not the length of the list. A row set by
// setRow or setText keeps the texts set until the next list.
class RecipeGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 13;
    // Column keys, in grid order (index 0 is grid column 1).
    static const std::array<const char*, kColumns> kKeys;
    // Columns whose cell shows an icon instead of text.
    static bool isIconColumn(int column);

    using Row = std::array<QString, kColumns>;
    using IconProvider = std::function<QIcon(const QString& key)>;

    explicit RecipeGridModel(QObject* parent = nullptr);

    // Runs the list query (RecipeListQuery) and replaces every row. The statement is kept in PosledniSQL.
    // Returns false after the common error box when the query fails; the rows are then unchanged.
    bool fill(const SearchNode& search, const QString& sortColumn, const QString& direction);
    // The same for a condition in its text form (read into a search tree first).
    bool fill(const QString& condition, const QString& sortColumn, const QString& direction);

    // Grid-like access with 1-based rows and columns, as the other windows address the grid.
    int rows() const { return static_cast<int>(m_rows.size()); }
    // The rows that hold a recipe: all rows but the empty ones shown before the first list.
    int recipeCount() const { return std::max(0, rows() - m_placeholders); }
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& value);
    void setRow(int row, const Row& values);
    void insertEmptyRow(int row);
    void removeGridRow(int row);
    void setPlaceholderRows(int count);        // the empty rows shown before the first list query
    int columnOfKey(const QString& key) const; // 1-based, 0 when none
    // The first row (1-based) whose name `matches` (given the name's UTF-8 bytes); 0 when none.
    // Every name that `matches` starts with `typed` as like() compares (letter case, and the
    // marks when like() drops them): the rows are narrowed by it before `matches` decides.
    int firstRowWhereName(const QString& typed, const std::function<bool(QByteArrayView name)>& matches) const;

    bool isMarked(int row) const;
    // Changes between the two calls are announced to the view once, at the end.
    void beginBulk() { m_bulk = true; }
    void endBulk();
    void setMarked(int row, bool marked);
    void setMarkColours(const QColor& background, const QColor& text);
    // The text of unmarked rows where the view's own would not read: on plain rows and on the
    // alternate rows, whose colour the user chooses (invalid: the view's own text).
    void setRowTextColours(const QColor& plain, const QColor& alternate);
    void setIconProvider(IconProvider provider) { m_icons = std::move(provider); }
    // Whether the energy column is shown: its values are read with the rows' pages only then.
    void setEnergyShown(bool shown);
    bool energyShown() const { return m_energyShown; }
    // The energy cell's text: whole kcal, "≥ " before a lower bound.
    static QString energyText(double kcal, bool lowerBound);

    // Header icons: the sort arrow key ("RazeniV", "RazeniS") or "" of a 1-based column.
    QString headerIcon(int column) const { return m_headerIcons.value(column - 1); }
    void setHeaderIcon(int column, const QString& key);
    void setHeaderTexts(const QStringList& texts); // 12 texts

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The icon key a cell shows, "" for none.
    static QString iconKey(int column, const QString& value);
    // The text a cell shows.
    static QString displayText(int column, const QString& value);
    // What an icon cell means, in words, for a screen reader ("Hodnocení: 2 z 3"); "" for none.
    static QString iconMeaning(int column, const QString& value);

private:
    // The texts of columns 3-12 of a row.
    using Cells = std::array<QString, kColumns - 2>;
    // A row's ID by its number: numbers below the size of m_base are the IDs of the full list's
    // order the list was made of (shared with it, not copied); the numbers after them are the
    // list's own IDs, each `size` bytes of UTF-8 at `offset` in m_idBytes (an empty one for a row
    // without a recipe).
    using IdRef = RecipeListOrder::IdRef;
    static constexpr quint32 kMarked = 0x80000000u; // in m_rows, beside the ID's number
    static constexpr int kPageRows = 128;           // rows read from the database at once
    static constexpr size_t kCachedRows = 4096;     // rows whose cells are kept

    // A list read: its rows' ID numbers in list order, and the IDs (the shared ones first).
    struct ListRows {
        std::vector<quint32> rowIds;
        std::shared_ptr<const RecipeListOrder::Ids> base;
        std::vector<IdRef> ids;
        std::vector<char> idBytes;
    };
    // Reads the rows `plan` gives, in list order (the full list's order kept on the way).
    bool readList(SqlConnection& db, const RecipeListQuery::Plan& plan, const QString& sortColumn, const QString& direction,
                  ListRows* list);
    // Reads the full list sorted so, for its order alone; whether the order is then at hand.
    bool makeOrder(SqlConnection& db, const QString& sortColumn, const QString& direction);

    quint32 addId(QByteArrayView utf8);
    quint32 sharedIds() const { return m_base ? static_cast<quint32>(m_base->size()) : 0; }
    QByteArrayView idBytes(quint32 id) const;
    QString idText(quint32 id) const;
    void setMarkText(int row, const QString& value); // 0-based row
    quint32 idOfRow(int row) const { return m_rows[static_cast<size_t>(row)] & ~kMarked; }
    // The cells of a 0-based row, read with its page when they are not at hand.
    const Cells& cells(int row) const;
    void fetchPage(int row) const;
    bool connectionChanged() const;
    QString cellText(int row, int column) const;
    // The name of a 0-based row read by its ID alone, kept a while for the next keystroke.
    QString nameOfRow(int row) const;
    int firstRowByName(const QString& typed, const std::function<bool(QByteArrayView)>& matches) const;
    int firstRowFrom(int from, const QString& typed, const std::function<bool(QByteArrayView)>& matches) const;

    std::vector<quint32> m_rows; // per row: the number of its ID, and kMarked
    std::shared_ptr<const RecipeListOrder::Ids> m_base;
    std::vector<IdRef> m_ids;
    std::vector<char> m_idBytes;
    std::unordered_map<quint32, Cells> m_edited;      // rows set by setRow/setText
    std::unordered_map<quint32, QString> m_markTexts; // column 1 set to a text other than the mark
    mutable std::unordered_map<quint32, Cells> m_cache;
    mutable std::unordered_map<quint32, QString> m_names; // names read by nameOfRow
    mutable bool m_refillPending = false;
    // The list's query, to read it again when the database was opened afresh meanwhile.
    SearchNode m_search;
    QString m_sortColumn, m_direction;
    const void* m_connection = nullptr;
    quint64 m_connectionSerial = 0;
    QStringList m_headers;
    QStringList m_headerIcons;
    QColor m_markBackground;
    QColor m_markText;
    QColor m_rowText[2];
    IconProvider m_icons;
    bool m_bulk = false;
    bool m_energyShown = false;
    bool m_rowsAdded = false; // rows given IDs since the list: the condition may not hold for them
    int m_placeholders = 0;
    RecipeListOrder m_order; // the last full list's order, for the searches after it
};
