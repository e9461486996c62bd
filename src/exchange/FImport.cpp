/*
 * Runs the import wizard from the choice of type to the stored recipes. The pages are built once,
 * and ZobrazeniKrokuImportu and Dalsi then drive each other: the first shows a step and skips
 * those the type has no use for, the second stores the step's choices and asks for the next.
 * Choices pass between steps through NastaveniImportu() and loaded records through
 * ZaznamyImportu(), so a step has to write its values before the next one is shown. Loading ends
 * at step 5 or returns to the page where the input can be changed, and saving ends the run with a
 * result page.
 */
#include "exchange/FZnakovaSada.h"
#include "exchange/FImport.h"

#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/Startup.h"
#include "exchange/PanelKonverzeImportu.h"
#include "exchange/ImportColumnPanels.h"
#include "imports/ImportLoading.h"
#include "imports/ImportOptions.h"
#include "imports/ImportSaving.h"
#include "archives/Packages.h"
#include "imports/RecipeFileImport.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "toolkit/RamPruvodce.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const char* kHelpPage = "\\import.htm";
// Steps run from 0 to 6, so kKrokUlozeni is the last. The number has to agree with the size of
// m_ramce and with the entries of panel.kroky in build().
constexpr int kPocetKroku = 7;
constexpr int kKrokUlozeni = 6;
// The side of a tick and of the result picture.
constexpr int kFajfka = 16;
constexpr int kVysledek = 48;

// The step number becomes part of the object name, so step 4 gives "FF4".
QFrame* ramec(QWidget* parent, int krok)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QStringLiteral("FF%1").arg(krok));
    return f;
}

// The design text is the label's first content, and the key is kept as its tag. zobrazitAdresy
// later finds the file label by that tag, so a key changed here has to be changed there too. A
// null name leaves the object name unset.
QLabel* popisek(QWidget* parent, const char* name, const char* key, const char* design)
{
    auto* l = new QLabel(QString::fromUtf8(design), parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    NastavTag(l, QString::fromLatin1(key));
    l->setWordWrap(true);
    return l;
}

// Gives the picture one flat colour and keeps its shape: SourceIn takes the colour from the fill
// and the opacity from what is already drawn. The ratio is set before painting starts, because the
// painter then works in logical units. A 32 by 32 pixel picture at ratio 2 is filled as 16 by 16
// units.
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
    // Qt stacks override cursors, so each one set needs its own restore. Tying the pair to a scope
    // keeps them even on an early return.
    CekaciKurzor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CekaciKurzor() { QApplication::restoreOverrideCursor(); }
};
}

// Without an instance nothing is shown and nothing is cleaned up.
void FImport::zobrazit(const QString& typ)
{
    FImport* w = instance();
    if (!w)
        return;
    // This has to come before the window is shown: showEvent leads to step 0, which takes the type
    // from the hidden box and empties it. An empty type leaves the choice to the user.
    w->nastavitTyp(typ);
    // The close box unloads the window; Close only hides it.
    spustit(w, false);
    // The run is over: what a package left unpacked is needed no more.
    VycisteniTmpZip();
}

// Recognised content decides over the ending. For unrecognised content, "a.tgx" gives TGX and
// "b.mvf" gives MVF; another ending gives the any-file type if that counts as a recipe file type,
// else MVF.
void FImport::zobrazitSoubor(const QString& cesta)
{
    // A recipe file of another cookbook by its content, else by the ending.
    const QString pripona = QFileInfo(cesta).suffix().toUpper();
    const FormatReceptu* format = RozpoznaniFormatu(cesta);
    QString typ = format ? QLatin1String(format->kod) : QStringLiteral("MVF");
    if (!format && pripona == QLatin1String("TGX"))
        typ = pripona;
    else if (!format && pripona != QLatin1String("MVF") && JeTypSouboruReceptu(QLatin1String(kTypLibovolnySoubor)))
        typ = QLatin1String(kTypLibovolnySoubor); // the load says that the file is of no known format
    // Step 1 fills its path box from this slot, so the path is stored before the window opens. It
    // is made absolute so that it no longer depends on the current directory.
    NastaveniImportu()[SlotImportu::Cesta] = QFileInfo(cesta).absoluteFilePath();
    zobrazit(typ);
}

// build() comes before nastaveni(), which localises, colours and measures the widgets made there.
// The focus handler does its work only while the window is visible, since the signal comes from
// the whole application.
FImport::FImport() : JedenPruvodce(MainWindow() ? MainWindow()->ownerWidget() : nullptr)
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

