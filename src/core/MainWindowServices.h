#pragma once
#include "core/Colours.h"

#include <QString>
#include <QStringList>
#include <functional>

struct SearchNode;
class QTextDocument;
class QWidget;

// What the windows of the other subsystems use of the main window. The main window implements
// it and registers itself while it exists, so that a window reaches it without including it
// (windows are opened through the window registry, core/WindowRegistry.h):
//
//   if (MainWindowServices* main = MainWindow())
//       main->RefresRadku(main->selectedRow());
//
// MainWindow() is nullptr when there is no main window (start-up, tests of a single window).
class MainWindowServices {
public:
    // The three hidden documents the main window owns for the others.
    enum class SharedDocument {
        ReceptPrint,        // FReceptPrint: the print document
        NakupniListekPrint, // FNakupniListekPrint: the shopping basket, plain lines
        ReceptExport,       // FReceptExport: the RTF export's working document
    };

    virtual ~MainWindowServices() = default;

    // The main window as the owner of other windows and dialogs.
    virtual QWidget* ownerWidget() = 0;
    virtual ColourHolders& colours() = 0;
    // Takes the colours of the settings loaded last (own or the system's) into the colour
    // holders, the heading and the grid at once. The other windows read the holders when
    // they are shown or a field takes the focus.
    virtual void applyColours() = 0;
    // Takes the other settings the main window shows (the toolbar's icon size, the servings box,
    // the assistant at start-up) from the settings loaded last, after the settings were saved.
    virtual void applySettings() = 0;

    // The recipe grid (rows are 1-based).
    // Lists the recipes of a condition on table Recepty (without WHERE), sorted by a column key.
    virtual void NacteniReceptuDoGridu(const QString& condition, const QString& sortColumn) = 0;
    // The same for a search tree.
    virtual void NacteniReceptuDoGridu(const SearchNode& search, const QString& sortColumn) = 0;
    // Reads the row's recipe again from the database.
    virtual void RefresRadku(int row) = 0;
    // Lists the recipes of the current condition again, as after recipes were added.
    virtual void RefresGridu() = 0;
    // Puts a recipe just saved as new into a row 1 of its own, whatever the grid's filter and
    // order, and selects it.
    virtual void insertRecipeFirst(const QString& id) = 0;
    virtual int selectedRow() const = 0; // 0 when none
    virtual QString selectedId() const = 0;
    // The picked-recipe queue VybraneID (core/PickedRecipes.h) from the marked rows, or the
    // selected row when none is marked.
    virtual void OznaceneRecepty() = 0;
    // Deletes the recipes of VybraneID after asking, and takes them out of the grid.
    virtual bool VymazatRecept() = 0;

    // The heading above the grid and the status bar's panels 1-5.
    virtual void setHeading(const QString& text) = 0;
    virtual QString statusText(int panel) const = 0;
    virtual void setStatusText(int panel, const QString& text) = 0;

    virtual QTextDocument* sharedDocument(SharedDocument which) = 0;

    // The addresses of the web links of table Web (those with a name and an address), in ID order.
    virtual QStringList linkAddresses() = 0;
};

// The registered main window, or nullptr.
MainWindowServices* MainWindow();
void RegisterMainWindow(MainWindowServices* main);

// Runs `work` that holds the window for a while (a long statement on the window's thread) with
// `text` in the status line and a wait cursor; the line's earlier text comes back after.
void RunWithStatusText(const QString& text, const std::function<void()>& work);
