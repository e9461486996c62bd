#pragma once
#include "core/Colours.h"
#include "core/MainWindowServices.h"
#include "mainwindow/NavigationNodes.h"
#include "mainwindow/RecipeGridModel.h"

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTableView;
class QTextEdit;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class NoticePanel;
class AssistantPanel;
#include <QTimer>
#include <functional>

// The main window: navigation tree, recipe grid, menus, toolbar, status bar and the shared documents.
// The other subsystems' windows reach it through MainWindowServices (registered while it exists).
class FMain : public QMainWindow, public MainWindowServices {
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
    void IkonaRazeni();
    int HledaniVGridu(const QString& text);
    void UlozeniRadku();
    void ObnoveniRadku();
    RecipeGridModel* grid() const { return m_model; }
    QTableView* gridView() const { return m_gridView; }
    int selectedRow() const override; // 1-based, 0 when none
    void selectRow(int row);
    QString selectedId() const override;
    QString aktualniFiltr() const { return m_aktualniFiltr; }

    // Marking.
    void OznacitRadek(int row);
    void OdznacitRadek(int row);
    void PrepnoutOznaceniVse();
    void OznacitVse();
    void OdznacitVse();
    void InvertovatOznaceni();
    void PrepnoutOznaceniNahoru(int row);
    void PrepnoutOznaceniDolu(int row);
    void RefresRadku(int row) override;
    void insertRecipeFirst(const QString& id) override;
    int pocetOznacenych() const { return m_pocetOznacenych; }
    void OznaceneRecepty() override;
    QStringList adresyOdkazu() override;

    // Recipe operations.
    void OtevreniReceptu();
    void OpravaReceptu();
    void NovyRecept();
    void ImportRTF();
    void ImportTXT();
    void ImportHTML();
    bool VymazatRecept() override;
    void RefresGridu();
    void ZobrazeniShowRecept();
    void NajitRecept();
    void ZobrazitVsechnyRecepty();
    // Selects tree node `index` and runs its click.
    void KlikUzlu(int index);
    QTreeWidget* strom() const { return m_tree; }
    int nodeIndex(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* node(int index) const;

    // Menus: the action of a menu or context-menu key ("MNovy", "MPopTisk", ...).
    QAction* menuAction(const QString& key) const { return m_actions.value(key); }
    // Carries out the command of a menu, context-menu or toolbar key; false when the key has none.
    bool runMenuCommand(const QString& key);
    void PripravaPopMenu();
    // Enables each command whose window exists and that has a recipe to act on.
    void updateCommandStates();
    QMenu* popMenu() const { return m_popMenu; }
    QToolBar* toolbar() const { return m_toolbar; }

    // Status bar panels 1-5.
    QString statusText(int panel) const override;
    void setStatusText(int panel, const QString& text) override;
    bool statusBold() const;
    QString indicatorIcon(int panel) const { return m_indicatorKeys.value(panel); }

    // Shared documents and the servings box.
    QTextEdit* FReceptPrint() const { return m_receptPrint; }
    QTextEdit* FNakupniListekPrint() const { return m_nakupniListek; }
    QTextEdit* FReceptExport() const { return m_receptExport; }
    QLineEdit* FTPocetPorci() const { return m_pocetPorci; }
    QLabel* FNadpis() const { return m_heading; }
    void setHeading(const QString& text) override;
    ColourHolders& barvy() override { return m_colours; }
    QTextDocument* sharedDocument(SharedDocument which) override;
    QWidget* ownerWidget() override { return this; }
    void applyColours();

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
    void buildTree();
    void setupGrid();
    void buildMenus();
    void buildPopMenu();
    void buildToolbar();
    void buildStatusBar();
    void setupServingsBox();
    void onNodeClicked(QTreeWidgetItem* item);
    void runNode(const NavigationNode& node);
    void showCount();
    void onHeaderClicked(int section);
    void onSelectionChanged();
    bool handleGridKey(int key, Qt::KeyboardModifiers modifiers);
    void handleTypeAhead(const QString& text, int key);
    void showPopMenu(const QPoint& globalPos, bool refocus);
    void documentChanged(bool basket);
    void servingsBoxLeft();
    void saveLayout();
    void markRow(int row, bool mark);
    void showMarkedCount();
    void bulkStart(const char* progressKey);
    void bulkEnd();
    int todayDayNumber() const;
    QAction* addMenuItem(QMenu* menu, const QString& key, const QString& caption, const QString& icon,
                         const QKeySequence& shortcut = QKeySequence());

    RecipeGridModel* m_model = nullptr;
    QTableView* m_gridView = nullptr;
    QTreeWidget* m_tree = nullptr;
    QSplitter* m_splitter = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_panels[6] = {};
    QHash<int, QString> m_indicatorKeys;
    QTextEdit* m_receptPrint = nullptr;
    QTextEdit* m_nakupniListek = nullptr;
    QTextEdit* m_receptExport = nullptr;
    QLineEdit* m_pocetPorci = nullptr;
    QToolBar* m_toolbar = nullptr;
    QMenu* m_popMenu = nullptr;
    QHash<QString, QAction*> m_actions;
    QVector<NavigationNode> m_nodeDefs;
    QVector<QTreeWidgetItem*> m_nodes; // index 0 unused
    ColourHolders m_colours;

    QString m_aktualniFiltr;
    int m_ulozenyRadek = 0;
    bool m_automatickyVyber = false;
    QString m_rychleHledani;
    int m_pocetOznacenych = 0;
    QString m_bulkSavedText;
    bool m_closing = false;
    bool m_shownOnce = false;
    bool m_checkDone = false;
    NoticePanel* m_notice = nullptr;
    AssistantPanel* m_assistant = nullptr;
    QTimer m_checkTimer;
};
