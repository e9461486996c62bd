/*
 * Shows one recipe full screen, ingredients and procedure on two tabs, with font zoom, a hand-off
 * to the unit converter and a kitchen timer. An activation has ZobrazeniReceptuFull read the
 * picked recipe into the shared texts of TextyReceptu and fill the labels; zmenaZalozky then
 * copies one of the two texts into the text box. The texts live outside the window, so they can be
 * loaded and scaled without one. The countdown reads and writes the toolbar boxes through this
 * window, so it is made after them and ended before them. Closing from the title bar marks the
 * window for unloading, while the Close button just hides it.
 */
#include "recipes/FShowRecept.h"

#include "core/Colours.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "toolkit/IconMap.h"
#include "core/Language.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/Localisation.h"
#include "core/PhoneRequest.h"
#include "core/PickedRecipes.h"
#include "core/ProgramFolder.h"
#include "toolkit/QuorixButton.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "core/Startup.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "core/MainWindowServices.h"

#include <algorithm>

#include <QApplication>
#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QShortcut>
#include <QSoundEffect>
#include <QTabBar>
#include <QTextCursor>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Serves both as the caption given in build() and as the mark that Aktivace() compares with, so
// the two uses must stay the same text.
const char* kDesignClose = "_Zavřít";
const QString kCrLf = QStringLiteral("\r\n");
// Zoom limits of the text, in points.
constexpr double kZoomStep = 2.0;
constexpr double kZoomMin = 8.0;
constexpr double kZoomMax = 40.0;

// Holds the factory in a function-local static, made on first use. It is empty until
// setTickSourceFactory() fills it, and the constructor then falls back to a TimerTickSource.
std::function<std::unique_ptr<TickSource>()>& tickFactory()
{
    static std::function<std::unique_ptr<TickSource>()> f;
    return f;
}

// The program-wide switch for scaling. A single recipe can still opt out through its
// Neprepocitavat field, which ZobrazeniReceptuFull checks separately.
bool scalingOn()
{
    return SettingOn(Setting::PouzivatPrepocitaniReceptu);
}

// The stored size, or 0 when the setting holds none that can be used.
double storedFontSize()
{
    // The value is text written by unload() with Region::formatNumber, so it is read back with
    // Region::toNumber. A failed query, an empty text, "False", a text that is no number or a size
    // outside 1 to 200 gives 0, and the caller then keeps the size set in build().
    const QVariant v = ProvedeniSQL(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'VelikostFontuShow'"));
    if (JeSelhani(v) || JeOdmitnuto(v))
        return 0;
    const QString text = VariantText(v).trimmed();
    if (text.isEmpty() || text == QLatin1String("False"))
        return 0;
    bool ok = false;
    const double size = Region::toNumber(text, 0.0, &ok);
    return ok && size >= 1.0 && size <= 200.0 ? size : 0;
}
}

std::array<QString, 2>& TextyReceptu()
{
    // One pair of texts for the whole program, which outlives the window. Callers get a reference,
    // so a later load changes what they see.
    static std::array<QString, 2> texts;
    return texts;
}

