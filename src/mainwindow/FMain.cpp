#include "mainwindow/FMain.h"
#include "mainwindow/SlidingPanels.h"
#include "mainwindow/UpdateCheck.h"

#include "core/AppConfig.h"
#include "core/Categories.h"
#include "core/Colours.h"
#include "core/FileUtils.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "toolkit/IconMap.h"
#include "core/Language.h"
#include "core/Online.h"
#include "core/ProgramFolder.h"
#include "core/PickedRecipes.h"
#include "core/RecipeRecords.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QFutureWatcher>
#include <QtConcurrent>
#include <QVBoxLayout>

namespace {
FMain*& theWindow()
{
    static FMain* w = nullptr;
    return w;
}

constexpr double kTwipsPerPixel = 15.0;
int twipsToPixels(double twips) { return static_cast<int>(twips / kTwipsPerPixel + 0.5); }
int pixelsToTwips(int pixels) { return static_cast<int>(pixels * kTwipsPerPixel); }

// The windows the main window closes at shutdown, in this order.
const QStringList kUnloadOrder = {
    "FEditorSestav", "FPolozky", "FRead", "FSearch", "FPreview", "FPrint", "FShopping", "FWeb", "FMenu",
    "FImport", "FShowRecept", "FSetings", "FBMI", "FAlkoholTest", "FChybyNamety", "FAktualizace", "FProgress",
    "FExportMail", "FImportInternet", "FUpdateDatabase", "FEcka", "FJednotky", "FSendRecept"};

// Which registered window or command a menu key needs; keys not listed need none.
const QHash<QString, QString>& commandWindows()
{
    static const QHash<QString, QString> m = {
        {"MImport10", "FImport"}, {"MImport11", "FImportInternet"}, {"MImport12", "FWeb"}, {"MImport13", "FWeb"},
        {"MImport14", "FImport"}, {"MImport15", "FImport"}, {"MImport16", "FImport"}, {"MImport17", "FImport"},
        {"MImport18", "FWeb"}, {"MImport19", "FImport"}, {"MImport20", "FImport"}, {"MImport21", "FImport"},
        {"MExport10", "FExportMail"}, {"MExport11", "FSendRecept"}, {"MExport12", "ExportTXT"},
        {"MExport13", "ExportRTF"}, {"MExport14", "ExportCSV"}, {"MExport15", "ExportMVF"}, {"MExport16", "ExportTGX"},
        {"MTisk", "FPrint"}, {"MZobrazit", "FRead.view"}, {"MZobrazitFull", "FShowRecept"}, {"MOpravit", "FRead.edit"},
        {"MNovy", "FRead.new"}, {"MNajit", "FSearch"}, {"MMenu", "FMenu"}, {"MNakListek", "FShopping"},
        {"MEcka", "FEcka"}, {"MBMI", "FBMI"}, {"MAlkohol", "FAlkoholTest"}, {"MZalohovani", "ZalohaDat"},
        {"MObnova", "ObnovaDat"}, {"MNastaveni", "FSetings"}, {"MObsah", "Napoveda"}, {"MPomocnik", "Pomocnik"},
        {"MChybyNamety", "FChybyNamety"}, {"MAktualizace", "FAktualizace"}, {"MPopZobrazit", "FRead.view"},
        {"MPopZobrazitShow", "FShowRecept"}, {"MPopOpravit", "FRead.edit"}, {"MPopTisk", "TiskReceptu"},
        {"MPopKosik", "NakupniKosik"}, {"MPopEmail", "FSendRecept"}, {"SmartButNovy", "FRead.new"},
        {"SmartButZobrazit", "FRead.view"}, {"SmartButZobrazitFull", "FShowRecept"}, {"SmartButOpravit", "FRead.edit"},
        {"SmartButTisk", "FPrint"}, {"SmartButTiskFronta", "TiskReceptu"}, {"SmartButKosikFronta", "NakupniKosik"},
        {"SmartButNajit", "FSearch"}, {"SmartButMenu", "FMenu"}};
    return m;
}
}

namespace {
std::function<bool()>& onlineTest()
{
    static std::function<bool()> test = JePripojeno;
    return test;
}
}

void FMain::setOnlineTest(std::function<bool()> online)
{
    onlineTest() = online ? std::move(online) : std::function<bool()>(JePripojeno);
}

FMain* FMain::instance()
{
    if (!theWindow())
        theWindow() = new FMain;
    return theWindow();
}

bool FMain::exists() { return theWindow() != nullptr; }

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
    setAttribute(Qt::WA_DeleteOnClose, false);
    Okna::registrovat(QStringLiteral("Pomocnik"), [this](const QString&) {
        if (m_assistant)
            m_assistant->SpusteniPomocnika();
    });

    m_colours.FCButtonShadowS = palette().color(QPalette::Mid);
    m_colours.FCHighlightS = palette().color(QPalette::Highlight);
    m_colours.FCToolTipS = palette().color(QPalette::ToolTipBase);
    m_colours.FCAplicationWorkspaceS = palette().color(QPalette::Dark);
    m_colours.FCFToolTipS = palette().color(QPalette::ToolTipBase);
    m_colours.FCAktualTextS = palette().color(QPalette::HighlightedText);
    m_colours.FCOznacTextS = palette().color(QPalette::WindowText);

    // Hidden shared documents.
    m_receptPrint = new QTextEdit(this);
    m_receptPrint->setObjectName(QStringLiteral("FReceptPrint"));
    m_receptPrint->hide();
    m_nakupniListek = new QTextEdit(this);
    m_nakupniListek->setObjectName(QStringLiteral("FNakupniListekPrint"));
    m_nakupniListek->setAcceptRichText(false);
    m_nakupniListek->hide();
    m_receptExport = new QTextEdit(this);
    m_receptExport->setObjectName(QStringLiteral("FReceptExport"));
    m_receptExport->hide();
    connect(m_receptPrint, &QTextEdit::textChanged, this, [this] { documentChanged(false); });
    connect(m_nakupniListek, &QTextEdit::textChanged, this, [this] { documentChanged(true); });

    // Tree | heading + grid.
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("Strom"));
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);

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
    m_gridView = new QTableView;
    m_gridView->setObjectName(QStringLiteral("FGrid"));
    m_gridView->setModel(m_model);
    m_gridView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gridView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridView->setAlternatingRowColors(true);
    m_gridView->setShowGrid(false);
    m_gridView->setWordWrap(false);
    m_gridView->setTextElideMode(Qt::ElideRight);
    m_gridView->setIconSize(QSize(48, 16));
    m_gridView->verticalHeader()->hide();
    m_gridView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_gridView->verticalHeader()->setDefaultSectionSize(24);
    m_gridView->horizontalHeader()->setHighlightSections(false);
    m_gridView->horizontalHeader()->setSectionsClickable(true);
    m_gridView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_gridView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_gridView->installEventFilter(this);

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
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(right);
    m_splitter->setStretchFactor(1, 1);
    m_tree->setMinimumWidth(twipsToPixels(300));
    right->setMinimumWidth(twipsToPixels(300));
    setCentralWidget(m_splitter);

    applyColours();
    buildStatusBar();
    buildTree();
    setupServingsBox();
    setupGrid();
    buildMenus();
    buildToolbar();

    // Restore the tree width (twips).
    const QString stored = VariantText(ProvedeniSQL(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'WidthStrom'")));
    bool ok = false;
    double twips = stored.toDouble(&ok);
    if (stored.isEmpty() || !ok || twips < 300)
        twips = 3375;
    m_splitter->setSizes({twipsToPixels(twips), 1000});

    if (m_nodes.size() > 1)
        m_nodes[1]->setExpanded(true);
    if (Konfigurace(25) == QLatin1String("True"))
        KlikUzlu(1);

    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { onNodeClicked(item); });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        const int i = nodeIndex(item);
        if (i < 2 || i > 6)
            item->setIcon(0, Ikona(QStringLiteral("Recept")));
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        const int i = nodeIndex(item);
        if (i < 2 || i > 6)
            item->setIcon(0, Ikona(QStringLiteral("Recepty")));
    });
    connect(m_gridView, &QTableView::doubleClicked, this, [this] { OtevreniReceptu(); });
    connect(m_gridView->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) { onHeaderClicked(s); });
    connect(m_gridView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { onSelectionChanged(); });
    connect(m_gridView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { showPopMenu(m_gridView->viewport()->mapToGlobal(p), false); });

    m_notice = new NoticePanel(this);
    m_assistant = new AssistantPanel(this);

    m_checkTimer.setSingleShot(true);
    m_checkTimer.setInterval(9000);
    connect(&m_checkTimer, &QTimer::timeout, this, &FMain::KontrolaAktualizace);
    if (Konfigurace(35) == QLatin1String("True"))
        m_checkTimer.start();

    resize(1100, 720);
    setMinimumSize(twipsToPixels(9800) * 2 / 3, twipsToPixels(5000) * 2 / 3);
    RegistraceSluzebHlavnihoOkna(this);
}

void FMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_assistant->init();
    }
}

void FMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_notice)
        m_notice->place();
    if (m_assistant)
        m_assistant->place();
}

void FMain::KontrolaAktualizace()
{
    m_checkDone = false;
    if (m_closing || UkonceniProgramu())
        return;
    // Never while a modal window is open: try again a little later.
    if (QApplication::activeModalWidget()) {
        m_checkTimer.start(1000);
        return;
    }
    if (!onlineTest()()) {
        m_checkDone = true;
        return;
    }
    // The downloads run beside the window so that a slow site never freezes it.
    auto* watcher = new QFutureWatcher<UpdateFiles>(this);
    connect(watcher, &QFutureWatcher<UpdateFiles>::finished, this, [this, watcher] {
        const UpdateFiles files = watcher->result();
        watcher->deleteLater();
        if (m_closing || UkonceniProgramu())
            return;
        const UpdateNotice notice = SestaveniUpozorneni(files.versionFile, files.listFile, ZnamyBalicek);
        if (notice.parts > 0)
            m_notice->start(notice.text, notice.parts);
        m_checkDone = true;
    });
    watcher->setFuture(QtConcurrent::run(StazeniSouboruKontroly, AppConfig::webBaseUrl(), ProgramFolder()));
}

FMain::~FMain()
{
    if (HlavniOkno() == this)
        RegistraceSluzebHlavnihoOkna(nullptr);
    Okna::odregistrovat(QStringLiteral("Pomocnik"));
    if (theWindow() == this)
        theWindow() = nullptr;
}

void FMain::applyColours()
{
    ColourHolders& c = m_colours;
    if (Konfigurace(33) == QLatin1String("True")) {
        c.FCButtonShadow = c.FCButtonShadowS;
        c.FCHighlight = c.FCHighlightS;
        c.FCToolTip = c.FCToolTipS;
        c.FCAktualText = c.FCAktualTextS;
        c.FCOznacText = c.FCOznacTextS;
        c.FCAplicationWorkspace = c.FCAplicationWorkspaceS;
        c.FCFToolTip = c.FCFToolTipS;
        c.heading = c.FCButtonShadowS;
    } else {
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
    if (m_model)
        m_model->setMarkColours(c.FCButtonShadow, c.FCOznacText);
}

// ---- tree ----

void FMain::buildTree()
{
    m_nodeDefs = UzlyStromu(SeznamOdkazu());
    m_nodes = QVector<QTreeWidgetItem*>(m_nodeDefs.size() + 1, nullptr);
    QHash<QString, QTreeWidgetItem*> byKey;
    for (const NavigationNode& n : std::as_const(m_nodeDefs)) {
        QTreeWidgetItem* parent = byKey.value(n.parentKey);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, n.caption);
        item->setIcon(0, Ikona(n.icon));
        item->setData(0, Qt::UserRole, n.index);
        if (n.key.startsWith(QLatin1String("Web")) && n.parentKey == QLatin1String("Web"))
            item->setToolTip(0, n.tag);
        byKey.insert(n.key, item);
        m_nodes[n.index] = item;
    }
    if (m_nodes.size() > 1)
        m_tree->setCurrentItem(m_nodes[1]);
}

