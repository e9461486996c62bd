#include "exchange/FImport.h"

#include "core/Colours.h"
#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/Startup.h"
#include "exchange/ImportCategoryPanel.h"
#include "exchange/ImportColumnPanels.h"
#include "exchange/ImportLoading.h"
#include "exchange/ImportOptions.h"
#include "exchange/ImportSaving.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The back colour of the fields that do not have the focus (&HF3F3F3).
const QColor kFieldColour(0xF3, 0xF3, 0xF3);
const char* kDesignClose = "_Zavřít";
const char* kHelpPage = "\\import.htm";
constexpr int kPocetKroku = 7;
constexpr int kKrokUlozeni = 6;
// The side of a step's marker square (135 twips), the tick and the result picture.
constexpr int kZnacka = 9;
constexpr int kFajfka = 16;
constexpr int kVysledek = 48;

QPointer<FImport>& holder()
{
    static QPointer<FImport> window;
    return window;
}

QColor activeColour()
{
    if (MainWindowServices* main = HlavniOkno())
        return main->barvy().FCFToolTip;
    return QColor(0xFF, 0xFB, 0xDC);
}

void setBack(QWidget* w, const QColor& colour, QPalette::ColorRole role)
{
    QPalette p = w->palette();
    if (p.color(role) == colour)
        return;
    p.setColor(role, colour);
    w->setPalette(p);
}

QuorixButton* tlacitko(QWidget* parent, const char* name, const char* key, const char* design, const char* picture)
{
    auto* b = new QuorixButton(QString::fromUtf8(design), parent);
    b->setObjectName(QString::fromLatin1(name));
    NastavTag(b, QString::fromLatin1(key));
    b->setRaised(true);
    b->setBorderEdged(true);
    b->setPictureSize(QuorixButton::Small);
    if (picture)
        b->setPicture(Ikona(QString::fromLatin1(picture)));
    b->setMinimumSize(112, 30);
    return b;
}

QFrame* ramec(QWidget* parent, int krok)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QStringLiteral("FF%1").arg(krok));
    return f;
}

QLabel* popisek(QWidget* parent, const char* name, const char* key, const char* design)
{
    auto* l = new QLabel(QString::fromUtf8(design), parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    NastavTag(l, QString::fromLatin1(key));
    l->setWordWrap(true);
    return l;
}

QPixmap obarvit(const QPixmap& obrazek, const QColor& barva)
{
    QPixmap p(obrazek.size());
    p.setDevicePixelRatio(obrazek.devicePixelRatio());
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.drawPixmap(0, 0, obrazek);
    g.setCompositionMode(QPainter::CompositionMode_SourceIn);
    g.fillRect(QRectF(QPointF(0, 0), p.deviceIndependentSize()), barva);
    return p;
}

// Keeps the wait cursor up while the wizard reads or stores.
struct CekaciKurzor {
    CekaciKurzor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CekaciKurzor() { QApplication::restoreOverrideCursor(); }
};
}

FImport* FImport::instance()
{
    QPointer<FImport>& w = holder();
    if (!w && !UkonceniProgramu())
        w = new FImport;
    return w;
}

bool FImport::exists()
{
    return !holder().isNull();
}

void FImport::unload()
{
    delete holder().data();
}

void FImport::zobrazit(const QString& typ)
{
    FImport* w = instance();
    if (!w)
        return;
    w->nastavitTyp(typ);
    w->setProperty("_unload", false);
    w->exec();
    // The close box unloads the window; Close only hides it.
    if (exists() && w->property("_unload").toBool())
        unload();
}

FImport::FImport() : QDialog(HlavniOkno() ? HlavniOkno()->ownerWidget() : nullptr)
{
    setObjectName(QStringLiteral("FImport"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("_Import"));
    NastavTag(this, QStringLiteral("IM000"));
    setWindowIcon(Ikona(QStringLiteral("Import")));
    build();
    PripojeniHorkychKlaves(this);
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (isVisible())
            ZmenaFokusu();
    });
    nastaveni();
}

