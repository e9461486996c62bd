#include "recipes/FSearch.h"

#include "core/Colours.h"
#include "core/Dialogs.h"
#include "toolkit/IconMap.h"
#include "toolkit/RangeRow.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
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
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The back colour of the fields that do not have the focus (&HF3F3F3).
const QColor kFieldColour(0xF3, 0xF3, 0xF3);
const char* kDesignClose = "_Zavřít";

QPointer<FSearch>& holder()
{
    static QPointer<FSearch> window;
    return window;
}

QColor activeColour()
{
    if (MainWindowServices* main = MainWindow())
        return main->colours().FCFToolTip;
    return QColor(0xFF, 0xFB, 0xDC);
}

QLabel* label(const QString& design, const QString& tag, QWidget* parent, const QString& name = QString())
{
    auto* l = new QLabel(design, parent);
    NastavTag(l, tag);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QLineEdit* textBox(const QString& name, int maxLength, QWidget* parent)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    if (maxLength > 0)
        t->setMaxLength(maxLength);
    return t;
}

QCheckBox* criterionBox(const QString& name, QWidget* parent)
{
    auto* c = new QCheckBox(parent);
    c->setObjectName(name);
    c->setAutoFillBackground(true);
    return c;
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

FSearch* FSearch::instance()
{
    QPointer<FSearch>& w = holder();
    if (!w && !UkonceniProgramu())
        w = new FSearch;
    return w;
}

bool FSearch::exists()
{
    return !holder().isNull();
}

void FSearch::unload()
{
    delete holder().data();
}

void FSearch::zobrazit()
{
    FSearch* w = instance();
    if (!w)
        return;
    w->exec();
    // The close box unloads the window; Find and Close only hide it.
    if (w->property("_unload").toBool())
        unload();
}

FSearch::FSearch() : QDialog(MainWindow() ? MainWindow()->ownerWidget() : nullptr)
{
    setObjectName(QStringLiteral("FSearch"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("_Hledání"));
    NastavTag(this, QStringLiteral("11204"));
    setWindowIcon(Ikona(QStringLiteral("Hledat")));
    build();
    PripojeniHorkychKlaves(this);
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
    auto* grid = new QGridLayout(m_fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(7);
    grid->setColumnMinimumWidth(1, 18);
    grid->setColumnMinimumWidth(2, 250);
    grid->setColumnStretch(2, 1);
    right->addWidget(m_fields, 1);

    int row = 0;
    auto addRow = [&](const QString& design, const QString& key, QWidget* check, QWidget* field) {
        grid->addWidget(label(design, key, m_fields), row, 0);
        if (check)
            grid->addWidget(check, row, 1);
        grid->addWidget(field, row, 2);
        ++row;
    };
    auto place = [&] {
        auto* p = new QWidget(m_fields);
        return p;
    };
    auto rangeRow = [&](QLineEdit* from, QLineEdit* to, int width, const QString& unitKey) {
        return RadekOdDo(m_fields, from, to, width, unitKey, [](const QString& design, const QString& tag, QWidget* parent) {
            return label(design, tag, parent);
        });
    };

    m_nazev = textBox(QStringLiteral("FTNazev"), 0, m_fields);
    addRow(QStringLiteral("_Název:"), QStringLiteral("91401"), nullptr, m_nazev);

    m_cKategorie = criterionBox(QStringLiteral("FCKategorie"), m_fields);
    QWidget* placeKategorie = place();
    addRow(QStringLiteral("_Kategorie:"), QStringLiteral("91402"), m_cKategorie, placeKategorie);

    m_suroviny = textBox(QStringLiteral("FTSuroviny"), 100, m_fields);
    addRow(QStringLiteral("_Suroviny:"), QStringLiteral("91406"), nullptr, m_suroviny);
    m_zSuroviny = textBox(QStringLiteral("FTZSuroviny"), 100, m_fields);
    addRow(QStringLiteral("_Vyloučené suroviny:"), QStringLiteral("91436"), nullptr, m_zSuroviny);
    m_postup = textBox(QStringLiteral("FTPostup"), 100, m_fields);
    addRow(QStringLiteral("_Postup:"), QStringLiteral("91407"), nullptr, m_postup);

    m_casOd = textBox(QStringLiteral("FTCasovaNarocnostOd"), 9, m_fields);
    m_casDo = textBox(QStringLiteral("FTCasovaNarocnostDo"), 9, m_fields);
    for (QLineEdit* t : {m_casOd, m_casDo}) {
        t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), t));
        t->setAlignment(Qt::AlignRight);
    }
    m_casOd->setText(QStringLiteral("0"));
    m_casDo->setText(QStringLiteral("99999"));
    // The design widths at least, wider where the font needs it for the longest text.
    addRow(QStringLiteral("_Doba přípravy:"), QStringLiteral("91403"), nullptr,
           rangeRow(m_casOd, m_casDo, qMax(64, SirkaPoleProText(m_casOd, QStringLiteral("99999"))),
                    QStringLiteral("91404")));

    m_cNarocnost = criterionBox(QStringLiteral("FCNarocnost"), m_fields);
    QWidget* placeNarocnost = place();
    addRow(QStringLiteral("_Náročnost:"), QStringLiteral("91405"), m_cNarocnost, placeNarocnost);
    m_cHodnoceni = criterionBox(QStringLiteral("FCHodnoceni"), m_fields);
    QWidget* placeHodnoceni = place();
    addRow(QStringLiteral("_Hodnocení:"), QStringLiteral("91410"), m_cHodnoceni, placeHodnoceni);
    m_cPuvod = criterionBox(QStringLiteral("FCPuvod"), m_fields);
    QWidget* placePuvod = place();
    addRow(QStringLiteral("_Původ:"), QStringLiteral("91409"), m_cPuvod, placePuvod);

    m_datumOd = textBox(QStringLiteral("FTDatumOd"), 0, m_fields);
    m_datumDo = textBox(QStringLiteral("FTDatumDo"), 0, m_fields);
    NastavTag(m_datumOd, QStringLiteral("91449"));
    NastavTag(m_datumDo, QStringLiteral("91449"));
    addRow(QStringLiteral("_Přidáno:"), QStringLiteral("91449"), nullptr,
           rangeRow(m_datumOd, m_datumDo, qMax(92, SirkaPoleProText(m_datumOd, Region::formatDate(QDate(2088, 12, 28)))),
                    QString()));

    m_autor = textBox(QStringLiteral("FTAutor"), 0, m_fields);
    addRow(QStringLiteral("_Autor:"), QStringLiteral("91408"), nullptr, m_autor);
    m_poznamka = textBox(QStringLiteral("FTPoznamka"), 0, m_fields);
    addRow(QStringLiteral("_Poznámka:"), QStringLiteral("91445"), nullptr, m_poznamka);

    m_cVyzkouseno = criterionBox(QStringLiteral("FCVyzkouseno"), m_fields);
    m_cVyzkousenoHod = criterionBox(QStringLiteral("FCVyzkousenoHod"), m_fields);
    addRow(QStringLiteral("_Vyzkoušeno:"), QStringLiteral("91435"), m_cVyzkouseno, m_cVyzkousenoHod);
    grid->setRowStretch(row, 1);

    // The lists float over the rows below their place when they open.
    m_kategorie = new CheckList(placeKategorie, 12, m_fields);
    m_kategorie->setObjectName(QStringLiteral("FTKategorie"));
    m_narocnost = new CheckList(placeNarocnost, 4, m_fields);
    m_narocnost->setObjectName(QStringLiteral("FTNarocnost"));
    m_hodnoceni = new CheckList(placeHodnoceni, 4, m_fields);
    m_hodnoceni->setObjectName(QStringLiteral("FTHodnoceni"));
    m_puvod = new CheckList(placePuvod, 3, m_fields);
    m_puvod->setObjectName(QStringLiteral("FTPuvod"));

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
    m_ok->setDefault(true);
    right->addLayout(buttons);

    // Focus handling of the fields.
    for (QLineEdit* t :
         {m_nazev, m_suroviny, m_zSuroviny, m_postup, m_casOd, m_casDo, m_datumOd, m_datumDo, m_autor, m_poznamka})
        t->installEventFilter(this);
    for (QCheckBox* c : {m_cKategorie, m_cNarocnost, m_cHodnoceni, m_cPuvod, m_cVyzkouseno, m_cVyzkousenoHod})
        c->installEventFilter(this);
    // A message already shown for a refused date is about the text it refused.
    for (QLineEdit* t : {m_datumOd, m_datumDo})
        connect(t, &QLineEdit::textChanged, this, [this, t] {
            if (m_refusedDate == t)
                m_refusedDate = nullptr;
        });

    const struct {
        QCheckBox* box;
        CheckList* list;
    } criteria[] = {{m_cKategorie, m_kategorie},
                    {m_cNarocnost, m_narocnost},
                    {m_cHodnoceni, m_hodnoceni},
                    {m_cPuvod, m_puvod}};
    for (const auto& c : criteria) {
        connect(c.box, &QCheckBox::clicked, this, [this, box = c.box, list = c.list] { prepnutiKriteria(box, list); });
        connect(c.list, &CheckList::focusIn, this, [this, list = c.list] {
            list->setOpen(true);
            ZmenaFokusu();
        });
        connect(c.list, &CheckList::focusOut, this, [this, list = c.list] {
            // The category list closes alone; the others close every list.
            if (list == m_kategorie)
                list->setOpen(false);
            else
                VseMin();
            ZmenaFokusu();
        });
    }
    connect(m_kategorie, &QListWidget::itemChanged, this, &FSearch::zmenaKategorie);
    connect(m_cVyzkouseno, &QCheckBox::clicked, this, &FSearch::prepnutiVyzkouseno);
    connect(m_close, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_ok, &QAbstractButton::clicked, this, &FSearch::Hledat);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this,
            [] { ZobrazeniNapovedy(QStringLiteral("\\hledani.htm"), QStringLiteral("#")); });
}