int FMain::nodeIndex(const QTreeWidgetItem* item) const
{
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

QTreeWidgetItem* FMain::node(int index) const
{
    return (index >= 1 && index < m_nodes.size()) ? m_nodes[index] : nullptr;
}

void FMain::KlikUzlu(int index)
{
    QTreeWidgetItem* item = node(index);
    if (!item)
        return;
    m_tree->setCurrentItem(item);
    onNodeClicked(item);
}

void FMain::NajitRecept() { KlikUzlu(81); }
void FMain::ZobrazitVsechnyRecepty() { KlikUzlu(1); }

void FMain::onNodeClicked(QTreeWidgetItem* item)
{
    const int i = nodeIndex(item);
    if (i < 1 || i > m_nodeDefs.size())
        return;
    runNode(m_nodeDefs[i - 1]);
}

int FMain::todayDayNumber() const
{
    return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

void FMain::runNode(const NavigationNode& node)
{
    setStatusText(4, TextLokalizace(QStringLiteral("11303")) + QLatin1Char(' ')
                         + TextLokalizace(QStringLiteral("11305")).toLower() + QStringLiteral(" ..."));
    const NodeCommand cmd = PrikazUzlu(node, Konfigurace(34), todayDayNumber());
    switch (cmd.action) {
    case NodeAction::None:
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
    showCount();
}

void FMain::showCount()
{
    int n = 0;
    if (!(m_model->rows() > 0 && m_model->text(1, 2).isEmpty()))
        n = m_model->rows();
    setStatusText(4, TextPoctuReceptu(n));
}

// ---- grid ----

void FMain::setupGrid()
{
    QStringList headers = {QStringLiteral("ID"), QStringLiteral("Vyber")};
    const QString keys[10] = {
        TextLokalizace(QStringLiteral("91402")), TextLokalizace(QStringLiteral("91401")),
        TextLokalizace(QStringLiteral("91415")), TextLokalizace(QStringLiteral("91405")),
        TextLokalizace(QStringLiteral("91408")), TextLokalizace(QStringLiteral("91409")),
        TextLokalizace(QStringLiteral("91439")), TextLokalizace(QStringLiteral("91435")),
        TextLokalizace(QStringLiteral("91410")), TextLokalizace(QStringLiteral("91450"))};
    for (const QString& k : keys)
        headers << k;
    m_model->setHeaderTexts(headers);
    m_gridView->setColumnHidden(0, true);
    m_gridView->setColumnHidden(1, true);
    for (int n = 1; n <= 10; ++n) {
        const QString stored = VariantText(ProvedeniSQL(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'Width")
                                                        + QString::number(n) + QLatin1Char('\'')));
        bool ok = false;
        double twips = stored.toDouble(&ok);
        if (!ok || twips <= 0)
            twips = 2000;
        m_gridView->setColumnWidth(n + 1, std::max(16, twipsToPixels(twips)));
    }
    m_model->setPlaceholderRows(2);
    // A stored sort column counts only when it is one of the ten data columns and ASC/DESC.
    if (m_model->columnOfKey(RazeniSloupec()) < 3)
        RazeniSloupec() = QStringLiteral("Nazev");
    if (RazeniSmer() != QLatin1String("ASC") && RazeniSmer() != QLatin1String("DESC"))
        RazeniSmer() = QStringLiteral("ASC");
    IkonaRazeni();
    // The arrow shows the stored direction from the start.
    if (RazeniSmer() == QLatin1String("DESC"))
        IkonaRazeni();
}

void FMain::NacteniReceptuDoGridu(const QString& condition, const QString& sortColumn)
{
    QFont f = statusBar()->font();
    f.setBold(false);
    statusBar()->setFont(f);
    setStatusText(4, TextLokalizace(QStringLiteral("11303")) + QLatin1Char(' ')
                         + TextLokalizace(QStringLiteral("11305")).toLower() + QStringLiteral(" ..."));
    statusBar()->repaint();
    UlozeniRadku();
    m_aktualniFiltr = condition;
    if (!m_model->fill(condition, sortColumn, RazeniSmer()))
        return;
    m_pocetOznacenych = 0;
    if (m_model->rows() > 0)
        selectRow(1);
    setStatusText(4, TextPoctuReceptu(m_model->rows()));
    updateCommandStates();
}

void FMain::IkonaRazeni()
{
    const int found = m_model->columnOfKey(RazeniSloupec());
    for (int c = 3; c <= RecipeGridModel::kColumns; ++c) {
        if (c == found)
            m_model->setHeaderIcon(c, m_model->headerIcon(c) == QLatin1String("RazeniV") ? QStringLiteral("RazeniS")
                                                                                          : QStringLiteral("RazeniV"));
        else
            m_model->setHeaderIcon(c, QString());
    }
}

int FMain::HledaniVGridu(const QString& text)
{
    for (int r = 1; r <= m_model->rows(); ++r) {
        if (m_model->text(r, 4).startsWith(text, Qt::CaseInsensitive)) {
            m_automatickyVyber = true;
            selectRow(r);
            m_automatickyVyber = false;
            return r;
        }
    }
    return 0;
}

void FMain::UlozeniRadku() { m_ulozenyRadek = selectedRow(); }

void FMain::ObnoveniRadku()
{
    if (m_ulozenyRadek == 0)
        return;
    if (m_ulozenyRadek <= m_model->rows())
        selectRow(m_ulozenyRadek);
    else if (selectedRow() > 0)
        selectRow(m_model->rows());
}

int FMain::selectedRow() const
{
    const QModelIndex current = m_gridView->selectionModel()->currentIndex();
    if (!current.isValid() || !m_gridView->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return 0;
    return current.row() + 1;
}

void FMain::selectRow(int row)
{
    if (row < 1 || row > m_model->rows())
        return;
    const QModelIndex idx = m_model->index(row - 1, 3);
    m_gridView->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_gridView->scrollTo(idx);
}

QString FMain::selectedId() const
{
    return m_model->text(selectedRow(), 2);
}

void FMain::onHeaderClicked(int section)
{
    if (m_model->rows() == 0)
        return;
    const int column = section + 1;
    QString condition;
    const int current = nodeIndex(m_tree->currentItem());
    const NavigationNode* selected = (current >= 1 && current <= m_nodeDefs.size()) ? &m_nodeDefs[current - 1] : nullptr;
    if (selected && selected->key.startsWith(QLatin1String("Web")) && selected->parentKey == QLatin1String("Web"))
        condition = m_aktualniFiltr; // a web link's tag is an address: sort the list that is shown
    else
        condition = PodminkaRazeni(selected, Konfigurace(34), todayDayNumber());
    RazeniSloupec() = QString::fromLatin1(RecipeGridModel::kKeys[static_cast<size_t>(section)]);
    RazeniSmer() = m_model->headerIcon(column) == QLatin1String("RazeniV") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    NacteniReceptuDoGridu(condition, RazeniSloupec());
    IkonaRazeni();
}

void FMain::onSelectionChanged()
{
    if (!m_automatickyVyber) {
        m_rychleHledani.clear();
        setStatusText(5, QString());
    }
    updateCommandStates();
}

bool FMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_gridView && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (handleGridKey(ke->key(), ke->modifiers()))
            return true;
        if (!(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !ke->text().isEmpty()) {
            handleTypeAhead(ke->text(), ke->key());
            return true;
        }
    } else if (watched == m_pocetPorci && event->type() == QEvent::FocusOut) {
        servingsBoxLeft();
    } else if (watched == m_pocetPorci && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            m_gridView->setFocus();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        for (int p : {2, 3})
            if (watched == m_panels[p]) {
                Okna::otevrit(p == 2 ? QStringLiteral("FPrint") : QStringLiteral("FShopping"));
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool FMain::handleGridKey(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int row = selectedRow();
    switch (key) {
    case Qt::Key_Insert:
        if (row > 0) {
            markRow(row, !m_model->isMarked(row));
            if (row < m_model->rows())
                selectRow(row + 1);
        }
        return true;
    case Qt::Key_A:
        if (mods == Qt::ControlModifier) {
            PrepnoutOznaceniVse();
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (mods == Qt::ShiftModifier) {
            if (row > 0)
                markRow(row, !m_model->isMarked(row));
            return false; // the grid still moves the selection
        }
        return false;
    case Qt::Key_Home:
        if (mods == Qt::ShiftModifier) {
            PrepnoutOznaceniNahoru(row);
            return true;
        }
        return false;
    case Qt::Key_End:
        if (mods == Qt::ShiftModifier) {
            PrepnoutOznaceniDolu(row);
            return true;
        }
        return false;
    case Qt::Key_Delete:
        if (mods == Qt::NoModifier) {
            OznaceneRecepty();
            VymazatRecept();
            return true;
        }
        return false;
    case Qt::Key_Menu:
        showPopMenu(m_gridView->viewport()->mapToGlobal(m_gridView->visualRect(m_model->index(std::max(0, row - 1), 3)).center()),
                    true);
        return true;
    case Qt::Key_F2:
        if (mods == Qt::NoModifier) {
            NovyRecept();
            return true;
        }
        return false;
    case Qt::Key_F4:
        if (mods == Qt::NoModifier) {
            OpravaReceptu();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods != Qt::NoModifier)
            ZobrazeniShowRecept();
        else
            OtevreniReceptu();
        return true;
    default:
        return false;
    }
}

void FMain::handleTypeAhead(const QString& text, int key)
{
    if (key == Qt::Key_Escape || m_model->rows() == 0 || m_model->text(1, 2).isEmpty())
        return;
    if (key == Qt::Key_Backspace) {
        if (!m_rychleHledani.isEmpty())
            m_rychleHledani.chop(1);
    } else {
        if (text.isEmpty() || text.at(0).unicode() <= 32)
            return;
        m_rychleHledani += text;
    }
    HledaniVGridu(m_rychleHledani);
    setStatusText(5, m_rychleHledani);
}

// ---- marking ----

void FMain::markRow(int row, bool mark)
{
    if (row < 1 || row > m_model->rows())
        return;
    if (mark && !m_model->isMarked(row)) {
        m_model->setMarked(row, true);
        ++m_pocetOznacenych;
    } else if (!mark && m_model->isMarked(row)) {
        m_model->setMarked(row, false);
        --m_pocetOznacenych;
    }
    showMarkedCount();
}

void FMain::showMarkedCount()
{
    QString base = statusText(4);
    const int slash = base.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        base = base.left(slash);
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    QFont f = statusBar()->font();
    f.setBold(m_pocetOznacenych != 0);
    statusBar()->setFont(f);
    if (m_pocetOznacenych == 0) {
        setStatusText(4, base);
        return;
    }
    const int n = m_pocetOznacenych;
    const QString count = QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ');
    QString label;
    if (n == 1)
        label = TextLokalizace(QStringLiteral("11343")) + count + TextLokalizace(QStringLiteral("11318"));
    else if (n <= 4)
        label = TextLokalizace(QStringLiteral("11344")) + count + TextLokalizace(QStringLiteral("11319"));
    else
        label = TextLokalizace(QStringLiteral("11342")) + count + TextLokalizace(QStringLiteral("11302"));
    setStatusText(4, base + QStringLiteral(" / ") + label);
}

void FMain::OznacitRadek(int row) { markRow(row, true); }
void FMain::OdznacitRadek(int row) { markRow(row, false); }

void FMain::bulkStart(const char* progressKey)
{
    m_bulkSavedText = statusText(4);
    setStatusText(4, TextLokalizace(QLatin1String(progressKey)) + QStringLiteral(" ..."));
    statusBar()->repaint();
    m_gridView->setUpdatesEnabled(false);
    m_model->beginBulk();
}

void FMain::bulkEnd()
{
    m_model->endBulk();
    setStatusText(4, m_bulkSavedText);
    showMarkedCount();
    m_gridView->setUpdatesEnabled(true);
}

void FMain::OznacitVse()
{
    bulkStart("11345");
    for (int r = 1, n = m_model->rows(); r <= n; ++r)
        if (!m_model->isMarked(r)) {
            m_model->setMarked(r, true);
            ++m_pocetOznacenych;
        }
    bulkEnd();
}

void FMain::OdznacitVse()
{
    bulkStart("11346");
    for (int r = 1, n = m_model->rows(); r <= n; ++r)
        if (m_model->isMarked(r))
            m_model->setMarked(r, false);
    m_pocetOznacenych = 0;
    bulkEnd();
}

void FMain::InvertovatOznaceni()
{
    bulkStart("11345");
    for (int r = 1, n = m_model->rows(); r <= n; ++r) {
        const bool marked = m_model->isMarked(r);
        m_model->setMarked(r, !marked);
        m_pocetOznacenych += marked ? -1 : 1;
    }
    bulkEnd();
}

void FMain::PrepnoutOznaceniVse()
{
    if (m_model->rows() == 0)
        return;
    if (!m_model->isMarked(1)) {
        bulkStart("11345");
        for (int r = 1, n = m_model->rows(); r <= n; ++r)
            if (!m_model->isMarked(r)) {
                m_model->setMarked(r, true);
                ++m_pocetOznacenych;
            }
    } else {
        bulkStart("11346");
        for (int r = 1, n = m_model->rows(); r <= n; ++r)
            m_model->setMarked(r, false);
        m_pocetOznacenych = 0;
    }
    bulkEnd();
}

void FMain::PrepnoutOznaceniNahoru(int row)
{
    bulkStart("11345");
    for (int r = 1; m_model->rows() > 0 && r <= row && r <= m_model->rows(); ++r) {
        const bool marked = m_model->isMarked(r);
        m_model->setMarked(r, !marked);
        m_pocetOznacenych += marked ? -1 : 1;
    }
    bulkEnd();
}

void FMain::PrepnoutOznaceniDolu(int row)
{
    bulkStart("11345");
    for (int r = std::max(row, 1), n = m_model->rows(); row > 0 && r <= n; ++r) {
        const bool marked = m_model->isMarked(r);
        m_model->setMarked(r, !marked);
        m_pocetOznacenych += marked ? -1 : 1;
    }
    bulkEnd();
}

void FMain::RefresRadku(int row)
{
    if (row < 1 || m_model->rows() == 0 || m_model->text(row, 2).isEmpty())
        return;
    const QString sql = QStringLiteral("SELECT Kategorie,Nazev,CasovaNarocnost,Narocnost,Autor,Puvod,Obrazek,Vyzkouseno,"
                                       "Hodnoceni,Datum FROM Recepty WHERE ID=")
                        + HodnotaSQL(m_model->text(row, 2));
    if (!OtevreniVysledku(sql))
        return;
    ResultSet& r = VysledekDotazu();
    if (r.eof())
        return;
    RecipeGridModel::Row values;
    values[0] = m_model->text(row, 1);
    values[1] = m_model->text(row, 2);
    for (int i = 0; i < 10; ++i)
        values[static_cast<size_t>(i + 2)] = r.text(i);
    m_model->setRow(row, values);
}

void FMain::insertRecipeFirst(const QString& id)
{
    m_model->insertEmptyRow(1);
    m_model->setText(1, 2, id);
    RefresRadku(1);
    selectRow(1);
}

void FMain::OznaceneRecepty()
{
    QString& picked = VybraneID();
    picked.clear();
    if (m_model->rows() == 0)
        return;
    QStringList ids;
    for (int r = 1; r <= m_model->rows(); ++r)
        if (m_model->isMarked(r) && !m_model->text(r, 2).isEmpty())
            ids << m_model->text(r, 2);
    picked = ids.join(QLatin1Char(','));
    if (picked.isEmpty() && selectedRow() > 0)
        picked = m_model->text(selectedRow(), 2);
}

// ---- recipe operations ----

void FMain::OtevreniReceptu()
{
    if (m_model->rows() == 0 || selectedId().isEmpty())
        return;
    VybraneID() = selectedId();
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
    if (Okna::otevrit(QStringLiteral("FRead.edit")))
        RefresRadku(row);
}

void FMain::NovyRecept()
{
    UlozeniRadku();
    Okna::otevrit(QStringLiteral("FRead.new"));
}

QStringList FMain::adresyOdkazu()
{
    QStringList adresy;
    for (const WebLink& link : SeznamOdkazu())
        adresy << link.address;
    return adresy;
}

void FMain::ImportRTF() { Okna::otevrit(QStringLiteral("FWeb"), QStringLiteral("RTF|")); }
void FMain::ImportTXT() { Okna::otevrit(QStringLiteral("FWeb"), QStringLiteral("TXT|")); }
void FMain::ImportHTML() { Okna::otevrit(QStringLiteral("FWeb"), QStringLiteral("HTML|")); }

void FMain::ZobrazeniShowRecept()
{
    if (m_model->rows() == 0 || selectedId().isEmpty())
        return;
    VybraneID() = selectedId();
    Okna::otevrit(QStringLiteral("FShowRecept"));
}

void FMain::RefresGridu()
{
    NacteniReceptuDoGridu(m_aktualniFiltr, RazeniSloupec());
    ObnoveniRadku();
}

bool FMain::VymazatRecept()
{
    if (VybraneID().isEmpty())
        return false;
    const int noted = selectedRow();
    const bool several = m_pocetOznacenych > 1;
    if (!VymazaniReceptu(VybraneID()))
        return false;
    if (!several && noted > 0 && VybraneID() == m_model->text(noted, 2)) {
        m_gridView->setUpdatesEnabled(false);
        if (noted < m_model->rows())
            selectRow(noted + 1);
        else if (noted > 1)
            selectRow(noted - 1);
        if (m_model->isMarked(noted))
            --m_pocetOznacenych;
        m_model->removeGridRow(noted);
        m_gridView->setUpdatesEnabled(true);
        setStatusText(4, TextPoctuReceptu(m_model->rows()));
        if (m_pocetOznacenych > 0)
            showMarkedCount();
    } else {
        UlozeniRadku();
        RefresGridu();
        ObnoveniRadku();
    }
    updateCommandStates();
    return true;
}

// ---- menus ----

QAction* FMain::addMenuItem(QMenu* menu, const QString& key, const QString& caption, const QString& icon,
                            const QKeySequence& shortcut)
{
    auto* a = menu->addAction(caption);
    a->setObjectName(key);
    if (!icon.isEmpty())
        a->setIcon(Ikona(icon));
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    connect(a, &QAction::triggered, this, [this, key] { runMenuCommand(key); });
    m_actions.insert(key, a);
    return a;
}

void FMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("SmartMenuXP"));

    QMenu* recepty = bar->addMenu(TextLokalizace(QStringLiteral("M2000")));
    recepty->setObjectName(QStringLiteral("MRecepty"));
    QMenu* import = recepty->addMenu(Ikona(QStringLiteral("Import")), TextLokalizace(QStringLiteral("M2100")));
    import->setObjectName(QStringLiteral("MImport"));
    const QString importTexts[12] = {
        TextLokalizace(QStringLiteral("M2110")), TextLokalizace(QStringLiteral("M2111")), TextLokalizace(QStringLiteral("M2112")),
        TextLokalizace(QStringLiteral("M2113")), TextLokalizace(QStringLiteral("M2114")), TextLokalizace(QStringLiteral("M2115")),
        TextLokalizace(QStringLiteral("M2116")), TextLokalizace(QStringLiteral("M2117")), TextLokalizace(QStringLiteral("M2118")),
        TextLokalizace(QStringLiteral("M2119")), TextLokalizace(QStringLiteral("M2120")), TextLokalizace(QStringLiteral("M2121"))};
    const char* importIcons[12] = {"", "Uzivatele", "Txt", "Word", "Txt", "Txt", "Txt", "Txt", "Web", "MorvelinaFile",
                                   "PDAImport", "ImportRecepty"};
    for (int i = 0; i < 12; ++i)
        addMenuItem(import, QStringLiteral("MImport%1").arg(10 + i), importTexts[i], QLatin1String(importIcons[i]));
    m_actions.value(QStringLiteral("MImport15"))->setVisible(false);

    QMenu* exportMenu = recepty->addMenu(Ikona(QStringLiteral("Export")), TextLokalizace(QStringLiteral("M2200")));
    exportMenu->setObjectName(QStringLiteral("MExport"));
    const QString exportTexts[7] = {
        TextLokalizace(QStringLiteral("M2210")), TextLokalizace(QStringLiteral("M2211")), TextLokalizace(QStringLiteral("M2212")),
        TextLokalizace(QStringLiteral("M2213")), TextLokalizace(QStringLiteral("M2214")), TextLokalizace(QStringLiteral("M2215")),
        TextLokalizace(QStringLiteral("M2216"))};
    const char* exportIcons[7] = {"Uzivatele", "SendEmail", "Txt", "Word", "Txt", "MorvelinaFile", "PDAExport"};
    for (int i = 0; i < 7; ++i)
        addMenuItem(exportMenu, QStringLiteral("MExport%1").arg(10 + i), exportTexts[i], QLatin1String(exportIcons[i]));
    addMenuItem(recepty, QStringLiteral("MTisk"), TextLokalizace(QStringLiteral("M2300")) + QStringLiteral("..."),
                QStringLiteral("Tisk"), QKeySequence(Qt::CTRL | Qt::Key_P));
    recepty->addSeparator();
    addMenuItem(recepty, QStringLiteral("MKonec"), TextLokalizace(QStringLiteral("M2400")), QStringLiteral("Zavrit"),
                QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = bar->addMenu(TextLokalizace(QStringLiteral("M1000")));
    edit->setObjectName(QStringLiteral("MEdit"));
    addMenuItem(edit, QStringLiteral("MZobrazit"), TextLokalizace(QStringLiteral("M1100")), QStringLiteral("Zobrazit"),
                QKeySequence(Qt::CTRL | Qt::Key_O));
    addMenuItem(edit, QStringLiteral("MZobrazitFull"), TextLokalizace(QStringLiteral("P1005")), QStringLiteral("ZobrazitFull"));
    addMenuItem(edit, QStringLiteral("MOpravit"), TextLokalizace(QStringLiteral("M1200")), QStringLiteral("Oprava"),
                QKeySequence(Qt::CTRL | Qt::Key_E));
    addMenuItem(edit, QStringLiteral("MNovy"), TextLokalizace(QStringLiteral("M1300")), QStringLiteral("Novy"),
                QKeySequence(Qt::CTRL | Qt::Key_N));
    addMenuItem(edit, QStringLiteral("MVymazat"), TextLokalizace(QStringLiteral("M1400")), QStringLiteral("Vymazani"),
                QKeySequence(Qt::CTRL | Qt::Key_D));
    edit->addSeparator();
    addMenuItem(edit, QStringLiteral("MOznacit"), TextLokalizace(QStringLiteral("OZ004")), QStringLiteral("Oznacit"),
                QKeySequence(Qt::CTRL | Qt::Key_Insert));
    addMenuItem(edit, QStringLiteral("MOdznacit"), TextLokalizace(QStringLiteral("OZ005")), QStringLiteral("Odznacit"));
    addMenuItem(edit, QStringLiteral("MOznacitVse"), TextLokalizace(QStringLiteral("OZ001")), QStringLiteral("OznacVse"));
    addMenuItem(edit, QStringLiteral("MOdznacitVse"), TextLokalizace(QStringLiteral("OZ002")), QStringLiteral("OdznacVse"));
    addMenuItem(edit, QStringLiteral("MInverzeOzaceni"), TextLokalizace(QStringLiteral("OZ003")), QStringLiteral("Inverze"));

    QMenu* hledat = bar->addMenu(TextLokalizace(QStringLiteral("M3000")));
    hledat->setObjectName(QStringLiteral("MHledat"));
    addMenuItem(hledat, QStringLiteral("MNajit"), TextLokalizace(QStringLiteral("M3100")) + QStringLiteral("..."),
                QStringLiteral("Hledat"), QKeySequence(Qt::CTRL | Qt::Key_F));
    hledat->addSeparator();
    QMenu* kategorie = hledat->addMenu(Ikona(QStringLiteral("Recepty")), TextLokalizace(QStringLiteral("M3200")));
    kategorie->setObjectName(QStringLiteral("MKategorie"));
    QHash<int, QMenu*> groupMenus;
    for (int i = 10; i <= 67; ++i) {
        const NavigationNode& n = m_nodeDefs[i - 1];
        const int category = i - 9;
        if (i <= 27 && JeSkupina(category)) {
            QMenu* sub = kategorie->addMenu(Ikona(QStringLiteral("i1")), n.caption);
            sub->setObjectName(QStringLiteral("M") + n.key);
            groupMenus.insert(i, sub);
            continue;
        }
        QMenu* parent = kategorie;
        if (i >= 28)
            parent = groupMenus.value(i <= 51 ? 12 : i <= 62 ? 16 : i <= 65 ? 17 : 18);
        addMenuItem(parent, QStringLiteral("MKategorie") + QString::number(i), n.caption, n.icon);
    }
    QMenu* hodnoceni = hledat->addMenu(Ikona(QStringLiteral("Hodnoc")), TextLokalizace(QStringLiteral("M3300")));
    hodnoceni->setObjectName(QStringLiteral("MHodnoceni"));
    addMenuItem(hodnoceni, QStringLiteral("MHodnoceni1"), TextLokalizace(QStringLiteral("M3310")), QStringLiteral("Hodnoc1"));
    addMenuItem(hodnoceni, QStringLiteral("MHodnoceni2"), TextLokalizace(QStringLiteral("M3320")), QStringLiteral("Hodnoc2"));
    addMenuItem(hodnoceni, QStringLiteral("MHodnoceni3"), TextLokalizace(QStringLiteral("M3330")), QStringLiteral("Hodnoc3"));
    QMenu* cas = hledat->addMenu(Ikona(QStringLiteral("Cas")), TextLokalizace(QStringLiteral("M3400")));
    cas->setObjectName(QStringLiteral("MCasNarocnost"));
    const QString casTexts[6] = {TextLokalizace(QStringLiteral("M3410")), TextLokalizace(QStringLiteral("M3420")),
                                 TextLokalizace(QStringLiteral("M3430")), TextLokalizace(QStringLiteral("M3440")),
                                 TextLokalizace(QStringLiteral("M3450")), TextLokalizace(QStringLiteral("M3460"))};
    for (int i = 1; i <= 6; ++i)
        addMenuItem(cas, QStringLiteral("MCasNarocnost%1").arg(i), casTexts[i - 1], QStringLiteral("Cas%1").arg(i));
    QMenu* narocnost = hledat->addMenu(Ikona(QStringLiteral("Narocnost")), TextLokalizace(QStringLiteral("M3500")));
    narocnost->setObjectName(QStringLiteral("MNarocnost"));
    addMenuItem(narocnost, QStringLiteral("MNarocnost1"), TextLokalizace(QStringLiteral("M3510")), QStringLiteral("Narocnost1"));
    addMenuItem(narocnost, QStringLiteral("MNarocnost2"), TextLokalizace(QStringLiteral("M3520")), QStringLiteral("Narocnost2"));
    addMenuItem(narocnost, QStringLiteral("MNarocnost3"), TextLokalizace(QStringLiteral("M3530")), QStringLiteral("Narocnost3"));

    QMenu* nastroje = bar->addMenu(TextLokalizace(QStringLiteral("M4000")));
    nastroje->setObjectName(QStringLiteral("MNastroje"));
    addMenuItem(nastroje, QStringLiteral("MMenu"), TextLokalizace(QStringLiteral("M4100")) + QStringLiteral("..."),
                QStringLiteral("Menu"), QKeySequence(Qt::CTRL | Qt::Key_M));
    addMenuItem(nastroje, QStringLiteral("MNakListek"), TextLokalizace(QStringLiteral("M4200")) + QStringLiteral("..."),
                QStringLiteral("KosikA"), QKeySequence(Qt::CTRL | Qt::Key_S));
    addMenuItem(nastroje, QStringLiteral("MEcka"), TextLokalizace(QStringLiteral("M4310")), QStringLiteral("Ecko"),
                QKeySequence(Qt::CTRL | Qt::Key_K));
    addMenuItem(nastroje, QStringLiteral("MBMI"), TextLokalizace(QStringLiteral("M4300")), QStringLiteral("BMI"),
                QKeySequence(Qt::CTRL | Qt::Key_I));
    addMenuItem(nastroje, QStringLiteral("MAlkohol"), TextLokalizace(QStringLiteral("M4500")), QStringLiteral("AlkoholTest"));
    nastroje->addSeparator();
    addMenuItem(nastroje, QStringLiteral("MZalohovani"), TextLokalizace(QStringLiteral("M4410")), QStringLiteral("Zaloha"));
    addMenuItem(nastroje, QStringLiteral("MObnova"), TextLokalizace(QStringLiteral("M4420")), QStringLiteral("Zaloha"));
    nastroje->addSeparator();
    addMenuItem(nastroje, QStringLiteral("MNastaveni"), TextLokalizace(QStringLiteral("M4400")) + QStringLiteral("..."),
                QStringLiteral("Nastaveni"));

    QMenu* napoveda = bar->addMenu(TextLokalizace(QStringLiteral("M5000")));
    napoveda->setObjectName(QStringLiteral("MNapoveda"));
    addMenuItem(napoveda, QStringLiteral("MObsah"), TextLokalizace(QStringLiteral("M5100")), QStringLiteral("Help"),
                QKeySequence(Qt::Key_F1));
    addMenuItem(napoveda, QStringLiteral("MPomocnik"), TextLokalizace(QStringLiteral("M5200")), QStringLiteral("Pomocnik"),
                QKeySequence(Qt::Key_F10));
    napoveda->addSeparator();
    addMenuItem(napoveda, QStringLiteral("MChybyNamety"), TextLokalizace(QStringLiteral("M5310")), QStringLiteral("ChybyNamety"));
    addMenuItem(napoveda, QStringLiteral("MAktualizace"), TextLokalizace(QStringLiteral("M5320")), QStringLiteral("Aktualizace"));
    addMenuItem(napoveda, QStringLiteral("MWebMorvelina"), TextLokalizace(QStringLiteral("M5330")), QStringLiteral("WebMorvelina"));
    napoveda->addSeparator();
    addMenuItem(napoveda, QStringLiteral("MOAplikaci"), TextLokalizace(QStringLiteral("M5300")), QStringLiteral("OAplikaci"));

    buildPopMenu();
}

void FMain::buildPopMenu()
{
    m_popMenu = new QMenu(this);
    m_popMenu->setObjectName(QStringLiteral("MPop"));
    addMenuItem(m_popMenu, QStringLiteral("MPopZobrazit"), TextLokalizace(QStringLiteral("P1001")), QStringLiteral("Zobrazit"));
    addMenuItem(m_popMenu, QStringLiteral("MPopZobrazitShow"), TextLokalizace(QStringLiteral("P1005")), QStringLiteral("ZobrazitFull"));
    addMenuItem(m_popMenu, QStringLiteral("MPopOpravit"), TextLokalizace(QStringLiteral("P1002")), QStringLiteral("Oprava"));
    addMenuItem(m_popMenu, QStringLiteral("MPopTisk"), TextLokalizace(QStringLiteral("T0007")), QStringLiteral("TiskFronta"));
    addMenuItem(m_popMenu, QStringLiteral("MPopKosik"), TextLokalizace(QStringLiteral("T0008")), QStringLiteral("KosikFronta"));
    addMenuItem(m_popMenu, QStringLiteral("MPopEmail"), TextLokalizace(QStringLiteral("M2211")), QStringLiteral("SendEmail"));
    m_popMenu->addSeparator();
    addMenuItem(m_popMenu, QStringLiteral("MPopVymazat"), TextLokalizace(QStringLiteral("P1004")), QStringLiteral("Vymazani"));
    m_popMenu->addSeparator();
    // The marking items are the same actions as in the menu bar.
    for (const char* key : {"MOznacit", "MOdznacit", "MOznacitVse", "MOdznacitVse", "MInverzeOzaceni"})
        m_popMenu->addAction(m_actions.value(QLatin1String(key)));
    m_popMenu->addSeparator();
    addMenuItem(m_popMenu, QStringLiteral("MPopVyzkouseno"), TextLokalizace(QStringLiteral("91435")), QString())->setCheckable(true);
    QMenu* hodnoceni = m_popMenu->addMenu(Ikona(QStringLiteral("Hodnoc")), TextLokalizace(QStringLiteral("M3300")));
    hodnoceni->setObjectName(QStringLiteral("MPopHodnoceni"));
    addMenuItem(hodnoceni, QStringLiteral("MPopHodnoceni1"), TextLokalizace(QStringLiteral("M3310")), QString())->setCheckable(true);
    addMenuItem(hodnoceni, QStringLiteral("MPopHodnoceni2"), TextLokalizace(QStringLiteral("M3320")), QString())->setCheckable(true);
    addMenuItem(hodnoceni, QStringLiteral("MPopHodnoceni3"), TextLokalizace(QStringLiteral("M3330")), QString())->setCheckable(true);
    QMenu* narocnost = m_popMenu->addMenu(Ikona(QStringLiteral("Narocnost")), TextLokalizace(QStringLiteral("M3500")));
    narocnost->setObjectName(QStringLiteral("MPopNarocnost"));
    addMenuItem(narocnost, QStringLiteral("MPopNarocnost1"), TextLokalizace(QStringLiteral("M3510")), QString())->setCheckable(true);
    addMenuItem(narocnost, QStringLiteral("MPopNarocnost2"), TextLokalizace(QStringLiteral("M3520")), QString())->setCheckable(true);
    addMenuItem(narocnost, QStringLiteral("MPopNarocnost3"), TextLokalizace(QStringLiteral("M3530")), QString())->setCheckable(true);
    addMenuItem(m_popMenu, QStringLiteral("MPopOblibeny"), TextLokalizace(QStringLiteral("91448")), QString())->setCheckable(true);
}

void FMain::PripravaPopMenu()
{
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    const QString where = QStringLiteral(" FROM Recepty WHERE ID=") + HodnotaSQL(id);
    m_actions.value(QStringLiteral("MPopVyzkouseno"))
        ->setChecked(VariantText(ProvedeniSQL(QStringLiteral("SELECT Vyzkouseno") + where)) == QLatin1String("True"));
    const int rating = VariantText(ProvedeniSQL(QStringLiteral("SELECT Hodnoceni") + where)).toInt();
    for (int i = 1; i <= 3; ++i)
        m_actions.value(QStringLiteral("MPopHodnoceni%1").arg(i))->setChecked(rating == i);
    const int difficulty = VariantText(ProvedeniSQL(QStringLiteral("SELECT Narocnost") + where)).toInt();
    for (int i = 1; i <= 3; ++i)
        m_actions.value(QStringLiteral("MPopNarocnost%1").arg(i))->setChecked(difficulty == i);
    m_actions.value(QStringLiteral("MPopOblibeny"))
        ->setChecked(VariantText(ProvedeniSQL(QStringLiteral("SELECT Oblibeny") + where)) == QLatin1String("True"));
}

void FMain::showPopMenu(const QPoint& globalPos, bool refocus)
{
    PripravaPopMenu();
    updateCommandStates();
    m_popMenu->exec(globalPos);
    if (refocus)
        m_gridView->setFocus();
}

void FMain::updateCommandStates()
{
    const bool hasRecipe = !selectedId().isEmpty();
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        const QString window = commandWindows().value(it.key());
        bool enabled = window.isEmpty() || Okna::existuje(window);
        static const QStringList onRecipe = {"MZobrazit", "MZobrazitFull", "MOpravit", "MVymazat", "MPopZobrazit",
                                             "MPopZobrazitShow", "MPopOpravit", "MPopVymazat", "MPopVyzkouseno",
                                             "MPopHodnoceni1", "MPopHodnoceni2", "MPopHodnoceni3", "MPopNarocnost1",
                                             "MPopNarocnost2", "MPopNarocnost3", "MPopOblibeny", "MPopTisk", "MPopKosik",
                                             "MPopEmail", "SmartButZobrazit", "SmartButZobrazitFull", "SmartButOpravit",
                                             "SmartButVymazat"};
        if (onRecipe.contains(it.key()) && !hasRecipe)
            enabled = false;
        it.value()->setEnabled(enabled);
    }
}

bool FMain::runMenuCommand(const QString& key)
{
    const QString id = selectedId();
    const QString idLiteral = HodnotaSQL(id);
    auto pick = [this] { OznaceneRecepty(); };
    auto refocusGrid = [this] { m_gridView->setFocus(); };

    if (key.startsWith(QLatin1String("MKategorie"))) {
        bool ok = false;
        const int n = key.mid(10).toInt(&ok);
        if (ok)
            KlikUzlu(n);
        return ok;
    }
    static const QHash<QString, QString> importTypes = {{"MImport14", "TXT"}, {"MImport15", "XLS"}, {"MImport16", "CSV"},
                                                        {"MImport17", "CS2"}, {"MImport19", "MVF"}, {"MImport20", "TGX"},
                                                        {"MImport21", "RCP"}};
    if (importTypes.contains(key)) {
        Okna::otevrit(QStringLiteral("FImport"), importTypes.value(key));
        return true;
    }
    static const QHash<QString, QString> exports = {{"MExport12", "ExportTXT"}, {"MExport13", "ExportRTF"},
                                                    {"MExport14", "ExportCSV"}, {"MExport15", "ExportMVF"},
                                                    {"MExport16", "ExportTGX"}};
    if (exports.contains(key)) {
        pick();
        Okna::otevrit(exports.value(key));
        return true;
    }
    if (key.startsWith(QLatin1String("MHodnoceni")) || key.startsWith(QLatin1String("MCasNarocnost"))
        || (key.startsWith(QLatin1String("MNarocnost")) && key.size() == 11)) {
        const int n = key.right(1).toInt();
        KlikUzlu(key.startsWith(QLatin1String("MHodnoceni")) ? 67 + n : key.startsWith(QLatin1String("MCas")) ? 70 + n : 76 + n);
        return true;
    }
    if (key.startsWith(QLatin1String("MPopHodnoceni")) && !id.isEmpty()) {
        ProvedeniSQL(QStringLiteral("UPDATE Recepty SET Hodnoceni=") + key.right(1) + QStringLiteral(" WHERE ID=") + idLiteral);
        if (Konfigurace(2) == QLatin1String("1") && !m_actions.value(QStringLiteral("MPopVyzkouseno"))->isChecked())
            ProvedeniSQL(QStringLiteral("UPDATE Recepty SET Vyzkouseno=1 WHERE ID=") + idLiteral);
        RefresRadku(selectedRow());
        refocusGrid();
        return true;
    }
    if (key.startsWith(QLatin1String("MPopNarocnost")) && !id.isEmpty()) {
        ProvedeniSQL(QStringLiteral("UPDATE Recepty SET Narocnost=") + key.right(1) + QStringLiteral(" WHERE ID=") + idLiteral);
        RefresRadku(selectedRow());
        refocusGrid();
        return true;
    }

    bool handled = true;
    if (key == QLatin1String("MImport10")) Okna::otevrit(QStringLiteral("FImport"));
    else if (key == QLatin1String("MImport11")) Okna::otevrit(QStringLiteral("FImportInternet"));
    else if (key == QLatin1String("MImport12")) ImportTXT();
    else if (key == QLatin1String("MImport13")) ImportRTF();
    else if (key == QLatin1String("MImport18")) ImportHTML();
    else if (key == QLatin1String("MExport10")) Okna::otevrit(QStringLiteral("FExportMail"));
    else if (key == QLatin1String("MExport11") || key == QLatin1String("MPopEmail")) { pick(); Okna::otevrit(QStringLiteral("FSendRecept")); }
    else if (key == QLatin1String("MTisk")) {
        if (ExistujeTiskarna())
            Okna::otevrit(QStringLiteral("FPrint"));
        else
            Dialogs::message(TextLokalizace(QStringLiteral("11341")) + QLatin1Char('!'), Msg::Critical,
                             TextLokalizace(QStringLiteral("CN002")) + QStringLiteral(" - ") + TextLokalizace(QStringLiteral("11317")));
    }
    else if (key == QLatin1String("MKonec")) close();
    else if (key == QLatin1String("MZobrazit") || key == QLatin1String("MPopZobrazit") || key == QLatin1String("SmartButZobrazit")) OtevreniReceptu();
    else if (key == QLatin1String("MZobrazitFull") || key == QLatin1String("MPopZobrazitShow") || key == QLatin1String("SmartButZobrazitFull")) ZobrazeniShowRecept();
    else if (key == QLatin1String("MOpravit") || key == QLatin1String("MPopOpravit") || key == QLatin1String("SmartButOpravit")) OpravaReceptu();
    else if (key == QLatin1String("MNovy") || key == QLatin1String("SmartButNovy")) NovyRecept();
    else if (key == QLatin1String("MVymazat") || key == QLatin1String("MPopVymazat") || key == QLatin1String("SmartButVymazat")) { pick(); VymazatRecept(); }
    else if (key == QLatin1String("MOznacit")) OznacitRadek(selectedRow());
    else if (key == QLatin1String("MOdznacit")) OdznacitRadek(selectedRow());
    else if (key == QLatin1String("MOznacitVse")) OznacitVse();
    else if (key == QLatin1String("MOdznacitVse")) OdznacitVse();
    else if (key == QLatin1String("MInverzeOzaceni")) InvertovatOznaceni();
    else if (key == QLatin1String("MNajit") || key == QLatin1String("SmartButNajit")) NajitRecept();
    else if (key == QLatin1String("MNakListek")) { pick(); Okna::otevrit(QStringLiteral("FShopping")); }
    else if (key == QLatin1String("MMenu") || key == QLatin1String("SmartButMenu")) Okna::otevrit(QStringLiteral("FMenu"));
    else if (key == QLatin1String("MBMI")) Okna::otevrit(QStringLiteral("FBMI"));
    else if (key == QLatin1String("MAlkohol")) Okna::otevrit(QStringLiteral("FAlkoholTest"));
    else if (key == QLatin1String("MEcka")) Okna::otevrit(QStringLiteral("FEcka"));
    else if (key == QLatin1String("MPomocnik")) Okna::otevrit(QStringLiteral("Pomocnik"));
    else if (key == QLatin1String("MChybyNamety")) Okna::otevrit(QStringLiteral("FChybyNamety"));
    else if (key == QLatin1String("MAktualizace")) Okna::otevrit(QStringLiteral("FAktualizace"));
    else if (key == QLatin1String("MZalohovani")) Okna::otevrit(QStringLiteral("ZalohaDat"), Konfigurace(22));
    else if (key == QLatin1String("MObnova")) {
        if (Okna::otevrit(QStringLiteral("ObnovaDat"), Konfigurace(22)))
            ZobrazitVsechnyRecepty();
    }
    else if (key == QLatin1String("MNastaveni")) Okna::otevrit(QStringLiteral("FSetings"));
    else if (key == QLatin1String("MOAplikaci")) Okna::otevrit(QStringLiteral("FSplash.about"));
    else if (key == QLatin1String("MObsah")) Okna::otevrit(QStringLiteral("Napoveda"), QStringLiteral("uvod.htm#"));
    else if (key == QLatin1String("MWebMorvelina")) Dialogs::openUrl(AppConfig::webBaseUrl());
    else if (key == QLatin1String("MPopTisk") || key == QLatin1String("SmartButTiskFronta")) { pick(); Okna::otevrit(QStringLiteral("TiskReceptu")); }
    else if (key == QLatin1String("MPopKosik") || key == QLatin1String("SmartButKosikFronta")) { pick(); Okna::otevrit(QStringLiteral("NakupniKosik")); }
    else if (key == QLatin1String("SmartButTisk")) Okna::otevrit(QStringLiteral("FPrint"));
    else if (key == QLatin1String("MPopVyzkouseno") && !id.isEmpty()) {
        const bool on = m_actions.value(key)->isChecked();
        ProvedeniSQL(QStringLiteral("UPDATE Recepty SET Vyzkouseno=") + (on ? QStringLiteral("1") : QStringLiteral("0"))
                     + QStringLiteral(" WHERE ID=") + idLiteral);
        RefresRadku(selectedRow());
    }
    else if (key == QLatin1String("MPopOblibeny") && !id.isEmpty()) {
        const bool on = m_actions.value(key)->isChecked();
        ProvedeniSQL(QStringLiteral("UPDATE Recepty SET Oblibeny=") + (on ? QStringLiteral("1") : QStringLiteral("0"))
                     + QStringLiteral(" WHERE ID=") + idLiteral);
    }
    else if (key != QLatin1String("MPopVyzkouseno") && key != QLatin1String("MPopOblibeny"))
        handled = false;
    if (key.startsWith(QLatin1String("MPop")) || key.startsWith(QLatin1String("SmartBut")))
        refocusGrid();
    return handled;
}

// ---- toolbar, status bar, servings box ----

void FMain::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    const bool large = Konfigurace(1) == QLatin1String("True");
    m_toolbar->setIconSize(large ? QSize(32, 32) : QSize(20, 20));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    struct Button { const char* name; QString tip; const char* icon; };
    const Button buttons[] = {
        {"SmartButNovy", TextLokalizace(QStringLiteral("T0001")), "Novy"},
        {"SmartButZobrazit", TextLokalizace(QStringLiteral("T0002")), "Zobrazit"},
        {"SmartButZobrazitFull", TextLokalizace(QStringLiteral("P1005")), "ZobrazitFull"},
        {"SmartButOpravit", TextLokalizace(QStringLiteral("T0003")), "Opravit"},
        {"SmartButVymazat", TextLokalizace(QStringLiteral("T0004")), "Vymazat"},
        {nullptr, QString(), nullptr},
        {"SmartButTisk", TextLokalizace(QStringLiteral("SE109")), "Tisk"},
        {"SmartButTiskFronta", TextLokalizace(QStringLiteral("T0007")), "TiskFronta"},
        {"SmartButKosikFronta", TextLokalizace(QStringLiteral("T0008")), "TiskKosik"},
        {nullptr, QString(), nullptr},
        {"SmartButNajit", TextLokalizace(QStringLiteral("T0005")), "Najit"},
        {"SmartButMenu", TextLokalizace(QStringLiteral("T0006")), "Menu"},
    };
    for (const Button& b : buttons) {
        if (!b.name) {
            m_toolbar->addSeparator();
            continue;
        }
        const QString key = QLatin1String(b.name);
        QAction* a = m_toolbar->addAction(Ikona(QLatin1String(b.icon)), b.tip);
        a->setObjectName(key);
        a->setToolTip(b.tip);
        connect(a, &QAction::triggered, this, [this, key] { runMenuCommand(key); });
        m_actions.insert(key, a);
    }
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spacer);
    const bool servings = Konfigurace(5) == QLatin1String("True");
    m_toolbar->addWidget(m_pocetPorci)->setVisible(servings);
    m_pocetPorci->setVisible(servings);
    updateCommandStates();
}

void FMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    for (int i = 1; i <= 5; ++i) {
        m_panels[i] = new QLabel;
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setContentsMargins(4, 0, 4, 0);
    }
    m_panels[1]->setFixedWidth(6);
    bar->addWidget(m_panels[1]);
    for (int p : {2, 3}) {
        m_panels[p]->setCursor(Qt::PointingHandCursor);
        m_panels[p]->installEventFilter(this);
        bar->addWidget(m_panels[p]);
    }
    m_panels[2]->setToolTip(TextLokalizace(QStringLiteral("ST000")));
    m_panels[3]->setToolTip(TextLokalizace(QStringLiteral("ST001")));
    bar->addWidget(m_panels[4], 13);
    bar->addWidget(m_panels[5], 7);
    m_indicatorKeys.insert(2, QStringLiteral("TiskN"));
    m_indicatorKeys.insert(3, QStringLiteral("KosikN"));
    m_panels[2]->setPixmap(Ikona(QStringLiteral("TiskN")).pixmap(16, 16));
    m_panels[3]->setPixmap(Ikona(QStringLiteral("KosikN")).pixmap(16, 16));
}

void FMain::setupServingsBox()
{
    m_pocetPorci = new QLineEdit;
    m_pocetPorci->setObjectName(QStringLiteral("FTPocetPorci"));
    m_pocetPorci->setProperty("Tag", QStringLiteral(";PP000"));
    m_pocetPorci->setToolTip(TextLokalizace(QStringLiteral("PP000")));
    m_pocetPorci->setAlignment(Qt::AlignCenter);
    m_pocetPorci->setFixedWidth(48);
    m_pocetPorci->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_pocetPorci));
    m_pocetPorci->installEventFilter(this);
    const bool on = Konfigurace(5) == QLatin1String("True");
    if (on)
        m_pocetPorci->setText(QString::number(PocetPorci()));
}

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
    if (!m_receptPrint->toPlainText().isEmpty()) {
        const int answer = Dialogs::message(QStringLiteral("Změnou počtu porcí dojde k vymazání receptů k tisku.\r\n"
                                                           "Chcete i přesto uložit nový počet porcí?"),
                                            Msg::YesNo | Msg::Exclamation, QStringLiteral("Počet porcí"), this);
        if (answer == Msg::No) {
            m_pocetPorci->setText(QString::number(PocetPorci()));
            return;
        }
        m_receptPrint->clear();
    }
    PocetPorci() = n;
}

