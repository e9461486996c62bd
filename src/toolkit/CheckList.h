#pragma once
#include <QListWidget>
#include <functional>

class QFocusEvent;

// True when a focus change leaves or enters a field for real: switching windows or opening a
// popup is no leave of a field.
bool OpousteniPole(const QFocusEvent* e);

// A list whose items carry check boxes. Without the focus it is one line high and shows what
// is ticked; with the focus it opens downward over the rows below it. It stands in for a
// place holder of the window's layout and follows that place.
class CheckList : public QListWidget {
    Q_OBJECT
public:
    CheckList(QWidget* place, int openRows, QWidget* parent);

    bool isOpen() const { return m_open; }
    // The place holder it stands in for.
    QWidget* place() const { return m_place; }
    void setOpen(bool open);
    void setItems(const QStringList& texts);
    QStringList texts() const;
    QStringList checkedTexts() const;
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    // What the closed list shows.
    QString summary() const;
    // The rows of `texts` a heading at `index` stands for, first to last (none: last < first).
    using HeadingRange = std::function<void(const QStringList& texts, int index, int* first, int* last)>;
    // A heading's tick, given to `item`, goes to every row it stands for; the item stays current.
    void tickHeading(QListWidgetItem* item, const HeadingRange& range);

signals:
    void focusIn();
    void focusOut();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void follow();

    QWidget* m_place;
    int m_openRows;
    bool m_open = false;
    bool m_swallowRelease = false;
    bool m_openingClick = false;
    bool m_tickingHeading = false; // the rows' own changes are no new heading ticks
    QListWidgetItem* m_pressed = nullptr;
};