void ZobrazeniReceptuFull(const QString& ID)
{
    // Without a window the texts are still loaded and scaled; the labels are then skipped.
    FShowRecept* view = FShowRecept::exists() ? FShowRecept::instance() : nullptr;
    if (!OtevreniVysledku(QStringLiteral("SELECT Nazev,PocetOsob,Postup,Suroviny,Neprepocitavat FROM Recepty WHERE ID=")
                          + HodnotaSQL(ID) + QLatin1Char(';')))
        return;
    ResultSet& r = VysledekDotazu();
    if (r.eof())
        return;

    const QString nazev = r.text(0);
    // A recipe with no servings stored counts as one for 4 people.
    QString servings = r.field(1).isNull() ? QStringLiteral("4") : r.text(1);
    const bool fixed = !r.field(4).isNull() && r.field(4).toBool();
    std::array<QString, 2>& texty = TextyReceptu();
    // The query lists the procedure before the ingredients, while the texts hold them the other
    // way round: column 3 goes to text 0, column 2 to text 1.
    texty[0] = r.field(3).isNull() ? QString() : r.text(3).left(99999);
    texty[1] = r.field(2).isNull() ? QString() : r.text(2).left(99999);

    qint64 scaled = 0;
    // The servings are parsed as a scaled integer and divided back, so n is the recipe's own
    // number, or 0 when the text can't be read.
    double n = Region::toCurrency(servings, &scaled) ? static_cast<double>(scaled) / Region::kCurrencyScale : 0.0;
    // Keeps the recipe's own servings for the labels before n is replaced below; 0 is taken as 4.
    const double own = n == 0 ? 4.0 : n;

    // The text is cleaned first, then passed on with the recipe's own servings. This has to come
    // before n becomes PocetPorci(), or the wrong base number would be used.
    texty[0] = UpravaTextu(texty[0]);
    if (!fixed)
        texty[0] = PrepocetNaOsobu(texty[0], n, false);
    if (scalingOn())
        n = PocetPorci();
    // A fixed recipe ignores the chosen servings: with 4 stored and 6 chosen, n goes back to 4 and
    // the ingredient text is not scaled. Otherwise the text is scaled through the window if there
    // is one, or else directly in the shared array.
    if (fixed)
        n = own;
    else if (view)
        PrepocetPorci(static_cast<QObject*>(view));
    else
        PrepocetPorci(texty[0]);

    if (!view)
        return;
    const QString caption = TextLokalizace(QStringLiteral("91428")) + QStringLiteral(": ");
    view->Label1()->setText(nazev);
    view->Label2()->setText(caption + Region::formatNumber(n));
    // With 4 servings stored and 6 chosen, Label2 ends in "6" and Label3 in "4 (6)". If scaling is
    // off or the recipe is fixed, both labels read the same.
    if (scalingOn() && !fixed)
        view->Label3()->setText(caption + Region::formatNumber(own) + QStringLiteral(" (") + Region::formatNumber(n)
                                + QLatin1Char(')'));
    else
        view->Label3()->setText(view->Label2()->text());
}

// ---- the window ----

void FShowRecept::unload()
{
    FShowRecept* w = ukazatel().data();
    if (!w)
        return;
    // Stored before the delete, because the size is read from the text box that goes with the
    // window.
    ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + HodnotaSQL(Region::formatNumber(w->velikostPisma()))
                 + QStringLiteral(" WHERE NameN = 'VelikostFontuShow'"));
    delete w;
}

void FShowRecept::zobrazit()
{
    FShowRecept* w = instance();
    if (!w)
        return;
    // Adds the maximised state to the present one, so other state flags are kept.
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
    spustit(w);
}

// The factory is asked once, in the constructor, so it has to be set before the window is made; a
// window that already exists keeps its tick source.
void FShowRecept::setTickSourceFactory(std::function<std::unique_ptr<TickSource>()> factory)
{
    tickFactory() = std::move(factory);
}

FShowRecept::FShowRecept() : JedinyDialog(MainWindow() ? MainWindow()->ownerWidget() : nullptr)
{
    setObjectName(QStringLiteral("FShowRecept"));
    // A window of its own rather than a dialog, so that every desktop lets it fill the screen.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("_Recept"));
    NastavTag(this, QStringLiteral("11325"));
    setWindowIcon(Ikona(QStringLiteral("ZobrazitFull")));
    // Never smaller than the view can be laid out in.
    setMinimumSize(400, 333);
    resize(900, 640);
    build();
    std::unique_ptr<TickSource> ticks = tickFactory() ? tickFactory()() : nullptr;
    if (!ticks)
        ticks = std::make_unique<TimerTickSource>(1000);
    // Comes after build(), as the countdown works on the boxes made there. It gets a reference to
    // this window and a callback into it, so it must not outlive either.
    m_minutky = std::make_unique<KitchenTimer>(*this, std::move(ticks), [this] { alarm(); });
    // The first call with any effect: until m_minutky is set, syncTimerButton() returns at once.
    syncTimerButton();
    PripojeniHorkychKlaves(this);
    inicializace();
}

FShowRecept::~FShowRecept()
{
    // The countdown refers to this window and its boxes, so it ends here, before the base class
    // destroys the child widgets.
    m_minutky.reset();
}

