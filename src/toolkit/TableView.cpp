/*
 * Presents a TableView to assistive technology as a tree in which hidden columns do not exist.
 * AccessibleTableView wraps a view in an AccessibleTable, which makes a Part for a cell or header
 * when asked and keeps its id for the next request. Numbering turns model positions into child
 * numbers, and child() reverses it; the events sent by the view use the same numbers, so an event
 * leads back to the right Part. Parts hold model columns, while the table interface speaks of
 * positions among the shown columns, so each call has to translate between the two.
 */
#include "toolkit/TableView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWindow>

namespace {
// How the tree numbers a table's children, row by row as Qt's own tables do: the row of column
// headers first when the header shows, and each row led by its row header when that shows (the
// corner above them). Columns are the shown ones, left to right.
struct Numbering {
    // A snapshot of the view, to be built anew for each request, because columns may be hidden or
    // moved and rows may come and go. isHidden() rather than isVisible() keeps the numbers the
    // same while the whole window is not on the screen.
    explicit Numbering(const TableView* view)
        : columns(view->shownColumns()), rows(view->model() ? view->model()->rowCount(view->rootIndex()) : 0),
          rowHeader(view->verticalHeader()->isHidden() ? 0 : 1), columnHeader(view->horizontalHeader()->isHidden() ? 0 : 1)
    {
    }
    int width() const { return int(columns.size()) + rowHeader; }
    // Three shown columns with a row header make a width of 4, so ten rows under a column header
    // give 44 children. With no column shown there are no children at all, not even row headers.
    int count() const { return columns.isEmpty() ? 0 : (rows + columnHeader) * width(); }
    // The child number of the cell in model row `row` and model column `column`; -1 when hidden.
    int cell(int row, int column) const
    {
        const int at = int(columns.indexOf(column));
        // With three shown columns and both headers, model row 2 in the second shown column is (2
        // + 1) * 4 + 1 + 1 = 14.
        return at < 0 || row < 0 || row >= rows ? -1 : (row + columnHeader) * width() + rowHeader + at;
    }

    QList<int> columns;
    int rows;
    int rowHeader;
    int columnHeader;
};

// A cell, a header cell or the corner of a TableView in the accessibility tree.
class Part : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    enum Kind { Cell, ColumnHeader, RowHeader, Corner };

    // `row` and `column` are the model's; -1 where the kind has none.
    Part(TableView* view, Kind kind, int row, int column)
        : m_view(view), m_kind(kind),
          m_index(kind == Cell ? view->model()->index(row, column, view->rootIndex()) : QModelIndex()), m_row(row),
          m_column(column)
    {
    }

    TableView* view() const { return m_view; }
    // A cell answers from its persistent index and so reports its present place; a header keeps
    // the number it was made with.
    int row() const { return m_kind == Cell ? m_index.row() : m_row; }
    int column() const { return m_kind == Cell ? m_index.column() : m_column; }
    // Lets AccessibleTable::part notice a cell that has moved: one made for row 3 reports row 4
    // after a row is inserted above it and no longer fits its key.
    bool standsAt(int row, int column) const { return this->row() == row && this->column() == column; }

    // Its child number in the table.
    int number(const Numbering& n) const
    {
        // Must agree with AccessibleTable::child, which turns the number back into a part. With
        // both headers and three shown columns, the first column header is 1 and the header of row
        // 2 is (2 + 1) * 4 = 12. A part whose header or column is hidden has no number and gives
        // -1.
        switch (m_kind) {
        case Cell:
            return n.cell(row(), column());
        case ColumnHeader: {
            const int at = int(n.columns.indexOf(m_column));
            return n.columnHeader && at >= 0 ? n.rowHeader + at : -1;
        }
        case RowHeader:
            return n.rowHeader && m_row >= 0 && m_row < n.rows ? (m_row + n.columnHeader) * n.width() : -1;
        case Corner:
            return n.rowHeader && n.columnHeader ? 0 : -1;
        }
        return -1;
    }