void FSearch::nastaveni()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    m_kategorie->setItems(PolozkyKategorii());
    m_narocnost->setItems(PolozkyNarocnosti());
    m_hodnoceni->setItems(PolozkyHodnoceni());
    m_puvod->setItems(PolozkyPuvodu());
    // Ticking the category header ticks every category through the list's rule.
    for (CheckList* list : {m_kategorie, m_narocnost, m_hodnoceni, m_puvod}) {
        list->setChecked(0, true);
        list->setCurrentRow(-1);
    }
    m_kategorie->setCurrentItem(nullptr);
    m_kategorie->clearSelection();
    for (CheckList* list : {m_kategorie, m_narocnost, m_hodnoceni, m_puvod}) {
        list->setEnabled(false);
        list->setOpen(false);
    }
    m_cVyzkousenoHod->setTristate(true);
    m_cVyzkousenoHod->setCheckState(Qt::PartiallyChecked);
    m_cVyzkousenoHod->setEnabled(false);

    QColor panel = kFieldColour.darker(150);
    if (MainWindowServices* main = MainWindow())
        panel = main->colours().FCAplicationWorkspace;
    setBack(m_panel, panel, QPalette::Window);
    m_datumOd->setText(VychoziDatumOd());
    m_datumDo->setText(Region::formatDate(QDate::currentDate()));
    ZmenaFokusu();
    setFixedSize(sizeHint());
}