void FShowRecept::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(22, 22));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_oddalit = m_toolbar->addAction(Ikona(QStringLiteral("Oddalit")), QStringLiteral("-"));
    m_oddalit->setObjectName(QStringLiteral("Oddalit"));
    NastavTag(m_oddalit, QStringLiteral("TA017"));
    m_priblizit = m_toolbar->addAction(Ikona(QStringLiteral("Priblizit")), QStringLiteral("+"));
    m_priblizit->setObjectName(QStringLiteral("Priblizit"));
    NastavTag(m_priblizit, QStringLiteral("TA016"));
    QAction* naMobil = m_toolbar->addAction(Ikona(QStringLiteral("NaMobil")), QStringLiteral("Na mobil"));
    naMobil->setObjectName(QStringLiteral("NaMobil"));
    NastavTag(naMobil, QStringLiteral("NM001"));
    // Checked once, while the window is built; the unit button is checked again at each
    // activation.
    naMobil->setEnabled(Okna::existuje(QStringLiteral("FNaMobil")));
    // The recipe is looked up at the click, so the action follows the current choice and not the
    // one at build time.
    connect(naMobil, &QAction::triggered, this,
            [] { Okna::otevrit(QStringLiteral("FNaMobil"), ZadaniReceptu(VybraneID())); });
    m_toolbar->addSeparator();
    m_stopky = m_toolbar->addAction(Ikona(QStringLiteral("Minutky")), QStringLiteral("Minutky"));
    m_stopky->setObjectName(QStringLiteral("Minutky"));
    m_stopky->setCheckable(true);
    NastavTag(m_stopky, QStringLiteral("PP001"));

    auto* clock = new QWidget(m_toolbar);
    clock->setObjectName(QStringLiteral("FFMinutky"));
    clock->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* clockLayout = new QHBoxLayout(clock);
    clockLayout->setContentsMargins(6, 0, 6, 0);
    clockLayout->setSpacing(2);
    QFont digits = font();
    digits.setPointSizeF(13.5);
    digits.setBold(true);
    // Hours, minutes, seconds: the order is the box index that timerText(), setTimerText() and the
    // KitchenTimer constants in eventFilter() rely on.
    const char* names[] = {"FTSHodiny", "FTSMinuty", "FTSSekundy"};
    const char* spoken[] = {"AN010", "AN011", "AN012"};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QLineEdit(QStringLiteral("00"), clock);
        box->setObjectName(QString::fromLatin1(names[i]));
        box->setAccessibleName(TextLokalizace(QString::fromLatin1(spoken[i])));
        box->setMaxLength(2);
        box->setAlignment(Qt::AlignCenter);
        box->setFrame(false);
        box->setFont(digits);
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), box));
        box->setFixedSize(QFontMetrics(digits).horizontalAdvance(QStringLiteral("000")) + 6,
                          QFontMetrics(digits).height() + 8);
        // The design's light grey box with dark digits; a shade of the field colour under a dark scheme.
        const QColor face = SvetlePozadi(QColor(0xe6, 0xe6, 0xe6), QApplication::palette());
        box->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border-radius: 3px; color: %2; }")
                               .arg(face.name(), CitelnyText(face, TmavaPaleta(QApplication::palette())
                                                                       ? QApplication::palette().color(QPalette::Text)
                                                                       : QColor(0x20, 0x20, 0x20))
                                                     .name()));
        box->installEventFilter(this);
        m_boxes[static_cast<size_t>(i)] = box;
        // Runs for typed digits and for texts set by the countdown alike, so the timer button
        // follows both.
        connect(box, &QLineEdit::textChanged, this, [this] { syncTimerButton(); });
        if (i > 0) {
            auto* colon = new QLabel(QStringLiteral(":"), clock);
            colon->setFont(digits);
            colon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            clockLayout->addWidget(colon);
        }
        clockLayout->addWidget(box);
    }
    m_toolbar->addWidget(clock);

    auto* spacer = new QWidget(m_toolbar);
    // Takes up the free width and so pushes the help picture and the Close button to the right
    // edge.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spacer);
    m_toolbar->addWidget(ObrazekNapovedy(m_toolbar, QStringLiteral("\\editace.htm"), QStringLiteral("#ZobrazeniFull")));
    m_close = new QuorixButton(QString::fromUtf8(kDesignClose), m_toolbar);
    m_close->setObjectName(QStringLiteral("FBClose"));
    NastavTag(m_close, QStringLiteral("91412"));
    m_close->setRaised(true);
    m_close->setBorderEdged(true);
    m_close->setPictureSize(QuorixButton::Small);
    m_close->setPicture(Ikona(QStringLiteral("Zavrit")));
    m_close->setMinimumSize(104, 28);
    m_toolbar->addWidget(m_close);
    outer->addWidget(m_toolbar);

    auto* page = new QWidget(this);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(10, 8, 10, 10);
    pageLayout->setSpacing(6);
    auto* heading = new QHBoxLayout;
    m_label1 = new QLabel(page);
    m_label1->setObjectName(QStringLiteral("Label1"));
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setPointSizeF(12);
    nameFont.setBold(true);
    nameFont.setItalic(true);
    m_label1->setFont(nameFont);
    // Navy on a light window; under a dark scheme a colour that reads there.
    m_label1->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(CitelnyOdstin(QApplication::palette().color(QPalette::Window), QColor(0x00, 0x00, 0x80)).name()));
    m_label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    heading->addWidget(m_label1, 1);
    QFont servingsFont(QStringLiteral("Arial"));
    servingsFont.setPointSizeF(11.25);
    servingsFont.setBold(true);
    servingsFont.setItalic(true);
    m_label2 = new QLabel(page);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label3 = new QLabel(page);
    m_label3->setObjectName(QStringLiteral("Label3"));
    for (QLabel* l : {m_label2, m_label3}) {
        l->setFont(servingsFont);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        heading->addWidget(l);
    }
    // The first tab is current at the start, and Label2 belongs to it; zmenaZalozky() swaps the
    // two labels later.
    m_label3->hide();
    pageLayout->addLayout(heading);

    m_tab = new QTabBar(page);
    m_tab->setObjectName(QStringLiteral("FTab"));
    m_tab->setDrawBase(false);
    m_tab->setExpanding(false);
    m_tab->addTab(QStringLiteral("_Suroviny"));
    m_tab->addTab(QStringLiteral("_Postup"));
    NastavTag(m_tab, QStringLiteral("1")); // the strip's own tag: its first page
    NastavTagZalozky(m_tab, 0, QStringLiteral("91423"));
    NastavTagZalozky(m_tab, 1, QStringLiteral("91424"));
    pageLayout->addWidget(m_tab);

    m_text = new QPlainTextEdit(page);
    m_text->setObjectName(QStringLiteral("FText"));
    m_text->setAccessibleName(TextLokalizace(QStringLiteral("11324")));
    m_text->setReadOnly(true);
    // Has to follow setReadOnly(), which replaces the interaction flags. Selecting must keep
    // working, as jednotky() sends the selection to the converter.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->document()->setDocumentMargin(12);
    QFont textFont(QStringLiteral("Arial"));
    textFont.setPointSizeF(vychoziVelikost());
    m_text->setFont(textFont);
    m_text->installEventFilter(this);
    pageLayout->addWidget(m_text, 1);
    outer->addWidget(page, 1);

    // A child of the text box outside any layout, so placeUnitButton() has to move it whenever the
    // window is shown or resized.
    m_jednotky = new QuorixButton(m_text);
    m_jednotky->setObjectName(QStringLiteral("FBJednotky"));
    m_jednotky->setCaption(QString());
    m_jednotky->setPictureSize(QuorixButton::Small);
    m_jednotky->setPictureWidth(16);
    m_jednotky->setPictureHeight(16);
    m_jednotky->setPicture(Ikona(QStringLiteral("Jednotky")));
    m_jednotky->setBorderEdged(true);
    // A click must leave the focus in the text.
    m_jednotky->setFocusPolicy(Qt::NoFocus);
    m_jednotky->setFixedSize(24, 24);
    m_jednotky->setCursor(Qt::PointingHandCursor);
    NastavTag(m_jednotky, QStringLiteral(";RW012"));

    m_zvuk = new QSoundEffect(this);
    m_zvuk->setObjectName(QStringLiteral("MMControl1"));

    connect(m_oddalit, &QAction::triggered, this, &FShowRecept::Oddalit);
    connect(m_priblizit, &QAction::triggered, this, &FShowRecept::Priblizit);
    // A click flips the check mark of the action by itself, so it is set again from the real state
    // of the countdown.
    connect(m_stopky, &QAction::triggered, this, [this] {
        m_minutky->prepnout();
        syncTimerButton();
    });
    // Connected after the tabs were added: adding the first one already emits currentChanged, at a
    // time when m_text does not exist yet.
    connect(m_tab, &QTabBar::currentChanged, this, &FShowRecept::zmenaZalozky);
    connect(m_close, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_jednotky, &QAbstractButton::clicked, this, &FShowRecept::jednotky);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this,
            [] { ZobrazeniNapovedy(QStringLiteral("\\editace.htm"), QStringLiteral("#ZobrazeniFull")); });
}

