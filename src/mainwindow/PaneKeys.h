#pragma once
#include <QList>
#include <QObject>
#include <functional>

class QWidget;

// The keyboard's way round the main window's panes (the tree, the grid, the servings box and
// the assistant): F6 goes to the next pane that is shown, Shift+F6 to the one before, as in
// other desktop programs. Tab and Shift+Tab visit them in the same order, as the window makes
// them in that order.
class PaneKeys : public QObject {
    Q_OBJECT
public:
    // `panes` lists the panes in their order, hidden ones included (they are passed over).
    PaneKeys(QWidget* window, std::function<QList<QWidget*>()> panes);

    // Moves the focus `step` panes on (1 or -1) from the pane that holds it.
    void cycle(int step);
    // Tab and Ctrl+Tab (with Shift backwards) leave `widget` for the next control of the window,
    // before the widget or its window's filters see them.
    void tabLeaves(QWidget* widget);

    // The widget of `pane` that takes the focus: the pane itself, or its first control that Tab
    // reaches; nullptr when none is shown.
    static QWidget* focusOf(QWidget* pane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<QList<QWidget*>()> m_panes;
    QList<QWidget*> m_tabLeaves;
};
