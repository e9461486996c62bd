#include "capture/FWeb.h"

#include "core/AppConfig.h"
#include "core/Colours.h"
#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/ProgramFolder.h"
#include "core/Startup.h"
#include "capture/CaptureImport.h"
#include "capture/FWebProhlizec.h"
#include "toolkit/IconMap.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "toolkit/ScreenFit.h"
#include "toolkit/ToolWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStyleOption>
#include <QStylePainter>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {
// The close button's caption before localisation: while it reads so, the window was made while
// the program was closing and has not been set up.
const char* kDesignClose = "_Zavřít";
// The smallest size the window keeps (8895 x 8580 twips).
const QSize kNejmensi(593, 572);
const char* kHelpPage = "\\import.htm";
const char* kHelpAnchor = "#ImportHtml";

QPointer<FWeb>& holder()
{
    static QPointer<FWeb> window;
    return window;
}

// An add button: its caption on the left, its function key on the right.
class TlacitkoPridani : public QPushButton {
public:
    TlacitkoPridani(const QString& klavesa, QWidget* parent) : QPushButton(parent), m_klavesa(klavesa)
    {
        setFocusPolicy(Qt::NoFocus);
        setMinimumHeight(26);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton o;
        initStyleOption(&o);
        const QString caption = o.text;
        o.text.clear();
        p.drawControl(QStyle::CE_PushButton, o);
        const QRect r = rect().adjusted(10, 0, -9, 0);
        QFont klic = font();
        klic.setItalic(false);
        klic.setPointSizeF(klic.pointSizeF() * 0.85);
        p.setFont(klic);
        // The key in the caption's colour, set apart by its smaller type: a dimmer colour fails on
        // the faces some styles paint.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        const int sirkaKlice = QFontMetrics(klic).horizontalAdvance(m_klavesa);
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, m_klavesa);
        p.setFont(font());
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        const QRect textRect = r.adjusted(0, 0, -sirkaKlice - 6, 0);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(caption, Qt::ElideRight, textRect.width()));
    }

    QSize sizeHint() const override
    {
        QSize s = QPushButton::sizeHint();
        s.setWidth(fontMetrics().horizontalAdvance(text()) + fontMetrics().horizontalAdvance(m_klavesa) + 34);
        return s;
    }

private:
    QString m_klavesa;
};

QToolButton* obrazkoveTlacitko(const char* name, const char* tag, const char* picture, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    NastavTag(b, QString::fromLatin1(tag));
    b->setIcon(Ikona(QString::fromLatin1(picture)));
    b->setIconSize(QSize(18, 18));
    b->setAutoRaise(true);
    b->setFixedSize(28, 28);
    return b;
}

QuorixButton* tlacitko(const char* name, const char* tag, const QString& design, const char* picture, QWidget* parent)
{
    auto* b = new QuorixButton(design, parent);
    b->setObjectName(QString::fromLatin1(name));
    NastavTag(b, QString::fromLatin1(tag));
    b->setRaised(true);
    b->setBorderEdged(true);
    b->setPictureSize(QuorixButton::Small);
    b->setPicture(Ikona(QString::fromLatin1(picture)));
    b->setMinimumSize(120, 32);
    return b;
}
}

// ---- the one instance ----

FWeb* FWeb::instance()
{
    QPointer<FWeb>& w = holder();
    if (!w && !UkonceniProgramu())
        w = new FWeb;
    return w;
}

bool FWeb::exists()
{
    return !holder().isNull();
}

void FWeb::unload()
{
    delete holder().data();
}

QString& FWeb::UvodniAdresa()
{
    static QString adresa;
    return adresa;
}

void FWeb::otevrit(const QString& argument)
{
    const QString rezim = argument.section(QLatin1Char('|'), 0, 0);
    const QString adresa = argument.section(QLatin1Char('|'), 1);
    UvodniAdresa() = adresa;
    FWeb* w = instance();
    if (!w) {
        UvodniAdresa().clear();
        return;
    }
    if (!adresa.isEmpty())
        w->m_adresa->setEditText(adresa);
    w->setRezim(rezim);
    // The browser before the window shows: a view drawn with OpenGL added to a shown window
    // makes the window system window be made again.
    if (RezimZachyceniZTextu(rezim) == RezimZachyceni::HTML)
        w->m_prohlizec->pripravit();
    w->m_unload = false;
    w->exec();
    UvodniAdresa().clear();
    if (exists() && holder()->m_unload)
        unload();
}