QFrame* FImport::buildSidePanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("FFFG"));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(14, 56, 14, 24);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(14);
    const char* keys[kPocetKroku] = {"IM001", "IM002", "IM003", "IM013", "IM004", "IM017", "IM018"};
    const char* designs[kPocetKroku] = {"_Typ", "_Soubor", "_Oddělovač", "_Pole", "_Načtení", "_Kategorie", "_Uložení"};
    const QPixmap tick = Ikona(QStringLiteral("Fajfka")).pixmap(QSize(kFajfka, kFajfka), devicePixelRatioF());
    for (int i = 0; i < kPocetKroku; ++i) {
        auto* fajfka = new QLabel(panel);
        fajfka->setObjectName(QStringLiteral("Fajfka%1").arg(i));
        fajfka->setFixedSize(kFajfka, kFajfka);
        fajfka->setPixmap(tick);
        fajfka->hide();
        grid->addWidget(fajfka, i, 0, Qt::AlignCenter);
        auto* shape = new QFrame(panel);
        shape->setObjectName(QStringLiteral("Shape%1").arg(i));
        shape->setFixedSize(kZnacka, kZnacka);
        shape->setFrameShape(QFrame::NoFrame);
        setBack(shape, Qt::black, QPalette::Window);
        grid->addWidget(shape, i, 0, Qt::AlignCenter);
        auto* label = new QLabel(QString::fromUtf8(designs[i]), panel);
        label->setObjectName(QStringLiteral("FL%1").arg(i));
        NastavTag(label, QString::fromLatin1(keys[i]));
        grid->addWidget(label, i, 1);
        m_fajfky[i] = fajfka;
        m_znacky[i] = shape;
        m_kroky[i] = label;
    }
    grid->setColumnMinimumWidth(0, kFajfka);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(kPocetKroku, 1);
    panel->setMinimumWidth(170);
    return panel;
}

QFrame* FImport::buildTypeFrame()
{
    QFrame* f = ramec(this, 0);
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(0, 4, 0, 0);
    l->setSpacing(10);
    m_typy = new QButtonGroup(this);
    for (const TypImportu& t : TypyImportu()) {
        if (!*t.volba)
            continue; // offered by the main window only
        auto* o = new QRadioButton(QLatin1String(t.kod), f);
        o->setObjectName(QLatin1String(t.volba));
        NastavTag(o, QLatin1String(t.klic));
        m_typy->addButton(o);
        l->addWidget(o);
    }
    l->addStretch(1);
    return f;
}

QFrame* FImport::buildFileFrame()
{
    QFrame* f = ramec(this, 1);
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(0, 4, 0, 0);
    l->setSpacing(6);
    l->addWidget(popisek(f, nullptr, "IM005", "_Soubor"));
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    m_cesta = new QLineEdit(f);
    m_cesta->setObjectName(QStringLiteral("FTCesta"));
    m_cesta->setReadOnly(true);
    row->addWidget(m_cesta, 1);
    m_tlacitkoCesty = new QuorixButton(QString(), f);
    m_tlacitkoCesty->setObjectName(QStringLiteral("FBCesta"));
    NastavTag(m_tlacitkoCesty, QStringLiteral("TA038"));
    m_tlacitkoCesty->setRaised(true);
    m_tlacitkoCesty->setBorderEdged(true);
    m_tlacitkoCesty->setPictureSize(QuorixButton::Small);
    m_tlacitkoCesty->setPicture(Ikona(QStringLiteral("Otevreni")));
    m_tlacitkoCesty->setFixedSize(34, m_cesta->sizeHint().height() + 6);
    row->addWidget(m_tlacitkoCesty);
    l->addLayout(row);
    l->addStretch(1);
    connect(m_tlacitkoCesty, &QAbstractButton::clicked, this, &FImport::VolbaSouboru);
    connect(m_cesta, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_strany->currentWidget() == m_ramce[1])
            m_dalsi->setEnabled(!text.isEmpty());
    });
    return f;
}

QFrame* FImport::buildLoadFrame()
{
    QFrame* f = ramec(this, 4);
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(0, 4, 0, 0);
    l->addWidget(popisek(f, nullptr, "IM020", "_Načítám"));
    l->addStretch(1);
    return f;
}

QFrame* FImport::buildSaveFrame()
{
    QFrame* f = ramec(this, kKrokUlozeni);
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(0, 4, 0, 0);
    l->setSpacing(14);
    m_ukladani = popisek(f, "Label4", "IM023", "_Ukládám");
    l->addWidget(m_ukladani);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    m_pict = new QLabel(f);
    m_pict->setObjectName(QStringLiteral("FPict"));
    m_pict->setFixedSize(kVysledek, kVysledek);
    m_pict->hide();
    row->addWidget(m_pict, 0, Qt::AlignTop);
    m_endInfo = popisek(f, "FEndInfo", "IM023", "_Výsledek");
    m_endInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_endInfo->hide();
    row->addWidget(m_endInfo, 1, Qt::AlignTop);
    l->addLayout(row);
    l->addStretch(1);
    return f;
}