void FShowRecept::inicializace()
{
    // Leaves the design captions in place when the program is ending; Aktivace() recognises them
    // and calls this again.
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    const double size = storedFontSize();
    if (size > 0)
        setFontSize(size);
    // The alarm is loaded ahead, so that the first alarm rings at once.
    const QString wave = ResourcePath(QStringLiteral("minutky.wav"));
    if (QFileInfo::exists(wave))
        m_zvuk->setSource(QUrl::fromLocalFile(wave));
}

void FShowRecept::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window. They must not reload the recipe, which would lose the reader's tab and selection.
    if (!e->spontaneous())
        Aktivace();
    placeUnitButton();
}

void FShowRecept::Aktivace()
{
    // A caption still at its design text means that localisation has not replaced it, as after an
    // early return from inicializace().
    if (m_close->Caption() == QString::fromUtf8(kDesignClose))
        inicializace();
    m_jednotky->setEnabled(Okna::existuje(QStringLiteral("FJednotky")));
    // Back from the converter: the flag is used up and the text, tab and selection stay as they
    // were.
    if (InFormular) {
        InFormular = false;
        return;
    }
    ZobrazeniReceptuFull(VybraneID());
    {
        // With signals blocked, zmenaZalozky() runs once for each step, through the explicit call.
        // Relying on the signal would not do, since it is not sent when the tab is already
        // current, and the newly loaded text would not be shown.
        const QSignalBlocker quiet(m_tab);
        m_tab->setCurrentIndex(0);
    }
    zmenaZalozky(0);
    {
        const QSignalBlocker quiet(m_tab);
        m_tab->setCurrentIndex(1);
    }
    zmenaZalozky(1);
    // The focus reaches eventFilter(), which then shows the unit button.
    m_text->setFocus(Qt::OtherFocusReason);
}

