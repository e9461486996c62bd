#pragma once
#include "mainwindow/NavigationNodes.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

class MainWindowCommands;
class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

// The main window's commands. One table (MainCommands.cpp) lists every command: its key (the
// action's object name: "MNovy" in the menu bar, "MPopZobrazit" in the context menu,
// "SmartButNovy" on the toolbar), the language key of its text, its picture key, its shortcut,
// the window or command it needs registered, whether it acts on the selected recipe, and its
// handler. Each row becomes one QAction; the menu bar, the context menu and the toolbar place
// those actions (the marking commands sit in both menus as the same actions).
class MainCommands : public QObject {
    Q_OBJECT
public:
    // Where a command's action sits: the toolbar's show their text as a tooltip, and after a
    // command of the context menu or the toolbar the keyboard is back on the grid.
    enum class Place { MenuBar, ContextMenu, Toolbar };
    struct Command {
        QString key;
        QString text; // as shown: the language text (or a node caption), with "..." where it opens a window
        QString icon; // picture key for Ikona(), "" for none
        QKeySequence shortcut;
        QString window;        // registered window or command it needs, "" for none
        bool onRecipe = false; // disabled while no recipe is selected
        bool checkable = false;
        std::function<bool()> run; // false when it did nothing
        Place place = Place::MenuBar;
    };

    // Makes the actions of the table; `nodes` are the navigation tree's (for the category menu).
    MainCommands(MainWindowCommands* window, const QVector<NavigationNode>& nodes);

    QAction* action(const QString& key) const { return m_actions.value(key); }
    // Carries out the command of a key; false when the key has none or it did nothing.
    bool run(const QString& key);
    // Enables each command whose window exists and that has a recipe to act on.
    void updateStates(bool hasRecipe);

    void fillMenuBar(QMenuBar* bar);
    QMenu* makePopMenu(QWidget* parent);
    void fillToolbar(QToolBar* toolbar);

private:
    void add(Command command);
    QMenu* addMenu(QMenu* parent, const char* name, const QString& text, const char* icon);
    void place(QMenu* menu, std::initializer_list<const char*> keys); // "-" is a separator

    MainWindowCommands* m_window;
    QVector<NavigationNode> m_nodes;
    Place m_adding = Place::MenuBar; // the table's section being added
    QHash<QString, Command> m_commands;
    QHash<QString, QAction*> m_actions;
};
