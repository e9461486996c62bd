#include "toolkit/Accessibility.h"
#include "toolkit/CheckList.h"
#include "toolkit/QuorixButton.h"
#include "toolkit/TableView.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>

namespace {
// A text that can name something: at least two letters or digits (not ">", "...", "✕").
bool saysSomething(const QString& text)
{
    int letters = 0;
    for (const QChar c : text)
        letters += c.isLetterOrNumber() ? 1 : 0;
    return letters >= 2;
}

// A caption without its "&" marks ("&&" is a literal ampersand).
QString withoutMarks(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text.at(i);
    }
    return out;
}

QString plain(const QString& text)
{
    const QString t = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    return t.simplified();
}

// The key "&" marks in a caption, as Alt+key; empty when none.
QString accessKey(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return QKeySequence(QStringLiteral("Alt+") + text.at(i + 1).toUpper()).toString(QKeySequence::NativeText);
    }
    return QString();
}

// The picture button: a button named by its caption, else by its label or tooltip; the tooltip
// is its description where it says more than the name.
class AccessibleQuorixButton : public QAccessibleWidget {
public:
    explicit AccessibleQuorixButton(QuorixButton* button) : QAccessibleWidget(button, QAccessible::Button) { }

    QuorixButton* button() const { return static_cast<QuorixButton*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            const QString caption = withoutMarks(button()->Caption()).simplified();
            if (saysSomething(caption))
                return caption;
            const QString label = QAccessibleWidget::text(QAccessible::Name); // a label whose buddy it is
            if (!label.isEmpty())
                return plain(withoutMarks(label));
            const QString tip = plain(widget()->toolTip());
            return tip.isEmpty() ? caption : tip;
        }
        case QAccessible::Description: {
            if (!widget()->accessibleDescription().isEmpty())
                return widget()->accessibleDescription();
            const QString tip = plain(widget()->toolTip());
            return tip == text(QAccessible::Name) ? QString() : tip;
        }
        case QAccessible::Accelerator:
            return accessKey(button()->Caption());
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown() || button()->PressedLook();
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        s.defaultButton = button()->isDefault();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << (button()->isCheckable() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (!widget()->isEnabled())
            return;
        if (action == pressAction() || action == toggleAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction() || action == toggleAction()) {
            const QString key = accessKey(button()->Caption());
            if (!key.isEmpty())
                return {key};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

// The drop-down list, named by its label (Qt names it by its current text on Linux) and
// holding that text as its value.
class AccessibleComboBox : public QAccessibleWidget {
public:
    explicit AccessibleComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) { }

    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child && child->object() == box()->view())
            return 0;
        if (child && box()->isEditable() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            const QString name = plain(withoutMarks(QAccessibleWidget::text(t)));
            return name.isEmpty() ? plain(widget()->toolTip()) : name;
        }
        case QAccessible::Value:
            return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        case QAccessible::Accelerator:
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (auto* b = qobject_cast<QuorixButton*>(object))
        return new AccessibleQuorixButton(b);
    if (auto* c = qobject_cast<QComboBox*>(object))
        return new AccessibleComboBox(c);
    return AccessibleTableView(object);
}

// A control a label names: one that takes the focus and shows no text of its own (a check box
// without a caption, a button with only a sign on it).
bool isField(const QWidget* w)
{
    if (!w || w->focusPolicy() == Qt::NoFocus || qobject_cast<const QLabel*>(w) || qobject_cast<const QTabBar*>(w)
        || qobject_cast<const QTabWidget*>(w) || qobject_cast<const QScrollBar*>(w))
        return false;
    // The parts of a drop-down list or a spin box are named with it.
    if (qobject_cast<const QComboBox*>(w->parentWidget()) || qobject_cast<const QAbstractSpinBox*>(w->parentWidget()))
        return false;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return !saysSomething(withoutMarks(b->text())) && plain(b->toolTip()).isEmpty();
    return true;
}

bool named(const QWidget* field)
{
    if (!field->accessibleName().isEmpty())
        return true;
    if (QWidget* parent = field->parentWidget())
        for (QObject* o : parent->children())
            if (auto* l = qobject_cast<QLabel*>(o); l && l->buddy() == field)
                return true;
    return false;
}

// The layout that holds `w` directly, searched from `layout` down.
QLayout* holderOf(QLayout* layout, const QWidget* w)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(w) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = holderOf(layout->itemAt(i)->layout(), w))
            return inner;
    return nullptr;
}

// What stands beside `label`: the cells right of it in its row up to the next label, else the
// cell below it (a label over its field).
QList<QLayoutItem*> besideLabel(QLabel* label)
{
    QWidget* parent = label->parentWidget();
    QLayout* layout = parent ? holderOf(parent->layout(), label) : nullptr;
    if (!layout)
        return {};
    const int index = layout->indexOf(label);
    auto isLabel = [](QLayoutItem* item) { return item && qobject_cast<QLabel*>(item->widget()); };
    QList<QLayoutItem*> items;
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        int row = 0;
        QFormLayout::ItemRole role;
        form->getItemPosition(index, &row, &role);
        if (role == QFormLayout::LabelRole)
            if (QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole); field && !isLabel(field))
                items << field;
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        for (int c = column + columns; c < grid->columnCount(); ++c) {
            QLayoutItem* item = grid->itemAtPosition(row, c);
            if (!item || items.contains(item))
                continue;
            if (isLabel(item))
                break;
            items << item;
        }
        if (items.isEmpty())
            if (QLayoutItem* below = grid->itemAtPosition(row + rows, column); below && !isLabel(below))
                items << below;
    } else {
        for (int i = index + 1; i < layout->count(); ++i) {
            QLayoutItem* next = layout->itemAt(i);
            if (next->spacerItem())
                continue;
            if (!isLabel(next))
                items << next;
            break;
        }
    }
    return items;
}

