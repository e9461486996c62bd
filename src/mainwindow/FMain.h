#pragma once
#include "core/Colours.h"
#include "core/MainWindowServices.h"
#include "mainwindow/MainWindowCommands.h"
#include "mainwindow/GridController.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/NavigationTree.h"
#include "mainwindow/RecipeGridModel.h"
#include "mainwindow/StatusPanels.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>

class AssistantPanel;
class GridColumns;
class NoticePanel;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class RichDocument;
class SharedDocuments;
class QSplitter;
class QTableView;
class QTextEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The main window: navigation tree, recipe grid, menus, toolbar, status bar and the shared
// documents. Its pieces live apart: the commands (MainCommands), the tree (NavigationTree), the
// grid's marking, type-ahead and remembered row (GridController), the status bar (StatusPanels)
// and the stored layout (LayoutStore); this class builds the window and ties them together.
// The other subsystems' windows reach it through MainWindowServices (registered while it exists),
// its own pieces through MainWindowCommands.
class FMain : public QMainWindow, public MainWindowCommands {
    Q_OBJECT
public:
    explicit FMain(QWidget* parent = nullptr);
    ~FMain() override;

    // The one main window; created on first use.
    static FMain* instance();
    static bool exists();
    static void destroy();

    // Recipe list and grid.
    void NacteniReceptuDoGridu(const QString& condition, const QString& sortColumn) override;
    void NacteniReceptuDoGridu(const SearchNode& search, const QString& sortColumn) override;
    void IkonaRazeni();
    int HledaniVGridu(const QString& text) { return m_grid->HledaniVGridu(text); }
    void UlozeniRadku() { m_grid->UlozeniRadku(); }
    void ObnoveniRadku() { m_grid->ObnoveniRadku(); }
    RecipeGridModel* grid() const { return m_model; }
    QTableView* gridView() const override { return m_gridView; }
    int selectedRow() const override { return m_grid->selectedRow(); } // 1-based, 0 when none
    void selectRow(int row) { m_grid->selectRow(row); }
    QString selectedId() const override { return m_grid->selectedId(); }
    QString aktualniFiltr() const { return SqlOf(m_aktualniFiltr); }

    // Marking.
    void OznacitRadek(int row) override { m_grid->OznacitRadek(row); }
    void OdznacitRadek(int row) override { m_grid->OdznacitRadek(row); }
    void PrepnoutOznaceniVse() { m_grid->PrepnoutOznaceniVse(); }
    void OznacitVse() override { m_grid->OznacitVse(); }
    void OdznacitVse() override { m_grid->OdznacitVse(); }
    void InvertovatOznaceni() override { m_grid->InvertovatOznaceni(); }
    void PrepnoutOznaceniNahoru(int row) { m_grid->PrepnoutOznaceniNahoru(row); }
    void PrepnoutOznaceniDolu(int row) { m_grid->PrepnoutOznaceniDolu(row); }
    void RefresRadku(int row) override;
    void insertRecipeFirst(const QString& id) override;
    int pocetOznacenych() const { return m_grid->pocetOznacenych(); }
    void OznaceneRecepty() override { m_grid->OznaceneRecepty(); }
    QStringList linkAddresses() override;

    // Recipe operations.
    void OtevreniReceptu() override;
    void OpravaReceptu() override;
    void NovyRecept() override;
    void ImportRTF() override;
    void ImportTXT() override;
    void ImportHTML() override;
    bool VymazatRecept() override;
    void RefresGridu() override;
    void ZobrazeniShowRecept() override;
    void NajitRecept() override { KlikUzlu(81); }
    void ZobrazitVsechnyRecepty() { KlikUzlu(1); }
    // Selects tree node `index` and runs its click.
    void KlikUzlu(int index) override { m_tree->click(index); }
    QTreeWidget* strom() const { return m_tree->widget(); }
    int nodeIndex(const QTreeWidgetItem* item) const { return m_tree->nodeIndex(item); }
    QTreeWidgetItem* node(int index) const { return m_tree->item(index); }