void FMain::documentChanged(bool basket)
{
    if (VytvareniDokumentu())
        return;
    QTextEdit* doc = basket ? m_nakupniListek : m_receptPrint;
    const int panel = basket ? 3 : 2;
    const bool empty = doc->toPlainText().isEmpty();
    const QString key = basket ? (empty ? QStringLiteral("KosikN") : QStringLiteral("KosikA"))
                               : (empty ? QStringLiteral("TiskN") : QStringLiteral("TiskA"));
    m_indicatorKeys.insert(panel, key);
    m_panels[panel]->setPixmap(Ikona(key).pixmap(16, 16));
    if (empty)
        (basket ? KosikFrontaID() : TiskFrontaID()).clear();
}

QString FMain::statusText(int panel) const
{
    return (panel >= 1 && panel <= 5) ? m_panels[panel]->text() : QString();
}

void FMain::setStatusText(int panel, const QString& text)
{
    if (panel >= 1 && panel <= 5 && panel != 2 && panel != 3)
        m_panels[panel]->setText(text);
}

void FMain::setHeading(const QString& text)
{
    m_heading->setText(text);
}

QTextDocument* FMain::sharedDocument(SharedDocument which)
{
    switch (which) {
    case SharedDocument::ReceptPrint:
        return m_receptPrint->document();
    case SharedDocument::NakupniListekPrint:
        return m_nakupniListek->document();
    case SharedDocument::ReceptExport:
        return m_receptExport->document();
    }
    return nullptr;
}

bool FMain::statusBold() const
{
    return statusBar()->font().bold();
}

int FMain::treeWidthTwips() const
{
    return pixelsToTwips(m_splitter->sizes().value(0));
}

// ---- shutdown ----

void FMain::saveLayout()
{
    for (int n = 1; n <= 10; ++n)
        ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ")
                     + HodnotaSQL(QString::number(pixelsToTwips(m_gridView->columnWidth(n + 1))))
                     + QStringLiteral(" WHERE NameN = 'width") + QString::number(n) + QLatin1Char('\''));
    ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + HodnotaSQL(QString::number(treeWidthTwips()))
                 + QStringLiteral(" WHERE NameN = 'WidthStrom'"));
    ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + HodnotaSQL(RazeniSloupec())
                 + QStringLiteral(" WHERE NameN = 'vychozirazeni'"));
    ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + HodnotaSQL(RazeniSmer())
                 + QStringLiteral(" WHERE NameN = 'VychoziRazeniSmer'"));
}

void FMain::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    Okna::otevrit(QStringLiteral("Napoveda.zavrit"));
    saveLayout();
    UkonceniProgramu() = true;
    Okna::zavritVse(kUnloadOrder);
    event->accept();
}