FImport::~FImport()
{
    // The focus moves while the base classes delete the fields: never to this part of the window.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// Builds one radio button for each type that has an option name. That name is also the key for
// later: Dalsi turns it into a type code, and step 0 looks up "FOT_" plus the code to check the
// stored choice again.
QFrame* FImport::buildTypeFrame()
{
    QFrame* f = ramec(this, 0);
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(0, 4, 0, 0);
    auto* mrizka = new QGridLayout;
    mrizka->setVerticalSpacing(10);
    mrizka->setHorizontalSpacing(24);
    l->addLayout(mrizka);
    m_typy = new QButtonGroup(this);
    int pocet = 0;
    for (const TypImportu& t : TypyImportu())
        pocet += *t.volba ? 1 : 0;
    // The program's own types and every other cookbook's format fit the window in two columns.
    const int radku = pocet > 10 ? (pocet + 1) / 2 : pocet;
    // Counts the buttons placed, not the types passed, so skipped types leave no gaps. The grid
    // fills column by column: with 12 options there are 6 rows, and i = 7 lands in row 1, column
    // 1.
    int i = 0;
    for (const TypImportu& t : TypyImportu()) {
        if (!*t.volba)
            continue; // offered by the main window only
        auto* o = new QRadioButton(QLatin1String(t.kod), f);
        o->setObjectName(QLatin1String(t.volba));
        NastavTag(o, QLatin1String(t.klic));
        m_typy->addButton(o);
        mrizka->addWidget(o, i % radku, i / radku);
        ++i;
    }
    // columnCount() is the index just past the last used column, so an empty column takes the
    // spare width and the options stay together on the left.
    mrizka->setColumnStretch(mrizka->columnCount(), 1);
    l->addStretch(1);
    return f;
}

// Lays out the path row, the character set row and the address box. The last two are shown or
// hidden by type each time step 1 is displayed.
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
    auto* radekSady = new QHBoxLayout;
    radekSady->setSpacing(6);
    m_popisekSady = popisek(f, nullptr, "RF001", "_Znaková sada");
    m_popisekSady->setWordWrap(false);
    radekSady->addWidget(m_popisekSady);
    m_sada = new QComboBox(f);
    m_sada->setObjectName(QStringLiteral("FCSada"));
    NaplnitZnakoveSady(m_sada);
    m_popisekSady->setBuddy(m_sada);
    radekSady->addWidget(m_sada);
    radekSady->addStretch(1);
    l->addLayout(radekSady);
    pridatAdresy(f, l);
    l->addStretch(1);
    connect(m_tlacitkoCesty, &QAbstractButton::clicked, this, &FImport::VolbaSouboru);
    // The page test keeps a change of the path from switching Next while another step is
    // displayed. m_ramce is read when the signal comes, because the array is still being filled
    // while this page is built.
    connect(m_cesta, &QLineEdit::textChanged, this, [this] {
        if (m_strany->currentWidget() == m_ramce[1])
            povolitDalsiNaKroku1();
    });
    return f;
}

QFrame* FImport::buildLoadFrame()
{
    QFrame* f = ramec(this, 4);
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(0, 4, 0, 0);
    l->addWidget(popisek(f, nullptr, "IM020", "_Načítám"));
    m_prubehWebu = new QLabel(f);
    m_prubehWebu->setObjectName(QStringLiteral("FPrubehWebu"));
    m_prubehWebu->setWordWrap(true);
    m_prubehWebu->hide();
    l->addWidget(m_prubehWebu);
    l->addStretch(1);
    return f;
}

// The picture and the result text start hidden. ulozeni() fills and shows them, and each change of
// step hides them again.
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

