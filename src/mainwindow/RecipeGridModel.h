#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QString>
#include <QVector>
#include <algorithm>
#include <array>
#include <functional>

// The recipe grid's data: one row per recipe, twelve columns. Column 1 ("ID") holds the mark "x",
// column 2 ("Vyber") the recipe ID, columns 3-12 the Recepty columns by name. Cells hold the texts
// as read from the database; the category name, the date and the icons are derived for display.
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
    int rows() const { return m_rows.size(); }
    // The rows that hold a recipe: all rows but the empty ones shown before the first list.
    int recipeCount() const { return std::max(0, static_cast<int>(m_rows.size()) - m_placeholders); }
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& value);
    void setRow(int row, const Row& values);
    void insertEmptyRow(int row);
    void removeGridRow(int row);
    void setPlaceholderRows(int count);        // the empty rows shown before the first list query
    int columnOfKey(const QString& key) const; // 1-based, 0 when none

    bool isMarked(int row) const { return row >= 1 && row <= m_rows.size() && m_rows[row - 1][0] == QLatin1String("x"); }
    // Changes between the two calls are announced to the view once, at the end.
    void beginBulk() { m_bulk = true; }
    void endBulk();
    void setMarked(int row, bool marked);
    void setMarkColours(const QColor& background, const QColor& text);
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
    QVector<Row> m_rows;
    QStringList m_headers;
    QStringList m_headerIcons;
    QColor m_markBackground;
    QColor m_markText;
    IconProvider m_icons;
    bool m_bulk = false;
    int m_placeholders = 0;
};
