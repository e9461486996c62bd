/*
 * Shows the print queue's document page by page as images and reports whether the user wants it
 * printed. The constructor does the whole layout once: it cuts the document into pages for the
 * printer, fills the page and scale lists and draws the first page. Choosing a page draws it at
 * all scales, with one label for each; choosing a scale just shows another label and sets the
 * scroll bars. Page and scale commands act through the two combo boxes, whose index changes drive
 * the rest. The dialog does not print: it sets TiskPoNahledu and closes.
 */
#include "printing/FPreview.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/Startup.h"
#include "printing/FPrint.h"
#include "printing/PrintPages.h"
#include "printing/PrintRun.h"
#include "printing/PrintingWidgets.h"
#include "printing/RichDocument.h"
#include "toolkit/IconMap.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QShortcut>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
const char* kDesignCaption = "_Náhled";

// The hourglass while pages are laid out or drawn.
class BusyPointer {
public:
    // Override cursors form a stack, so objects of this class may be nested: each destructor
    // removes one entry, also on an early return. PrvniRozvrzeni holds one while zmenaStrany adds
    // its own.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

constexpr int kPageGap = 16; // dark border around a page smaller than the viewport
}

void FPreview::zobrazit()
{
    // The pages are laid out in the constructor, so a window kept from earlier would still show
    // the old text.
    unload();
    FPreview* w = instance();
    if (!w)
        return;
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
    w->exec();
}

int FPreview::DocPrintProc(const QString& pdf)
{
    // The document goes to TiskDokumentu whole; the preview's own pages and printer are not used,
    // so no preview has to be open. Without a print queue window the result is 0.
    FPrint* p = FPrint::instance();
    if (!p)
        return 0;
    return TiskDokumentu(*p->FText(), p->isMinimized(), pdf);
}