// The panel comes first because the pages take m_strany as their parent, and the button row has to
// exist before Next is made the default and connected.
void FImport::build()
{
    PanelKroku panel;
    panel.kroky = {{"IM001", "_Typ"},     {"IM002", "_Soubor"},    {"IM003", "_Oddělovač"}, {"IM013", "_Pole"},
                   {"IM004", "_Načtení"}, {"IM017", "_Kategorie"}, {"IM018", "_Uložení"}};
    panel.okraje = QMargins(14, 56, 14, 24);
    QVBoxLayout* right = postavitPanel(panel, QMargins(16, 12, 14, 10));
    m_panel->setMinimumWidth(170);
    NastavTag(m_nadpis, QStringLiteral("NL001"));
    m_nadpis->setText(QStringLiteral("_Průvodce"));
    m_nadpis->setWordWrap(true);

    m_nahled = new PanelNahleduImportu(m_strany);
    m_prirazeni = new PanelPrirazeniImportu(m_strany);
    m_konverze = new PanelKonverzeImportu(m_strany);
    // The place in this list is the step number, since steps are looked up as m_ramce[krok]. A
    // page moved here would appear under another step's name and logic.
    m_ramce = {buildTypeFrame(), buildFileFrame(), m_nahled, m_prirazeni, buildLoadFrame(), m_konverze, buildSaveFrame()};
    for (QFrame* f : m_ramce)
        m_strany->addWidget(f);
    postavitTlacitka(right, QString::fromLatin1(kHelpPage), QStringLiteral("#"));
    m_typ = new QLineEdit(this);
    m_typ->setObjectName(QStringLiteral("FTTyp"));
    m_typ->hide();
    m_dalsi->setDefault(true);

    // One reading of the file serves both the preview of step 2 and the column assignment of step
    // 3, so the two show the same data for the same separator and start row.
    connect(m_nahled, &PanelNahleduImportu::zmena, this, [this] {
        const NahledImportu n = NahledDat(m_cesta->text(), m_nahled->oddelovac(), m_nahled->prvniZaznam());
        m_nahled->zobrazitNahled(n, m_cesta->text());
        m_prirazeni->zobrazitNahled(n);
    });
    connect(m_konverze, &PanelKonverzeImportu::stavDalsiho, m_dalsi, &QWidget::setEnabled);
    // Enter in the category list moves to the next row instead of pressing Next.
    connect(m_konverze, &PanelKonverzeImportu::fokusSeznamu, this, [this](bool in) { m_dalsi->setDefault(!in); });
}

// While the program is ending nothing is set up. aktivace() calls this again on a later showing if
// the setup is still missing.
void FImport::nastaveni()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    panelPrebarven(obarvitPanel(barvaPole().darker(150)));

    nejmensiVelikost();
    doStreduObrazovky(QSize(860, 580));
}

void FImport::panelPrebarven(const QColor& text)
{
    // The ticks in the labels' colour, so that they show on any panel colour.
    const QPixmap tick = obarvit(Ikona(QStringLiteral("Fajfka")).pixmap(QSize(kFajfka, kFajfka), devicePixelRatioF()), text);
    for (QLabel* fajfka : std::as_const(m_fajfky))
        fajfka->setPixmap(tick);
}

void FImport::showEvent(QShowEvent* e)
{
    RamPruvodce::showEvent(e);
    // Each showing starts again; a message box over the wizard leaves the step as it is.
    if (!e->spontaneous())
        aktivace();
}

void FImport::aktivace()
{
    if (nenastaveno())
        nastaveni();
    ZobrazeniKrokuImportu(0);
    // The type options show only now.
    nejmensiVelikost();
}

// Called after the setup and again once step 0 is displayed, because the visible content decides
// how much room is needed.
void FImport::nejmensiVelikost()
{
    // Room for the grids, and for the step names and options in the font they have; the window
    // may be made larger.
    m_panel->setMinimumWidth(qMax(170, m_panel->layout()->totalMinimumSize().width()));
    // Brings the layout up to date at once, so that the size hint read next includes the panel
    // width just set.
    layout()->activate();
    // The larger value counts in each direction: a hint of 900 by 400 gives a minimum of 900 by
    // 480.
    const QSize nejmensi = minimumSizeHint().expandedTo(QSize(720, 480));
    if (nejmensi != minimumSize())
        setMinimumSize(nejmensi);
}

void FImport::nastavitTyp(const QString& typ)
{
    m_typ->setText(typ);
}

void FImport::zobrazitRamec(QFrame* frame)
{
    m_strany->setCurrentWidget(frame);
}

