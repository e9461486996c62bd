/*
 * Builds the main window and ties its parts together. A node activated in the tree becomes a
 * command in runNode, which loads a list into the grid or opens another window, and the recipe
 * operations hand the selected id to other windows through the shared VybraneID. Construction
 * order matters: the toolbar takes the servings widgets and the commands made before it. Closing
 * raises m_closing first, and the update check, which waits on a timer and a background download,
 * tests that flag before it acts.
 */
#include "mainwindow/FMain.h"
#include "mainwindow/SyncCommand.h"
#include "sync/SyncSettings.h"

#include "core/AppConfig.h"
#include "core/Colours.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Online.h"
#include "core/PickedRecipes.h"
#include "core/ProgramFolder.h"
#include "core/RecipeRecords.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "mainwindow/EmptyListNote.h"
#include "mainwindow/PrijemSouboru.h"
#include "mainwindow/GridColumns.h"
#include "mainwindow/GridIconDelegate.h"
#include "mainwindow/LayoutStore.h"
#include "mainwindow/PaneKeys.h"
#include "mainwindow/SharedDocuments.h"
#include "printing/RichDocument.h"
#include "mainwindow/RecipeFlags.h"
#include "mainwindow/SlidingPanels.h"
#include "mainwindow/UpdateCheck.h"
#include "toolkit/IconMap.h"
#include "toolkit/TableView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFutureWatcher>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

using LayoutStore::pixelsToTwips;
using LayoutStore::twipsToPixels;

namespace {
// Returns the pointer by reference, so instance, destroy and the destructor all read and change
// the same static variable.
FMain*& theWindow()
{
    static FMain* w = nullptr;
    return w;
}

// The windows the main window closes at shutdown, in this order.
const QStringList kUnloadOrder = {"FEditorSestav", "FPolozky",  "FRead",       "FSearch",         "FPreview",
                                  "FPrint",        "FShopping", "FWeb",        "FMenu",           "FImport",
                                  "FShowRecept",   "FSetings",  "FBMI",        "FAlkoholTest",    "FChybyNamety",
                                  "FAktualizace",  "FProgress", "FExportMail", "FImportInternet", "FUpdateDatabase",
                                  "FEcka",         "FJednotky", "FSendRecept"};

// The test KontrolaAktualizace asks before it downloads. It is held in a variable so that
// setOnlineTest can put another in its place.
std::function<bool()>& onlineTest()
{
    static std::function<bool()> test = JePripojeno;
    return test;
}
}

void FMain::setOnlineTest(std::function<bool()> online)
{
    // An empty function brings back JePripojeno, so the stored test can be called without checking
    // it first.
    onlineTest() = online ? std::move(online) : std::function<bool()>(JePripojeno);
}

// Makes the window on the first call. The pointer is set only after the constructor has returned,
// so nothing run by the constructor may call instance: it would start building a second window.
FMain* FMain::instance()
{
    if (!theWindow())
        theWindow() = new FMain;
    return theWindow();
}

bool FMain::exists()
{
    return theWindow() != nullptr;
}

// The destructor already clears the pointer when it belongs to this window. Deleting a null
// pointer does nothing, so a call without a window is harmless.
void FMain::destroy()
{
    delete theWindow();
    theWindow() = nullptr;
}

