/*
 * Shows a tick list that lies over a placeholder widget in a layout. Closed, it is one line
 * summing up the ticked items; open, it grows over whatever stands below, while the placeholder
 * keeps its height and the layout does not move. The m_open flag chooses the painting, the mouse
 * handling and the size, and follow() fits the list to the placeholder. A click on the closed list
 * only takes the focus and emits focusIn; none of these methods calls setOpen in answer.
 */
#include "toolkit/CheckList.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {
// One line of a list, as the closed list stands in the layout.
int radek(const QWidget* w)
{
    return w->fontMetrics().height() + 10;
}
}

// Switching windows or opening a popup moves the focus without the user leaving the field, so
// those two reasons count neither as entering nor as leaving.
bool OpousteniPole(const QFocusEvent* e)
{
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

CheckList::CheckList(QWidget* place, int openRows, QWidget* parent)
    : QListWidget(parent), m_place(place), m_openRows(openRows)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    // The placeholder must not be null. Its fixed height is what keeps the layout still when the
    // list opens.
    m_place->setFixedHeight(radek(this));
    m_place->installEventFilter(this);
    // Starts disabled, and setItems does not change that.
    setEnabled(false);
}

void CheckList::setOpen(bool open)
{
    if (m_open == open)
        return;
    // Set before follow(), which reads it to choose the height.
    m_open = open;
    setVerticalScrollBarPolicy(open ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    follow();
    if (open) {
        // The open list covers its siblings, so it has to be on top of them.
        raise();
        const int row = currentRow() >= 0 ? currentRow() : 0;
        if (count() > 0)
            scrollToItem(item(row));
    }
    viewport()->update();
}

void CheckList::setItems(const QStringList& texts)
{
    // Setting the check states would otherwise emit itemChanged for every row being filled in.
    const QSignalBlocker quiet(this);
    clear();
    for (const QString& t : texts) {
        auto* it = new QListWidgetItem(t, this);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
        if (t.startsWith(QLatin1String("=="))) {
            QFont f = font();
            f.setBold(true);
            it->setFont(f);
        }
    }
    // The place is as wide as the widest row with the scroll bar of the open list beside it.
    int widest = 0;
    // For example, a widest row of 120, a frame of 1 and a scroll bar of 16 give 120 + 2 + 16 =
    // 138.
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, sizeHintForIndex(model()->index(i, 0)).width());
    m_place->setMinimumWidth(widest + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

QStringList CheckList::texts() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

QStringList CheckList::checkedTexts() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() != Qt::Unchecked)
            out << item(i)->text();
    return out;
}

bool CheckList::isChecked(int row) const
{
    return row >= 0 && row < count() && item(row)->checkState() != Qt::Unchecked;
}

