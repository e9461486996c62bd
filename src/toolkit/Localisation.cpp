/*
 * Replaces the placeholder captions of a window with texts looked up by the keys in its tags, and
 * makes Alt+letter work for its buttons. LokalizaceFormulare walks the window's controls, sorts
 * them by DruhOvladace and collects an accelerator table, which it stores both on the window and
 * in one program-wide table. A KeyPreview filter on the application then swallows the matching key
 * press and passes the key release to HorkaKlavesa, which focuses and triggers the button. A
 * window has to be localised before its own accelerators can be found; until then the program-wide
 * table stands in.
 */
#include "toolkit/Localisation.h"

#include "toolkit/WindowWidgets.h"
#include "toolkit/IconMap.h"
#include "toolkit/MenuAccelerators.h"
#include "core/Language.h"
#include "toolkit/QuorixButton.h"
#include "core/Settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVariant>

namespace {
constexpr const char* kWindowKeysProperty = "_HorkeKlavesy";

// Starts with one blank entry, the same shape a window without accelerators leaves behind; lookups
// skip entries with an empty name.
QList<HorkaKlavesaZaznam>& lastTable()
{
    static QList<HorkaKlavesaZaznam> t{HorkaKlavesaZaznam{}};
    return t;
}

QChar mnemonic(const QString& text)
{
    return AkceleratorTextu(text);
}

// The static casts rely on `kind` being what DruhOvladace returned for this same object. A kind
// without a caption gives an empty string.
QString caption(QObject* c, const QString& kind)
{
    if (kind == QLatin1String("Label"))
        return static_cast<QLabel*>(c)->text();
    if (kind == QLatin1String("Frame"))
        return static_cast<QGroupBox*>(c)->title();
    if (kind == QLatin1String("DorvuBrowseFolder"))
        return c->property("Caption").toString();
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        return b->text();
    return QString();
}

void setCaption(QObject* c, const QString& kind, const QString& text)
{
    if (kind == QLatin1String("Label"))
        static_cast<QLabel*>(c)->setText(text);
    else if (kind == QLatin1String("Frame"))
        static_cast<QGroupBox*>(c)->setTitle(text);
    else if (kind == QLatin1String("DorvuBrowseFolder"))
        c->setProperty("Caption", text);
    else if (kind == QLatin1String("QuorixButton"))
        static_cast<QuorixButton*>(c)->setCaption(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(c))
        b->setText(text);
}

// The text of the first part with the ending the placeholder caption had: ":" (and for a
// label also "...") is kept by the localised text.
QString withSuffix(const QString& text, const QString& current, bool dots)
{
    // With the placeholder "Name:" and the looked-up text "Jméno" the result is "Jméno:". Only the
    // ending of the current caption is used, so localising again after a language change keeps the
    // colon.
    if (current.endsWith(QLatin1Char(':')))
        return text + QLatin1Char(':');
    if (dots && current.endsWith(QLatin1String("...")))
        return text + QStringLiteral("...");
    return text;
}

void localiseTabs(QTabBar* bar)
{
    // Tabs carry their tags in tabData. A tag with one part leaves the tab's tooltip as it was;
    // one with two parts sets both.
    for (int i = 0; i < bar->count(); ++i) {
        const QString tag = bar->tabData(i).toString();
        if (tag.isEmpty())
            continue;
        const QStringList parts = tag.split(QLatin1Char(';'));
        bar->setTabText(i, TextLokalizace(parts.at(0)));
        if (parts.size() == 2)
            bar->setTabToolTip(i, TextLokalizace(parts.at(1)));
    }
}

QTabBar* tabBarOf(QObject* c)
{
    if (auto* w = qobject_cast<QTabWidget*>(c))
        return w->tabBar();
    return qobject_cast<QTabBar*>(c);
}

void addKey(QList<HorkaKlavesaZaznam>& table, int& next, const QString& code, const QString& name)
{
    // The first key overwrites the blank entry the table starts with (next 0, size 1). For the
    // second, next is 1 and equals the size, so an entry is appended before it is filled.
    if (next >= table.size())
        table.append(HorkaKlavesaZaznam{});
    table[next] = HorkaKlavesaZaznam{code, name};
    ++next;
}

void storeWindowTable(QWidget* window, const QList<HorkaKlavesaZaznam>& table)
{
    // Code and name alternate in one string list, which a property can hold directly: a button
    // FBClose on Z becomes "90", "FBClose". HorkeKlavesyOkna reads the pairs back in the same
    // order.
    QStringList flat;
    for (const HorkaKlavesaZaznam& e : table)
        flat << e.kod << e.nazev;
    window->setProperty(kWindowKeysProperty, flat);
}

// True when Alt + `keyCode` is the accelerator of a visible, enabled control of `window`.
bool JeHorkaKlavesa(QWidget* window, int keyCode)
{
    // Must pick its table and test controls just as HorkaKlavesa does, or a press would be
    // swallowed whose release triggers nothing.
    QList<HorkaKlavesaZaznam> table = HorkeKlavesyOkna(window);
    if (table.isEmpty())
        table = lastTable();
    const QString code = QString::number(keyCode);
    for (const HorkaKlavesaZaznam& e : std::as_const(table)) {
        if (e.kod != code || e.nazev.isEmpty())
            continue;
        const QWidget* control = window->findChild<QWidget*>(e.nazev);
        if (control && control->isVisible() && control->isEnabled())
            return true;
    }
    return false;
}

class KeyPreview : public QObject {
public:
    explicit KeyPreview(QWidget* window) : QObject(window), m_window(window)
    {
        // Filtering at the application sees a key before the focused control does. The window is
        // the parent, so the filter goes away with it.
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override
    {
        // The type test comes first because every event of the application's widgets passes
        // through here, not just keys. m_window turns null once the window is destroyed.
        if ((e->type() != QEvent::KeyRelease && e->type() != QEvent::KeyPress) || !m_window)
            return false;
        // Every key of the program passes here, some to objects that are no whole widgets (the
        // web page's own items, widgets on their way out): only whole widgets are asked which
        // window they are in.
        if (!JeZivyOvladac(receiver) || !JeZivyOvladac(m_window))
            return false;
        auto* w = static_cast<QWidget*>(receiver);
        // A dialog parented to this window is a window of its own, so its keys are left alone.
        if (w->window() != m_window)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (e->type() == QEvent::KeyPress) {
            // The key-up clicks the button; the key-down of the same Alt+letter must not type the
            // letter into the text box that has the focus.
            if (StavShift(k->modifiers()) == 4 && JeHorkaKlavesa(m_window, k->key())) {
                k->accept();
                return true;
            }
            return false;
        }
        // A held key can send repeated releases; the button is to fire once, on the real one.
        if (k->isAutoRepeat())
            return false;
        // HorkaKlavesa sets its argument to 0 when it fires, so it gets a local copy. The
        // modifiers are those at the release: Alt must still be down when the letter comes up.
        int code = k->key();
        if (HorkaKlavesa(m_window, code, StavShift(k->modifiers()))) {
            // The accelerator took the key: the control under the focus never sees it.
            k->accept();
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};
}

void NastavTag(QObject* object, const QString& tag)
{
    object->setProperty(kTagProperty, tag);
}

QString Tag(const QObject* object)
{
    return object->property(kTagProperty).toString();
}

void NastavTagZalozky(QTabBar* tabs, int index, const QString& tag)
{
    tabs->setTabData(index, tag);
}

void NastavTagZalozky(QTabWidget* tabs, int index, const QString& tag)
{
    NastavTagZalozky(tabs->tabBar(), index, tag);
}

// The first match wins, so a QuorixButton is settled before the QPushButton test. `c` must not be
// null.
QString DruhOvladace(const QObject* c)
{
    if (qobject_cast<const QToolBar*>(c))
        return QStringLiteral("Toolbar");
    if (auto* l = qobject_cast<const QLabel*>(c)) {
        // A label that shows a picture is an image: it has no caption to set.
        if (!l->pixmap().isNull() || l->movie())
            return QString();
        return QStringLiteral("Label");
    }
    if (qobject_cast<const QuorixButton*>(c))
        return QStringLiteral("QuorixButton");
    if (qobject_cast<const QPushButton*>(c))
        return QStringLiteral("CommandButton");
    if (qobject_cast<const QTabWidget*>(c) || qobject_cast<const QTabBar*>(c))
        return QStringLiteral("TabStrip");
    if (qobject_cast<const QComboBox*>(c))
        return QStringLiteral("ComboBox");
    if (qobject_cast<const QGroupBox*>(c))
        return QStringLiteral("Frame");
    if (qobject_cast<const QRadioButton*>(c))
        return QStringLiteral("OptionButton");
    if (qobject_cast<const QCheckBox*>(c))
        return QStringLiteral("CheckBox");
    // Compares the class name at run time, so the class's header is not needed here.
    if (c->inherits("DorvuBrowseFolder"))
        return QStringLiteral("DorvuBrowseFolder");
    return QString();
}

QList<HorkaKlavesaZaznam>& HorkeKlavesy()
{
    return lastTable();
}

QList<HorkaKlavesaZaznam> HorkeKlavesyOkna(const QWidget* window)
{
    const QVariant v = window->property(kWindowKeysProperty);
    if (!v.isValid())
        return {};
    const QStringList flat = v.toStringList();
    QList<HorkaKlavesaZaznam> table;
    // A trailing string without a partner is dropped.
    for (int i = 0; i + 1 < flat.size(); i += 2)
        table.append(HorkaKlavesaZaznam{flat.at(i), flat.at(i + 1)});
    return table;
}

void LokalizaceFormulare(QWidget* window)
{
    QList<HorkaKlavesaZaznam> table{HorkaKlavesaZaznam{}};
    int next = 0;

    const QString windowTag = Tag(window);
    if (!windowTag.isEmpty())
        window->setWindowTitle(TextLokalizace(windowTag));

    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* c : controls) {
        // Controls of another window parented here localise with their own window.
        if (c->window() != window)
            continue;
        const QString kind = DruhOvladace(c);
        const QString tag = Tag(c);

        // Handled before the empty-tag test, because the toolbar itself needs no tag: the keys sit
        // on its actions.
        if (kind == QLatin1String("Toolbar")) {
            const auto actions = static_cast<QToolBar*>(c)->actions();
            for (QAction* a : actions) {
                const QString key = Tag(a);
                if (!key.isEmpty())
                    a->setToolTip(TextLokalizace(key));
            }
            continue;
        }
        // This also applies to tab strips: the tabs' own tags are read only when the strip carries
        // a tag as well, though the text of that tag is not used as a caption.
        if (tag.isEmpty())
            continue;

        QStringList parts = tag.split(QLatin1Char(';'));
        if (!parts.at(0).isEmpty())
            parts[0] = TextLokalizace(parts.at(0));
        // "SE012;" splits into two parts with an empty second one, so it gives no tooltip.
        // ";PP000" has an empty first part, which is not looked up: a button then gets an empty
        // caption and just the tooltip.
        const bool hasTip = parts.size() == 2 && !parts.at(1).isEmpty();
        if (hasTip)
            parts[1] = TextLokalizace(parts.at(1));
        const QString& text = parts.at(0);
        // Tested on the raw tag, since parts[0] already holds the looked-up text.
        const bool tipOnly = tag.startsWith(QLatin1String("TA"));

        if (kind == QLatin1String("Label")) {
            setCaption(c, kind, withSuffix(text, caption(c, kind), true));
        } else if (kind == QLatin1String("CommandButton")) {
            tipOnly ? c->setToolTip(text) : setCaption(c, kind, text);
        } else if (kind == QLatin1String("QuorixButton")) {
            tipOnly ? c->setToolTip(text) : setCaption(c, kind, text);
            const QChar letter = mnemonic(text);
            // The letter comes from the text even when that went into the tooltip, so such a
            // button has an accelerator too. 'z' is stored as "90", the code Qt gives for the Z
            // key. The button needs an object name by now, as an entry without one is never
            // matched.
            if (!letter.isNull())
                addKey(table, next, QString::number(letter.toUpper().unicode()), c->objectName());
        } else if (kind == QLatin1String("TabStrip")) {
            localiseTabs(tabBarOf(c));
        } else if (kind == QLatin1String("ComboBox")) {
            c->setToolTip(text);
        } else if (kind == QLatin1String("Frame") || kind == QLatin1String("OptionButton")
                   || kind == QLatin1String("CheckBox") || kind == QLatin1String("DorvuBrowseFolder")) {
            setCaption(c, kind, withSuffix(text, caption(c, kind), false));
        }

        // Runs for kinds without a branch above as well, so a text box or a picture label can
        // still have a tooltip.
        if (hasTip)
            c->setToolTip(withSuffix(parts.at(1), c->toolTip(), false));
    }

    lastTable() = table;
    storeWindowTable(window, table);
}

bool HorkaKlavesa(QWidget* window, int& keyCode, int shift)
{
    if (shift != 4 || !window)
        return false;
    // Each window answers with the accelerators it was localised with, so a dialog keeps its
    // keys after another window was localised over it.
    QList<HorkaKlavesaZaznam> table = HorkeKlavesyOkna(window);
    // A localised window has at least the blank entry, so the fallback serves just windows that
    // were never localised; one without accelerators does not borrow another window's.
    if (table.isEmpty())
        table = lastTable();
    // Taken once before the loop, so setting keyCode to 0 below does not stop later entries with
    // the same letter. All of them fire, and the last one focused keeps the focus.
    const QString code = QString::number(keyCode);
    bool fired = false;
    for (const HorkaKlavesaZaznam& e : std::as_const(table)) {
        if (e.kod != code || e.nazev.isEmpty())
            continue;
        // Buttons are found by object name, so names must be unique within the window.
        QWidget* control = window->findChild<QWidget*>(e.nazev);
        if (!control || !control->isVisible() || !control->isEnabled())
            continue;
        control->setFocus(Qt::ShortcutFocusReason);
        // Handled after the key-up has returned, as a keystroke would be.
        QPointer<QWidget> target(control);
        QMetaObject::invokeMethod(
            control,
            [target] {
                if (auto* b = qobject_cast<QuorixButton*>(target.data()))
                    b->AccessKeyEnter();
            },
            Qt::QueuedConnection);
        keyCode = 0;
        fired = true;
    }
    return fired;
}

void PripojeniHorkychKlaves(QWidget* window)
{
    new KeyPreview(window);
}

void ZavreniOkna(const QString& caption)
{
    // Hidden windows are in this list too. The search ends at the first match, so no pointer from
    // the list is used after close(), which may delete windows.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w->windowTitle() == caption) {
            w->close();
            return;
        }
    }
}