FMain::FMain(QWidget* parent) : QMainWindow(parent)
{
    PripravaMotivuIkon();
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Morvelina"));
    setWindowIcon(Ikona(QStringLiteral("Morvelina")));
    // Closing only hides the window; the object lives on until destroy deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Okna::registrovat(QStringLiteral("Pomocnik"), [this](const QString&) {
        if (m_assistant)
            m_assistant->SpusteniPomocnika();
    });

    // The holders ending in S keep the desktop's colours as they are at construction. applyColours
    // copies from them when the system colours are chosen, so switching back from custom colours
    // needs no new look at the palette.
    m_colours.FCButtonShadowS = palette().color(QPalette::Mid);
    m_colours.FCHighlightS = palette().color(QPalette::Highlight);
    // The desktop's stripe for the grid's alternate rows; its tooltip colour for the active field,
    // taken down to a shade of the fields where a dark scheme keeps light tooltips.
    m_colours.FCToolTipS = palette().color(QPalette::AlternateBase);
    m_colours.FCAplicationWorkspaceS = palette().color(QPalette::Dark);
    const QColor tip = palette().color(QPalette::ToolTipBase);
    m_colours.FCFToolTipS = TmavaPaleta(palette()) && KontrastniText(tip) == QColor(Qt::black) ? SvetlePozadi(tip, palette())
                                                                                               : tip;
    m_colours.FCAktualTextS = palette().color(QPalette::HighlightedText);
    m_colours.FCOznacTextS = palette().color(QPalette::WindowText);

    // Recipe files dropped from the file manager start the import wizard.
    new PrijemSouboru(this);

    // Hidden shared documents.
    m_receptExport = new QTextEdit(this);
    m_receptExport->setObjectName(QStringLiteral("FReceptExport"));
    m_receptExport->hide();

    // Tree | heading + grid.
    m_tree = new NavigationTree(this);
    connect(m_tree, &NavigationTree::activated, this, [this](const NavigationNode& node) { runNode(node); });

    m_heading = new QLabel;
    m_heading->setObjectName(QStringLiteral("FNadpis"));
    QFont hf = m_heading->font();
    hf.setPointSizeF(hf.pointSizeF() * 1.25);
    hf.setBold(true);
    hf.setItalic(true);
    m_heading->setFont(hf);
    m_heading->setContentsMargins(8, 4, 8, 4);
    m_heading->setAutoFillBackground(true);

    m_model = new RecipeGridModel(this);
    m_model->setIconProvider([](const QString& key) { return Ikona(key); });
    m_gridView = new TableView;
    m_gridView->setObjectName(QStringLiteral("FGrid"));
    m_gridView->setAccessibleName(TextLokalizace(QStringLiteral("AN001")));
    m_gridView->setModel(m_model);
    m_gridView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gridView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridView->setAlternatingRowColors(true);
    m_gridView->setShowGrid(false);
    m_gridView->setWordWrap(false);
    m_gridView->setTextElideMode(Qt::ElideRight);
    m_gridView->setIconSize(QSize(48, 16)); // room for the three rating stars
    m_gridView->setItemDelegate(new GridIconDelegate(m_gridView));
    m_gridView->verticalHeader()->hide();
    m_gridView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_gridView->verticalHeader()->setDefaultSectionSize(24);
    m_gridView->horizontalHeader()->setHighlightSections(false);
    m_gridView->horizontalHeader()->setSectionsClickable(true);
    m_gridView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_gridView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_gridView->installEventFilter(this);
    m_columns = new GridColumns(m_gridView);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(m_heading);
    rightLayout->addWidget(m_gridView, 1);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("picSlider"));
    m_splitter->setOpaqueResize(false); // a shadow bar follows the mouse, as a splitter should
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_tree->widget());
    m_splitter->addWidget(right);
    m_splitter->setStretchFactor(1, 1);
    m_tree->widget()->setMinimumWidth(twipsToPixels(300));
    right->setMinimumWidth(twipsToPixels(300));
    setCentralWidget(m_splitter);

    applyColours();
    m_status = new StatusPanels(statusBar());
    m_documents = new SharedDocuments(m_status, this);
    connect(m_documents, &SharedDocuments::changed, this, &FMain::documentChanged);
    m_grid = new GridController(m_model, m_gridView, m_status, this);
    new EmptyListNote(m_gridView, m_model); // owned by the view
    connect(m_grid, &GridController::selectedRecipeChanged, this, &FMain::updateCommandStates);
    // The nodes must exist before MainCommands is made, as it is given the tree's node list.
    m_tree->build(UzlyStromu(SeznamOdkazu()));
    // Makes the label and the box that buildToolbar later puts on the toolbar, so it has to run
    // before it.
    setupServingsBox();
    setupGrid();
    m_commands = new MainCommands(this, m_tree->nodes());
    m_commands->fillMenuBar(menuBar());
    m_sync = new SyncSchedule(this);
    m_popMenu = m_commands->makePopMenu(this);
    buildToolbar();

    // QSplitter keeps its own width and spreads any difference by the relative weight of the
    // sizes, so 1000 need not match the real width of the right pane.
    m_splitter->setSizes({LayoutStore::treeWidth(), 1000});

    if (QTreeWidgetItem* first = m_tree->item(1)) {
        // The first node opens at start without taking the open picture.
        const QSignalBlocker quiet(m_tree->widget());
        first->setExpanded(true);
    }
    // Runs before the currentRowChanged connection below is made, so loading this first list does
    // not reach onSelectionChanged through it.
    if (SettingOn(Setting::VsechnyRecPoSpusteni))
        KlikUzlu(1);

    connect(m_gridView, &QTableView::doubleClicked, this, [this] { OtevreniReceptu(); });
    connect(m_gridView->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) { onHeaderClicked(s); });
    // setModel gives a view a new selection model, so this connection must come after it and would
    // be lost if another model were set.
    connect(m_gridView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { onSelectionChanged(); });
    connect(m_gridView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { showPopMenu(m_gridView->viewport()->mapToGlobal(p), false); });

    m_notice = new NoticePanel(this);
    m_assistant = new AssistantPanel(this);
    auto* panes = new PaneKeys(this, [this] {
        return QList<QWidget*>{m_tree->widget(), m_gridView, m_pocetPorci, m_assistant};
    });
    panes->tabLeaves(m_gridView); // rows are chosen, never cells: the grid needs no Tab

    m_checkTimer.setSingleShot(true);
    m_checkTimer.setInterval(9000);
    connect(&m_checkTimer, &QTimer::timeout, this, &FMain::KontrolaAktualizace);
    // The check starts nine seconds after construction, and only when the setting asks for it.
    if (SettingOn(Setting::AutomatKontrolaAktualizace))
        m_checkTimer.start();

    resize(1100, 720);
    setMinimumSize(twipsToPixels(9800) * 2 / 3, twipsToPixels(5000) * 2 / 3);
    RegisterMainWindow(this);
}