void CheckList::setChecked(int row, bool checked)
{
    if (row >= 0 && row < count())
        item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// The range callback names the rows under the heading, and they take the heading's state. Left at
// 0 and -1 the range is empty and nothing is ticked. The flag stops a nested call when a listener
// to the item changes leads back here.
void CheckList::tickHeading(QListWidgetItem* item, const HeadingRange& range)
{
    if (m_tickingHeading || !item)
        return;
    int first = 0, last = -1;
    range(texts(), row(item), &first, &last);
    if (first <= last) {
        m_tickingHeading = true;
        const bool on = item->checkState() != Qt::Unchecked;
        for (int i = first; i <= last; ++i)
            setChecked(i, on);
        m_tickingHeading = false;
    }
    setCurrentItem(item);
    viewport()->update();
}

// Lists the ticked items, or gives the heading when all are ticked: "== ALL DAYS ==" loses three
// characters at each end and becomes "All days". Ticks on the headings skipped here do not count,
// and a list with nothing ticked gives an empty text.
QString CheckList::summary() const
{
    QStringList ticked;
    bool all = true;
    QString allHeader;
    for (int i = 0; i < count(); ++i) {
        const QString t = item(i)->text();
        if (t.startsWith(QLatin1String("== "))) {
            allHeader = t.mid(3).chopped(3).trimmed();
            continue;
        }
        if (t.startsWith(QLatin1String("===")))
            continue;
        if (item(i)->checkState() != Qt::Unchecked)
            ticked << t;
        else
            all = false;
    }
    if (all && !allHeader.isEmpty() && !ticked.isEmpty())
        return allHeader.left(1) + allHeader.mid(1).toLower();
    return ticked.join(QStringLiteral(", "));
}

// The opening click is noted before focusIn is emitted, because a listener may open the list at
// once and the press that follows would then find m_open already true.
void CheckList::focusInEvent(QFocusEvent* e)
{
    // A click gives the focus before the list sees the click itself: that click only opens.
    if (!m_open && e->reason() == Qt::MouseFocusReason)
        m_openingClick = true;
    QListWidget::focusInEvent(e);
    if (OpousteniPole(e))
        emit focusIn();
}

void CheckList::focusOutEvent(QFocusEvent* e)
{
    QListWidget::focusOutEvent(e);
    if (OpousteniPole(e))
        emit focusOut();
}

void CheckList::paintEvent(QPaintEvent* e)
{
    if (m_open) {
        QListWidget::paintEvent(e);
        return;
    }
    // Closed: one line with what is ticked and an arrow that says the list opens.
    QPainter p(viewport());
    const QRect r = viewport()->rect();
    p.fillRect(r, palette().color(QPalette::Base));
    QStyleOption arrow;
    arrow.initFrom(this);
    // In a row at least 14 high the arrow is 14 wide and starts 18 before the right edge; the text
    // ends 24 before it, so they never touch.
    const int side = qMin(r.height(), 14);
    arrow.rect = QRect(r.right() - side - 4, r.center().y() - side / 2, side, side);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const QRect textRect = r.adjusted(5, 0, -side - 10, 0);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(summary(), Qt::ElideRight, textRect.width()));
}

void CheckList::mousePressEvent(QMouseEvent* e)
{
    // A click on the closed list only opens it; it ticks nothing.
    if (!m_open || m_openingClick) {
        m_openingClick = false;
        setFocus(Qt::MouseFocusReason);
        // The release belonging to this press must be dropped too, or it could tick the item now
        // under the pointer.
        m_swallowRelease = true;
        e->accept();
        return;
    }
    m_pressed = itemAt(e->position().toPoint());
    QListWidget::mousePressEvent(e);
}

void CheckList::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_swallowRelease) {
        m_swallowRelease = false;
        e->accept();
        return;
    }
    QListWidgetItem* it = itemAt(e->position().toPoint());
    // The state is taken before the base class acts. A click on the box changes it there and is
    // left alone; a click on the text leaves it equal, so it is switched here. Releasing over
    // another item than the one pressed adds no tick.
    const Qt::CheckState before = it ? it->checkState() : Qt::Unchecked;
    QListWidget::mouseReleaseEvent(e);
    // A click on the text of an item ticks it too, not only one on its box.
    if (it && it == m_pressed && e->button() == Qt::LeftButton && it->checkState() == before)
        it->setCheckState(before == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    m_pressed = nullptr;
}

// Only watches: the event still goes on to the placeholder.
bool CheckList::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_place && (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show))
        follow();
    return QListWidget::eventFilter(watched, e);
}

void CheckList::follow()
{
    QRect g = m_place->geometry();
    // Geometry is relative to the parent, so it is converted when the two parents differ. The
    // list's parent must then be an ancestor of the placeholder.
    if (m_place->parentWidget() != parentWidget())
        g.moveTopLeft(m_place->parentWidget()->mapTo(parentWidget(), g.topLeft()));
    if (m_open) {
        // With 20 items, 8 open rows of 18 and a frame of 1 the height is 146. If the parent is
        // 300 high and the list starts at 200, it is cut to 98.
        const int rows = qMin(m_openRows, qMax(count(), 1));
        int height = rows * qMax(sizeHintForRow(0), 1) + 2 * frameWidth();
        // Never past the bottom of the field area.
        height = qMin(height, parentWidget()->height() - g.top() - 2);
        // Never lower than the closed line, even where little room is left below.
        g.setHeight(qMax(height, g.height()));
    }
    setGeometry(g);
}
