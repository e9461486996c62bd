// What a screen reader hears: every focusable control and every button of every window and
// dialog has a name of its own in Qt's accessibility tree (the tree the desktop's screen reader reads), not an empty
// one, one or two characters, or its own value. The counts per window are printed.
#include "MainWindowFixture.h"

#include "app/AllWindows.h"
#include "core/PhoneRequest.h"
#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "mainwindow/FSplash.h"
#include "mainwindow/RecipeGridModel.h"
#include "phone/FNaMobil.h"
#include "printing/FPreview.h"
#include "support/LocalPort.h"
#include "toolkit/TableView.h"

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
    // A button counts even when Tab passes it by: the mouse and the screen reader's review reach it.
    const bool button = widget && qobject_cast<const QAbstractButton*>(widget) && widget->isVisible();
    if (widget && ((state.focusable && (widget->focusPolicy() & Qt::TabFocus)) || button) && !heard.seen.contains(widget)) {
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
        RegisterAllWindows();
        // "Na mobil" serves on 127.0.0.1 only.
        FNaMobil::setZdrojAdres([] { return QStringList{QStringLiteral("127.0.0.1")}; });
        const auto from = static_cast<quint16>(std::max(1024, FreeLocalPort()));
        FNaMobil::setServerParametry({}, {}, from, static_cast<quint16>(std::min(65535, from + 30)));
        Okna::registrovat(QStringLiteral("FSplash.about"), [this](const QString&) { FSplash::showAbout(w); });
    }
    void TearDown() override
    {
        Okna::zavritVse({"FRead",        "FSearch",      "FShowRecept", "FJednotky",   "FMenu",           "FShopping",
                         "FSetings",     "FImport",      "FWeb",        "FPrint",      "FEditorSestav",   "FPreview",
                         "FChybyNamety", "FAktualizace", "FExportMail", "FSendRecept", "FImportInternet", "FBMI",
                         "FAlkoholTest", "FEcka",        "FProgress",   "FNaMobil"});
        FNaMobil::setZdrojAdres({});
        FNaMobil::setServerParametry({}, {});
        MainWindowFixture::TearDown();
    }
};
}

