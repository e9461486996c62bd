#pragma once
// A table view whose accessibility tree holds only what the user sees: its hidden columns (IDs,
// marks the program keeps for itself) are neither columns, cells nor headers there, and the
// columns come in the order they stand on the screen. Its focus and selection events number
// the cells as that tree does, so that a screen reader reads the cell that has the focus.
#include <QTableView>

class QAccessibleInterface;

class TableView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    // The model columns shown, left to right.
    QList<int> shownColumns() const;
    // The accessibility tree's child number of `index`'s cell; a cell of a hidden column counts
    // as the first shown cell of its row; -1 for no cell.
    int accessibleChild(const QModelIndex& index) const;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
};

// The accessibility interface of `object` when it is a TableView, else nullptr (for the
// toolkit's accessibility factory).
QAccessibleInterface* AccessibleTableView(QObject* object);