    bool isValid() const override
    {
        // The view may be destroyed while a client still holds the part; the guarded pointer is
        // null then. The other methods rely on this check before they touch the view or its model.
        if (!m_view || !m_view->model())
            return false;
        switch (m_kind) {
        case Cell:
            return m_index.isValid();
        case ColumnHeader:
            // Headers have no index that the model could invalidate, so their plain number is
            // compared with the present count.
            return m_column < m_view->model()->columnCount(m_view->rootIndex());
        case RowHeader:
            return m_row < m_view->model()->rowCount(m_view->rootIndex());
        case Corner:
            return true;
        }
        return false;
    }
    // No QObject stands behind a part, which is why it is registered with QAccessible and found
    // again by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        const QAbstractItemModel* model = m_view->model();
        // The model's accessible text goes first; when it is empty, the text shown on the screen
        // is spoken instead.
        auto spoken = [](const QVariant& accessible, const QVariant& display) {
            const QString s = accessible.toString();
            return s.isEmpty() ? display.toString() : s;
        };
        switch (m_kind) {
        case Cell:
            if (t == QAccessible::Name)
                return spoken(m_index.data(Qt::AccessibleTextRole), m_index.data(Qt::DisplayRole));
            if (t == QAccessible::Description)
                return m_index.data(Qt::AccessibleDescriptionRole).toString();
            return QString();
        case ColumnHeader:
        case RowHeader: {
            const Qt::Orientation o = m_kind == ColumnHeader ? Qt::Horizontal : Qt::Vertical;
            const int section = m_kind == ColumnHeader ? m_column : m_row;
            if (t == QAccessible::Name)
                return spoken(model->headerData(section, o, Qt::AccessibleTextRole),
                              model->headerData(section, o, Qt::DisplayRole));
            if (t == QAccessible::Description)
                return model->headerData(section, o, Qt::AccessibleDescriptionRole).toString();
            return QString();
        }
        case Corner:
            return QString();
        }
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (!isValid() || !m_view->isVisible())
            return QRect();
        switch (m_kind) {
        case Cell: {
            // The view gives the rectangle in viewport coordinates, while accessibility clients
            // expect screen coordinates.
            const QRect r = m_view->visualRect(m_index);
            return QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
        }
        case ColumnHeader: {
            const QHeaderView* h = m_view->horizontalHeader();
            // The section position takes the model's column number and already accounts for
            // scrolling and moved columns.
            return QRect(h->mapToGlobal(QPoint(h->sectionViewportPosition(m_column), 0)),
                         QSize(h->sectionSize(m_column), h->height()));
        }
        case RowHeader: {
            const QHeaderView* h = m_view->verticalHeader();
            return QRect(h->mapToGlobal(QPoint(0, h->sectionViewportPosition(m_row))),
                         QSize(h->width(), h->sectionSize(m_row)));
        }
        case Corner: {
            // The corner ends where the viewport begins: with the viewport at (100, 80), a row
            // header 30 wide and a column header 20 high, it starts at (70, 60).
            const QPoint at = m_view->viewport()->mapToGlobal(QPoint(0, 0));
            const QSize size(m_view->verticalHeader()->width(), m_view->horizontalHeader()->height());
            return QRect(at - QPoint(size.width(), size.height()), size);
        }
        }
        return QRect();
    }

    QAccessible::Role role() const override
    {
        switch (m_kind) {
        case Cell:
            return QAccessible::Cell;
        case ColumnHeader:
            return QAccessible::ColumnHeader;
        case RowHeader:
            return QAccessible::RowHeader;
        case Corner:
            return QAccessible::Pane;
        }
        return QAccessible::NoRole;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        // Headers and the corner report only whether they can be seen; selection, focus and check
        // marks belong to cells.
        if (m_kind != Cell) {
            s.invisible = !m_view->isVisible();
            return s;
        }
        // A cell scrolled out of the viewport is still in the tree and is marked offscreen. In a
        // view that is not visible rect() is empty, so the cell counts as offscreen there too.
        const QRect shown(m_view->viewport()->mapToGlobal(QPoint(0, 0)), m_view->viewport()->size());
        if (!shown.intersects(rect()))
            s.offscreen = true;
        const Qt::ItemFlags flags = m_index.flags();
        if (flags & Qt::ItemIsSelectable) {
            s.selectable = true;
            s.focusable = true;
            s.multiSelectable = m_view->selectionMode() == QAbstractItemView::MultiSelection;
            s.extSelectable = m_view->selectionMode() == QAbstractItemView::ExtendedSelection;
        }
        if (const QItemSelectionModel* selection = m_view->selectionModel()) {
            s.selected = selection->isSelected(m_index);
            // This follows the view's current index, whether or not the view itself has the
            // keyboard focus.
            s.focused = selection->currentIndex() == m_index;
        }
        if (flags & Qt::ItemIsUserCheckable) {
            s.checkable = true;
            // A partly checked cell is reported as not checked.
            s.checked = m_index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        }
        s.disabled = !(flags & Qt::ItemIsEnabled);
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Every part inherits the cell interface, but only real cells offer it, so that headers
        // are not taken for data. The cast matters: the caller gets a bare void pointer, which has
        // to point at that base and not at the start of the object.
        return t == QAccessible::TableCellInterface && m_kind == Cell ? static_cast<QAccessibleTableCellInterface*>(this)
                                                                      : nullptr;
    }

    // The cell's place in the table.
    bool isSelected() const override
    {
        return isValid() && m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
    }
    // This and rowHeaderCells are defined further down, because they need the complete
    // AccessibleTable.
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    // The position among the shown columns, as cellAt expects it: when the view shows model
    // columns 2, 0 and 5, a cell of column 5 answers 2. A hidden column gives -1.
    int columnIndex() const override { return m_view ? int(m_view->shownColumns().indexOf(column())) : -1; }
    int rowIndex() const override { return row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<TableView> m_view;
    Kind m_kind;
    QPersistentModelIndex m_index; // a cell's, which follows its row when rows come and go
    int m_row;
    int m_column;
};

class AccessibleTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit AccessibleTable(TableView* view) : QAccessibleWidget(view, QAccessible::Table) { }
    // The parts are owned by QAccessible, not by the map, so they have to be deleted explicitly
    // when the table goes.
    ~AccessibleTable() override { forget(); }

    TableView* view() const { return static_cast<TableView*>(widget()); }

    // The part of the kind at model row `row` and column `column`, made once and kept while it
    // stays where it is.
    QAccessibleInterface* part(Part::Kind kind, int row, int column) const
    {
        const auto key = std::make_pair(int(kind), std::make_pair(row, column));
        if (auto it = m_parts.find(key); it != m_parts.end()) {
            auto* kept = static_cast<Part*>(QAccessible::accessibleInterface(it->second));
            // A kept part is used again only if QAccessible still knows its id, its place still
            // exists in the model and it has not moved away from its key. Otherwise it is deleted,
            // so pointers to it obtained earlier must not be used any more.
            if (kept && kept->isValid() && kept->standsAt(row, column))
                return kept;
            QAccessible::deleteAccessibleInterface(it->second);
            m_parts.erase(it);
        }
        auto* made = new Part(view(), kind, row, column);
        // Registering hands the part over to QAccessible; the map keeps only the id.
        m_parts.emplace(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override { return Numbering(view()).count(); }

    QAccessibleInterface* child(int index) const override
    {
        const Numbering n(view());
        // This check also guards the division below: the width can be 0 only when no column is
        // shown, and then the count is 0 and every index is turned away here.
        if (index < 0 || index >= n.count())
            return nullptr;
        // Undoes Numbering::cell. With a width of 4 and both headers, child 14 gives row 3 and
        // place 2; taking off the row header leaves place 1, taking off the header row leaves row
        // 2, so it is model row 2 in the second shown column.
        int row = index / n.width();
        int at = index % n.width();
        if (n.rowHeader) {
            if (at == 0)
                return n.columnHeader && row == 0 ? part(Part::Corner, -1, -1)
                                                  : part(Part::RowHeader, row - n.columnHeader, -1);
            // From here `at` counts shown columns only and can index n.columns.
            --at;
        }
        if (n.columnHeader) {
            if (row == 0)
                return part(Part::ColumnHeader, -1, n.columns.at(at));
            --row;
        }
        return part(Part::Cell, row, n.columns.at(at));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* p = dynamic_cast<const Part*>(child);
        // An interface of another kind, or a part of another table, is no child of this one.
        return p && p->view() == view() ? p->number(Numbering(view())) : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint global(x, y);
        const QHeaderView* header = view()->horizontalHeader();
        if (!header->isHidden() && header->rect().contains(header->mapFromGlobal(global))) {
            const int column = header->logicalIndexAt(header->mapFromGlobal(global));
            // The header already answers with the model's column, so no translation is needed;
            // beyond the last section it answers -1.
            return column >= 0 ? part(Part::ColumnHeader, -1, column) : nullptr;
        }
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(global));
        return index.isValid() ? child(Numbering(view()).cell(index.row(), index.column())) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        // When the current cell lies in a hidden column, this is the first shown cell of its row
        // (see accessibleChild).
        const int number = view()->accessibleChild(view()->currentIndex());
        return number >= 0 ? child(number) : nullptr;
    }

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        const Numbering n(view());
        if (row < 0 || row >= n.rows || column < 0 || column >= n.columns.size())
            return nullptr;
        // `column` counts shown columns; the part needs the model's number.
        return part(Part::Cell, row, n.columns.at(column));
    }
    // Counting builds the whole list, which makes and registers a part for each selected cell not
    // yet kept.
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        if (!view()->selectionModel())
            return cells;
        const Numbering n(view());
        // The selection may include cells of hidden columns, for instance when whole rows are
        // selected; they have no number and are left out.
        for (const QModelIndex& index : view()->selectionModel()->selectedIndexes())
            if (const int number = n.cell(index.row(), index.column()); number >= 0)
                cells << child(number);
        return cells;
    }
    QString columnDescription(int column) const override
    {
        const QList<int> shown = view()->shownColumns();
        return column >= 0 && column < shown.size() && view()->model()
                   ? view()->model()->headerData(shown.at(column), Qt::Horizontal).toString()
                   : QString();
    }
    QString rowDescription(int row) const override
    {
        return view()->model() ? view()->model()->headerData(row, Qt::Vertical).toString() : QString();
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return int(view()->shownColumns().size()); }
    int rowCount() const override { return Numbering(view()).rows; }
    QList<int> selectedColumns() const override
    {
        QList<int> columns;
        const QList<int> shown = view()->shownColumns();
        // The list holds positions among the shown columns, which is also what isColumnSelected
        // takes.
        for (int at = 0; at < shown.size(); ++at)
            if (isColumnSelected(at))
                columns << at;
        return columns;
    }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (view()->selectionModel())
            for (const QModelIndex& index : view()->selectionModel()->selectedRows())
                rows << index.row();
        return rows;
    }
    bool isColumnSelected(int column) const override
    {
        const QList<int> shown = view()->shownColumns();
        return column >= 0 && column < shown.size() && view()->selectionModel()
               && view()->selectionModel()->isColumnSelected(shown.at(column), view()->rootIndex());
    }
    bool isRowSelected(int row) const override
    {
        return view()->selectionModel() && view()->selectionModel()->isRowSelected(row, view()->rootIndex());
    }
    // These four share select(), where -1 marks the direction that is not used.
    bool selectRow(int row) override { return select(row, -1, QItemSelectionModel::Select); }
    bool selectColumn(int column) override { return select(-1, column, QItemSelectionModel::Select); }
    bool unselectRow(int row) override { return select(row, -1, QItemSelectionModel::Deselect); }
    bool unselectColumn(int column) override { return select(-1, column, QItemSelectionModel::Deselect); }

    // Rows or columns came, went or changed: every part is made afresh when asked for.
    void modelChange(QAccessibleTableModelChangeEvent*) override { forget(); }