void FImport::build()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_panel = buildSidePanel();
    outer->addWidget(m_panel);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(16, 12, 14, 10);
    right->setSpacing(10);
    outer->addLayout(right, 1);

    m_nadpis = popisek(this, "FNadpis", "NL001", "_Průvodce");
    QFont title(QStringLiteral("Arial"));
    title.setPointSize(12);
    title.setBold(true);
    title.setItalic(true);
    m_nadpis->setFont(title);
    right->addWidget(m_nadpis);

    m_strany = new QStackedWidget(this);
    m_nahled = new PanelNahleduImportu(m_strany);
    m_prirazeni = new PanelPrirazeniImportu(m_strany);
    m_konverze = new PanelKonverzeImportu(m_strany);
    m_ramce = {buildTypeFrame(), buildFileFrame(), m_nahled, m_prirazeni, buildLoadFrame(), m_konverze, buildSaveFrame()};
    for (QFrame* f : m_ramce)
        m_strany->addWidget(f);
    right->addWidget(m_strany, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    right->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(ObrazekNapovedy(this, QString::fromLatin1(kHelpPage), QStringLiteral("#")));
    m_pozice = new QLineEdit(this);
    m_pozice->setObjectName(QStringLiteral("FPozice"));
    m_pozice->hide();
    m_typ = new QLineEdit(this);
    m_typ->setObjectName(QStringLiteral("FTTyp"));
    m_typ->hide();
    buttons->addStretch(1);
    m_zpet = tlacitko(this, "FBZpet", "91438", "_Zpět", nullptr);
    m_dalsi = tlacitko(this, "FBDalsi", "91437", "_Další", nullptr);
    m_close = tlacitko(this, "FBClose", "91412", kDesignClose, "Zavrit");
    m_dalsi->setDefault(true);
    buttons->addWidget(m_zpet);
    buttons->addWidget(m_dalsi);
    buttons->addSpacing(12);
    buttons->addWidget(m_close);
    right->addLayout(buttons);

    connect(m_zpet, &QAbstractButton::clicked, this, &FImport::Zpet);
    connect(m_dalsi, &QAbstractButton::clicked, this, &FImport::Dalsi);
    connect(m_close, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_nahled, &PanelNahleduImportu::zmena, this, [this] {
        const NahledImportu n = NahledDat(m_cesta->text(), m_nahled->oddelovac(), m_nahled->prvniZaznam());
        m_nahled->zobrazitNahled(n, m_cesta->text());
        m_prirazeni->zobrazitNahled(n);
    });
    connect(m_konverze, &PanelKonverzeImportu::stavDalsiho, m_dalsi, &QWidget::setEnabled);
    // Enter in the category list moves to the next row instead of pressing Next.
    connect(m_konverze, &PanelKonverzeImportu::fokusSeznamu, this, [this](bool in) { m_dalsi->setDefault(!in); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this,
            [] { ZobrazeniNapovedy(QString::fromLatin1(kHelpPage), QStringLiteral("#")); });
}

void FImport::nastaveni()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    QColor panel = kFieldColour.darker(150);
    if (MainWindowServices* main = HlavniOkno())
        panel = main->barvy().FCAplicationWorkspace;
    setBack(m_panel, panel, QPalette::Window);
    for (QLabel* label : m_kroky)
        setBack(label, KontrastniText(panel), QPalette::WindowText);
    // The ticks in the labels' colour, so that they show on any panel colour.
    const QPixmap tick = obarvit(Ikona(QStringLiteral("Fajfka")).pixmap(QSize(kFajfka, kFajfka), devicePixelRatioF()),
                                 KontrastniText(panel));
    for (QLabel* fajfka : m_fajfky)
        fajfka->setPixmap(tick);

    // Room for the grids; the window may be made larger.
    setMinimumSize(minimumSizeHint().expandedTo(QSize(720, 480)));
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        resize(QSize(860, 580).boundedTo(area.size()).expandedTo(minimumSize()));
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void FImport::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Each showing starts again; a message box over the wizard leaves the step as it is.
    if (!e->spontaneous())
        aktivace();
}

void FImport::aktivace()
{
    if (m_close->Caption() == QString::fromUtf8(kDesignClose))
        nastaveni();
    ZobrazeniKrokuImportu(0);
}

void FImport::closeEvent(QCloseEvent* e)
{
    // Only the title bar's close box gets here: Close and Esc end the showing through done(),
    // which hides. The window unloads once its modal showing ends.
    setProperty("_unload", true);
    QDialog::closeEvent(e);
}

