/*
 * Walks a window and the widgets below it and holds the size a control's text needs against the
 * room it has. CutTexts picks a check by the widget's class; the check works out both sizes and
 * adds a line to the shared list `cuts` when the text does not fit. Separately, a control that
 * shows text is followed up through its parents to see whether one clips it, so one control can be
 * listed twice. The sizes are those of the moment, so the window must be shown and laid out before
 * the call.
 */
#include "support/TextFit.h"

#include "toolkit/QuorixButton.h"
#include "toolkit/QuorixLayout.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace {
QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString line(const QWidget* w, const QString& text, QSize needs, QSize has)
{
    return QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
        .arg(nameOf(w), text)
        .arg(needs.width())
        .arg(needs.height())
        .arg(has.width())
        .arg(has.height());
}

// Both directions must fit, and an equal size does: 100x16 fits into 100x16, 101x16 does not.
bool fits(QSize needs, QSize has)
{
    return needs.width() <= has.width() && needs.height() <= has.height();
}

// The room of one line of text: its advance, and the font's height.
QSize oneLine(const QFontMetrics& fm, const QString& text)
{
    // The mnemonic flag leaves the marking ampersand out of the width: "&Save" is measured as
    // "Save".
    return fm.size(Qt::TextShowMnemonic, text);
}

// What a label's text needs, against its contents rectangle less its margin and indent.
void checkLabel(const QLabel* l, QStringList& cuts)
{
    if (l->text().isEmpty() || !l->pixmap().isNull())
        return;
    // The margin goes off all four sides: contents of 100x20 with a margin of 2 leave 96x16.
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    // Rich text has to be told apart, or its tags would be measured as if they were shown.
    const bool rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (l->wordWrap()) {
        // A wrapped text needs the height its width gives it.
        const int height = l->heightForWidth(l->width());
        // The height for the label's full width is compared with its full height, not with `room`;
        // the reported width is the label's own, so just the heights differ.
        if (height > l->height())
            cuts << line(l, l->text(), QSize(l->width(), height), l->size());
        return;
    }
    QSize needs;
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        // A document brings a margin of its own by default, which would make the text look larger
        // than it is.
        doc.setDocumentMargin(0);
        doc.setHtml(l->text());
        // Fractions round up, so a text 80.2 wide asks for 81.
        needs = QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
    } else {
        needs = l->fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic | Qt::TextExpandTabs, l->text()).size();
    }
    // A negative indent, QLabel's default, counts as none; a set one widens the need and leaves
    // the height alone.
    const int indent = l->indent() > 0 ? l->indent() : 0;
    if (!fits(needs + QSize(indent, 0), room.size()))
        cuts << line(l, l->text(), needs + QSize(indent, 0), room.size());
}