private:
    // Selects or deselects a whole row (`column` -1) or a shown column (`row` -1), as the view's
    // selection mode allows.
    bool select(int row, int column, QItemSelectionModel::SelectionFlag how)
    {
        // The change goes straight to the selection model, past the view's own handling of clicks
        // and keys, so the view's mode and behaviour have to be honoured here.
        QItemSelectionModel* selection = view()->selectionModel();
        const QList<int> shown = view()->shownColumns();
        if (!selection || view()->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        const bool rows = column < 0;
        // A view that selects only whole columns refuses rows, and one that selects only whole
        // rows refuses columns.
        if (rows ? view()->selectionBehavior() == QAbstractItemView::SelectColumns
                 : view()->selectionBehavior() == QAbstractItemView::SelectRows)
            return false;
        if (!rows && column >= shown.size())
            return false;
        // One cell is enough, as the Rows or Columns flag widens it to the full line. A column is
        // reached through its cell in row 0, so in a table without rows the index is invalid and
        // nothing is selected.
        const QModelIndex index = view()->model()->index(rows ? row : 0,
                                                         rows ? (shown.isEmpty() ? 0 : shown.first()) : shown.at(column),
                                                         view()->rootIndex());
        if (!index.isValid())
            return false;
        QItemSelectionModel::SelectionFlags flags = how | (rows ? QItemSelectionModel::Rows : QItemSelectionModel::Columns);
        // In single selection the old selection has to go first, or two rows would end up
        // selected. Deselecting must not clear, since that would drop more than was asked for.
        if (how == QItemSelectionModel::Select && view()->selectionMode() == QAbstractItemView::SingleSelection)
            flags |= QItemSelectionModel::Clear;
        selection->select(index, flags);
        return true;
    }

    void forget() const
    {
        // Deleting by id is harmless for the map's order of work: the ids are all released first,
        // then the map is emptied, so no key is left pointing to a deleted part.
        for (const auto& [key, id] : m_parts)
            QAccessible::deleteAccessibleInterface(id);
        m_parts.clear();
    }

    // Mutable because the const queries of the interface fill it on demand. The key is the kind
    // with the model row and column, -1 where the kind has none.
    mutable std::map<std::pair<int, std::pair<int, int>>, QAccessible::Id> m_parts;
};

