#pragma once
#include <QObject>
#include <QString>

class QTableView;
class RecipeGridModel;
class StatusPanels;

// The recipe grid's controller: the selected row, the row remembered across a new list, the
// type-ahead search by name, and the marking of rows with its count in status panel 4.
// Rows are 1-based, as the other windows address the grid.
class GridController : public QObject {
    Q_OBJECT
public:
    GridController(RecipeGridModel* model, QTableView* view, StatusPanels* status, QObject* parent);

    int selectedRow() const; // 0 when none
    void selectRow(int row);
    QString selectedId() const;

    // The row remembered before the list is read again, and selected again afterwards.
    void UlozeniRadku();
    void ObnoveniRadku();

    // Selects the first row whose name starts with `text`; its row, or 0.
    int HledaniVGridu(const QString& text);
    // A typed character (or Backspace) extends the type-ahead text and searches again.
    void handleTypeAhead(const QString& text, int key);
    // The selection moved: by the user, the type-ahead text starts afresh.
    void selectionChanged();
    // Insert, Ctrl+A and Shift with the arrows, Home and End; true when the key was used up.
    bool handleMarkingKey(int key, Qt::KeyboardModifiers modifiers);

    void OznacitRadek(int row);
    void OdznacitRadek(int row);
    void OznacitVse();
    void OdznacitVse();
    void InvertovatOznaceni();
    void PrepnoutOznaceniVse();
    void PrepnoutOznaceniNahoru(int row);
    void PrepnoutOznaceniDolu(int row);
    int pocetOznacenych() const { return m_pocetOznacenych; }
    // A new list has no marked rows.
    void listReplaced() { m_pocetOznacenych = 0; }
    // The picked-recipe queue VybraneID from the marked rows, or the selected row.
    void OznaceneRecepty();
    // Takes a deleted recipe's row out of the grid; the selection moves to the next row
    // (or the one before) and panel 4 counts again.
    void removeRow(int row);
    // Panel 4's text with the number of marked rows after a "/".
    void showMarkedCount();
    // Panel 4 counts the listed recipes again (and the marked ones after a "/").
    void showCount();

signals:
    // The selected row or the recipe in it changed, however: by the mouse, the keyboard, the
    // program, a new list, or a row put in or taken out.
    void selectedRecipeChanged();

private:
    void markRow(int row, bool mark);
    // Marking many rows: panel 4 says so meanwhile and the grid paints once at the end.
    void bulkStart(const char* progressKey);
    void bulkEnd();

    RecipeGridModel* m_model;
    QTableView* m_view;
    StatusPanels* m_status;
    int m_ulozenyRadek = 0;
    bool m_automatickyVyber = false;
    QString m_rychleHledani;
    int m_pocetOznacenych = 0;
    QString m_bulkSavedText;
};