FWeb::FWeb() : QDialog(MainWindow() ? MainWindow()->ownerWidget() : nullptr)
{
    setObjectName(QStringLiteral("FWeb"));
    setWindowTitle(QStringLiteral("_Načtení receptu z HTML"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    build();
    initialise();
}

FWeb::~FWeb()
{
    // The browser's page goes before the rest of the window.
    delete m_prohlizec;
}

QString FWeb::rezim() const
{
    return m_rezim->text();
}
void FWeb::setRezim(const QString& rezim)
{
    m_rezim->setText(rezim);
}

QAction* FWeb::akce(const QString& klic) const
{
    for (const QList<QAction*>* list : {&m_akce, &m_akceNabidky})
        for (QAction* a : *list)
            if (a->objectName() == klic)
                return a;
    return nullptr;
}

// ---- building ----

void FWeb::build()
{
    m_rezim = new QLineEdit(this);
    m_rezim->setObjectName(QStringLiteral("FRezim"));
    m_rezim->setVisible(false);
    // The browser first: the toolbar follows what its page can do.
    m_prohlizec = new FWebProhlizec(this);
    m_prohlizec->setObjectName(QStringLiteral("FWProhlizec"));
    m_prohlizec->setMinimumSize(200, 120);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    m_menu = new QMenuBar(this);
    m_menu->setObjectName(QStringLiteral("SmartMenuXP"));
    main->setMenuBar(m_menu);
    main->addWidget(buildAddressRow());
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    main->addWidget(line);

    // The source view on the left, the add buttons on the right.
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    m_richText = new QTextEdit(this);
    m_richText->setObjectName(QStringLiteral("FRichText"));
    m_richText->setReadOnly(true);
    m_richText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_richText->setFrameShape(QFrame::NoFrame);
    m_richText->setMinimumSize(200, 120);
    QFont text = m_richText->font();
    text.setPointSizeF(text.pointSizeF() * 1.2);
    m_richText->setFont(text);
    m_richText->document()->setDocumentMargin(14);
    m_richText->setVisible(false);
    middle->addWidget(m_prohlizec, 1);
    middle->addWidget(m_richText, 1);
    middle->addWidget(buildAddPanel());
    main->addLayout(middle, 1);
    m_stav = new QLabel(this);
    m_stav->setObjectName(QStringLiteral("FStavStranky"));
    m_stav->setContentsMargins(8, 2, 8, 2);
    m_stav->setVisible(false);
    main->addWidget(m_stav);

    auto* line2 = new QFrame(this);
    line2->setObjectName(QStringLiteral("Line2"));
    line2->setFrameShape(QFrame::HLine);
    line2->setFrameShadow(QFrame::Sunken);
    main->addWidget(line2);

    // The values at the bottom: their tabs across the window, the editor of the selected one
    // with the window's buttons beside it.
    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(10, 8, 10, 10);
    fields->setSpacing(0);
    QWidget* page = buildFieldArea();
    fields->addWidget(m_tab);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    bottom->addWidget(page, 1);
    fields->addLayout(bottom);
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 6, 0, 0);
    buttons->setSpacing(8);
    auto* helpRow = new QHBoxLayout;
    helpRow->addStretch(1);
    helpRow->addWidget(ObrazekNapovedy(this, QString::fromLatin1(kHelpPage), QString::fromLatin1(kHelpAnchor)));
    buttons->addLayout(helpRow);
    buttons->addStretch(1);
    m_close = tlacitko("FBClose", "91412", QString::fromUtf8(kDesignClose), "Zavrit", this);
    m_import = tlacitko("FBImport", "HT013", QStringLiteral("_Import"), "Import", this);
    QFont bold = m_import->font();
    bold.setBold(true);
    m_import->setFontAttributes(bold);
    buttons->addWidget(m_close);
    buttons->addWidget(m_import);
    bottom->addLayout(buttons);
    main->addLayout(fields);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TimerProces"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &FWeb::tikProcesu);

    connect(m_close, &QAbstractButton::clicked, this, &FWeb::zavrit);
    connect(m_import, &QAbstractButton::clicked, this, &FWeb::Import);
    connect(m_prejit, &QAbstractButton::clicked, this, &FWeb::FBPrejit_Click);
    connect(m_otevrit, &QAbstractButton::clicked, this, &FWeb::otevritSoubor);
    connect(m_adresa, qOverload<int>(&QComboBox::activated), this, [this] { prejitZBoxu(); });
    connect(m_prohlizec, &FWebProhlizec::stranka, this, &FWeb::nactenaStranka);
    // The box has the keyboard focus and hands keys to its line edit itself, past any filter there.
    m_adresa->installEventFilter(this);
    for (int i = 0; i < 11; ++i)
        connect(m_pridat[i], &QAbstractButton::clicked, this, [this, i] { PridaniDoPole(i); });

    // The function keys work wherever the focus is in the window, the page included.
    for (const PopisHodnotyZachyceni& p : PopisyHodnotZachyceni()) {
        if (p.klavesa == 0)
            continue;
        auto* key = new QShortcut(QKeySequence(p.klavesa), this);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this, n = p.hodnota] { PridaniDoPole(n); });
    }
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this,
            [] { ZobrazeniNapovedy(QString::fromLatin1(kHelpPage), QString::fromLatin1(kHelpAnchor)); });
    PripojeniHorkychKlaves(this);
}