// Each registration is withdrawn only if it still points to this window, so destroying one window
// cannot unregister another that has taken its place.
FMain::~FMain()
{
    if (MainWindow() == this)
        RegisterMainWindow(nullptr);
    Okna::odregistrovat(QStringLiteral("Pomocnik"));
    if (theWindow() == this)
        theWindow() = nullptr;
}

void FMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The assistant is initialised at the first showing only; later showings leave it alone.
    // applySettings reads the same flag, so it does not touch the assistant before init has run.
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_assistant->init();
    }
}

void FMain::resizeEvent(QResizeEvent* event)
{
    // The base class lays out the window first, then the two panels are placed again by hand to
    // suit the new size.
    QMainWindow::resizeEvent(event);
    if (m_notice)
        m_notice->place();
    if (m_assistant)
        m_assistant->place();
}

// Runs the update check in steps: leave if the program is closing, wait while a modal window is
// open, ask the online test, then download on another thread and show a notice if there is
// anything to report. m_checkDone is false from the start until the check has ended, with or
// without a notice.
void FMain::KontrolaAktualizace()
{
    m_checkDone = false;
    if (m_closing || UkonceniProgramu())
        return;
    // Never while a modal window is open: try again a little later.
    if (QApplication::activeModalWidget()) {
        // Starting with 1000 also replaces the interval of nine seconds. The timer is single-shot,
        // so the check is tried once a second until no modal window is left.
        m_checkTimer.start(1000);
        return;
    }
    if (!onlineTest()()) {
        // Being offline ends the check: the timer is not started again.
        m_checkDone = true;
        return;
    }
    // The downloads run beside the window so that a slow site never freezes it.
    auto* watcher = new QFutureWatcher<UpdateFiles>(this);
    connect(watcher, &QFutureWatcher<UpdateFiles>::finished, this, [this, watcher] {
        const UpdateFiles files = watcher->result();
        watcher->deleteLater();
        // The download may have outlasted the window's closing, so the flags are tested a second
        // time. m_checkDone then stays false.
        if (m_closing || UkonceniProgramu())
            return;
        const UpdateNotice notice = SestaveniUpozorneni(files.versionFile, files.listFile, ZnamyBalicek);
        if (notice.parts > 0)
            m_notice->start(notice.text, notice.parts);
        m_checkDone = true;
    });
    // The future is set after the connection is made, so even a download that ends at once is
    // noticed. The address and the folder are read here, on the window's thread, and handed over
    // as arguments.
    watcher->setFuture(QtConcurrent::run(StazeniSouboruKontroly, AppConfig::webBaseUrl(), ProgramFolder()));
}

