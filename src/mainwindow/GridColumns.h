#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QAction;
class QFontMetrics;
class QTableView;

// The widths of the recipe grid's eleven data columns (view columns 2-12; data column n is view
// column n + 1): the ten stored ones and the energy column, which always fits its values. A column the user has not dragged
// fits its heading and a typical value at the grid's font; one the user dragged keeps its width, stored and restored as
// pixels. Whatever room the window leaves beyond the columns goes to the name column.
class GridColumns : public QObject {
public:
    // The name column among the data columns.
    static constexpr int kNazev = 2;
    // The energy per serving, shown when the user chooses it; its width is not stored.
    static constexpr int kEnergie = 11;

    explicit GridColumns(QTableView* view);
    // Gives every column its width: a stored width other than the shipped default is the
    // user's and stays, the others fit (LayoutStore::kDefaultWidths marks "not set").
    void apply(const QVector<int>& stored);
    // The widths to store: the user's as they stand, the shipped default for a fitted column,
    // so that it fits the font of the next start again.
    QVector<int> toStore() const;
    // The width data column n (1-10) fits: heading and typical value at the current fonts.
    int fitted(int n) const;
    // The values of data column n that a fitted width makes room for (each category name, an
    // author, a date, ...); none for a column of pictures or for the name column, which takes
    // the rest of the window.
    static QStringList typicalValues(int n);
    // The room a picture column's picture takes (0 for a text column).
    int pictureWidth(int n) const;
    // The widest a fitted column grows for its values (a long category name is cut off).
    static constexpr int kWidestFitted = 240;
    // Shows or hides the energy column; the list reads its values only while it shows. The
    // headings' context menu offers it (action "MSloupecEnergie") and stores the choice.
    void setEnergyShown(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stretch();
    void resized(int column, int oldWidth, int newWidth);

    QTableView* m_view;
    // Compared by address only: the filter still sees the viewport's last events while the
    // view is being destroyed.
    QPointer<QWidget> m_viewport;
    QVector<int> m_base;     // each column's own width, the name column's before it stretches
    QVector<bool> m_dragged; // set by the user (or stored so)
    bool m_setting = false;  // our own width changes, not the user's
    bool m_stretchQueued = false;
    QAction* m_energy = nullptr;
};