QWidget* FWeb::buildAddressRow()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("FAdresniRadek"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(6, 3, 8, 3);
    h->setSpacing(6);

    m_toolbar = new QToolBar(row);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setIconSize(QSize(20, 20));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const struct {
        const char* klic;
        const char* tag;
        const char* obrazek;
        std::optional<Prohlizec::Akce> akce; // none: the home page
    } tlacitka[] = {
        {"MZpet", "HT017", "Zpet", Prohlizec::Akce::Zpet}, {"MDalsi", "HT018", "Dalsi", Prohlizec::Akce::Dalsi},
        {"MStop", "HT019", "Stop", Prohlizec::Akce::Stop}, {"MObnoveni", "HT020", "Obnovit", Prohlizec::Akce::Obnovit},
        {"MDomu", "HT021", "Domu", std::nullopt},
    };
    for (const auto& t : tlacitka) {
        QAction* a = m_toolbar->addAction(Ikona(QString::fromLatin1(t.obrazek)), QString());
        a->setObjectName(QString::fromLatin1(t.klic));
        NastavTag(a, QString::fromLatin1(t.tag));
        const std::optional<Prohlizec::Akce> akce = t.akce;
        connect(a, &QAction::triggered, this, [this, akce] {
            if (akce)
                m_prohlizec->triggerPageAction(*akce);
            else // the browser's home page is the program's web site
                m_prohlizec->load(QUrl(AppConfig::webBaseUrl()));
        });
        if (akce) {
            // The buttons show what the page can do now: no way back on the first page.
            QAction* stav = m_prohlizec->pageAction(*akce);
            a->setEnabled(stav->isEnabled());
            connect(stav, &QAction::changed, a, [a, stav] { a->setEnabled(stav->isEnabled()); });
        }
        m_akce << a;
    }
    // The page's buttons stay whole however narrow the window: the window's minimum makes room.
    m_toolbar->setMinimumWidth(m_toolbar->sizeHint().width());
    h->addWidget(m_toolbar);

    m_labelAdresa = new QLabel(QStringLiteral("_Adresa:"), row);
    m_labelAdresa->setObjectName(QStringLiteral("Label1"));
    NastavTag(m_labelAdresa, QStringLiteral("HT002"));
    h->addWidget(m_labelAdresa);
    m_adresa = new QComboBox(row);
    m_adresa->setObjectName(QStringLiteral("FAdresa"));
    m_adresa->setEditable(true);
    m_adresa->setInsertPolicy(QComboBox::NoInsert);
    OmezeniSeznamu(m_adresa, 20);
    // Long bookmarks do not widen the window; the list shows them whole.
    m_adresa->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_adresa->setMinimumContentsLength(16);
    m_adresa->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_adresa->setMinimumWidth(160);
    m_adresa->setMinimumHeight(28);
    h->addWidget(m_adresa, 1);
    m_prejit = obrazkoveTlacitko("FBPrejit", ";TA036", "Prejit", row);
    m_otevrit = obrazkoveTlacitko("FBOtevrit", ";TA038", "Otevreni", row);
    h->addWidget(m_prejit);
    h->addWidget(m_otevrit);

    // Scripts run only when the user turns them on, for the page in hand.
    m_skripty = new QCheckBox(QStringLiteral("_Spouštět skripty"), row);
    m_skripty->setObjectName(QStringLiteral("FSkripty"));
    NastavTag(m_skripty, QStringLiteral("HT043;HT044"));
    QAction* skripty = m_prohlizec->akceSkriptu();
    m_skripty->setEnabled(skripty->isEnabled());
    connect(m_skripty, &QAbstractButton::clicked, skripty, &QAction::setChecked);
    connect(skripty, &QAction::toggled, m_skripty, &QAbstractButton::setChecked);
    connect(skripty, &QAction::changed, m_skripty, [this, skripty] { m_skripty->setEnabled(skripty->isEnabled()); });
    h->addWidget(m_skripty);

    // The busy indicator keeps its place while hidden, so the row does not jump.
    m_proces = new QWidget(row);
    m_proces->setObjectName(QStringLiteral("FFrameProges"));
    auto* busy = new QHBoxLayout(m_proces);
    busy->setContentsMargins(6, 0, 0, 0);
    busy->setSpacing(6);
    m_procesObrazek = new QLabel(m_proces);
    m_procesObrazek->setObjectName(QStringLiteral("FProgressB"));
    m_procesObrazek->setFixedSize(32, 32);
    auto* wait = new QLabel(QStringLiteral("_Načítání"), m_proces);
    wait->setObjectName(QStringLiteral("FTWait"));
    NastavTag(wait, QStringLiteral("HT034"));
    busy->addWidget(m_procesObrazek);
    busy->addWidget(wait);
    QSizePolicy keep = m_proces->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_proces->setSizePolicy(keep);
    m_proces->setVisible(false);
    h->addWidget(m_proces);
    return row;
}

