// What a screen reader hears: every focusable control of every window and dialog has a name of
// its own in Qt's accessibility tree (the tree the desktop's screen reader reads), not an empty
// one, one or two characters, or its own value. The counts per window are printed.
#include "MainWindowFixture.h"

#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "capture/CaptureWindowSetup.h"
#include "exchange/ExchangeWindowSetup.h"
#include "mainwindow/FSplash.h"
#include "mainwindow/MainWindowSetup.h"
#include "mainwindow/RecipeGridModel.h"
#include "menuplanner/MenuWindowSetup.h"
#include "online/OnlineWindowSetup.h"
#include "printing/FPreview.h"
#include "printing/PrintingWindowSetup.h"
#include "recipes/RecipeWindowSetup.h"
#include "recipes/SearchWindowSetup.h"
#include "settings/SettingsWindowSetup.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QApplication>
#include <QSet>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <iostream>

namespace {
struct Heard {
    int controls = 0;
    QStringList nameless; // "object (role): name"
    QSet<const QObject*> seen;
};

QString describe(QAccessibleInterface* a, const QString& name)
{
    QObject* o = a->object();
    const QString who = o ? (o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName())
                          : QStringLiteral("?");
    return QStringLiteral("%1 (role %2): \"%3\"").arg(who).arg(int(a->role())).arg(name);
}

bool saysSomething(const QString& text)
{
    int letters = 0;
    for (const QChar c : text)
        letters += c.isLetter() ? 1 : 0;
    return letters >= 2;
}

// A name says what the control is: more than two characters, and not just what it holds.
bool meaningful(const QString& name, const QString& value)
{
    const QString n = name.trimmed();
    if (n.size() <= 2)
        return false;
    if (!saysSomething(n))
        return false;
    return value.trimmed().isEmpty() || n != value.trimmed();
}

// Every focusable control under `a`. Item views are judged as one control; their cells are
// judged apart (the grid's test below), as a screen reader reads them on their own.
void listen(QAccessibleInterface* a, Heard& heard, int depth = 0)
{
    if (!a || depth > 40)
        return;
    const QAccessible::State state = a->state();
    // A control the window hides itself is not in reach; one on a page not shown yet is.
    const auto* widget = a->object() && a->object()->isWidgetType() ? static_cast<QWidget*>(a->object()) : nullptr;
    if (widget && widget->isHidden() && !widget->isWindow() && !qobject_cast<QStackedWidget*>(widget->parentWidget()))
        return;
    // A control reached by Tab; text that only the mouse selects is read as text.
    if (widget && state.focusable && (widget->focusPolicy() & Qt::TabFocus) && !heard.seen.contains(widget)) {
        heard.seen.insert(widget);
        ++heard.controls;
        const QString name = a->text(QAccessible::Name);
        // An item view's value is its name again in Qt; its items are its value.
        const bool view = a->tableInterface() || a->role() == QAccessible::List || a->role() == QAccessible::Tree;
        if (!meaningful(name, view ? QString() : a->text(QAccessible::Value)))
            heard.nameless << describe(a, name);
        else if (qEnvironmentVariableIsSet("MORVELINA_ACCESSIBLE_NAMES"))
            std::cout << "    " << describe(a, name).toStdString() << std::endl;
    }
    if (a->tableInterface() || a->role() == QAccessible::List || a->role() == QAccessible::Tree
        || a->role() == QAccessible::Table || a->role() == QAccessible::ComboBox)
        return;
    for (int i = 0; i < a->childCount(); ++i)
        listen(a->child(i), heard, depth + 1);
}

// Listens to `window`, and with `next` to each of its steps, clicking `next` while it can.
Heard listenTo(QWidget* window, const char* next = nullptr)
{
    Heard heard;
    listen(QAccessible::queryAccessibleInterface(window), heard);
    auto* button = next ? window->findChild<QAbstractButton*>(QLatin1String(next)) : nullptr;
    for (int step = 0; button && button->isEnabled() && button->isVisible() && step < 8; ++step) {
        button->click();
        QApplication::processEvents();
        listen(QAccessible::queryAccessibleInterface(window), heard);
    }
    return heard;
}

QWidget* shown(const QString& name)
{
    if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible() && (name.isEmpty() || m->objectName() == name))
        return m;
    if (name.isEmpty())
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name)
            return w;
    return nullptr;
}

// Runs `open`; once the window `name` (or, with no name, the modal window) shows, listens to it
// and closes it, which also ends a modal window's loop.
bool heardWhileOpen(const std::function<void()>& open, const QString& name, const char* next, Heard& heard)
{
    bool done = false;
    bool found = false;
    QTimer poll;
    poll.setInterval(10);
    QElapsedTimer started;
    started.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* window = shown(name);
        if (!window) {
            if (started.elapsed() > 10000) {
                poll.stop();
                if (QWidget* other = QApplication::activeModalWidget()) // a message instead of the window
                    other->hide();
                done = true;
            }
            return;
        }
        poll.stop();
        found = true;
        QApplication::processEvents();
        heard = listenTo(window, next);
        window->close();
        if (window->isVisible())
            window->hide();
        done = true;
    });
    poll.start();
    open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 12000));
    return found;
}