    // Menus: the action of a menu, context-menu or toolbar key ("MNovy", "MPopTisk", ...).
    QAction* menuAction(const QString& key) const { return m_commands->action(key); }
    // Carries out the command of a menu, context-menu or toolbar key; false when the key has none.
    bool runMenuCommand(const QString& key) override { return m_commands->run(key); }
    // Ticks the context menu's marks of the selected recipe.
    void PripravaPopMenu();
    // Enables each command whose window exists and that has a recipe to act on.
    void updateCommandStates();
    QMenu* popMenu() const { return m_popMenu; }
    QToolBar* toolbar() const { return m_toolbar; }

    // Status bar panels 1-5.
    QString statusText(int panel) const override { return m_status->text(panel); }
    void setStatusText(int panel, const QString& text) override { m_status->setText(panel, text); }
    bool statusBold() const { return m_status->bold(); }
    QString indicatorIcon(int panel) const { return m_status->indicator(panel); }

    // Shared documents and the servings box.
    RichDocument* FReceptPrint() const;
    RichDocument* FNakupniListekPrint() const;
    QTextEdit* FReceptExport() const { return m_receptExport; }
    QTextDocument* sharedDocument(SharedDocument which) override;
    QLineEdit* FTPocetPorci() const { return m_pocetPorci; }
    QLabel* servingsLabel() const { return m_porciLabel; }
    GridColumns* gridColumns() const { return m_columns; }
    QLabel* FNadpis() const { return m_heading; }
    void setHeading(const QString& text) override;
    ColourHolders& colours() override { return m_colours; }
    void applyColours() override;
    void applySettings() override;
    QWidget* ownerWidget() override { return this; }

    // Tree width in twips, as stored in the settings.
    int treeWidthTwips() const;

    // The start-up look at the web site, and the panels that slide in.
    void KontrolaAktualizace();
    QTimer* updateCheckTimer() { return &m_checkTimer; }
    NoticePanel* notice() const { return m_notice; }
    AssistantPanel* assistant() const { return m_assistant; }
    // Tests replace the online test.
    static void setOnlineTest(std::function<bool()> online);
    // True once the last check has finished (with or without a notice).
    bool updateCheckDone() const { return m_checkDone; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupGrid();
    void buildToolbar();
    void setupServingsBox();
    void runNode(const NavigationNode& node);
    void showCount();
    void onHeaderClicked(int section);
    void onSelectionChanged();
    // The grid's command keys (the marking keys go to the grid's controller).
    bool handleGridKey(int key, Qt::KeyboardModifiers modifiers);
    void showPopMenu(const QPoint& globalPos, bool refocus);
    void documentChanged(bool basket);
    void servingsBoxLeft();
    void saveLayout();
    int todayDayNumber() const;

    RecipeGridModel* m_model = nullptr;
    QTableView* m_gridView = nullptr;
    NavigationTree* m_tree = nullptr;
    GridController* m_grid = nullptr;
    StatusPanels* m_status = nullptr;
    MainCommands* m_commands = nullptr;
    class SyncSchedule* m_sync = nullptr;
    QSplitter* m_splitter = nullptr;
    QLabel* m_heading = nullptr;
    SharedDocuments* m_documents = nullptr;
    QTextEdit* m_receptExport = nullptr;
    QLineEdit* m_pocetPorci = nullptr;
    GridColumns* m_columns = nullptr;
    QLabel* m_porciLabel = nullptr;    // says what the servings box holds
    QList<QAction*> m_servingsActions; // the label and the box on the toolbar
    QToolBar* m_toolbar = nullptr;
    QMenu* m_popMenu = nullptr;
    ColourHolders m_colours;

    SearchNode m_aktualniFiltr;
    bool m_closing = false;
    bool m_shownOnce = false;
    bool m_checkDone = false;
    NoticePanel* m_notice = nullptr;
    AssistantPanel* m_assistant = nullptr;
    QTimer m_checkTimer;
};