QWidget* FWeb::buildAddPanel()
{
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Frame1"));
    m_panel->setFrameShape(QFrame::NoFrame);
    m_panel->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(m_panel);
    v->setContentsMargins(10, 8, 10, 8);
    v->setSpacing(4);
    m_nadpisPanelu = new QLabel(QStringLiteral("_Přidat"), m_panel);
    m_nadpisPanelu->setObjectName(QStringLiteral("Label3"));
    NastavTag(m_nadpisPanelu, QStringLiteral("HT012"));
    m_nadpisPanelu->setWordWrap(true);
    QFont heading = m_nadpisPanelu->font();
    heading.setBold(true);
    heading.setItalic(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.25);
    m_nadpisPanelu->setFont(heading);
    v->addWidget(m_nadpisPanelu);
    v->addSpacing(4);
    const char* nazvy[11] = {"FBPNazev", "FBPSuroviny",  "FBPPostup",    "FBPPocetPorci", "FBPDobaPripravy", "FBPKategorie",
                             "FBPAutor", "FBPHodnoceni", "FBPNarocnost", "FBPObrazek",    "FBPPoznamka"};
    for (int i = 0; i < 11; ++i) {
        const PopisHodnotyZachyceni& p = PopisyHodnotZachyceni()[size_t(i)];
        m_pridat[i] = new TlacitkoPridani(QKeySequence(p.klavesa).toString(QKeySequence::NativeText), m_panel);
        m_pridat[i]->setObjectName(QString::fromLatin1(nazvy[i]));
        m_pridat[i]->setText(QStringLiteral("_") + QString::fromLatin1(nazvy[i]).mid(3));
        NastavTag(m_pridat[i], QString::fromLatin1(p.tlacitko) + QLatin1Char(';') + QString::fromLatin1(p.tip));
        v->addWidget(m_pridat[i]);
    }
    v->addStretch(1);
    m_panel->setFixedWidth(178);
    return m_panel;
}