class AccessibleNames : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The mail windows open only with a mail address and server set.
        Konfigurace(16) = QStringLiteral("127.0.0.1");
        Konfigurace(17) = QStringLiteral("jana@kucharka.example");
        RegistraceHlavnihoOknaProgramu();
        RegistraceOknaReceptu();
        RegistraceOkenHledani();
        RegistraceOkenNastaveni();
        RegistraceOkenVymeny();
        RegistraceOknaMenu();
        RegistraceOkenOnline();
        RegistraceOknaZachyceni();
        RegistraceOkenTisku();
        Okna::registrovat(QStringLiteral("FSplash.about"), [this](const QString&) { FSplash::showAbout(w); });
    }
    void TearDown() override
    {
        Okna::zavritVse({"FRead",        "FSearch",      "FShowRecept", "FJednotky",   "FMenu",           "FShopping",
                         "FSetings",     "FImport",      "FWeb",        "FPrint",      "FEditorSestav",   "FPreview",
                         "FChybyNamety", "FAktualizace", "FExportMail", "FSendRecept", "FImportInternet", "FBMI",
                         "FAlkoholTest", "FEcka",        "FProgress"});
        MainWindowFixture::TearDown();
    }
};
}

TEST_F(AccessibleNames, EveryFocusableControlOfEveryWindowHasAName)
{
    w->resize(1200, 760);
    VybraneID() = QStringLiteral("R01");
    auto opens = [](const char* entry, const char* argument = "") {
        return [entry, argument] { Okna::otevrit(QString::fromLatin1(entry), QString::fromUtf8(argument)); };
    };
    struct Case {
        const char* window;
        std::function<void()> open; // empty: the main window, open already
        const char* name;           // the window's object name; "" for the modal window
        const char* next = nullptr; // the button that leads through the window's steps
    };
    const Case cases[] = {
        {"main window", {}, "FMain"},
        {"recipe view", opens("FRead.view"), "FRead"},
        {"recipe edit", opens("FRead.edit"), "FRead"},
        {"new recipe", opens("FRead.new"), "FRead"},
        {"search window", opens("FSearch"), "FSearch"},
        {"full-screen view and timer", opens("FShowRecept"), "FShowRecept"},
        {"unit converter", opens("FJednotky", "250 g"), "FJednotky"},
        {"menu planner, every step", opens("FMenu"), "FMenu", "FBDalsi"},
        {"shopping list", opens("FShopping"), "FShopping"},
        {"settings", opens("FSetings"), "FSetings"},
        {"import wizard", opens("FImport"), "FImport"},
        {"capture window", opens("FWeb"), "FWeb"},
        {"print queue", opens("FPrint"), "FPrint"},
        {"layout editor", opens("FEditorSestav"), "FEditorSestav"},
        {"print preview", [] { FPreview::zobrazit(); }, "FPreview"},
        {"help", opens("Napoveda", "uvod.htm#"), "FNapoveda"},
        {"about", opens("FSplash.about"), ""},
        {"faults and ideas", opens("FChybyNamety"), "FChybyNamety"},
        {"update", opens("FAktualizace"), "FAktualizace"},
        {"send recipe", opens("FSendRecept"), "FSendRecept"},
        {"internet import", opens("FImportInternet"), "FImportInternet"},
        {"body mass", opens("FBMI"), "FBMI"},
        {"alcohol", opens("FAlkoholTest"), "FAlkoholTest"},
        {"additives", opens("FEcka"), "FEcka"},
    };
    int nameless = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        Heard heard;
        if (c.open) {
            if (!heardWhileOpen(c.open, QString::fromLatin1(c.name), c.next, heard)) {
                ADD_FAILURE() << c.window << " did not open";
                continue;
            }
        } else {
            heard = listenTo(w);
        }
        nameless += int(heard.nameless.size());
        std::cout << "[ accessible ] " << c.window << ": " << heard.controls << " controls, " << heard.nameless.size()
                  << " without a name" << std::endl;
        EXPECT_EQ(heard.nameless.join(QLatin1Char('\n')).toStdString(), "");
    }
    std::cout << "[ accessible ] all windows: " << nameless << " without a name" << std::endl;
}

// The grid reads as the user sees it: the columns shown, each cell's text, and an icon's meaning.
TEST_F(AccessibleNames, GridCellsSayWhatTheyShow)
{
    auto* view = w->findChild<QTableView*>(QStringLiteral("FGrid"));
    ASSERT_TRUE(view);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(view);
    ASSERT_TRUE(grid);
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_TRUE(table);
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        if (QAccessibleInterface* cell = table->cellAt(0, c); cell && cell->tableCellInterface())
            for (QAccessibleInterface* h : cell->tableCellInterface()->columnHeaderCells())
                headers << h->text(QAccessible::Name);
    const std::string shownHeaders = headers.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(headers.contains(QStringLiteral("Hodnocení"))) << shownHeaders;

    // Each cell of the first rows reads its text; an icon cell says what its icon means.
    const int rows = std::min(table->rowCount(), 10);
    ASSERT_GE(rows, 5);
    QStringList names;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < table->columnCount(); ++c) {
            QAccessibleInterface* cell = table->cellAt(r, c);
            ASSERT_TRUE(cell);
            const QString name = cell->text(QAccessible::Name);
            names << name;
            const int column = view->horizontalHeader()->logicalIndex(c); // the model's column
            const QModelIndex index = view->model()->index(r, column);
            if (RecipeGridModel::isIconColumn(column + 1)) {
                if (!view->model()->data(index, Qt::DecorationRole).isNull()) {
                    EXPECT_TRUE(saysSomething(name)) << "row " << r << " column " << column;
                }
            } else {
                EXPECT_EQ(name, view->model()->data(index, Qt::DisplayRole).toString());
            }
        }
    const std::string all = names.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Bramborová polévka"))) << all;
    EXPECT_TRUE(names.contains(QStringLiteral("Hodnocení: 3 z 3"))) << all;
    EXPECT_TRUE(names.contains(QStringLiteral("Původ: Vlastní recept"))) << all;
    EXPECT_TRUE(names.contains(QStringLiteral("Vyzkoušeno"))) << all;
}