void FImport::nastavitTyp(const QString& typ)
{
    m_typ->setText(typ);
}

int FImport::krok() const
{
    return m_pozice->text().toInt();
}

void FImport::zobrazitRamec(QFrame* frame)
{
    m_strany->setCurrentWidget(frame);
}

void FImport::ZobrazeniFajfekImportu(int k)
{
    for (int i = 0; i < kPocetKroku; ++i)
        m_fajfky[i]->setVisible(i <= k);
}

void FImport::ZobrazeniKrokuImportu(int krok)
{
    if (krok < 0 || krok >= kPocetKroku)
        return;
    VolbyImportu& volby = NastaveniImportu();
    m_nadpis->setText(m_kroky[krok]->text());
    for (int i = 0; i < kPocetKroku; ++i) {
        m_znacky[i]->setAutoFillBackground(i == krok);
        m_znacky[i]->setFrameShape(i == krok ? QFrame::NoFrame : QFrame::Box);
        m_znacky[i]->show();
    }
    m_endInfo->hide();
    m_pict->hide();
    m_dalsi->setEnabled(true);
    m_dalsi->setDefault(true);
    m_zpet->setEnabled(true);

    switch (krok) {
    case 0: {
        if (!m_typ->text().isEmpty()) {
            volby[SlotImportu::Typ] = m_typ->text();
            m_typ->clear();
            ZobrazeniKrokuImportu(1);
            return;
        }
        m_zpet->setEnabled(false);
        zobrazitRamec(m_ramce[0]);
        PripravaKroku0(volby);
        // A type without an option ("XLS") leaves none chosen.
        m_typy->setExclusive(false);
        for (QAbstractButton* b : m_typy->buttons())
            b->setChecked(false);
        m_typy->setExclusive(true);
        if (auto* o = m_ramce[0]->findChild<QRadioButton*>(QStringLiteral("FOT_") + volby.typ())) {
            o->setChecked(true);
            o->setFocus(Qt::OtherFocusReason);
        }
        ZobrazeniFajfekImportu(-1);
        break;
    }
    case 1:
        zobrazitRamec(m_ramce[1]);
        m_cesta->setText(volby[SlotImportu::Cesta]);
        m_dalsi->setEnabled(!m_cesta->text().isEmpty());
        if (m_dalsi->isEnabled())
            m_dalsi->setFocus(Qt::OtherFocusReason);
        else
            m_tlacitkoCesty->setFocus(Qt::OtherFocusReason);
        ZobrazeniFajfekImportu(0);
        break;
    case 2: {
        if (!JeOddelovanyTyp(volby.typ())) {
            ZobrazeniKrokuImportu(3);
            return;
        }
        PripravaKroku2(volby);
        zobrazitRamec(m_ramce[2]);
        m_nahled->obnoveni(volby);
        emit m_nahled->zmena();
        m_nahled->startovniRadek()->setFocus(Qt::OtherFocusReason);
        ZobrazeniFajfekImportu(1);
        break;
    }
    case 3:
        if (!JeOddelovanyTyp(volby.typ())) {
            // Nothing to assign: the file is loaded at once.
            m_pozice->setText(QStringLiteral("3"));
            Dalsi();
            return;
        }
        m_prirazeni->zobrazeni(volby[SlotImportu::PoradiPoli]);
        zobrazitRamec(m_ramce[3]);
        m_prirazeni->grid()->setFocus(Qt::OtherFocusReason);
        ZobrazeniFajfekImportu(2);
        break;
    case 4:
        zobrazitRamec(m_ramce[4]);
        ZobrazeniFajfekImportu(3);
        break;
    case 5:
        if (volby.typ() == QLatin1String("MVF")) {
            // A package carries the program's own categories.
            ZobrazeniFajfekImportu(4);
            m_pozice->setText(QStringLiteral("5"));
            ZobrazeniKrokuImportu(kKrokUlozeni);
            return;
        }
        zobrazitRamec(m_ramce[5]);
        m_konverze->zobrazeni(volby, ZaznamyImportu().zaznamy);
        ZobrazeniFajfekImportu(4);
        break;
    case kKrokUlozeni:
        ulozeni();
        break;
    }
    m_pozice->setText(QString::number(krok));
    ZmenaFokusu();
}

