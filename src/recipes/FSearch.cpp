/*
 * Collects search criteria in a modal window and turns them into a search of the recipe grid.
 * Construction builds the form and nastaveni fills it with localised texts, list items and
 * defaults; each showing passes through aktivace, which prepares the focus and the forbidden
 * ingredients. Hledat refuses unreadable dates, gathers the fields with kriteria, builds one
 * search tree from them, gives it to the main window and stores its condition text. m_refusedDate
 * links leaving a date box with Hledat, so that one bad date brings one message. Find and Close
 * keep the window and its criteria, while the title bar's close box unloads it.
 */
#include "recipes/FSearch.h"

#include "core/Colours.h"
#include "core/Dialogs.h"
#include "toolkit/CriteriaForm.h"
#include "toolkit/IconMap.h"
#include "toolkit/RangeRow.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/Localisation.h"
#include "toolkit/PaletteColours.h"
#include "toolkit/QuorixButton.h"
#include "toolkit/WindowWidgets.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/Startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The back colour of the fields that do not have the focus (&HF3F3F3).
const QColor kFieldColour(0xF3, 0xF3, 0xF3);
// aktivace compares the close button's caption with this text: while they are equal, nastaveni has
// not got as far as localising the window.
const char* kDesignClose = "_Zavřít";

QColor activeColour()
{
    // Without a main window there is no colour scheme to ask, so a fixed light yellow marks the
    // focused field.
    if (MainWindowServices* main = MainWindow())
        return main->colours().FCFToolTip;
    return QColor(0xFF, 0xFB, 0xDC);
}

// The left panel's picture: a recipe card under a magnifying glass.
QPixmap obrazekHledani(int side, qreal ratio)
{
    static const char* svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">
 <g transform="rotate(-8 40 46)">
  <rect x="12" y="12" width="54" height="68" rx="6" fill="#000000" opacity="0.18" transform="translate(2 3)"/>
  <rect x="12" y="12" width="54" height="68" rx="6" fill="#fdfbf6"/>
  <rect x="20" y="22" width="30" height="6" rx="3" fill="#d9733b"/>
  <rect x="20" y="36" width="38" height="3.5" rx="1.75" fill="#a9b7c6"/>
  <rect x="20" y="45" width="32" height="3.5" rx="1.75" fill="#a9b7c6"/>
  <rect x="20" y="54" width="38" height="3.5" rx="1.75" fill="#a9b7c6"/>
  <rect x="20" y="63" width="24" height="3.5" rx="1.75" fill="#a9b7c6"/>
 </g>
 <line x1="70" y1="70" x2="87" y2="87" stroke="#2d2218" stroke-width="11" stroke-linecap="round"/>
 <line x1="70" y1="70" x2="86" y2="86" stroke="#d9733b" stroke-width="7" stroke-linecap="round"/>
 <circle cx="57" cy="57" r="19" fill="#e8f4ff" fill-opacity="0.45" stroke="#2d2218" stroke-width="8"/>
 <circle cx="57" cy="57" r="19" fill="none" stroke="#f4f7fa" stroke-width="5"/>
 <path d="M46 50 A12 12 0 0 1 55 44" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.9"/>
</svg>)svg";
    QSvgRenderer renderer{QByteArray(svg)};
    // The pixmap is sized in device pixels: side 96 at ratio 1.5 gives 144 by 144. The ratio is
    // set on it only after painting, so it then shows at 96 logical units and stays sharp.
    QPixmap picture(QSize(side, side) * ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p);
    p.end();
    picture.setDevicePixelRatio(ratio);
    return picture;
}

// The background with a text colour that reads on it; the fields' light grey follows a dark scheme.
void setBack(QWidget* w, const QColor& colour, QPalette::ColorRole role)
{
    NastavitPozadi(w, role, colour == kFieldColour ? SvetlePozadi(colour, QApplication::palette(w)) : colour);
}
}

// ---- FSearch ----

void FSearch::zobrazit()
{
    // instance() can give null here, and then nothing is shown.
    FSearch* w = instance();
    if (!w)
        return;
    // The close box unloads the window; Find and Close only hide it.
    spustit(w);
}