void FSearch::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        aktivace();
}

void FSearch::aktivace()
{
    if (m_close->Caption() == QString::fromUtf8(kDesignClose))
        nastaveni();
    if (m_zSuroviny->text().isEmpty())
        m_zSuroviny->setText(NacteniZakazanychSurovin());
    if (MainWindowServices* main = MainWindow())
        main->setStatusText(4, QString());
    m_nazev->setFocus(Qt::OtherFocusReason);
    ZmenaFokusu();
}

void FSearch::closeEvent(QCloseEvent* e)
{
    // Only the title bar's close box (or close()) gets here: Find, Close and Esc end the
    // showing through done(), which hides. The window unloads once its modal showing ends.
    setProperty("_unload", true);
    QDialog::closeEvent(e);
}

void FSearch::ZmenaFokusu()
{
    const QWidget* focus = focusWidget();
    const QColor active = activeColour();
    for (QLineEdit* t : OvladaceOkna<QLineEdit>(this))
        setBack(t, t == focus ? active : kFieldColour, QPalette::Base);
    for (CheckList* l : OvladaceOkna<CheckList>(this)) {
        setBack(l, l == focus ? active : kFieldColour, QPalette::Base);
        l->viewport()->update();
    }
    const QColor face = QApplication::palette().color(QPalette::Window);
    for (QCheckBox* c : OvladaceOkna<QCheckBox>(this))
        setBack(c, c == focus ? active : face, QPalette::Window);
}

void FSearch::VseMin()
{
    for (CheckList* l : findChildren<CheckList*>())
        l->setOpen(false);
}

void FSearch::prepnutiKriteria(QCheckBox* box, CheckList* list)
{
    const bool on = box->checkState() != Qt::Unchecked;
    list->setEnabled(on);
    if (on)
        list->setFocus(Qt::OtherFocusReason);
    list->viewport()->update();
}

void FSearch::prepnutiVyzkouseno()
{
    const bool on = m_cVyzkouseno->checkState() != Qt::Unchecked;
    m_cVyzkousenoHod->setEnabled(on);
    // While the criterion is on the value box is ticked or clear, never grey.
    m_cVyzkousenoHod->setTristate(!on);
    m_cVyzkousenoHod->setCheckState(on ? Qt::Checked : Qt::PartiallyChecked);
    if (on)
        m_cVyzkousenoHod->setFocus(Qt::OtherFocusReason);
}

