/*
 * Runs the last two steps of the planner: one panel shows a generation's candidates by course, the
 * other sends the chosen recipes to print, the shopping list or an export. The first keeps a copy
 * of the NavrhMenu beside its drop-down lists, so that an entry's index finds its candidate. The
 * second knows only a callback that returns the joined IDs; a click puts them into VybraneID() and
 * then opens registered commands by name. Bullet colours are set from mouse signals, focus events
 * and a flashing timer alike, and the latest one wins.
 */
#include "menuplanner/MenuOutputPanels.h"

#include "core/Colours.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/PickedRecipes.h"
#include "core/PhoneRequest.h"
#include "core/WindowRegistry.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// These three index the bullets, and the first two also the rows of kPrikazy, so their values must
// stay in step with both.
constexpr int kTiskni = 0;
constexpr int kNakup = 1;
constexpr int kExport = 2;
// An even number of swaps: started from the normal colour, the sixth one brings it back.
constexpr qint16 kBliknuti = 6;
// The shortest time between two paintings of the progress bar while the menu is made.
constexpr qint64 kMalovaniProgresuMs = 40;

// The export options in the order of their controls, with the commands they run.
const struct {
    const char* name;
    const char* key;
    const char* command;
} kExporty[5] = {{"FTCTXT", "M2212", "ExportTXT"},
                 {"FTCRTF", "M2213", "ExportRTF"},
                 {"FTCCSV", "M2214", "ExportCSV"},
                 {"FTCMVF", "M2215", "ExportMVF"},
                 {"FTCTGX", "M2216", "ExportTGX"}};

// The commands behind the print and shopping-list bullets: the builder, then its window.
const char* const kPrikazy[2][2] = {{"TiskReceptu", "FPrint"}, {"NakupniKosik", "FShopping"}};

QTextDocument* sdilenyDokument(MainWindowServices::SharedDocument which)
{
    MainWindowServices* main = MainWindow();
    return main ? main->sharedDocument(which) : nullptr;
}

bool maText(MainWindowServices::SharedDocument which)
{
    const QTextDocument* doc = sdilenyDokument(which);
    return doc && !doc->toPlainText().isEmpty();
}
}

// ---- step 4 ----