// Fills the working colours from one of two sources, then passes them to the heading, the grid and
// the model. Each widget is tested first, so the colours can be applied whichever of them exist.
void FMain::applyColours()
{
    ColourHolders& c = m_colours;
    if (SettingOn(Setting::BarvaZeSystemu)) {
        c.FCButtonShadow = c.FCButtonShadowS;
        c.FCHighlight = c.FCHighlightS;
        c.FCToolTip = c.FCToolTipS;
        c.FCAktualText = c.FCAktualTextS;
        c.FCOznacText = c.FCOznacTextS;
        c.FCAplicationWorkspace = c.FCAplicationWorkspaceS;
        c.FCFToolTip = c.FCFToolTipS;
        c.heading = c.FCButtonShadowS;
    } else {
        // The position in the list decides the use: entry 0 colours the heading, entries 1 to 7
        // the holders in the order below. The heading has an entry of its own here, while under
        // the system colours it shares the button shadow.
        const auto& v = VlastniBarvy().hodnoty;
        c.heading = BarvaZBGR(v[0]);
        c.FCHighlight = BarvaZBGR(v[1]);
        c.FCButtonShadow = BarvaZBGR(v[2]);
        c.FCToolTip = BarvaZBGR(v[3]);
        c.FCAplicationWorkspace = BarvaZBGR(v[4]);
        c.FCFToolTip = BarvaZBGR(v[5]);
        c.FCAktualText = BarvaZBGR(v[6]);
        c.FCOznacText = BarvaZBGR(v[7]);
    }
    // The text colour is worked out from the background, so the heading stays readable with any
    // colour the user picks.
    if (m_heading) {
        QPalette p = m_heading->palette();
        p.setColor(QPalette::Window, c.heading);
        p.setColor(QPalette::WindowText, KontrastniText(c.heading));
        m_heading->setPalette(p);
    }
    if (m_gridView) {
        QPalette p = m_gridView->palette();
        p.setColor(QPalette::Highlight, c.FCHighlight);
        p.setColor(QPalette::HighlightedText, c.FCAktualText);
        p.setColor(QPalette::AlternateBase, c.FCToolTip);
        m_gridView->setPalette(p);
    }
    if (m_model) {
        m_model->setMarkColours(c.FCButtonShadow, c.FCOznacText);
        // The alternate rows keep the chosen colour; their text follows it (a light colour
        // under a dark scheme wants dark text).
        const QPalette grid = m_gridView ? m_gridView->palette() : palette();
        const QColor text = grid.color(QPalette::Text);
        const QColor alternate = CitelnyText(c.FCToolTip, text);
        // An invalid colour is passed where no colour of its own is needed: for the ordinary rows,
        // and for the alternate ones when the grid's text colour already suits their background.
        m_model->setRowTextColours(QColor(), alternate == text ? QColor() : alternate);
    }
}

// ---- tree ----