void FSearch::zmenaKategorie(QListWidgetItem* item)
{
    m_kategorie->tickHeading(item, RozsahHlavicky);
}

KriteriaHledani FSearch::kriteria() const
{
    KriteriaHledani k;
    k.nazev = m_nazev->text();
    k.suroviny = m_suroviny->text();
    k.postup = m_postup->text();
    k.autor = m_autor->text();
    k.poznamka = m_poznamka->text();
    k.zakazaneSuroviny = m_zSuroviny->text();
    k.casOd = m_casOd->text();
    k.casDo = m_casDo->text();
    k.datumOd = m_datumOd->text();
    k.datumDo = m_datumDo->text();
    k.kategorieZapnuto = m_cKategorie->checkState() != Qt::Unchecked;
    k.kategorie = m_kategorie->checkedTexts();
    k.narocnostZapnuto = m_cNarocnost->checkState() != Qt::Unchecked;
    k.narocnost = m_narocnost->checkedTexts();
    k.hodnoceniZapnuto = m_cHodnoceni->checkState() != Qt::Unchecked;
    k.hodnoceni = m_hodnoceni->checkedTexts();
    k.puvodZapnuto = m_cPuvod->checkState() != Qt::Unchecked;
    k.puvod = m_puvod->checkedTexts();
    k.vyzkousenoZapnuto = m_cVyzkouseno->checkState() != Qt::Unchecked;
    k.vyzkouseno = m_cVyzkousenoHod->checkState() != Qt::Unchecked;
    return k;
}

void FSearch::Hledat()
{
    // A date box that still holds no date keeps the focus, as leaving it would.
    for (QLineEdit* box : {m_datumOd, m_datumDo}) {
        if (platneDatum(box))
            continue;
        if (m_refusedDate != box)
            opusteniData(box);
        m_refusedDate = nullptr;
        box->setFocus(Qt::OtherFocusReason);
        return;
    }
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
    return Region::parseDate(box->text().trimmed(), &when);
}

void FSearch::opusteniCasu(QLineEdit* box)
{
    if (box->text().isEmpty()) {
        box->setText(box == m_casOd ? QString::number(kCasOdVychozi) : QString::number(kCasDoVychozi));
        return;
    }
    bool okFrom = false, okTo = false;
    const qint64 from = m_casOd->text().toLongLong(&okFrom);
    const qint64 to = m_casDo->text().toLongLong(&okTo);
    if (okFrom && okTo && from > to) {
        if (box == m_casOd)
            m_casDo->setText(m_casOd->text());
        else
            m_casOd->setText(m_casDo->text());
    }
}

bool FSearch::opusteniData(QLineEdit* box)
{
    QDateTime when;
    if (Region::parseDate(box->text().trimmed(), &when)) {
        box->setText(Region::formatDate(when.date()));
        return true;
    }
    m_refusedDate = box;
    Dialogs::message(TextLokalizace(QStringLiteral("11402")) + QStringLiteral(" '") + TextLokalizace(Tag(box))
                         + QStringLiteral("' ") + TextLokalizace(QStringLiteral("11423")).toLower() + QLatin1Char('!'),
                     Msg::OkOnly | Msg::Critical, TextLokalizace(QStringLiteral("11410")), this);
    // The focus stays in the box.
    QPointer<QLineEdit> target(box);
    QTimer::singleShot(0, this, [target] {
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    });
    return false;
}

bool FSearch::eventFilter(QObject* watched, QEvent* e)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    switch (e->type()) {
    case QEvent::FocusIn:
        if (OpousteniPole(static_cast<QFocusEvent*>(e)))
            QTimer::singleShot(0, this, [this] { ZmenaFokusu(); });
        break;
    case QEvent::FocusOut:
        if (!OpousteniPole(static_cast<QFocusEvent*>(e)))
            break;
        if (box == m_casOd || box == m_casDo)
            opusteniCasu(box);
        else if ((box == m_datumOd || box == m_datumDo) && isVisible())
            opusteniData(box);
        QTimer::singleShot(0, this, [this] { ZmenaFokusu(); });
        break;
    case QEvent::KeyPress:
        // Alt with a letter is the buttons' access key (handled on release): it types nothing.
        if (box && (static_cast<QKeyEvent*>(e)->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier
            && !static_cast<QKeyEvent*>(e)->text().isEmpty())
            return true;
        break;
    case QEvent::KeyRelease:
        if ((box == m_datumOd || box == m_datumDo) && static_cast<QKeyEvent*>(e)->key() == Qt::Key_T)
            box->setText(Region::formatDate(QDate::currentDate()));
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, e);
}