PanelNavrhuMenu::PanelNavrhuMenu(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);
    // Row k describes the widgets of course k, so the rows must keep the course order used by
    // NavrhMenu.
    const struct {
        const char* frame;
        const char* frameKey;
        const char* design;
        const char* list;
        const char* button;
    } courses[kPocetChodu] = {{"FFPredkrm", "ME017", "_Předkrm", "FSPredkrm", "Command4"},
                              {"FFPolevka", "ME010", "_Polévka", "FSPolevka", "Command1"},
                              {"FFHlavni", "ME011", "_Hlavní jídlo", "FSHlavni", "Command2"},
                              {"FFDezert", "ME012", "_Moučník", "FSDezert", "Command3"}};
    for (int k = 0; k < kPocetChodu; ++k) {
        auto* frame = new QGroupBox(QString::fromUtf8(courses[k].design), this);
        frame->setObjectName(QString::fromLatin1(courses[k].frame));
        NastavTag(frame, QString::fromLatin1(courses[k].frameKey));
        auto* row = new QHBoxLayout(frame);
        row->setSpacing(8);
        auto* list = new QComboBox(frame);
        list->setObjectName(QString::fromLatin1(courses[k].list));
        list->setEditable(false);
        // The width follows the minimum of 30 characters set below, so a long recipe name does not
        // stretch the panel.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(30);
        row->addWidget(list, 1);
        auto* show = new QuorixButton(QStringLiteral("_Zobrazit"), frame);
        show->setObjectName(QString::fromLatin1(courses[k].button));
        NastavTag(show, QStringLiteral("ME013"));
        show->setRaised(true);
        show->setBorderEdged(true);
        show->setPictureSize(QuorixButton::Small);
        show->setPicture(Ikona(QStringLiteral("Zobrazit")));
        show->setMinimumSize(112, 30);
        row->addWidget(show);
        // k is captured by value, as the loop variable is gone when the click comes.
        connect(show, &QAbstractButton::clicked, this, [this, k] { zobrazeniReceptu(k); });
        outer->addWidget(frame);
        // Hidden widgets take no room in the layout, which lets the frames and the progress panel
        // share one place; zobrazeniChodu and zobrazeniProgresu switch them.
        frame->hide();
        m_ramce[k] = frame;
        m_seznamy[k] = list;
        m_zobrazit[k] = show;
    }
    m_naMobil = new QuorixButton(QStringLiteral("Na mobil"), this);
    m_naMobil->setObjectName(QStringLiteral("FBNaMobil"));
    NastavTag(m_naMobil, QStringLiteral("NM000;NM001"));
    m_naMobil->setRaised(true);
    m_naMobil->setBorderEdged(true);
    m_naMobil->setPictureSize(QuorixButton::Small);
    m_naMobil->setPicture(Ikona(QStringLiteral("NaMobil")));
    m_naMobil->setMinimumSize(112, 30);
    // Asked once, at construction: the window has to be registered by then for the button to be
    // enabled.
    m_naMobil->setEnabled(Okna::existuje(QStringLiteral("FNaMobil")));
    m_naMobil->hide();
    connect(m_naMobil, &QAbstractButton::clicked, this, [this] {
        QVector<ChodNaMobil> chody;
        const std::array<int, kPocetChodu> selected = vybrane();
        for (int k = 0; k < kPocetChodu; ++k) {
            if (!m_navrh.aktivni[k])
                continue;
            // value() returns an empty candidate for an index out of range, so a course with no
            // candidates is sent with an empty name and ID, not with the text shown in its box.
            const KandidatMenu recept = m_navrh.kandidati[k].value(selected[k]);
            // The title may carry an access key mark; it is removed from a copy, and the frame
            // keeps its own.
            chody.append({m_ramce[k]->title().remove(QLatin1Char('&')), recept.nazev, recept.id});
        }
        Okna::otevrit(QStringLiteral("FNaMobil"), ZadaniMenu(chody));
    });
    outer->addWidget(m_naMobil, 0, Qt::AlignRight);

    m_proces = new QFrame(this);
    m_proces->setObjectName(QStringLiteral("FFProces"));
    m_proces->setFrameShape(QFrame::NoFrame);
    auto* progress = new QVBoxLayout(m_proces);
    progress->setContentsMargins(0, 24, 0, 0);
    auto* label = new QLabel(QStringLiteral("_Generování"), m_proces);
    label->setObjectName(QStringLiteral("Label1"));
    NastavTag(label, QStringLiteral("ME015"));
    progress->addWidget(label);
    m_progres = new QProgressBar(m_proces);
    m_progres->setObjectName(QStringLiteral("FProgres"));
    m_progres->setRange(0, 100);
    m_progres->setValue(0);
    m_progres->setTextVisible(false);
    progress->addWidget(m_progres);
    outer->addWidget(m_proces);
    m_proces->hide();
    outer->addStretch(1);
}

void PanelNavrhuMenu::zobrazeniNavrhu(const NavrhMenu& navrh)
{
    // The copy and the boxes are renewed together: entry i of a box stands for candidate i of this
    // copy, and the selection is resolved against it later.
    m_navrh = navrh;
    for (int k = 0; k < kPocetChodu; ++k) {
        for (QWidget* w : std::initializer_list<QWidget*>{m_ramce[k], m_seznamy[k], m_zobrazit[k]})
            w->setEnabled(navrh.aktivni[k]);
        // Cleared before the mode is looked at, so a disabled course keeps no old entries and its
        // index becomes -1.
        m_seznamy[k]->clear();
        if (!navrh.aktivni[k])
            continue;
        m_seznamy[k]->addItems(PolozkyVyberuChodu(navrh.kandidati[k]));
        if (m_seznamy[k]->count() > 0)
            m_seznamy[k]->setCurrentIndex(0);
        // The single empty entry gets a text here, but no candidate stands behind it: Show is
        // disabled and seznamID leaves the course out.
        if (navrh.kandidati[k].isEmpty()) {
            // An empty box reads like a fault: say that the collection has nothing for the course.
            m_seznamy[k]->setItemText(0, TextLokalizace(QStringLiteral("ME023")));
            m_zobrazit[k]->setEnabled(false);
        }
    }
}

std::array<int, kPocetChodu> PanelNavrhuMenu::vybrane() const
{
    std::array<int, kPocetChodu> selected{};
    for (int k = 0; k < kPocetChodu; ++k)
        selected[k] = m_seznamy[k]->currentIndex();
    return selected;
}

QString PanelNavrhuMenu::seznamID() const
{
    // Worked out from the boxes at each call, so a change of selection shows in the next call.
    return SeznamIDMenu(m_navrh, vybrane());
}