int FMain::todayDayNumber() const
{
    // Days are counted from 30 December 1899 as day 0, so 1 January 1900 is day 2.
    return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

// Carries out a tree node. PrikazUzlu turns the node into an action and a condition; the condition
// is the filter for a list and the address part of the parameter for a web window.
void FMain::runNode(const NavigationNode& node)
{
    setStatusText(4, TextLokalizace(QStringLiteral("11303")) + QLatin1Char(' ')
                         + TextLokalizace(QStringLiteral("11305")).toLower() + QStringLiteral(" ..."));
    const NodeCommand cmd = PrikazUzlu(node, Konfigurace(Setting::NovyRecept), todayDayNumber());
    switch (cmd.action) {
    case NodeAction::None:
        // Only the heading is emptied; the rows already in the grid stay.
        m_heading->clear();
        break;
    case NodeAction::List:
        m_heading->setText(QLatin1Char(' ') + node.caption);
        NacteniReceptuDoGridu(cmd.condition, RazeniSloupec());
        break;
    case NodeAction::OpenSearch:
        Okna::otevrit(QStringLiteral("FSearch"));
        m_gridView->setFocus();
        break;
    case NodeAction::OpenWeb:
        Okna::otevrit(QStringLiteral("FWeb"), QStringLiteral("HTML|") + cmd.condition);
        break;
    }
    // Replaces the progress text set at the top, whichever action was taken, so the panel does not
    // go on saying that something is loading.
    showCount();
}

void FMain::showCount()
{
    // Two numbers are passed because the grid's row count and its recipe count are asked of the
    // model separately.
    setStatusText(4, TextSeznamu(m_model->rows(), m_model->recipeCount()));
}

// ---- recipe operations ----

void FMain::OtevreniReceptu()
{
    // An empty list or no selected recipe ends the call before any shared state is changed.
    if (m_model->rows() == 0 || selectedId().isEmpty())
        return;
    VybraneID() = selectedId();
    // Cleared before the window opens and read after it, so only a change made during this viewing
    // refreshes the row. The row number is also noted beforehand, in case the selection moves
    // meanwhile.
    ZmenaReceptu() = false;
    const int row = selectedRow();
    if (!Okna::otevrit(QStringLiteral("FRead.view")))
        return;
    if (ZmenaReceptu())
        RefresRadku(row);
}

void FMain::OpravaReceptu()
{
    UlozeniRadku();
    if (m_model->rows() == 0 || selectedId().isEmpty())
        return;
    VybraneID() = selectedId();
    const int row = selectedRow();
    // Here the window's own result decides on the refresh, not ZmenaReceptu as in OtevreniReceptu.
    if (Okna::otevrit(QStringLiteral("FRead.edit")))
        RefresRadku(row);
}

void FMain::NovyRecept()
{
    UlozeniRadku();
    Okna::otevrit(QStringLiteral("FRead.new"));
}

QStringList FMain::linkAddresses()
{
    QStringList adresy;
    for (const WebLink& link : SeznamOdkazu())
        adresy << link.address;
    return adresy;
}

void FMain::ImportRTF()
{
    // Nothing follows the bar, so only the kind of import is passed; runNode puts an address after
    // the same kind of prefix.
    Okna::otevrit(QStringLiteral("FWeb"), QStringLiteral("RTF|"));
}

void FMain::ImportTXT()
{
    Okna::otevrit(QStringLiteral("FWeb"), QStringLiteral("TXT|"));
}

void FMain::ImportHTML()
{
    Okna::otevrit(QStringLiteral("FWeb"), QStringLiteral("HTML|"));
}

void FMain::ZobrazeniShowRecept()
{
    if (m_model->rows() == 0 || selectedId().isEmpty())
        return;
    VybraneID() = selectedId();
    Okna::otevrit(QStringLiteral("FShowRecept"));
}

void FMain::RefresGridu()
{
    // Reads the list again with the filter and the sorting in use, so the user gets the same list
    // with fresh contents.
    NacteniReceptuDoGridu(m_aktualniFiltr, RazeniSloupec());
    ObnoveniRadku();
}

// Deletes the recipe in VybraneID, which the caller must have set; the selected row is not used to
// choose it. The result is false when there is no id or VymazaniReceptu did not delete.
bool FMain::VymazatRecept()
{
    if (VybraneID().isEmpty())
        return false;
    // Both values are noted before the deletion, since they describe the list as it was when the
    // command was given.
    const int noted = selectedRow();
    const bool several = pocetOznacenych() > 1;
    if (!VymazaniReceptu(VybraneID()))
        return false;
    // One recipe, the selected one: only its row goes. Otherwise the list is read again.
    if (!several && noted > 0 && VybraneID() == m_model->text(noted, 2)) {
        m_grid->removeRow(noted);
    } else {
        UlozeniRadku();
        RefresGridu();
        ObnoveniRadku();
    }
    updateCommandStates();
    return true;
}

// ---- menus ----

void FMain::PripravaPopMenu()
{
    // Ticks the menu's items from the marks stored for the selected recipe. Without a selection
    // they keep their earlier state.
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    const ZnackyReceptu marks = NacteniZnacek(id);
    menuAction(QStringLiteral("MPopVyzkouseno"))->setChecked(marks.vyzkouseno);
    // Each item is compared with the one stored value, so at most one of the three is ticked: a
    // value of 2 ticks the second alone, and 0 ticks none.
    for (int i = 1; i <= 3; ++i)
        menuAction(QStringLiteral("MPopHodnoceni%1").arg(i))->setChecked(marks.hodnoceni == i);
    for (int i = 1; i <= 3; ++i)
        menuAction(QStringLiteral("MPopNarocnost%1").arg(i))->setChecked(marks.narocnost == i);
    menuAction(QStringLiteral("MPopOblibeny"))->setChecked(marks.oblibeny);
}

void FMain::showPopMenu(const QPoint& globalPos, bool refocus)
{
    // Ticks and enabled states are brought up to date before exec, which returns only when the
    // menu has closed. The focus can therefore be given back right after it.
    PripravaPopMenu();
    updateCommandStates();
    m_popMenu->exec(globalPos);
    if (refocus)
        m_gridView->setFocus();
}

void FMain::updateCommandStates()
{
    // The selection signal is connected in the constructor before the commands are made, so a call
    // may come too early and is then ignored.
    if (m_commands)
        m_commands->updateStates(!selectedId().isEmpty());
}

// ---- toolbar, servings box, documents ----

void FMain::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_commands->fillToolbar(m_toolbar);
    // The stretching empty widget takes up the free width and pushes the servings label and box to
    // the right end.
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spacer);
    // The actions are kept because a widget added to a toolbar is shown and hidden through its
    // action.
    m_servingsActions = {m_toolbar->addWidget(m_porciLabel), m_toolbar->addWidget(m_pocetPorci)};
    applySettings();
    updateCommandStates();
}