TEST_F(AccessibleNames, EveryFocusableControlOfEveryWindowHasAName)
{
    w->resize(1200, 760);
    VybraneID() = QStringLiteral("R01");
    QSet<QString> reached; // the registry's names the cases open
    auto opens = [&reached](const char* entry, const QString& argument = QString()) {
        return [entry, argument, &reached] {
            reached.insert(QString::fromLatin1(entry));
            Okna::otevrit(QString::fromLatin1(entry), argument);
        };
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
        {"unit converter", opens("FJednotky", QStringLiteral("250 g")), "FJednotky"},
        {"menu planner, every step", opens("FMenu"), "FMenu", "FBDalsi"},
        {"shopping list", opens("FShopping"), "FShopping"},
        {"settings", opens("FSetings"), "FSetings"},
        {"import wizard", opens("FImport"), "FImport"},
        {"capture window", opens("FWeb"), "FWeb"},
        {"print queue", opens("FPrint"), "FPrint"},
        {"layout editor", opens("FEditorSestav"), "FEditorSestav"},
        {"print preview", [] { FPreview::zobrazit(); }, "FPreview"},
        {"help", opens("Napoveda", QStringLiteral("uvod.htm#")), "FNapoveda"},
        {"about", opens("FSplash.about"), ""},
        {"faults and ideas", opens("FChybyNamety"), "FChybyNamety"},
        {"update", opens("FAktualizace"), "FAktualizace"},
        {"send recipe", opens("FSendRecept"), "FSendRecept"},
        {"internet import", opens("FImportInternet"), "FImportInternet"},
        {"body mass", opens("FBMI"), "FBMI"},
        {"alcohol", opens("FAlkoholTest"), "FAlkoholTest"},
        {"additives", opens("FEcka"), "FEcka"},
        {"on the phone", opens("FNaMobil", ZadaniReceptu(QStringLiteral("R01"))), "FNaMobil"},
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

    // Every window the program registers is heard above; these open a window heard there.
    const QStringList elsewhere = {
        QStringLiteral("FImportSouboru"), // the import wizard, started on a file
        QStringLiteral("FExportMail"),    // no controls: a progress window that mails a package
    };
    for (const QString& name : Okna::registeredNames()) {
        if (name.size() > 1 && name.at(0) == QLatin1Char('F') && name.at(1).isUpper()) {
            EXPECT_TRUE(reached.contains(name) || elsewhere.contains(name)) << name.toStdString() << " is not heard";
        }
    }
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
            const int column = static_cast<TableView*>(view)->shownColumns().at(c); // the model's column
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

// The grid's hidden columns (internal IDs, the marks) are not in the tree: the table has the
// shown columns only, every child is found again by its number and by its place, and the cell
// that has the focus is the one its number names.
TEST_F(AccessibleNames, GridHidesItsHiddenColumns)
{
    auto* view = w->findChild<QTableView*>(QStringLiteral("FGrid"));
    ASSERT_TRUE(view);
    const QAbstractItemModel* model = view->model();
    ASSERT_GE(model->rowCount(), 5);
    QStringList ids; // what the hidden columns hold: the recipes' IDs
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (const QString text = model->data(model->index(r, c)).toString(); view->isColumnHidden(c) && text.size() > 1)
                ids << text;
    ASSERT_TRUE(ids.contains(QStringLiteral("R01"))) << ids.join(QLatin1Char(',')).toStdString();
    int shown = 0;
    for (int c = 0; c < model->columnCount(); ++c)
        shown += view->isColumnHidden(c) ? 0 : 1;

    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(view);
    ASSERT_TRUE(grid && grid->tableInterface());
    QAccessibleTableInterface* table = grid->tableInterface();
    EXPECT_EQ(table->columnCount(), shown);
    EXPECT_EQ(table->rowCount(), model->rowCount());
    EXPECT_EQ(grid->childCount(), (model->rowCount() + 1) * shown); // a row of column headers first

    QStringList headers;
    QStringList heardIds;
    for (int i = 0; i < grid->childCount(); ++i) {
        QAccessibleInterface* child = grid->child(i);
        ASSERT_TRUE(child) << "child " << i;
        ASSERT_EQ(grid->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), grid);
        const QString name = child->text(QAccessible::Name);
        if (child->role() == QAccessible::ColumnHeader) {
            headers << name;
            continue;
        }
        ASSERT_EQ(child->role(), QAccessible::Cell) << "child " << i;
        QAccessibleTableCellInterface* cell = child->tableCellInterface();
        ASSERT_TRUE(cell);
        ASSERT_EQ(table->cellAt(cell->rowIndex(), cell->columnIndex()), child) << "child " << i;
        EXPECT_EQ(cell->table(), grid);
        const QList<QAccessibleInterface*> header = cell->columnHeaderCells();
        ASSERT_EQ(header.size(), 1);
        EXPECT_EQ(grid->indexOfChild(header.first()), cell->columnIndex());
        if (ids.contains(name))
            heardIds << name;
    }
    EXPECT_EQ(headers.size(), shown);
    EXPECT_FALSE(headers.contains(QStringLiteral("ID"))) << headers.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(headers.contains(QStringLiteral("Vyber"))) << headers.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(headers.contains(QStringLiteral("Hodnocení"))) << headers.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(heardIds.isEmpty()) << heardIds.join(QLatin1Char(',')).toStdString();
    for (int c = 0; c < table->columnCount(); ++c)
        EXPECT_NE(table->columnDescription(c), QStringLiteral("ID"));

    // A column hidden later leaves the tree too; the cells after it move up a place.
    const QString second = table->cellAt(0, 1)->text(QAccessible::Name);
    const int first = static_cast<TableView*>(view)->shownColumns().first();
    view->setColumnHidden(first, true);
    EXPECT_EQ(table->columnCount(), shown - 1);
    EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), second);
    EXPECT_EQ(grid->indexOfChild(table->cellAt(0, 0)), shown - 1); // right after the headers
    view->setColumnHidden(first, false);
    EXPECT_EQ(table->columnCount(), shown);

    // Moving to a row tells the screen reader the cell it reads next, numbered as the tree is
    // (the number the view's focus event carries).
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    const QModelIndex current = view->currentIndex();
    ASSERT_TRUE(current.isValid());
    QAccessibleInterface* focused = grid->child(static_cast<TableView*>(view)->accessibleChild(current));
    ASSERT_TRUE(focused && focused->tableCellInterface());
    EXPECT_EQ(focused->tableCellInterface()->rowIndex(), current.row());
    EXPECT_EQ(focused->text(QAccessible::Name), model->data(current).toString());
    EXPECT_TRUE(focused->state().focused);
    EXPECT_EQ(grid->focusChild(), focused);
}