// Shows one step, or passes on to the next when the type has no use for it. A forwarding case
// returns straight after its inner call, because falling through to the end would overwrite the
// position the inner call has set. For MVF, asking for step 2 runs through 3, the load and 5, and
// ends at 6 if the load succeeds. A number outside 0 to 6 is ignored.
void FImport::ZobrazeniKrokuImportu(int krok)
{
    if (krok < 0 || krok >= kPocetKroku)
        return;
    VolbyImportu& volby = NastaveniImportu();
    oznacitKrok(krok);
    for (int i = 0; i < kPocetKroku; ++i) {
        m_znacky[i]->setFrameShape(i == krok ? QFrame::NoFrame : QFrame::Box);
        // ulozeni() hides the last mark after a success, so the marks are all shown again here.
        m_znacky[i]->show();
    }
    m_endInfo->hide();
    m_pict->hide();
    // Both buttons are switched on before the cases run. A step or caller that wants one disabled
    // has to do so after this point, as nacteni's helpers do after showing step 4.
    m_dalsi->setEnabled(true);
    m_dalsi->setDefault(true);
    m_zpet->setEnabled(true);

    switch (krok) {
    case 0: {
        // A type set from outside is used once: it is stored, the box is emptied, and the wizard
        // goes on to step 1. Left in the box, it would also make Back to step 0 jump forward
        // again.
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
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // around this loop.
        for (QAbstractButton* b : m_typy->buttons())
            b->setChecked(false);
        m_typy->setExclusive(true);
        if (auto* o = m_ramce[0]->findChild<QRadioButton*>(QStringLiteral("FOT_") + volby.typ())) {
            o->setChecked(true);
            o->setFocus(Qt::OtherFocusReason);
        }
        ZobrazeniFajfek(-1);
        break;
    }
    case 1:
        zobrazitRamec(m_ramce[1]);
        m_cesta->setText(volby[SlotImportu::Cesta]);
        zobrazitAdresy(volby.typ() == QLatin1String("WEB"));
        zobrazitZnakovouSadu(volby);
        // Asked for outright, because setting a path equal to the one already in the box sends no
        // change signal, and Next was switched on above. The focus choice below depends on the
        // answer.
        povolitDalsiNaKroku1();
        if (m_dalsi->isEnabled())
            m_dalsi->setFocus(Qt::OtherFocusReason);
        else
            m_tlacitkoCesty->setFocus(Qt::OtherFocusReason);
        ZobrazeniFajfek(0);
        break;
    case 2: {
        if (!JeOddelovanyTyp(volby.typ())) {
            ZobrazeniKrokuImportu(3);
            return;
        }
        PripravaKroku2(volby);
        zobrazitRamec(m_ramce[2]);
        m_nahled->obnoveni(volby);
        // Sent by hand to fill the preview on entry. The handler connected in build() reads the
        // separator and start row from the panel, so obnoveni() has to come first.
        emit m_nahled->zmena();
        m_nahled->startovniRadek()->setFocus(Qt::OtherFocusReason);
        ZobrazeniFajfek(1);
        break;
    }
    case 3:
        if (!JeOddelovanyTyp(volby.typ())) {
            // Nothing to assign: the file is loaded at once.
            m_pozice->setText(QStringLiteral("3"));
            // Acts as if Next were pressed on step 3, which starts the load. The position is set
            // first because Dalsi() picks its branch by the current step.
            Dalsi();
            return;
        }
        m_prirazeni->zobrazeni(volby[SlotImportu::PoradiPoli]);
        zobrazitRamec(m_ramce[3]);
        m_prirazeni->grid()->setFocus(Qt::OtherFocusReason);
        ZobrazeniFajfek(2);
        break;
    case 4:
        zobrazitRamec(m_ramce[4]);
        ZobrazeniFajfek(3);
        break;
    case 5:
        if (volby.typ() == QLatin1String("MVF")) {
            // A package carries the program's own categories.
            ZobrazeniFajfek(4);
            // Step 5 is recorded although its page is not shown, so the position is right while
            // step 6 is being prepared.
            m_pozice->setText(QStringLiteral("5"));
            ZobrazeniKrokuImportu(kKrokUlozeni);
            return;
        }
        zobrazitRamec(m_ramce[5]);
        m_konverze->zobrazeni(volby, ZaznamyImportu().zaznamy);
        ZobrazeniFajfek(4);
        break;
    case kKrokUlozeni:
        ulozeni();
        break;
    }
    m_pozice->setText(QString::number(krok));
    ZmenaFokusu();
}