void FShowRecept::zmenaZalozky(int index)
{
    if (index < 0 || index > 1)
        return;
    // Works on a copy, so the shared text keeps its CR LF line ends while the text box gets plain
    // LF.
    QString shown = TextyReceptu()[static_cast<size_t>(index)];
    shown.replace(kCrLf, QStringLiteral("\n"));
    m_text->setPlainText(shown);
    // The ingredients go with the servings they are shown for, the procedure with Label3, which
    // can also give the recipe's own number.
    m_label2->setVisible(index == 0);
    m_label3->setVisible(index != 0);
}

void FShowRecept::closeEvent(QCloseEvent* e)
{
    // Only the title bar's close box (or close()) gets here: Find, Close and Esc end the
    // showing through done(), which hides. The window unloads once its modal showing ends.
    m_uvolnit = true;
    QDialog::closeEvent(e);
}

void FShowRecept::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    placeUnitButton();
}

void FShowRecept::placeUnitButton()
{
    // Over the top-right corner of the text, clear of its scroll bar.
    const int scroll = m_text->verticalScrollBar()->isVisible() ? m_text->verticalScrollBar()->width() : 0;
    // With a text box 800 wide, a scroll bar of 16 and the button of 24, x is 800 - 16 - 24 - 6 =
    // 754.
    m_jednotky->move(m_text->width() - scroll - m_jednotky->width() - 6, 6);
    m_jednotky->raise();
}

bool FShowRecept::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_text && e->type() == QEvent::FocusIn) {
        ButJednotky(true);
    } else if (e->type() == QEvent::FocusOut) {
        // The text box has this filter too, but the cast gives null for it, so its loss of focus
        // changes nothing. The event is passed on to the base class in either case.
        auto* box = qobject_cast<QLineEdit*>(watched);
        // Minutes and seconds are shown with two digits; the hours get theirs at the next tick.
        if (box && (box == m_boxes[KitchenTimer::Minuty] || box == m_boxes[KitchenTimer::Sekundy]))
            box->setText(DoplneniMinutek(box->text()));
    }
    return QDialog::eventFilter(watched, e);
}