// Brings the toolbar, the servings box, the assistant and the sync in line with the settings. It
// can be called again after any change, and does nothing before the toolbar exists.
void FMain::applySettings()
{
    if (!m_toolbar)
        return;
    const bool large = SettingOn(Setting::VelkeIkonky);
    m_toolbar->setIconSize(large ? QSize(32, 32) : QSize(20, 20));
    const bool servings = SettingOn(Setting::PouzivatPrepocitaniReceptu);
    for (QAction* a : std::as_const(m_servingsActions))
        a->setVisible(servings);
    m_pocetPorci->setVisible(servings);
    m_porciLabel->setVisible(servings);
    // Only an empty box is filled, so a number already standing there survives a change of other
    // settings.
    if (servings && m_pocetPorci->text().isEmpty())
        m_pocetPorci->setText(QString::number(PocetPorci()));
    if (m_assistant && m_shownOnce)
        m_assistant->followSetting();
    // The sync's button shows only while the sync is on.
    m_commands->action(QStringLiteral("SmartButSynchronizovat"))->setVisible(Sync::LoadSettings().on);
    if (m_sync)
        m_sync->restart();
}

void FMain::setupServingsBox()
{
    m_pocetPorci = new QLineEdit;
    m_pocetPorci->setObjectName(QStringLiteral("FTPocetPorci"));
    m_pocetPorci->setProperty("Tag", QStringLiteral(";PP000"));
    m_pocetPorci->setToolTip(TextLokalizace(QStringLiteral("PP000")));
    m_porciLabel = new QLabel(TextLokalizace(QStringLiteral("UV105")));
    m_porciLabel->setObjectName(QStringLiteral("FLPocetPorci"));
    m_porciLabel->setBuddy(m_pocetPorci);
    m_porciLabel->setToolTip(m_pocetPorci->toolTip());
    m_porciLabel->setContentsMargins(0, 0, 4, 0);
    m_pocetPorci->setAlignment(Qt::AlignCenter);
    m_pocetPorci->setFixedWidth(48);
    // Allows up to three digits, which still lets through an empty box and 0; servingsBoxLeft
    // turns those away.
    m_pocetPorci->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_pocetPorci));
    m_pocetPorci->installEventFilter(this);
    const bool on = SettingOn(Setting::PouzivatPrepocitaniReceptu);
    if (on)
        m_pocetPorci->setText(QString::number(PocetPorci()));
}