FPreview::FPreview()
    : JedinyDialog(FPrint::exists() ? static_cast<QWidget*>(FPrint::instance())
                                    : (MainWindow() ? MainWindow()->ownerWidget() : nullptr))
{
    setObjectName(QStringLiteral("FPreview"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(kDesignCaption));
    NastavTag(this, QStringLiteral("11317"));
    setWindowIcon(Ikona(QStringLiteral("Nahled")));
    setMinimumSize(400, 333);
    resize(1016, 700);
    // The order matters: build makes the actions and combo boxes that PrvniRozvrzeni fills and
    // dereferences without a null test.
    build();
    PripojeniHorkychKlaves(this);
    inicializace();
    PrvniRozvrzeni();
}

// Defined here because the unique_ptr members need the complete QPrinter and StrankovaniDokumentu
// types to delete them. Members go in reverse order of declaration, so the pages are destroyed
// before the printer whose pointer they were given.
FPreview::~FPreview() = default;

void FPreview::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(22, 22));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto add = [this](const char* key, const char* tooltip, const char* picture) {
        QAction* a = m_toolbar->addAction(Ikona(QLatin1String(picture)), QLatin1String(key));
        a->setObjectName(QLatin1String(key));
        NastavTag(a, QLatin1String(tooltip));
        // The key is the link between a button and the code that enables or disables it.
        // zmenaStrany and zmenaMeritka use the looked-up pointer directly, so a key renamed only
        // here would give them a null action.
        m_actions.insert(QLatin1String(key), a);
        return a;
    };
    connect(add("Tisk", "TA026", "Tisk"), &QAction::triggered, this, &FPreview::TiskZNahledu);
    m_toolbar->addSeparator();
    connect(add("Prvni", "TA027", "Prvni"), &QAction::triggered, this, &FPreview::PrvniStrana);
    connect(add("Predchozi", "TA028", "Predchozi"), &QAction::triggered, this, &FPreview::PredchoziStrana);
    m_pageNo = new QComboBox(m_toolbar);
    m_pageNo->setObjectName(QStringLiteral("cboPageNo"));
    m_pageNo->setAccessibleName(TextLokalizace(QStringLiteral("AN041")));
    m_pageNo->setMinimumContentsLength(4);
    m_pageNo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_toolbar->addWidget(m_pageNo);
    m_total = new QLineEdit(m_toolbar);
    m_total->setObjectName(QStringLiteral("lblTotalPages"));
    m_total->setReadOnly(true);
    m_total->setFrame(false);
    m_total->setFocusPolicy(Qt::NoFocus);
    m_total->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("/ 00000")) + 8);
    m_total->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_toolbar->addWidget(m_total);
    connect(add("Dalsi", "TA014", "Dalsi"), &QAction::triggered, this, &FPreview::DalsiStrana);
    connect(add("Posledni", "TA015", "Posledni"), &QAction::triggered, this, &FPreview::PosledniStrana);
    m_toolbar->addSeparator();
    connect(add("Oddalit", "TA017", "ZmensitNahled"), &QAction::triggered, this, &FPreview::ZmensitMeritko);
    m_scale = new QComboBox(m_toolbar);
    m_scale->setObjectName(QStringLiteral("cboScale"));
    m_scale->setAccessibleName(TextLokalizace(QStringLiteral("AN042")));
    m_scale->setMinimumContentsLength(5);
    m_scale->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_toolbar->addWidget(m_scale);
    connect(add("Priblizit", "TA016", "ZvetsitNahled"), &QAction::triggered, this, &FPreview::ZvetsitMeritko);
    m_toolbar->addSeparator();
    connect(add("Zavrit", "TA029", "Zavrit"), &QAction::triggered, this, [this] { done(QDialog::Rejected); });
    auto* spacer = new QWidget(m_toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spacer);
    m_close = TlacitkoTisku(m_toolbar, "FBClose", "91412", QStringLiteral("_Zavřít"), "Zavrit");
    m_toolbar->addWidget(m_close);
    outer->addWidget(m_toolbar);

    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_viewport = new QWidget(area);
    m_viewport->setObjectName(QStringLiteral("PicZ"));
    m_viewport->setAccessibleName(TextLokalizace(QStringLiteral("AN044")));
    m_viewport->setAutoFillBackground(true);
    QPalette dark = m_viewport->palette();
    dark.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    m_viewport->setPalette(dark);
    m_viewport->setFocusPolicy(Qt::StrongFocus);
    m_viewport->installEventFilter(this);
    for (int i = 0; i < kPocetMeritek; ++i) {
        auto* image = new QLabel(m_viewport);
        image->setObjectName(QStringLiteral("Pic%1").arg(i + 1));
        image->hide();
        // The labels need the filter as well because they cover the viewport: a wheel turn over
        // the page reaches the label first.
        image->installEventFilter(this);
        m_images[static_cast<size_t>(i)] = image;
    }
    m_vScroll = new QScrollBar(Qt::Vertical, area);
    m_vScroll->setObjectName(QStringLiteral("VScroll1"));
    m_hScroll = new QScrollBar(Qt::Horizontal, area);
    m_hScroll->setObjectName(QStringLiteral("HScroll1"));
    for (QScrollBar* bar : {m_vScroll, m_hScroll}) {
        bar->setRange(0, 0);
        bar->installEventFilter(this);
        connect(bar, &QScrollBar::valueChanged, this, &FPreview::umistitObraz);
    }
    grid->addWidget(m_viewport, 0, 0);
    grid->addWidget(m_vScroll, 0, 1);
    grid->addWidget(m_hScroll, 1, 0);
    outer->addWidget(area, 1);

    connect(m_pageNo, &QComboBox::currentIndexChanged, this, &FPreview::zmenaStrany);
    connect(m_scale, &QComboBox::currentIndexChanged, this, &FPreview::zmenaMeritka);
    connect(m_close, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this,
            [] { ZobrazeniNapovedy(QStringLiteral("\\nahled.htm"), QStringLiteral("#")); });
}

void FPreview::inicializace()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
}

void FPreview::PrvniRozvrzeni()
{
    BusyPointer busy;
    // Filling an empty combo box makes its first row current, which would draw page 1 before the
    // scale list is filled, and the calls at the end would draw it again. With signals blocked,
    // each handler runs once, from the end of this method.
    const QSignalBlocker quietPages(m_pageNo);
    const QSignalBlocker quietScale(m_scale);
    m_pageNo->clear();
    m_scale->clear();
    // Cleared for each layout, so that closing without printing is not taken by FPrint::Nahled for
    // an earlier request.
    TiskPoNahledu() = false;
    m_printer = NovaTiskarna(QStringLiteral("Recepty.pdf"));
    const GeometrieStrany geometry = GeometrieTiskarny(*m_printer);
    static QTextDocument empty;
    const QTextDocument& document = FPrint::exists() ? *FPrint::instance()->FText()->document() : empty;
    m_pages = std::make_unique<StrankovaniDokumentu>(document, geometry, m_printer.get());
    m_sizes = VelikostiMeritek(geometry.papir / geometry.dpi, logicalDpiX(), logicalDpiY());
    m_pocet = m_pages->pocetStran();
    m_total->setText(QStringLiteral("/ ") + QString::number(m_pocet));
    QStringList numbers;
    numbers.reserve(m_pocet);
    for (int n = 1; n <= m_pocet; ++n)
        numbers << QString::number(n);
    m_pageNo->addItems(numbers);
    m_scale->addItems(PopiskyMeritek());
    m_pageNo->setCurrentIndex(0);
    m_scale->setCurrentIndex(1);
    // Page first, then scale: zmenaStrany draws the images with m_meritko still at its initial 2,
    // and zmenaMeritka(1) sets that same scale and the state of the zoom buttons.
    zmenaStrany(0);
    zmenaMeritka(1);
}