FSearch::FSearch() : JedinyDialog(MainWindow() ? MainWindow()->ownerWidget() : nullptr)
{
    setObjectName(QStringLiteral("FSearch"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("_Hledání"));
    NastavTag(this, QStringLiteral("11204"));
    setWindowIcon(Ikona(QStringLiteral("Hledat")));
    build();
    PripojeniHorkychKlaves(this);
    // Runs last because it fills and measures the controls that build() creates.
    nastaveni();
}

void FSearch::build()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("FFFG"));
    m_panel->setFrameShape(QFrame::NoFrame);
    m_panel->setAutoFillBackground(true);
    m_panel->setFixedWidth(132);
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 24, 0, 24);
    m_picture = new QLabel(m_panel);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_picture->setPixmap(obrazekHledani(96, devicePixelRatioF()));
    panelLayout->addSpacing(60);
    panelLayout->addWidget(m_picture);
    panelLayout->addStretch(1);
    outer->addWidget(m_panel);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(14, 12, 14, 10);
    right->setSpacing(8);
    outer->addLayout(right, 1);

    m_fields = new QFrame(this);
    m_fields->setObjectName(QStringLiteral("Frame2"));
    m_fields->setFrameShape(QFrame::NoFrame);
    right->addWidget(m_fields, 1);

    CriteriaFormLook look;
    // The order of this list is the order in which the form is asked for its rows.
    look.rows = {Criterion::Nazev,     Criterion::Kategorie, Criterion::Suroviny, Criterion::ZakazaneSuroviny,
                 Criterion::Postup,    Criterion::Cas,       Criterion::Energie,  Criterion::Narocnost,
                 Criterion::Hodnoceni, Criterion::Puvod,     Criterion::Datum,    Criterion::Autor,
                 Criterion::Poznamka,  Criterion::Vyzkouseno};
    look.colons = true;
    look.noMargins = true;
    look.verticalSpacing = 7;
    look.fieldMinimumWidth = 250;
    look.categoryRows = 12;
    // The design widths at least, wider where the font needs it for the longest text.
    look.timeWidth = [](const QLineEdit* from) { return qMax(64, SirkaPoleProText(from, QStringLiteral("99999"))); };
    // The sample date has two digits in both day and month, so dates with shorter numbers fit as
    // well; 92 is the lower limit.
    look.dateWidth = [](const QLineEdit* from) {
        return qMax(92, SirkaPoleProText(from, Region::formatDate(QDate(2088, 12, 28))));
    };
    look.headingRange = RozsahHlavicky;
    look.triedTakesFocus = true;
    look.timeLeft = [this](QLineEdit* box) { opusteniCasu(box); };
    // The visibility test keeps focus moves in a hidden window from bringing up a message about
    // the date.
    look.dateLeft = [this](QLineEdit* box) {
        if (isVisible())
            opusteniData(box);
    };
    look.today = [] { return Region::formatDate(QDate::currentDate()); };
    look.todayAnyModifier = true;
    m_form = new CriteriaForm(m_fields, look);
    // The time limits get their defaults here and not in nastaveni. Later, opusteniCasu puts the
    // same values back into a box left empty.
    m_form->casOd->setText(QString::number(kCasOdVychozi));
    m_form->casDo->setText(QString::number(kCasDoVychozi));

    // The etched line and the buttons.
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    right->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(ObrazekNapovedy(this, QStringLiteral("\\hledani.htm"), QStringLiteral("#")));
    buttons->addStretch(1);
    m_close = new QuorixButton(QString::fromUtf8(kDesignClose), this);
    m_close->setObjectName(QStringLiteral("FBClose"));
    NastavTag(m_close, QStringLiteral("91412"));
    m_ok = new QuorixButton(QStringLiteral("_Hledat"), this);
    m_ok->setObjectName(QStringLiteral("FBOK"));
    NastavTag(m_ok, QStringLiteral("91421"));
    const struct {
        QuorixButton* b;
        const char* picture;
    } bs[] = {{m_close, "Zavrit"}, {m_ok, "Hledat"}};
    for (const auto& b : bs) {
        b.b->setRaised(true);
        b.b->setBorderEdged(true);
        b.b->setPictureSize(QuorixButton::Small);
        b.b->setPicture(Ikona(QString::fromLatin1(b.picture)));
        b.b->setMinimumSize(112, 30);
        buttons->addWidget(b.b);
    }
    // Enter therefore starts the search. The focus may still be in a date box then, which is why
    // Hledat checks the dates itself.
    m_ok->setDefault(true);
    right->addLayout(buttons);

    // A message already shown for a refused date is about the text it refused.
    for (QLineEdit* t : {m_form->datumOd, m_form->datumDo})
        connect(t, &QLineEdit::textChanged, this, [this, t] {
            // Only a change in the refused box lifts the refusal; typing in the other date box
            // leaves it standing.
            if (m_refusedDate == t)
                m_refusedDate = nullptr;
        });
    connect(m_form, &CriteriaForm::focusChanged, this, &FSearch::ZmenaFokusu);
    // done() hides the window without a close event, so m_uvolnit stays down and the criteria are
    // still there at the next showing.
    connect(m_close, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_ok, &QAbstractButton::clicked, this, &FSearch::Hledat);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this,
            [] { ZobrazeniNapovedy(QStringLiteral("\\hledani.htm"), QStringLiteral("#")); });
}