void FShowRecept::ButJednotky(bool Zobrazeni)
{
    m_jednotky->setVisible(Zobrazeni);
}

double FShowRecept::vychoziVelikost()
{
    // QFontInfo gives the size really used, in points, even for a font set in pixels, where QFont
    // itself would return -1. A program font of 9 gives 11; one of 6 gives 8, so the design size
    // of 8.25 wins.
    const double program = QFontInfo(QApplication::font()).pointSizeF();
    return std::max(kVychoziPismo, program + kZoomStep);
}

// Changes the size alone and keeps the family. Nothing is stored here: unload() writes the size
// that is in use then.
void FShowRecept::setFontSize(double points)
{
    QFont f = m_text->font();
    f.setPointSizeF(points);
    m_text->setFont(f);
}

double FShowRecept::velikostPisma() const
{
    return m_text->font().pointSizeF();
}

void FShowRecept::Oddalit()
{
    if (velikostPisma() > kZoomMin)
        setFontSize(velikostPisma() - kZoomStep);
}

void FShowRecept::Priblizit()
{
    if (velikostPisma() < kZoomMax)
        setFontSize(velikostPisma() + kZoomStep);
}

void FShowRecept::jednotky()
{
    QString selected = m_text->textCursor().selectedText();
    // Qt separates the paragraphs of a selection with U+2029, which is turned into the CR LF used
    // in the recipe texts.
    selected.replace(QChar::ParagraphSeparator, kCrLf);
    // Set before the converter opens, so that an activation does not reload the recipe and drop
    // the selection.
    InFormular = true;
    Okna::otevrit(QStringLiteral("FJednotky"), selected);
    // Returning from the converter is an activation of the view.
    if (isVisible())
        Aktivace();
    else
        InFormular = false;
}

void FShowRecept::alarm()
{
    // Done before the message, so that the button is up to date while the message waits for an
    // answer.
    syncTimerButton();
    const QString wave = ResourcePath(QStringLiteral("minutky.wav"));
    if (QFileInfo::exists(wave)) {
        const QUrl source = QUrl::fromLocalFile(wave);
        // The sound is normally loaded by inicializace() already; setting the source again would
        // load it anew.
        if (m_zvuk->source() != source)
            m_zvuk->setSource(source);
        // Stopping first makes an alarm that is still sounding start from the beginning. Without
        // the sound file the message still appears.
        m_zvuk->stop();
        m_zvuk->play();
    }
    // A hidden window is not used as the parent of the message.
    Dialogs::message(TextLokalizace(QStringLiteral("PP002")) + QLatin1Char('!'), Msg::OkOnly | Msg::Information,
                     TextLokalizace(QStringLiteral("PP001")), isVisible() ? this : nullptr);
}

void FShowRecept::syncTimerButton()
{
    if (!m_minutky)
        return; // the boxes are filled before the countdown is made
    // setChecked() emits toggled but not triggered, so this does not switch the countdown again.
    m_stopky->setChecked(m_minutky->bezi());
    // Nothing to count down from 00:00:00: the button waits for a time.
    m_stopky->setEnabled(m_minutky->bezi() || !m_minutky->nula());
}

// Reads and writes the shared ingredient text, not the text box; a text set this way is seen after
// the next zmenaZalozky(0).
QString FShowRecept::servingsText() const
{
    return TextyReceptu()[0];
}
void FShowRecept::setServingsText(const QString& text)
{
    TextyReceptu()[0] = text;
}

// Box numbers run from 0 to 2; any other gives an empty text here and is ignored by
// setTimerText().
QString FShowRecept::timerText(int box) const
{
    return box >= 0 && box < 3 ? m_boxes[static_cast<size_t>(box)]->text() : QString();
}

void FShowRecept::setTimerText(int box, const QString& text)
{
    // A text that differs from the present one emits textChanged, which brings the timer button up
    // to date as well.
    if (box >= 0 && box < 3)
        m_boxes[static_cast<size_t>(box)]->setText(text);
}