// The fields an item holds, in layout order.
void fieldsIn(QLayoutItem* item, QList<QWidget*>& fields)
{
    if (!item)
        return;
    if (QWidget* w = item->widget()) {
        if (isField(w)) {
            fields << w;
        } else if (w->layout()
                   && (w->metaObject() == &QWidget::staticMetaObject || w->metaObject() == &QFrame::staticMetaObject)) {
            fieldsIn(w->layout(), fields); // a plain row of fields, not a page or a frame with its own caption
        } else if (w->parentWidget()) {
            for (CheckList* list : w->parentWidget()->findChildren<CheckList*>(Qt::FindDirectChildrenOnly))
                if (list->place() == w)
                    fields << list;
        }
        return;
    }
    if (QLayout* l = item->layout())
        for (int i = 0; i < l->count(); ++i)
            fieldsIn(l->itemAt(i), fields);
}

QString withoutColon(QString text)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// The short label ("od", "do") that stands right before `field` in its own layout.
QString partLabel(QWidget* field)
{
    QWidget* parent = field->parentWidget();
    QLayout* layout = parent ? holderOf(parent->layout(), field) : nullptr;
    if (!layout || qobject_cast<QGridLayout*>(layout) || qobject_cast<QFormLayout*>(layout))
        return QString();
    for (int i = layout->indexOf(field) - 1; i >= 0; --i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->spacerItem())
            continue;
        auto* l = qobject_cast<QLabel*>(item->widget());
        return l ? plain(withoutMarks(l->text())) : QString();
    }
    return QString();
}

void nameField(QLabel* label, QWidget* field, const QString& name, bool whole)
{
    if (named(field))
        return;
    // A label with "&" in its text would take an access key of its own; item views read only
    // their own name.
    if (whole && !label->buddy() && field->parentWidget() == label->parentWidget()
        && !label->text().contains(QLatin1Char('&')) && !Qt::mightBeRichText(label->text())
        && !qobject_cast<QAbstractItemView*>(field))
        label->setBuddy(field);
    else
        field->setAccessibleName(withoutColon(name));
}

void tieLabel(QLabel* label)
{
    if (label->buddy())
        return;
    const QString text = plain(withoutMarks(label->text()));
    if (text.size() <= 3 || !saysSomething(text)) // "od", "do": parts of the row their heading names
        return;
    const QList<QLayoutItem*> items = besideLabel(label);
    for (QLayoutItem* item : items) {
        QList<QWidget*> fields;
        fieldsIn(item, fields);
        const bool direct = item->widget() && isField(item->widget());
        if (fields.size() > 3)
            continue; // more than a row's parts: a part of the window, named by its own labels
        for (QWidget* field : fields) {
            const QString part = direct ? QString() : partLabel(field);
            if (part.isEmpty())
                nameField(label, field, text, direct);
            else
                nameField(label, field, withoutColon(text) + QLatin1Char(' ') + part, false);
        }
    }
}

// A field alone on a tab page or in a frame is called by the page's or the frame's caption.
void nameAlone(QWidget* container, const QString& caption)
{
    const QString name = withoutColon(plain(withoutMarks(caption)));
    if (!saysSomething(name))
        return;
    QList<QWidget*> fields;
    if (isField(container))
        fields << container;
    for (QWidget* w : container->findChildren<QWidget*>())
        if (isField(w) && w->window() == container->window())
            fields << w;
    if (fields.size() == 1 && !named(fields.first()))
        fields.first()->setAccessibleName(name);
}

class Namer : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip))
                PojmenovaniOvladacu(w);
            else if (auto* label = qobject_cast<QLabel*>(w))
                tieLabel(label);
        }
        return false;
    }
};
}

void InstallAccessibility()
{
    static Namer* namer = nullptr;
    if (namer || !qApp)
        return;
    QAccessible::installFactory(factory);
    namer = new Namer(qApp);
    qApp->installEventFilter(namer);
}

void PojmenovaniOvladacu(QWidget* window)
{
    if (!window)
        return;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QuorixButton*>(b) || !b->accessibleName().isEmpty() || saysSomething(withoutMarks(b->text())))
            continue;
        const QString tip = plain(b->toolTip());
        if (!tip.isEmpty())
            b->setAccessibleName(tip);
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        tieLabel(label);
        // Item views do not read their label: they take its text as their name.
        if (auto* view = qobject_cast<QAbstractItemView*>(label->buddy()); view && view->accessibleName().isEmpty())
            view->setAccessibleName(withoutColon(plain(withoutMarks(label->text()))));
    }
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            nameAlone(tabs->widget(i), tabs->tabText(i));
    for (QGroupBox* frame : window->findChildren<QGroupBox*>())
        nameAlone(frame, frame->title());
    // What is still unnamed says at least what its tooltip says.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isField(w) && !named(w) && !plain(w->toolTip()).isEmpty())
            w->setAccessibleName(plain(w->toolTip()));
}