void checkButton(QAbstractButton* b, QStringList& cuts)
{
    if (b->text().isEmpty())
        return;
    const QFontMetrics fm = b->fontMetrics();
    const QSize text = oneLine(fm, b->text());
    if (auto* q = qobject_cast<QuorixButton*>(b)) {
        // The caption on one line beside or over its picture, inside the inset.
        QSize content = text + QSize(2, 0);
        if (!q->Picture().isNull()) {
            const QSize picture(q->PictureWidth(), q->PictureHeight());
            // A 60x16 caption (62 with the two extra pixels) and a 24x24 picture need 62 by 40
            // plus the gap when stacked, and 86 plus the gap by 24 side by side.
            if (q->PicturePosition() == QuorixButton::Above || q->PicturePosition() == QuorixButton::Below)
                content = QSize(qMax(content.width(), picture.width()), content.height() + kQuorixGap + picture.height());
            else
                content = QSize(content.width() + kQuorixGap + picture.width(), qMax(content.height(), picture.height()));
        }
        // The inset is added on both sides here, so the sum is compared with the whole button and
        // not with a contents rectangle.
        const QSize needs = content + QSize(2 * kQuorixInset, 2 * kQuorixInset);
        if (!fits(needs, b->size()))
            cuts << line(b, b->text(), needs, b->size());
        return;
    }
    QStyle* style = b->style();
    QRect room;
    QSize needs = text;
    if (auto* c = qobject_cast<QCheckBox*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(c);
        opt.text = c->text();
        opt.icon = c->icon();
        opt.iconSize = c->iconSize();
        // The style's contents rectangle leaves out the box itself, so the bare text is the whole
        // need.
        room = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, c);
    } else if (auto* r = qobject_cast<QRadioButton*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(r);
        opt.text = r->text();
        room = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, r);
    } else if (auto* p = qobject_cast<QPushButton*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(p);
        opt.text = p->text();
        opt.icon = p->icon();
        opt.iconSize = p->iconSize();
        if (p->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, p);
        // An icon adds to the width alone: a text 50 wide with a 16 pixel icon needs 70, before
        // the style's margin.
        if (!p->icon().isNull())
            needs.rwidth() += p->iconSize().width() + 4;
        // The style's own margin inside the contents, as the size hint counts it.
        needs.rwidth() += style->pixelMetric(QStyle::PM_ButtonMargin, &opt, p);
    } else if (auto* t = qobject_cast<QToolButton*>(b)) {
        // An icon-only button may have a text set but does not draw it, so nothing can be cut.
        if (t->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        // A tool button's size hint is its contents and the style's margins.
        needs = t->sizeHint();
        // The hint already holds the margins, so the room is the full button.
        room = t->rect();
    } else {
        // Other kinds of button are not measured, but CutTexts still looks whether a parent clips
        // them.
        return;
    }
    if (!fits(needs, room.size()))
        cuts << line(b, b->text(), needs, room.size());
}

void checkLineEdit(const QLineEdit* e, QStringList& cuts)
{
    // The text as drawn: a password field is measured by its mask characters, and a placeholder is
    // not counted.
    const QString shown = e->displayText();
    if (shown.isEmpty())
        return;
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    opt.features = QStyleOptionFrame::None;
    QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    // The field keeps two pixels each side and a pixel for the cursor after the text.
    room.adjust(2, 0, -2, 0);
    // With contents 100 wide, 96 remain after the side pixels: a text 95 wide needs 96 and fits,
    // one of 96 needs 97 and is cut.
    const QSize needs(e->fontMetrics().horizontalAdvance(shown) + 1, e->fontMetrics().height());
    if (!fits(needs, room.size()))
        cuts << line(e, shown, needs, room.size());
}

void checkComboBox(const QComboBox* c, QStringList& cuts)
{
    if (c->isEditable() || c->currentText().isEmpty())
        return; // an editable box's text is its line edit's
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    opt.currentText = c->currentText();
    opt.currentIcon = c->itemIcon(c->currentIndex());
    opt.iconSize = c->iconSize();
    // The edit field leaves out the arrow. Just the current entry is measured, not the others in
    // the list.
    const QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    QSize needs = oneLine(c->fontMetrics(), c->currentText());
    if (!opt.currentIcon.isNull())
        needs.rwidth() += c->iconSize().width() + 4;
    if (!fits(needs, room.size()))
        cuts << line(c, c->currentText(), needs, room.size());
}

void checkTabs(const QTabBar* t, QStringList& cuts)
{
    for (int i = 0; i < t->count(); ++i) {
        // A hidden tab keeps its index but takes no room, so it would be reported as cut.
        if (!t->isTabVisible(i))
            continue;
        QStyleOptionTab opt;
        opt.initFrom(t);
        opt.text = t->tabText(i);
        const QRect room = t->tabRect(i);
        // The style adds its tab padding to the bare text; a tab squeezed or elided by the bar is
        // narrower than this.
        const QSize needs = t->style()->sizeFromContents(QStyle::CT_TabBarTab, &opt,
                                                         oneLine(t->fontMetrics(), t->tabText(i)), t);
        if (room.width() < needs.width())
            cuts << line(t, t->tabText(i), needs, room.size());
    }
}