void FSearch::nastaveni()
{
    // Leaves the design captions in place while the program is ending; aktivace recognises them
    // and calls this method again.
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    m_form->kategorie->setItems(PolozkyKategorii());
    m_form->narocnost->setItems(PolozkyNarocnosti());
    m_form->hodnoceni->setItems(PolozkyHodnoceni());
    m_form->puvod->setItems(PolozkyPuvodu());
    // Ticking the category header ticks every category through the list's rule.
    for (CheckList* list : {m_form->kategorie, m_form->narocnost, m_form->hodnoceni, m_form->puvod}) {
        list->setChecked(0, true);
        list->setCurrentRow(-1);
    }
    m_form->kategorie->setCurrentItem(nullptr);
    m_form->kategorie->clearSelection();
    for (CheckList* list : {m_form->kategorie, m_form->narocnost, m_form->hodnoceni, m_form->puvod}) {
        // The lists start fully ticked but disabled and closed. kriteria reads whether a group
        // takes part from its own check box, not from these ticks.
        list->setEnabled(false);
        list->setOpen(false);
    }
    m_form->cVyzkousenoHod->setTristate(true);
    // The middle state counts as yes in kriteria, which tests only for Unchecked.
    m_form->cVyzkousenoHod->setCheckState(Qt::PartiallyChecked);
    m_form->cVyzkousenoHod->setEnabled(false);

    // Used when there is no main window: darker(150) divides the brightness by 1.5, so 243 becomes
    // 162.
    QColor panel = kFieldColour.darker(150);
    if (MainWindowServices* main = MainWindow())
        panel = main->colours().FCAplicationWorkspace;
    setBack(m_panel, panel, QPalette::Window);
    m_form->datumOd->setText(VychoziDatumOd());
    m_form->datumDo->setText(Region::formatDate(QDate::currentDate()));
    ZmenaFokusu();
    // Comes last because the localised texts and the filled lists decide how much room the window
    // needs. Text set later does not resize it.
    setFixedSize(sizeHint());
}

void FSearch::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window restored by the system sends a spontaneous event; running aktivace for it would
    // move the focus away from the field in use.
    if (!e->spontaneous())
        aktivace();
}

void FSearch::aktivace()
{
    if (m_close->Caption() == QString::fromUtf8(kDesignClose))
        nastaveni();
    // Only an empty field is filled, so text the user typed survives from one showing to the next.
    // A field the user emptied is filled again when the window is next shown.
    if (m_form->zakazaneSuroviny->text().isEmpty())
        m_form->zakazaneSuroviny->setText(NacteniZakazanychSurovin());
    if (MainWindowServices* main = MainWindow())
        main->setStatusText(4, QString());
    m_form->nazev->setFocus(Qt::OtherFocusReason);
    // Called directly as well, so the colours are right even if the title field already had the
    // focus and setFocus changed nothing.
    ZmenaFokusu();
}

void FSearch::closeEvent(QCloseEvent* e)
{
    // Only the title bar's close box (or close()) gets here: Find, Close and Esc end the
    // showing through done(), which hides. The window unloads once its modal showing ends.
    m_uvolnit = true;
    QDialog::closeEvent(e);
}

void FSearch::ZmenaFokusu()
{
    // This is the window's own focus child, not the application's, so the marked field stays
    // marked while another window is active. Each control is coloured anew, so the field that had
    // the focus before needs no separate record.
    const QWidget* focus = focusWidget();
    const QColor active = activeColour();
    for (QLineEdit* t : OvladaceOkna<QLineEdit>(this))
        setBack(t, t == focus ? active : kFieldColour, QPalette::Base);
    for (CheckList* l : OvladaceOkna<CheckList>(this)) {
        setBack(l, l == focus ? active : kFieldColour, QPalette::Base);
        // A list draws its rows on the viewport, which is a widget of its own and is repainted
        // separately.
        l->viewport()->update();
    }
    const QColor face = QApplication::palette().color(QPalette::Window);
    for (QCheckBox* c : OvladaceOkna<QCheckBox>(this))
        setBack(c, c == focus ? active : face, QPalette::Window);
}

void FSearch::VseMin()
{
    m_form->closeLists();
}