QSize FPreview::velikostObrazu(int meritko) const
{
    // Scales count from 1. A number outside 1 to kPocetMeritek gives an invalid size here, and a
    // null pointer in obraz, instead of reading past the arrays.
    return meritko >= 1 && meritko <= kPocetMeritek ? m_sizes[static_cast<size_t>(meritko - 1)] : QSize();
}

QLabel* FPreview::obraz(int meritko) const
{
    return meritko >= 1 && meritko <= kPocetMeritek ? m_images[static_cast<size_t>(meritko - 1)] : nullptr;
}

bool FPreview::VytvoritZvetseni(int meritko, int strana)
{
    const QSize size = velikostObrazu(meritko);
    const qreal ratio = devicePixelRatioF();
    // The image is drawn in physical pixels and then tagged with the ratio, which keeps it sharp
    // on a scaled screen. For a size of 400 x 600 at ratio 1.5 the image has 600 x 900 pixels and
    // still takes up 400 x 600.
    QImage image = m_pages ? m_pages->obrazStrany(strana, size * ratio) : QImage();
    if (image.isNull()) {
        Dialogs::message(QStringLiteral("Error occurred in sizing images. Cannot continue"), Msg::OkOnly, QString(), this);
        return false;
    }
    QPixmap page = QPixmap::fromImage(image);
    page.setDevicePixelRatio(ratio);
    QLabel* label = obraz(meritko);
    label->setPixmap(page);
    label->resize(size);
    return true;
}

void FPreview::zmenaStrany(int index)
{
    if (index < 0)
        return;
    {
        BusyPointer busy;
        // All scales are drawn now, so a later change of scale needs no drawing. A failure leaves
        // the method before the buttons are updated.
        for (int i = 1; i <= kPocetMeritek; ++i) {
            // Lets the window repaint between drawings. User input is held back, as choosing
            // another page at this point would start this method again inside itself.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!VytvoritZvetseni(i, index + 1))
                return;
        }
        ZobrazitMeritko();
    }
    for (const char* key : {"Prvni", "Predchozi", "Dalsi", "Posledni"})
        m_actions.value(QLatin1String(key))->setEnabled(true);
    if (index == 0) {
        m_actions.value(QStringLiteral("Prvni"))->setEnabled(false);
        m_actions.value(QStringLiteral("Predchozi"))->setEnabled(false);
    } else if (index == m_pageNo->count() - 1) {
        m_actions.value(QStringLiteral("Dalsi"))->setEnabled(false);
        m_actions.value(QStringLiteral("Posledni"))->setEnabled(false);
    }
}

void FPreview::zmenaMeritka(int index)
{
    if (index < 0)
        return;
    // List row 0 is the largest scale, so zooming in means going to a lower row and is disabled at
    // row 0.
    m_meritko = index + 1;
    ZobrazitMeritko();
    m_actions.value(QStringLiteral("Oddalit"))->setEnabled(true);
    m_actions.value(QStringLiteral("Priblizit"))->setEnabled(true);
    if (index == 0)
        m_actions.value(QStringLiteral("Priblizit"))->setEnabled(false);
    else if (index == m_scale->count() - 1)
        m_actions.value(QStringLiteral("Oddalit"))->setEnabled(false);
}

void FPreview::ZobrazitMeritko()
{
    for (int i = 1; i <= kPocetMeritek; ++i)
        obraz(i)->setVisible(i == m_meritko);
    NastavitPosuvniky();
}

void FPreview::NastavitPosuvniky()
{
    const QSize image = velikostObrazu(m_meritko);
    const QSize view = m_viewport->size();
    const Posuvnik h = NastavitPosuvnik(image.width() + 2 * kPageGap, view.width());
    const Posuvnik v = NastavitPosuvnik(image.height() + 2 * kPageGap, view.height());
    m_hScroll->setRange(0, h.maximum);
    m_hScroll->setSingleStep(h.maly);
    m_hScroll->setPageStep(h.velky);
    m_vScroll->setRange(0, v.maximum);
    m_vScroll->setSingleStep(v.maly);
    m_vScroll->setPageStep(v.velky);
    // Called outright because the bars signal only when their value changes, and a new range can
    // leave the value as it was.
    umistitObraz();
}