AccessibleTable* tableOf(TableView* view)
{
    // The cast gives null when QAccessible answers for the view with an interface of some other
    // class.
    return view ? dynamic_cast<AccessibleTable*>(QAccessible::queryAccessibleInterface(view)) : nullptr;
}

QList<QAccessibleInterface*> Part::columnHeaderCells() const
{
    AccessibleTable* table = tableOf(m_view);
    if (!table || m_view->horizontalHeader()->isHidden())
        return {};
    // Taken from the table's store with the same key that child() uses, so a client gets the same
    // object whichever way it reaches the header.
    return {table->part(ColumnHeader, -1, column())};
}

QList<QAccessibleInterface*> Part::rowHeaderCells() const
{
    AccessibleTable* table = tableOf(m_view);
    if (!table || m_view->verticalHeader()->isHidden())
        return {};
    return {table->part(RowHeader, row(), -1)};
}

void notify(TableView* view, QAccessible::Event what, const QModelIndex& index)
{
    // An invalid index, or one of another model, has no number and sends no event. Otherwise the
    // event names the view and the child number, which the client resolves through
    // AccessibleTable::child.
    const int number = view->accessibleChild(index);
    if (number < 0)
        return;
    QAccessibleEvent event(view, what);
    event.setChild(number);
    QAccessible::updateAccessibility(&event);
}
}

QList<int> TableView::shownColumns() const
{
    QList<int> columns;
    const QHeaderView* header = horizontalHeader();
    // Walks the header in visual order and collects model numbers: with columns 0 to 3, column 1
    // hidden and column 3 moved to the front, the result is 3, 0, 2.
    for (int at = 0; at < header->count(); ++at)
        if (const int column = header->logicalIndex(at); !header->isSectionHidden(column))
            columns << column;
    return columns;
}

int TableView::accessibleChild(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != model())
        return -1;
    const Numbering n(this);
    const int number = n.cell(index.row(), index.column());
    // A cell in a hidden column is represented by the first shown cell of its row, so that moving
    // to it is still announced. A row out of range gives -1 either way.
    return number >= 0 || n.columns.isEmpty() ? number : n.cell(index.row(), n.columns.first());
}

// Qt's table view numbers the cells of its events with its hidden columns; these events number
// them as the tree does.
void TableView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The number is worked out only when an accessibility client is active, as it means going
    // through all the columns.
    if (QAccessible::isActive())
        notify(this, QAccessible::Focus, current);
    // Calls the base above Qt's table view, whose own version would send a second event with the
    // other numbering.
    QAbstractItemView::currentChanged(current, previous);
}

void TableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (QAccessible::isActive()) {
        // Only the first index of each change is announced, however many cells it covers. An empty
        // change yields an invalid index, which notify drops.
        notify(this, QAccessible::SelectionAdd, selected.indexes().value(0));
        notify(this, QAccessible::SelectionRemove, deselected.indexes().value(0));
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

QAccessibleInterface* AccessibleTableView(QObject* object)
{
    auto* view = qobject_cast<TableView*>(object);
    // Null for an object of any other class; the new interface belongs to the caller.
    return view ? new AccessibleTable(view) : nullptr;
}