void FImport::Dalsi()
{
    VolbyImportu& volby = NastaveniImportu();
    switch (krok()) {
    case 0: {
        QAbstractButton* zvolena = m_typy->checkedButton();
        volby[SlotImportu::Typ] = zvolena ? KodVolbyImportu(zvolena->objectName()) : QString();
        ZobrazeniKrokuImportu(1);
        break;
    }
    case 1:
        volby[SlotImportu::Cesta] = m_cesta->text();
        ZobrazeniKrokuImportu(2);
        break;
    case 2:
        UlozeniKroku2(volby, m_nahled->prvniZaznam(), m_nahled->kodOddelovace(), m_nahled->jinyOddelovac());
        ZobrazeniKrokuImportu(3);
        break;
    case 3:
        nacteni();
        break;
    case 5:
        if (m_konverze->ulozeni(volby))
            ZobrazeniKrokuImportu(kKrokUlozeni);
        break;
    default:
        break;
    }
}

void FImport::Zpet()
{
    ZobrazeniKrokuImportu(KrokZpet(krok(), NastaveniImportu().typ()));
}

void FImport::VolbaSouboru()
{
    const QString typ = NastaveniImportu().typ();
    const QString vzor = VzorSouboruImportu(typ);
    if (vzor.isEmpty())
        return;
    const QString cesta = DialogOtevrit(TitulekDialoguImportu(typ), vzor, QString());
    if (cesta == QLatin1String(kDialogZrusen)) {
        m_cesta->clear();
        return;
    }
    m_cesta->setText(cesta);
    if (m_dalsi->isEnabled())
        m_dalsi->setFocus(Qt::OtherFocusReason);
}

void FImport::nacteni()
{
    VolbyImportu& volby = NastaveniImportu();
    const QString typ = volby.typ();
    const bool oddelovany = JeOddelovanyTyp(typ);
    const QString poradi = oddelovany ? m_prirazeni->poradiPoli() : QString();
    VysledekNacteni v;
    {
        CekaciKurzor kurzor;
        if (oddelovany || typ == QLatin1String("TGX") || typ == QLatin1String("MVF")) {
            ZobrazeniKrokuImportu(4);
            repaint();
        }
        v = NacteniImportu(volby, poradi, ZaznamyImportu());
    }
    switch (v.stav) {
    case VysledekNacteni::ChybaBalicku:
        Dialogs::message(v.zprava, Msg::Critical, v.titulek, this);
        done(QDialog::Rejected);
        return;
    case VysledekNacteni::SouborNenacten:
        // Back where the file can be changed (or its columns, for a delimited text).
        Dialogs::message(v.zprava, Msg::Critical, v.titulek, this);
        ZobrazeniKrokuImportu(oddelovany ? 3 : 1);
        return;
    case VysledekNacteni::Nacteno:
        break;
    }
    if (v.sloupcuNavic > 0)
        Dialogs::message(ZpravaSloupcuNavic(v.sloupcuNavic), Msg::Exclamation, TextLokalizace(QStringLiteral("IM000")),
                         this);
    ZobrazeniKrokuImportu(5);
}

void FImport::ulozeni()
{
    zobrazitRamec(m_ramce[kKrokUlozeni]);
    m_dalsi->setEnabled(false);
    ZobrazeniFajfekImportu(kKrokUlozeni - 1);
    repaint();
    VysledekUlozeni v;
    {
        CekaciKurzor kurzor;
        v = UlozeniImportu(NastaveniImportu(), ZaznamyImportu(), VolbyUlozeni::zKonfigurace());
    }
    m_endInfo->setText(v.text);
    m_endInfo->show();
    const QIcon obrazek = Ikona(QLatin1String(v.uspech() ? "Fajfka" : "Krizek"));
    m_pict->setPixmap(obrazek.pixmap(QSize(kVysledek, kVysledek), devicePixelRatioF()));
    m_pict->setProperty("picture", QLatin1String(v.uspech() ? "Fajfka" : "Krizek"));
    m_pict->show();
    m_zpet->setEnabled(!v.uspech());
    if (v.uspech()) {
        ZobrazeniFajfekImportu(kKrokUlozeni);
        m_znacky[kKrokUlozeni]->hide();
        // The new recipes show in the main window's list.
        if (MainWindowServices* main = HlavniOkno())
            main->RefresGridu();
    }
    m_close->setFocus(Qt::OtherFocusReason);
}

void FImport::ZmenaFokusu()
{
    const QWidget* focus = QApplication::focusWidget();
    const QColor active = activeColour();
    for (QLineEdit* t : findChildren<QLineEdit*>())
        setBack(t, t == focus ? active : kFieldColour, QPalette::Base);
}
