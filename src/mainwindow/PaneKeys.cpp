/*
 * Moves the keyboard focus between the panes of a window and lets Tab leave widgets that would
 * keep it for themselves. The two F6 shortcuts call cycle(), which asks the callback for the panes
 * afresh each time, finds the one holding the focus and tries the others in turn through
 * focusOf(). Widgets given to tabLeaves() are watched by the event filter, which walks the
 * window's focus chain instead.
 */
#include "mainwindow/PaneKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

PaneKeys::PaneKeys(QWidget* window, std::function<QList<QWidget*>()> panes)
    : QObject(window), m_window(window), m_panes(std::move(panes))
{
    for (const auto& [keys, step] : {std::pair{QKeySequence(Qt::Key_F6), 1}, {QKeySequence(Qt::SHIFT | Qt::Key_F6), -1}}) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        const int s = step;
        connect(shortcut, &QShortcut::activated, this, [this, s] { cycle(s); });
    }
}

QWidget* PaneKeys::focusOf(QWidget* pane)
{
    if (!pane || !pane->isVisible() || !pane->isEnabled())
        return nullptr;
    // The policy is a set of bits; testing the Tab bit also accepts StrongFocus and WheelFocus,
    // which contain it.
    if (pane->focusPolicy() & Qt::TabFocus)
        return pane;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to the
    // pane, and widgets outside the pane are skipped.
    for (QWidget* w = pane->nextInFocusChain(); w && w != pane; w = w->nextInFocusChain()) {
        if (pane->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

void PaneKeys::cycle(int step)
{
    const QList<QWidget*> panes = m_panes();
    if (panes.isEmpty())
        return;
    QWidget* focus = QApplication::focusWidget();
    int current = -1;
    // There is no break, so if panes are nested the later one in the list counts as current.
    for (int i = 0; i < panes.size(); ++i)
        if (focus && panes[i] && (panes[i] == focus || panes[i]->isAncestorOf(focus)))
            current = i;
    const int n = static_cast<int>(panes.size());
    // From outside every pane, F6 starts at the first and Shift+F6 at the last.
    int i = current < 0 ? (step > 0 ? -1 : n) : current;
    for (int tried = 0; tried < n; ++tried) {
        // The added n keeps the result from going negative: with 3 panes, a step of -1 from pane 0
        // gives (-1 + 3) % 3 = 2. After n tries each pane has been tested once, the starting one
        // last.
        i = ((i + step) % n + n) % n;
        if (QWidget* target = focusOf(panes[i])) {
            target->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void PaneKeys::tabLeaves(QWidget* widget)
{
    m_tabLeaves << widget;
    widget->installEventFilter(this); // installed last, it sees the keys first
}

bool PaneKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_tabLeaves.contains(watched))
        return QObject::eventFilter(watched, event);
    const auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() != Qt::Key_Tab && ke->key() != Qt::Key_Backtab)
        return false;
    // Shift+Tab usually arrives as Backtab, but Tab with the Shift modifier is taken as backwards
    // too.
    const bool forward = ke->key() == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier);
    auto* from = static_cast<QWidget*>(watched);
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->window() == from->window() && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
    // The key is consumed even if no other control can take the focus, so the widget never
    // receives it.
    return true;
}