void PanelNavrhuMenu::zobrazeniChodu(bool zobrazit)
{
    for (QGroupBox* frame : m_ramce)
        frame->setVisible(zobrazit);
    m_naMobil->setVisible(zobrazit);
}

// Showing the panel takes over the bar's present value, and the ticks go on from there; hiding it
// writes the value reached, as Progres may have skipped the last paintings.
void PanelNavrhuMenu::zobrazeniProgresu(bool zobrazit)
{
    // The bar shows the last tick once the generation is over.
    if (zobrazit)
        m_hodnotaProgresu = m_progres->value();
    else
        m_progres->setValue(m_hodnotaProgresu);
    m_proces->setVisible(zobrazit);
    // With no valid start time the first tick of the next run is painted at once.
    m_progresMalovan.invalidate();
}

bool PanelNavrhuMenu::fokusPrvnihoSeznamu()
{
    for (QComboBox* list : m_seznamy) {
        if (list->isEnabled()) {
            list->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

void PanelNavrhuMenu::Progres()
{
    // The value moves at each tick, painted or not: if 30 was painted and the next painting comes
    // 12 ticks later, the bar jumps to 42.
    m_hodnotaProgresu = DalsiHodnotaProgresu(m_hodnotaProgresu);
    // A tick comes every ten rows: painting each (a new value paints the bar at once) cost more
    // than reading the rows of a large collection, and the eye follows no more than this.
    if (m_progresMalovan.isValid() && m_progresMalovan.elapsed() < kMalovaniProgresuMs)
        return;
    m_progres->setValue(m_hodnotaProgresu);
    // Paints now instead of waiting for the event loop, which GenerovaniMenu does not return to
    // between ticks.
    m_progres->repaint();
    m_progresMalovan.start();
}

void PanelNavrhuMenu::zobrazeniReceptu(int chod)
{
    const int selected = m_seznamy[chod]->currentIndex();
    const SeznamKandidatu& candidates = m_navrh.kandidati[chod];
    // Covers an empty box (-1) and the message entry of a course with no candidates, where index 0
    // is not below size 0.
    if (selected < 0 || selected >= candidates.size() || candidates[selected].id.isEmpty())
        return;
    VybraneID() = candidates[selected].id;
    // The recipe window shows the queued recipe in view mode; the wizard stays on this step.
    Okna::otevrit(QStringLiteral("FRead.view"));
}

// ---- step 5 ----

QColor PanelVystupuMenu::barvaOdrazky()
{
    // bliknuti compares a bullet's colour with this one to choose the next, so the normal colour
    // must be set from here.
    return BarvaZCisla(0xFF8080);
}

QColor PanelVystupuMenu::barvaZvyrazneni()
{
    return BarvaZCisla(0x808080);
}

QColor PanelVystupuMenu::barvaStisku()
{
    // White flashes on a light window; under a dark scheme the field colour does, not a light patch.
    return SvetlePozadi(BarvaZCisla(0xFFFFFF), QApplication::palette());
}

QColor PanelVystupuMenu::barvaUvolneni()
{
    return BarvaZCisla(0xFF4F53);
}

QColor PanelVystupuMenu::barvaPopisku()
{
    return BarvaZCisla(0x404040);
}

PanelVystupuMenu::PanelVystupuMenu(std::function<QString()> seznamID, QWidget* parent)
    : QWidget(parent), m_seznamID(std::move(seznamID))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_ramec = new QFrame(this);
    m_ramec->setObjectName(QStringLiteral("FFVystup"));
    m_ramec->setFrameShape(QFrame::NoFrame);
    outer->addWidget(m_ramec);
    outer->addStretch(1);

    auto* grid = new QGridLayout(m_ramec);
    grid->setContentsMargins(8, 16, 8, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(14);
    grid->setColumnStretch(1, 1);
    const char* labelKeys[3] = {"ME018", "ME019", "ME021"};
    const char* designs[3] = {"_Tisk", "_Nákupní seznam", "_Export"};
    QFont bold = font();
    bold.setBold(true);
    const int side = fontMetrics().height() + 8;
    for (int i = 0; i < 3; ++i) {
        auto* bullet = new QuorixButton(QStringLiteral(">"), m_ramec);
        bullet->setObjectName(QStringLiteral("FBOdrazka%1").arg(i));
        bullet->setFontAttributes(bold);
        bullet->setBorderEdged(true);
        // The focus shows through the colour set by eventFilter instead.
        bullet->setShowFocusRect(false);
        bullet->setBackColor(barvaOdrazky());
        bullet->setFixedSize(side, side);
        bullet->installEventFilter(this);
        connect(bullet, &QAbstractButton::clicked, this, [this, i] { klikOdrazky(i); });
        connect(bullet, &QuorixButton::MouseMove, this, [this, i] { zvyrazneni(i); });
        connect(bullet, &QuorixButton::MouseOut, this, [this] { zruseniZvyrazneni(); });
        connect(bullet, &QuorixButton::MouseDown, this, [this, i] { m_odrazky[i]->setBackColor(barvaStisku()); });
        connect(bullet, &QuorixButton::MouseUp, this, [this, i] { m_odrazky[i]->setBackColor(barvaUvolneni()); });
        grid->addWidget(bullet, i, 0, Qt::AlignVCenter);
        auto* label = new QLabel(QString::fromUtf8(designs[i]), m_ramec);
        label->setObjectName(QStringLiteral("lblLabel%1").arg(i));
        NastavTag(label, QString::fromLatin1(labelKeys[i]));
        grid->addWidget(label, i, 1);
        label->setBuddy(bullet); // the bullet is called by what it does
        m_odrazky[i] = bullet;
        m_popisky[i] = label;
        nastavitBarvuPopisku(i, barvaPopisku(), false);
    }

    auto* options = new QVBoxLayout;
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(4);
    for (int i = 0; i < 5; ++i) {
        auto* option = new QRadioButton(QStringLiteral("_Export"), m_ramec);
        option->setObjectName(QString::fromLatin1(kExporty[i].name));
        NastavTag(option, QString::fromLatin1(kExporty[i].key));
        option->hide();
        options->addWidget(option);
        // clicked is not emitted by setChecked, so clearing the options in reset starts no
        // flashing.
        connect(option, &QRadioButton::clicked, this, &PanelVystupuMenu::volbaExportu);
        m_exporty[i] = option;
    }
    grid->addLayout(options, 3, 1);

    m_odstranitStare = new QCheckBox(QStringLiteral("_Vyprázdnit"), m_ramec);
    m_odstranitStare->setObjectName(QStringLiteral("FOdstranitStare"));
    NastavTag(m_odstranitStare, QStringLiteral("ME022"));
    // Only its visibility is changed by reset; the user's choice survives, and klikOdrazky reads
    // it even while the box is hidden.
    m_odstranitStare->setChecked(true);
    m_odstranitStare->setAutoFillBackground(true);
    grid->addWidget(m_odstranitStare, 4, 0, 1, 2);
    grid->setRowMinimumHeight(3, 0);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &PanelVystupuMenu::bliknuti);
}

void PanelVystupuMenu::reset()
{
    for (QRadioButton* option : m_exporty) {
        option->hide();
        // An auto-exclusive button that is checked cannot be unchecked on its own, so exclusivity
        // is lifted for the change.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    m_ramec->show();
    // Text in either document is enough to show the box, though a click empties only the document
    // of its own bullet.
    m_odstranitStare->setVisible(maText(MainWindowServices::SharedDocument::ReceptPrint)
                                 || maText(MainWindowServices::SharedDocument::NakupniListekPrint));
    // A bullet works once its commands are registered.
    for (int i : {kTiskni, kNakup})
        m_odrazky[i]->setEnabled(Okna::existuje(QString::fromLatin1(kPrikazy[i][0]))
                                 && Okna::existuje(QString::fromLatin1(kPrikazy[i][1])));
    bool anyExport = false;
    for (int i = 0; i < 5; ++i) {
        const bool registered = Okna::existuje(QString::fromLatin1(kExporty[i].command));
        m_exporty[i]->setEnabled(registered);
        anyExport = anyExport || registered;
    }
    m_odrazky[kExport]->setEnabled(anyExport);
    for (int i = 0; i < 3; ++i) {
        m_popisky[i]->setEnabled(m_odrazky[i]->isEnabled());
        m_odrazky[i]->setBackColor(barvaOdrazky());
        nastavitBarvuPopisku(i, barvaPopisku(), false);
    }
    // Comes after the colours are set: the focus event lights the bullet through eventFilter, and
    // the loop above would wipe that.
    for (QuorixButton* bullet : m_odrazky) {
        if (bullet->isEnabled()) {
            bullet->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

void PanelVystupuMenu::klikOdrazky(int index)
{
    if (index == kExport) {
        int chosen = -1;
        for (int i = 0; i < 5; ++i)
            if (m_exporty[i]->isChecked())
                chosen = i;
        // The first click only reveals the options. A later click, once one is chosen, runs its
        // command.
        if (chosen < 0) {
            for (QRadioButton* option : m_exporty)
                option->show();
            return;
        }
        // The export asks for its file and reports on its own; the options stay for another one.
        VybraneID() = m_seznamID();
        Okna::otevrit(QString::fromLatin1(kExporty[chosen].command));
        return;
    }
    // Any other index would read past kPrikazy.
    if (index != kTiskni && index != kNakup)
        return;
    // The queue is overwritten even by an empty list; in that case nothing is opened and the
    // documents keep their text.
    VybraneID() = m_seznamID();
    if (VybraneID().isEmpty())
        return;
    // Emptied before the builder runs, so that only the old text goes. With the box unticked the
    // document keeps what it held.
    if (m_odstranitStare->isChecked()) {
        // Emptying the document makes the main window forget the recipes it held.
        if (QTextDocument* doc = sdilenyDokument(index == kTiskni ? MainWindowServices::SharedDocument::ReceptPrint
                                                                  : MainWindowServices::SharedDocument::NakupniListekPrint))
            doc->setPlainText(QString());
    }
    // The builder runs before its window opens; both are opened with the IDs queued above.
    Okna::otevrit(QString::fromLatin1(kPrikazy[index][0]));
    Okna::otevrit(QString::fromLatin1(kPrikazy[index][1]));
}

void PanelVystupuMenu::volbaExportu()
{
    // The count starts anew, so choosing another option during the flashing gives a full set of
    // swaps again.
    m_pocetBliknuti = 0;
    m_timer->start();
}

void PanelVystupuMenu::bliknuti()
{
    // Tested before counting: six timeouts swap the colour and the seventh stops the timer, about
    // 0.7 s after the choice.
    if (m_pocetBliknuti == kBliknuti) {
        m_timer->stop();
        return;
    }
    ++m_pocetBliknuti;
    QuorixButton* bullet = m_odrazky[kExport];
    // A bullet in the normal colour goes to the pressed one, and one in another colour goes to
    // normal, so the two alternate.
    bullet->setBackColor(bullet->BackColor() == barvaOdrazky() ? barvaStisku() : barvaOdrazky());
}

// The underline flag also chooses how the colour is made readable, so the lit and the plain label
// follow different rules on the same ground.
void PanelVystupuMenu::nastavitBarvuPopisku(int index, const QColor& colour, bool underline)
{
    QLabel* label = m_popisky[index];
    QPalette p = label->palette();
    // The design's dark grey, lightened as far as it needs under a dark scheme; the lit label's
    // black becomes the strongest colour that reads there.
    const QColor ground = m_ramec->palette().color(QPalette::Window);
    p.setColor(QPalette::WindowText, underline ? CitelnyText(ground, colour) : CitelnyOdstin(ground, colour));
    label->setPalette(p);
    QFont f = label->font();
    f.setUnderline(underline);
    label->setFont(f);
}

// Sets all three bullets and labels, so going straight from one bullet to the next leaves a single
// one lit.
void PanelVystupuMenu::zvyrazneni(int index)
{
    for (int i = 0; i < 3; ++i) {
        const bool lit = i == index;
        m_odrazky[i]->setBackColor(lit ? barvaZvyrazneni() : barvaOdrazky());
        nastavitBarvuPopisku(i, lit ? QColor(Qt::black) : barvaPopisku(), lit);
    }
}

void PanelVystupuMenu::zruseniZvyrazneni()
{
    for (int i = 0; i < 3; ++i) {
        m_odrazky[i]->setBackColor(barvaOdrazky());
        nastavitBarvuPopisku(i, barvaPopisku(), false);
    }
}

bool PanelVystupuMenu::eventFilter(QObject* watched, QEvent* e)
{
    for (int i = 0; i < 3; ++i) {
        if (watched != m_odrazky[i])
            continue;
        if (e->type() == QEvent::FocusIn)
            zvyrazneni(i);
        else if (e->type() == QEvent::FocusOut)
            zruseniZvyrazneni();
    }
    // The event is only watched: the base call lets the bullet handle it too. Between bullets
    // FocusOut arrives before FocusIn, so the new one ends up lit.
    return QWidget::eventFilter(watched, e);
}