// Stores what the current step holds, then shows the next. Steps 4 and 6 have no branch, so a call
// there does nothing.
void FImport::Dalsi()
{
    VolbyImportu& volby = NastaveniImportu();
    switch (krok()) {
    case 0: {
        QAbstractButton* zvolena = m_typy->checkedButton();
        // With no option checked the type becomes an empty string.
        volby[SlotImportu::Typ] = zvolena ? KodVolbyImportu(zvolena->objectName()) : QString();
        ZobrazeniKrokuImportu(1);
        break;
    }
    case 1:
        volby[SlotImportu::Cesta] = m_cesta->text();
        // A type without a character set keeps the drop-down hidden, and the set stored by an
        // earlier run is then left alone.
        if (m_sada->isVisible())
            volby[SlotImportu::ZnakovaSada] = ZvolenaZnakovaSada(m_sada);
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
        // When the panel's ulozeni() returns false, the wizard stays on step 5.
        if (m_konverze->ulozeni(volby))
            ZobrazeniKrokuImportu(kKrokUlozeni);
        break;
    default:
        break;
    }
}

// The type is needed to find the step before. Simply counting down would show step 3 for a file
// without columns, and that step starts the load again.
void FImport::Zpet()
{
    ZobrazeniKrokuImportu(KrokZpet(krok(), NastaveniImportu().typ()));
}

// A cancelled dialog empties the path box, which makes the Next button be judged anew through the
// box's change signal. A type without a file pattern opens no dialog.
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
    // The set the file's bytes look like, for the user to confirm.
    const QString sada = OdhadZnakoveSadySouboru(typ, cesta);
    // With no estimate, the set already selected stays.
    if (!sada.isEmpty())
        VybratZnakovouSadu(m_sada, sada);
    if (typ == QLatin1String("WEB"))
        adresyZeSouboru(cesta);
    if (m_dalsi->isEnabled())
        m_dalsi->setFocus(Qt::OtherFocusReason);
}

// Takes one of three ways by type: web pages have their own loader, recipe files are read on
// another thread, and the rest are loaded here while the window waits. The last two meet in the
// result check below; web loading chooses its next step itself.
void FImport::nacteni()
{
    VolbyImportu& volby = NastaveniImportu();
    const QString typ = volby.typ();
    if (typ == QLatin1String("WEB")) {
        nacteniWebu();
        return;
    }
    const bool oddelovany = JeOddelovanyTyp(typ);
    const QString poradi = oddelovany ? m_prirazeni->poradiPoli() : QString();
    VysledekNacteni v;
    if (JeTypSouboruReceptu(typ)) {
        PrehledNacteni prehled;
        if (!cteniMimoOkno(prehled))
            return;
        // Only the reading ran on the other thread. The shared records are filled here, on the
        // window's thread, once the reading is complete.
        v = NacteniSouboruReceptu(volby, ZaznamyImportu(), prehled);
    } else {
        CekaciKurzor kurzor;
        // The loading page is painted at once, because the load that follows blocks the event loop
        // and a normal update would come only after it.
        if (oddelovany || typ == QLatin1String("TGX") || typ == QLatin1String("MVF")) {
            ZobrazeniKrokuImportu(4);
            repaint();
        }
        v = NacteniImportu(volby, poradi, ZaznamyImportu());
    }
    switch (v.stav) {
    case VysledekNacteni::ChybaBalicku:
        Dialogs::message(v.zprava, Msg::Critical, v.titulek, this);
        // A package error ends the wizard, whereas an unread file lets the user go back and
        // correct the choice.
        done(QDialog::Rejected);
        return;
    case VysledekNacteni::SouborNenacten:
        // Back where the file can be changed (or its columns, for a delimited text).
        Dialogs::message(v.zprava, Msg::Critical, v.titulek, this);
        // A file without columns must not return to step 3, which would load the same file again
        // and repeat the error without end.
        ZobrazeniKrokuImportu(oddelovany ? 3 : 1);
        return;
    case VysledekNacteni::Nacteno:
        break;
    }
    // Extra columns give a warning only; the records go on to the next step.
    if (v.sloupcuNavic > 0)
        Dialogs::message(ZpravaSloupcuNavic(v.sloupcuNavic), Msg::Exclamation, TextLokalizace(QStringLiteral("IM000")),
                         this);
    ZobrazeniKrokuImportu(5);
}