void FWeb::VytvoreniMenuWebu()
{
    m_menu->clear();
    qDeleteAll(m_akceNabidky);
    m_akceNabidky.clear();

    const struct {
        const char* klic;
        const char* nadrazena; // "" for a top-level menu; "-" before it makes a separator
        const char* text;
        const char* pripona;
        const char* obrazek;
    } polozky[] = {
        {"MSoubor", "", "91432", "", nullptr}, {"MOtevrit", "MSoubor", "91429", "...", "Otevreni"},
        {"", "-MSoubor", "", "", nullptr},     {"MZavrit", "MSoubor", "91412", "", "Zavrit"},
        {"MRecept", "", "91433", "", nullptr}, {"MImport", "MRecept", "91430", "", "Import"},
    };
    QHash<QString, QMenu*> menus;
    for (const auto& p : polozky) {
        const QString nadrazena = QString::fromLatin1(p.nadrazena);
        if (nadrazena.isEmpty()) {
            QMenu* m = m_menu->addMenu(TextLokalizace(QString::fromLatin1(p.text)));
            m->setObjectName(QString::fromLatin1(p.klic));
            menus.insert(m->objectName(), m);
            continue;
        }
        if (nadrazena.startsWith(QLatin1Char('-'))) {
            menus.value(nadrazena.mid(1))->addSeparator();
            continue;
        }
        auto* a = new QAction(TextLokalizace(QString::fromLatin1(p.text)) + QString::fromLatin1(p.pripona), this);
        a->setObjectName(QString::fromLatin1(p.klic));
        if (p.obrazek)
            a->setIcon(Ikona(QString::fromLatin1(p.obrazek)));
        const QString klic = a->objectName();
        connect(a, &QAction::triggered, this, [this, klic] { kliknutiNabidky(klic); });
        menus.value(nadrazena)->addAction(a);
        m_akceNabidky << a;
    }
    KontrolaImportu();
}

void FWeb::kliknutiNabidky(const QString& klic)
{
    if (klic == QLatin1String("MOtevrit"))
        otevritSoubor();
    else if (klic == QLatin1String("MZavrit"))
        zavrit();
    else if (klic == QLatin1String("MImport"))
        Import();
}

// ---- set-up and activation ----

void FWeb::initialise()
{
    if (UkonceniProgramu())
        return;
    VytvoreniMenuWebu();
    NaplneniKategoriiWebu();
    NaplneniNarocnostiWebu();
    LokalizaceFormulare(this);
    // An opening address is loaded by the activation that follows.
    if (UvodniAdresa().isEmpty())
        m_prohlizec->vyprazdnit();
    NacteniOdkazu();

    delete m_animace;
    m_animace = nullptr;
    const QString gif = ResourcePath(QStringLiteral("progres.gif"));
    if (QFileInfo::exists(gif)) {
        m_animace = new QMovie(gif, QByteArray(), this);
        m_procesObrazek->setMovie(m_animace);
    } else {
        m_procesObrazek->hide(); // without the picture the words alone say the page is loading
    }
    m_procesObrazek->setAutoFillBackground(false);
    obarveniPanelu();

    // Opens maximised on the screen it belongs to.
    if (QScreen* screen = (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()))
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Every showing: the workspace colour may have changed in the settings since.
void FWeb::obarveniPanelu()
{
    QColor panel(0x46, 0x6E, 0x96);
    if (MainWindowServices* main = MainWindow())
        panel = main->colours().FCAplicationWorkspace;
    QPalette p = m_panel->palette();
    p.setColor(QPalette::Window, panel);
    p.setColor(QPalette::WindowText, KontrastniText(panel));
    m_panel->setPalette(p);
    m_nadpisPanelu->setPalette(p);
    // The buttons keep the desktop's own colours on the panel.
    for (QPushButton* b : m_pridat)
        b->setPalette(QApplication::palette());
}

void FWeb::NacteniOdkazu()
{
    const QString text = m_adresa->currentText();
    m_adresa->clear();
    const QIcon zemekoule = Ikona(QStringLiteral("Zemekoule"));
    if (MainWindowServices* main = MainWindow())
        for (const QString& adresa : main->linkAddresses())
            m_adresa->addItem(zemekoule, adresa);
    m_adresa->setCurrentIndex(-1);
    m_adresa->setEditText(text);
}

void FWeb::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        aktivace();
}