// Takes over the typed number of servings. With 4 in use, an empty box or 0 puts 4 back, 4 changes
// nothing, and 6 is stored, after a question if recipes are waiting to be printed.
void FMain::servingsBoxLeft()
{
    bool ok = false;
    const int n = m_pocetPorci->text().toInt(&ok);
    if (!ok || n < 1 || n > 999) {
        m_pocetPorci->setText(QString::number(PocetPorci()));
        return;
    }
    if (n == PocetPorci())
        return;
    if (!FReceptPrint()->isEmpty()) {
        const int answer = Dialogs::message(QStringLiteral("Změnou počtu porcí dojde k vymazání receptů k tisku.\r\n"
                                                           "Chcete i přesto uložit nový počet porcí?"),
                                            Msg::YesNo | Msg::Exclamation, QStringLiteral("Počet porcí"), this);
        // Refusing restores the number in use and leaves the print document as it is; otherwise
        // the document is emptied before the new number is stored.
        if (answer == Msg::No) {
            m_pocetPorci->setText(QString::number(PocetPorci()));
            return;
        }
        FReceptPrint()->setText(QString());
    }
    PocetPorci() = n;
}

void FMain::documentChanged(bool basket)
{
    // Changes made while a document is being put together are ignored, so the indicator does not
    // follow its passing states.
    if (VytvareniDokumentu())
        return;
    const bool empty = (basket ? FNakupniListekPrint() : FReceptPrint())->isEmpty();
    const QString key = basket ? (empty ? QStringLiteral("KosikN") : QStringLiteral("KosikA"))
                               : (empty ? QStringLiteral("TiskN") : QStringLiteral("TiskA"));
    m_status->setIndicator(basket ? 3 : 2, key);
    // An emptied document takes its queue of ids with it, so the queue cannot name recipes that
    // the document no longer holds.
    if (empty)
        (basket ? KosikFrontaID() : TiskFrontaID()).clear();
}

QTextDocument* FMain::sharedDocument(SharedDocument which)
{
    switch (which) {
    case SharedDocument::ReceptPrint:
        return FReceptPrint()->document();
    case SharedDocument::NakupniListekPrint:
        return FNakupniListekPrint()->document();
    case SharedDocument::ReceptExport:
        return m_receptExport->document();
    }
    // Reached only by a value outside the three cases above.
    return nullptr;
}

RichDocument* FMain::FReceptPrint() const
{
    return m_documents->print();
}

RichDocument* FMain::FNakupniListekPrint() const
{
    return m_documents->basket();
}

void FMain::setHeading(const QString& text)
{
    m_heading->setText(text);
}

int FMain::treeWidthTwips() const
{
    // value(0) gives 0 if the splitter has no panes, where plain indexing would be out of range.
    return pixelsToTwips(m_splitter->sizes().value(0));
}

// ---- shutdown ----

void FMain::saveLayout()
{
    LayoutStore::save(m_columns->toStore(), treeWidthTwips());
}

void FMain::closeEvent(QCloseEvent* event)
{
    // A second close event, for example one sent while the first is still closing windows, is
    // accepted at once and does not repeat the steps below.
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    Okna::otevrit(QStringLiteral("Napoveda.zavrit"));
    // The layout is saved while the window and its columns are still as the user left them, before
    // the other windows are closed.
    saveLayout();
    // Set before the other windows close, so code that asks UkonceniProgramu meanwhile, such as
    // the update check, learns that the program is ending.
    UkonceniProgramu() = true;
    StopSync(); // between whole recipes; the next run goes on
    Okna::zavritVse(kUnloadOrder);
    event->accept();
}
