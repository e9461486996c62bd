#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QHash>
#include <QString>
#include <QVector>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

// The recipe grid's data: one row per recipe, twelve columns. Column 1 ("ID") holds the mark "x",
// column 2 ("Vyber") the recipe ID, columns 3-12 the Recepty columns by name. Cells hold the texts
// as read from the database; the category name, the date and the icons are derived for display.
// A row is twelve small cells: whole numbers are kept as numbers and every text once, in one
// block, so that a list of the whole collection stays small and quick to build.
class RecipeGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 12;
    // Column keys, in grid order (index 0 is grid column 1).
    static const std::array<const char*, kColumns> kKeys;
    // Columns whose cell shows an icon instead of text.
    static bool isIconColumn(int column);

    using Row = std::array<QString, kColumns>;
    using IconProvider = std::function<QIcon(const QString& key)>;

    explicit RecipeGridModel(QObject* parent = nullptr);

    // Runs the list query and replaces every row. The statement is kept in PosledniSQL.
    // Returns false after the common error box when the query fails; the rows are then unchanged.
    bool fill(const QString& condition, const QString& sortColumn, const QString& direction);
    static QString listStatement(const QString& condition, const QString& sortColumn, const QString& direction);
    // The list statement as it runs: the same rows, with a date range kept off the date index.
    static QString withoutDateIndex(const QString& sql);

    // Grid-like access with 1-based rows and columns, as the other windows address the grid.
    int rows() const { return static_cast<int>(m_store.rows.size()); }
    // The rows that hold a recipe: all rows but the empty ones shown before the first list.
    int recipeCount() const { return std::max(0, rows() - m_placeholders); }
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& value);
    void setRow(int row, const Row& values);
    void insertEmptyRow(int row);
    void removeGridRow(int row);
    void setPlaceholderRows(int count);        // the empty rows shown before the first list query
    int columnOfKey(const QString& key) const; // 1-based, 0 when none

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

private:
    // A cell: a whole number from 0 to 2^31-1 written the usual way (the top bit set), or the
    // index of a text in the store (0: the empty text).
    using Cell = quint32;
    using Cells = std::array<Cell, kColumns>;
    struct Store {
        std::vector<Cells> rows;
        std::vector<char16_t> chars; // every text, one after the other
        std::vector<quint32> ends;   // text i is chars[ends[i - 1], ends[i]); text 0 is ""
        QHash<QString, Cell> shared; // texts set one by one, kept once (marks, Yes/No)
        Store() : ends{0} { }
        Cell add(QStringView text);
        Cell addUtf8(QByteArrayView bytes);
        Cell sharedText(const QString& text);
        Cell cellOf(const QString& text); // a number, the empty text or a shared text
        QStringView view(Cell cell) const;
        QString text(Cell cell) const;
    };
    static constexpr Cell kNumber = 0x80000000u;
    static void sortRows(Store& store, int column, bool descending);
    QString cellText(int row, int column) const
    {
        return m_store.text(m_store.rows[static_cast<size_t>(row)][static_cast<size_t>(column)]);
    }

    Store m_store;
    QStringList m_headers;
    QStringList m_headerIcons;
    QColor m_markBackground;
    QColor m_markText;
    QColor m_rowText[2];
    IconProvider m_icons;
    bool m_bulk = false;
    int m_placeholders = 0;
};