KriteriaHledani FSearch::kriteria() const
{
    // Texts are taken as typed and not converted here. The ticked items are gathered even for a
    // group that is switched off; the Zapnuto flag beside them tells whether the group is on.
    KriteriaHledani k;
    k.nazev = m_form->nazev->text();
    k.suroviny = m_form->suroviny->text();
    k.postup = m_form->postup->text();
    k.autor = m_form->autor->text();
    k.poznamka = m_form->poznamka->text();
    k.zakazaneSuroviny = m_form->zakazaneSuroviny->text();
    k.casOd = m_form->casOd->text();
    k.casDo = m_form->casDo->text();
    k.datumOd = m_form->datumOd->text();
    k.datumDo = m_form->datumDo->text();
    k.kategorieZapnuto = m_form->cKategorie->checkState() != Qt::Unchecked;
    k.kategorie = m_form->kategorie->checkedTexts();
    k.narocnostZapnuto = m_form->cNarocnost->checkState() != Qt::Unchecked;
    k.narocnost = m_form->narocnost->checkedTexts();
    k.hodnoceniZapnuto = m_form->cHodnoceni->checkState() != Qt::Unchecked;
    k.hodnoceni = m_form->hodnoceni->checkedTexts();
    k.puvodZapnuto = m_form->cPuvod->checkState() != Qt::Unchecked;
    k.puvod = m_form->puvod->checkedTexts();
    k.vyzkousenoZapnuto = m_form->cVyzkouseno->checkState() != Qt::Unchecked;
    // Separate from the flag above: that one says whether the criterion is on, this one which
    // answer is wanted. The starting middle state gives true.
    k.vyzkouseno = m_form->cVyzkousenoHod->checkState() != Qt::Unchecked;
    k.energieOd = m_form->energieOd->text();
    k.energieDo = m_form->energieDo->text();
    return k;
}

void FSearch::Hledat()
{
    // A date box that still holds no date keeps the focus, as leaving it would.
    for (QLineEdit* box : {m_form->datumOd, m_form->datumDo}) {
        if (platneDatum(box))
            continue;
        // A click on Find first takes the focus out of the box, and opusteniData has then already
        // shown its message and set m_refusedDate. With Enter the focus has not moved, so the
        // message is shown from here.
        if (m_refusedDate != box)
            opusteniData(box);
        // Cleared so that a further attempt with the same text brings the message again.
        m_refusedDate = nullptr;
        box->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The grid and the stored text both come from this one tree, so the remembered search matches
    // the one carried out. Without a main window the search is still stored.
    const SearchNode search = SearchTreeOf(kriteria());
    MainWindowServices* main = MainWindow();
    if (main)
        main->NacteniReceptuDoGridu(search, RazeniSloupec());
    // The last search is stored as its condition's text.
    UlozeniPoslednihoHledani(SqlOf(search));
    if (main)
        main->setHeading(QLatin1Char(' ') + TextLokalizace(QStringLiteral("11211")));
    done(QDialog::Accepted);
}

bool FSearch::platneDatum(const QLineEdit* box) const
{
    QDateTime when;
    // Trims and parses as opusteniData does, so the two agree on what a date is, but leaves the
    // text in the box alone.
    return Region::parseDate(box->text().trimmed(), &when);
}

void FSearch::opusteniCasu(QLineEdit* box)
{
    if (box->text().isEmpty()) {
        box->setText(box == m_form->casOd ? QString::number(kCasOdVychozi) : QString::number(kCasDoVychozi));
        return;
    }
    bool okFrom = false, okTo = false;
    const qint64 from = m_form->casOd->text().toLongLong(&okFrom);
    const qint64 to = m_form->casDo->text().toLongLong(&okTo);
    // The box just left wins and the other follows it. With 30 to 60, typing 90 as the lower limit
    // gives 90 to 90; typing 20 as the upper limit gives 20 to 20. A limit that is not a whole
    // number stops the adjustment.
    if (okFrom && okTo && from > to) {
        if (box == m_form->casOd)
            m_form->casDo->setText(m_form->casOd->text());
        else
            m_form->casOd->setText(m_form->casDo->text());
    }
}

bool FSearch::opusteniData(QLineEdit* box)
{
    QDateTime when;
    if (Region::parseDate(box->text().trimmed(), &when)) {
        // The date is rewritten in the region's format; a time typed with it is dropped.
        box->setText(Region::formatDate(when.date()));
        return true;
    }
    // Set before the message, so that a click on Find handled afterwards knows the user has been
    // told.
    m_refusedDate = box;
    Dialogs::message(TextLokalizace(QStringLiteral("11402")) + QStringLiteral(" '") + TextLokalizace(Tag(box))
                         + QStringLiteral("' ") + TextLokalizace(QStringLiteral("11423")).toLower() + QLatin1Char('!'),
                     Msg::OkOnly | Msg::Critical, TextLokalizace(QStringLiteral("11410")), this);
    // The focus stays in the box.
    QPointer<QLineEdit> target(box);
    // Waits for the focus change in progress to end; setting the focus at once could be undone by
    // it. The guarded pointer covers a box deleted before the timer fires.
    QTimer::singleShot(0, this, [target] {
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    });
    return false;
}