void FPreview::umistitObraz()
{
    QLabel* image = obraz(m_meritko);
    if (!image)
        return;
    // In a viewport 1000 wide, an image 400 wide (432 with both borders) is put at x = 300. One
    // 1200 wide (1232) is put at 16 with the bar at 0, and at -216 with the bar at 232, where its
    // right edge is at 984 and the border shows again.
    const QSize size = velikostObrazu(m_meritko);
    const QSize view = m_viewport->size();
    // A page narrower (or shorter) than the viewport stands in its middle; a larger one moves
    // with the scroll bar.
    const int x = size.width() + 2 * kPageGap <= view.width() ? (view.width() - size.width()) / 2
                                                              : kPageGap - m_hScroll->value();
    const int y = size.height() + 2 * kPageGap <= view.height() ? (view.height() - size.height()) / 2
                                                                : kPageGap - m_vScroll->value();
    image->move(x, y);
}

void FPreview::resizeEvent(QResizeEvent* e)
{
    // Qt holds back a hidden widget's resize event until it is shown, so the resize call in the
    // constructor does not arrive here before build has made the viewport.
    QDialog::resizeEvent(e);
    NastavitPosuvniky();
}

void FPreview::PrvniStrana()
{
    // Setting the index a combo box already has emits nothing, so the handler is called directly.
    if (m_pageNo->currentIndex() == 0)
        zmenaStrany(0); // the first page shown again
    else
        m_pageNo->setCurrentIndex(0);
}

void FPreview::PosledniStrana()
{
    if (m_pageNo->currentIndex() == m_pageNo->count() - 1)
        zmenaStrany(m_pageNo->currentIndex()); // the last page shown again
    else
        m_pageNo->setCurrentIndex(m_pageNo->count() - 1);
}

void FPreview::PredchoziStrana()
{
    // The limit is tested here too, since the keys come this way whether or not the button is
    // disabled.
    if (m_pageNo->currentIndex() > 0)
        m_pageNo->setCurrentIndex(m_pageNo->currentIndex() - 1);
}

void FPreview::DalsiStrana()
{
    if (m_pageNo->currentIndex() < m_pageNo->count() - 1)
        m_pageNo->setCurrentIndex(m_pageNo->currentIndex() + 1);
}

void FPreview::ZvetsitMeritko()
{
    if (m_scale->currentIndex() > 0)
        m_scale->setCurrentIndex(m_scale->currentIndex() - 1);
}

void FPreview::ZmensitMeritko()
{
    if (m_scale->currentIndex() < m_scale->count() - 1)
        m_scale->setCurrentIndex(m_scale->currentIndex() + 1);
}

void FPreview::TiskZNahledu()
{
    // Only leaves the request: the modal loop ends, zobrazit returns, and FPrint::Nahled reads the
    // flag and starts the printing.
    TiskPoNahledu() = true;
    done(QDialog::Accepted);
}

void FPreview::KlavesoveZkratky(int kod, int shift)
{
    // The leading :: picks the free function, which the method of the same name hides here.
    switch (::KlavesoveZkratky(kod, shift)) {
    case PrikazNahledu::Prvni:
        PrvniStrana();
        break;
    case PrikazNahledu::Posledni:
        PosledniStrana();
        break;
    case PrikazNahledu::Predchozi:
        PredchoziStrana();
        break;
    case PrikazNahledu::Dalsi:
        DalsiStrana();
        break;
    case PrikazNahledu::Zvetsit:
        ZvetsitMeritko();
        break;
    case PrikazNahledu::Zmensit:
        ZmensitMeritko();
        break;
    case PrikazNahledu::Tisk:
        TiskZNahledu();
        break;
    case PrikazNahledu::Zadny:
        break;
    }
}

bool FPreview::eventFilter(QObject* watched, QEvent* e)
{
    // Commands run when a key is let go, and auto-repeat releases are dropped, so holding a key
    // down turns one page, not many. The event is passed on afterwards.
    if (e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->isAutoRepeat()) {
            const int shift = StavShift(k->modifiers());
            KlavesoveZkratky(KodKlavesy(k->key(), k->modifiers()), shift);
        }
    } else if (e->type() == QEvent::Wheel && watched != m_vScroll && watched != m_hScroll) {
        // The bars are left out by the condition because the event is sent on to one of them and
        // passes through this filter again; without that test it would be forwarded endlessly.
        // Shift selects the horizontal bar, and returning true keeps the watched widget from
        // handling the turn as well.
        auto* wheel = static_cast<QWheelEvent*>(e);
        QScrollBar* bar = (wheel->modifiers() & Qt::ShiftModifier) ? m_hScroll : m_vScroll;
        QCoreApplication::sendEvent(bar, e);
        return true;
    } else if (watched == m_viewport && e->type() == QEvent::Resize) {
        NastavitPosuvniky();
    }
    return QDialog::eventFilter(watched, e);
}