void FWeb::aktivace()
{
    if (m_close->Caption() == QString::fromUtf8(kDesignClose))
        initialise();
    else
        obarveniPanelu();
    m_proces->setVisible(false);
    if (m_animace)
        m_animace->stop();

    const RezimZachyceni r = RezimZachyceniZTextu(rezim());
    if (r != RezimZachyceni::Zadny) {
        const bool html = r == RezimZachyceni::HTML;
        setWindowTitle(TitulekZachyceni(r));
        m_richText->setVisible(!html);
        m_prohlizec->setVisible(html);
        // Only a window that shows pages starts the browser (made already when opened so).
        if (html)
            m_prohlizec->pripravit();
        m_textZdroj = html ? static_cast<QWidget*>(m_prohlizec) : static_cast<QWidget*>(m_richText);
        html ? m_timer->start() : m_timer->stop();
        m_stav->clear();
        m_stav->setVisible(false);
        for (QWidget* w :
             {static_cast<QWidget*>(m_toolbar), static_cast<QWidget*>(m_adresa), static_cast<QWidget*>(m_labelAdresa),
              static_cast<QWidget*>(m_prejit), static_cast<QWidget*>(m_skripty)})
            w->setVisible(html);
        setWindowIcon(Ikona(html ? QStringLiteral("Web") : QStringLiteral("Import")));
    }
    VymazaniPoli();
    // Never smaller than the controls of the mode need, nor than the window was designed for.
    setMinimumSize(kNejmensi.expandedTo(layout()->totalMinimumSize()));
    if (!UvodniAdresa().isEmpty())
        m_prohlizec->prejit(UvodniAdresa());
}

// ---- navigation ----

void FWeb::FBPrejit_Click()
{
    // An address the browser does not open is ignored, as any navigation error is.
    m_prohlizec->prejit(m_adresa->currentText());
}

void FWeb::prejitZBoxu()
{
    FBPrejit_Click();
    if (RezimZachyceniZTextu(rezim()) == RezimZachyceni::HTML)
        m_prohlizec->setFocus(Qt::OtherFocusReason);
}

void FWeb::tikProcesu()
{
    const bool busy = m_prohlizec->zaneprazdnen();
    if (busy == m_proces->isVisible())
        return;
    m_proces->setVisible(busy);
    if (m_animace)
        busy ? m_animace->start() : m_animace->stop();
}

void FWeb::otevritSoubor()
{
    const RezimZachyceni r = RezimZachyceniZTextu(rezim());
    if (r == RezimZachyceni::Zadny)
        return;
    const QString cesta = DialogOtevrit(TextLokalizace(QStringLiteral("11210")), VzorSouboruZachyceni(r), QString());
    if (cesta == QLatin1String(kDialogZrusen))
        return;
    if (r == RezimZachyceni::HTML) {
        m_adresa->setEditText(cesta);
        FBPrejit_Click();
        return;
    }
    // A file that cannot be read is told; the window stays as it was.
    if (NacteniZdrojeZachyceni(cesta, r, m_richText->document()))
        m_richText->moveCursor(QTextCursor::Start);
}

void FWeb::zavrit()
{
    done(QDialog::Rejected);
}

void FWeb::closeEvent(QCloseEvent* e)
{
    // Only the title bar's close box gets here (Close, Esc and File > Close hide through
    // done()): the window unloads once its modal showing ends.
    m_unload = true;
    QDialog::closeEvent(e);
}

void FWeb::keyPressEvent(QKeyEvent* e)
{
    // Esc hides the window as Close does, but a captured recipe not yet imported is asked for.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && neulozeno()
        && !ZavritBezUlozeni(this, windowTitle())) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool FWeb::eventFilter(QObject* watched, QEvent* e)
{
    if (kliknutiHvezdy(watched, e))
        return true;
    if (watched == m_adresa && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            prejitZBoxu();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