// Waits in a local event loop until the reading finishes or the window is closed. On success the
// result is put into prehled; on a cancel prehled stays untouched and the caller has to stop.
bool FImport::cteniMimoOkno(PrehledNacteni& prehled)
{
    const VolbyImportu& volby = NastaveniImportu();
    ZobrazeniKrokuImportu(4);
    // Switched off after step 4 is shown, since showing a step enables them. The local loop still
    // handles clicks, and Next or Back would change the step in the middle of the reading.
    m_dalsi->setEnabled(false);
    m_zpet->setEnabled(false);
    // The reading may outlive this call: it keeps its flag and its own copies.
    auto zruseno = std::make_shared<std::atomic_bool>(false);
    QFutureWatcher<PrehledNacteni> hlidac;
    QEventLoop smycka;
    connect(&hlidac, &QFutureWatcher<PrehledNacteni>::finished, &smycka, &QEventLoop::quit);
    // Close, Esc and the close box end the showing: the reading stops at once.
    const QMetaObject::Connection konec = connect(this, &QDialog::finished, &smycka, [&] {
        zruseno->store(true);
        smycka.quit();
    });
    // Type, path and character set are captured by value, so later changes of the settings do not
    // reach the thread. The captured shared pointer keeps the flag alive for as long as the task
    // may look at it.
    hlidac.setFuture(QtConcurrent::run(
        [zruseno, typ = volby.typ(), cesta = volby[SlotImportu::Cesta], sada = volby[SlotImportu::ZnakovaSada]] {
            return CteniProNacteni(typ, cesta, sada, zruseno.get());
        }));
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (!hlidac.isFinished())
        smycka.exec();
    QApplication::restoreOverrideCursor();
    // The handler refers to this call's local flag and loop, so it is removed before they go out
    // of scope.
    disconnect(konec);
    // Returns before result() is asked for, as that call would wait for the reading to end. The
    // buttons stay off until the next showing enables them.
    if (zruseno->load())
        return false;
    m_dalsi->setEnabled(true);
    m_zpet->setEnabled(true);
    prehled = hlidac.result();
    return true;
}

// Stores the records at once on entering step 6, with no further confirmation. The repaint comes
// first because the storing blocks the window.
void FImport::ulozeni()
{
    zobrazitRamec(m_ramce[kKrokUlozeni]);
    m_dalsi->setEnabled(false);
    ZobrazeniFajfek(kKrokUlozeni - 1);
    repaint();
    VysledekUlozeni v;
    {
        // The inner scope gives the normal cursor back before the result is displayed.
        CekaciKurzor kurzor;
        v = UlozeniImportu(NastaveniImportu(), ZaznamyImportu(), VolbyUlozeni::zKonfigurace());
    }
    // The pages that gave no recipe are listed under the counts.
    const QString typ = NastaveniImportu().typ();
    // The pages that gave no recipe, the records of a file that could not be read.
    const QString web = typ == QLatin1String("WEB") ? TextChybWebu(m_web)
                        : JeTypSouboruReceptu(typ)  ? TextOdmitnutychZaznamu(ZaznamyImportu())
                                                    : QString();
    // The extra text follows the counts after one empty line; without any, the counts stand alone.
    m_endInfo->setText(web.isEmpty() ? v.text : v.text + QStringLiteral("\n\n") + web);
    m_endInfo->show();
    const QIcon obrazek = Ikona(QLatin1String(v.uspech() ? "Fajfka" : "Krizek"));
    m_pict->setPixmap(obrazek.pixmap(QSize(kVysledek, kVysledek), devicePixelRatioF()));
    m_pict->setProperty("picture", QLatin1String(v.uspech() ? "Fajfka" : "Krizek"));
    m_pict->show();
    // After a success Back stays off like Next, so the same records cannot be stored twice by
    // stepping back and forth. After a failure Back is open for another try.
    m_zpet->setEnabled(!v.uspech());
    if (v.uspech()) {
        ZobrazeniFajfek(kKrokUlozeni);
        m_znacky[kKrokUlozeni]->hide();
        // The new recipes show in the main window's list.
        if (MainWindowServices* main = MainWindow())
            main->RefresGridu();
    }
    m_close->setFocus(Qt::OtherFocusReason);
}

// The stored set is selected even while the drop-down is hidden, so it is ready when a type that
// needs it is chosen. Step 1 reads it back only if it is visible.
void FImport::zobrazitZnakovouSadu(const VolbyImportu& volby)
{
    const bool sada = TypSeZnakovouSadou(volby.typ());
    m_popisekSady->setVisible(sada);
    m_sada->setVisible(sada);
    VybratZnakovouSadu(m_sada, volby[SlotImportu::ZnakovaSada]);
}

void FImport::ZmenaFokusu()
{
    obarvitPoleSFokusem();
}