// A list's items each get the room their delegate asks for, and that room is inside the view
// (a list that needs sideways scrolling to read its items cuts them).
void checkItems(const QAbstractItemView* v, QStringList& cuts)
{
    if (qobject_cast<const QTableView*>(v))
        return; // tables hold data of any length; their cells elide by design
    const QAbstractItemModel* m = v->model();
    if (!m)
        return;
    // The viewport's width, because a vertical scroll bar beside it is no room for items.
    const int width = v->viewport()->width();
    // Walks the rows directly under the view's root, first column; the children of a tree's rows
    // are not visited.
    for (int row = 0; row < m->rowCount(v->rootIndex()); ++row) {
        const QModelIndex index = m->index(row, 0, v->rootIndex());
        // A hidden row has an empty rectangle and would read as a cut item.
        if (auto* list = qobject_cast<const QListView*>(v); list && list->isRowHidden(row))
            continue;
        if (auto* tree = qobject_cast<const QTreeView*>(v); tree && tree->isRowHidden(row, v->rootIndex()))
            continue;
        const QRect r = v->visualRect(index);
        const QSize needs = v->sizeHintForIndex(index);
        const QString text = index.data().toString();
        // An item can be wide enough and still run out of the view: at left 20, 200 wide and
        // needing 180 in a viewport of 190, it ends at 200, so it is reported as having 170.
        // Heights are not compared, and rows scrolled out below do not count.
        if (r.width() < needs.width() || r.left() + needs.width() > width)
            cuts << line(v, text, needs, QSize(qMin(r.width(), width - r.left()), r.height()));
    }
}

// A tool bar too narrow for its buttons hides them behind its extension button.
void checkToolBar(const QToolBar* t, QStringList& cuts)
{
    // Qt gives its extension button this object name. The search stays with direct children, so a
    // nested bar's button is not blamed on this one.
    for (const QWidget* w : t->findChildren<QWidget*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            cuts << line(t, QStringLiteral("(extension button shown)"), t->sizeHint(), t->size());
}

// Whether a parent of `w`, up to `stop`, hides part of it (a scrolled viewport does not).
bool clippedByParents(const QWidget* w, const QWidget* stop, QString* by)
{
    QRect r = w->rect();
    QPoint offset(0, 0);
    const QWidget* child = w;
    for (const QWidget* p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
        // `offset` grows by one position per level, which puts `r` into the coordinates of `p`: a
        // control 30 wide at x 90 ends at 120 and is clipped by a parent 100 wide.
        offset += child->pos();
        // Ends the walk: parents between the control and the viewport have been tested by now,
        // those above it are not.
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return false;
        if (!p->rect().contains(r.translated(offset))) {
            *by = nameOf(p);
            return true;
        }
        // Checked after the test above, so `stop` itself can still be the one that clips. A
        // window's position is on the screen, so the sum must not go past it.
        if (p->isWindow() || p == stop)
            break;
    }
    return false;
}

// Keeps plain containers and empty labels or buttons out of the clipping report; the other kinds
// count even when empty.
bool showsText(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().isEmpty();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return !b->text().isEmpty();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTabBar*>(w)
           || qobject_cast<const QToolBar*>(w);
}
}

QStringList CutTexts(QWidget* window)
{
    QStringList cuts;
    // findChildren goes through all levels but leaves out the window itself, which is added in
    // front.
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.prepend(window);
    for (QWidget* w : all) {
        // Skips what is hidden inside the window, such as the page of another tab, and children
        // that are windows of their own, such as dialogs and popups.
        if (!w->isVisibleTo(window) || w->window() != window->window())
            continue;
        // The first matching class decides. An editable drop-down list is passed over by its own
        // check, and its line edit comes up here as a widget of its own.
        if (auto* l = qobject_cast<QLabel*>(w))
            checkLabel(l, cuts);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            checkButton(b, cuts);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            checkLineEdit(e, cuts);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            checkComboBox(c, cuts);
        else if (auto* t = qobject_cast<QTabBar*>(w))
            checkTabs(t, cuts);
        else if (auto* v = qobject_cast<QAbstractItemView*>(w))
            checkItems(v, cuts);
        else if (auto* bar = qobject_cast<QToolBar*>(w))
            checkToolBar(bar, cuts);
        QString by;
        if (w != window && showsText(w) && clippedByParents(w, window, &by))
            cuts << QStringLiteral("%1: clipped by %2").arg(nameOf(w), by);
    }
    return cuts;
}
