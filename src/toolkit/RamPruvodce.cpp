/*
 * Builds the frame that wizard dialogs share and keeps its panel, title and fields coloured and in
 * step. A derived window calls postavitPanel first, fills m_strany with its pages, then passes the
 * returned column to postavitTlacitka; obarvitPanel, oznacitKrok and ZobrazeniFajfek work on what
 * the first call made, krok() on what the second made. Labels, markers and ticks sit in three
 * parallel vectors with the step, counted from 0, as their index. Moving between steps is left to
 * the derived Dalsi and Zpet.
 */
#include "toolkit/RamPruvodce.h"

#include "core/Colours.h"
#include "core/MainWindowServices.h"
#include "toolkit/IconMap.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/Localisation.h"
#include "toolkit/PaletteColours.h"
#include "toolkit/QuorixButton.h"
#include "toolkit/ScreenFit.h"
#include "toolkit/JednoOkno.h"
#include "toolkit/WindowWidgets.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Both the close button's first caption and the text nenastaveno() compares with, so the two uses
// must stay one constant.
const QString kNavrhZavrit = QStringLiteral("_Zavřít");
// The side of a step's marker square (135 twips) and of a tick.
constexpr int kZnacka = 9;
constexpr int kFajfka = 16;

QuorixButton* tlacitko(QWidget* parent, const QString& name, const QString& key, const QString& design)
{
    auto* b = new QuorixButton(design, parent);
    b->setObjectName(name);
    NastavTag(b, key);
    b->setRaised(true);
    b->setBorderEdged(true);
    b->setPictureSize(QuorixButton::Small);
    b->setMinimumSize(112, 30);
    return b;
}
}

RamPruvodce::RamPruvodce(QWidget* parent) : QDialog(parent) { }

int RamPruvodce::krok() const
{
    // Text that is empty or not a number reads as step 0. The field exists only after
    // postavitTlacitka.
    return m_pozice->text().toInt();
}

QVBoxLayout* RamPruvodce::postavitPanel(const PanelKroku& p, const QMargins& okrajeStran)
{
    // Kept because obarvitPanel needs it later to know whether the markers take the text colour.
    m_ramecekZnacek = p.fajfkyZaPopisky;
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("FFFG"));
    m_panel->setFrameShape(QFrame::NoFrame);
    m_panel->setAutoFillBackground(true);
    auto* grid = new QGridLayout(m_panel);
    grid->setContentsMargins(p.okraje);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(p.mezeraRadku);
    const QPixmap tick = Ikona(QStringLiteral("Fajfka")).pixmap(QSize(kFajfka, kFajfka), devicePixelRatioF());
    const int pocet = int(p.kroky.size());
    for (int i = 0; i < pocet; ++i) {
        // Over the marker, a tick is made first so that the marker draws above it.
        auto* fajfka = new QLabel(m_panel);
        fajfka->setObjectName(QStringLiteral("Fajfka%1").arg(i));
        fajfka->setFixedSize(kFajfka, kFajfka);
        fajfka->setPixmap(tick);
        // Without the retained size the tick column would be empty until the first tick shows, and
        // the panel's layout would shift then.
        if (p.fajfkyZaPopisky) {
            QSizePolicy keep = fajfka->sizePolicy();
            keep.setRetainSizeWhenHidden(true);
            fajfka->setSizePolicy(keep);
        }
        fajfka->hide();
        // With ticks in column 0, tick and marker of a step share one grid cell.
        grid->addWidget(fajfka, i, p.fajfkyZaPopisky ? 2 : 0, Qt::AlignCenter);
        auto* shape = new QFrame(m_panel);
        shape->setObjectName(QStringLiteral("Shape%1").arg(i));
        shape->setFixedSize(kZnacka, kZnacka);
        if (p.fajfkyZaPopisky) {
            // The box outline is drawn in the WindowText colour; the inside is filled only while
            // oznacitKrok turns the automatic background on.
            shape->setFrameShape(QFrame::Box);
            shape->setLineWidth(1);
        } else {
            shape->setFrameShape(QFrame::NoFrame);
            nastavitBarvu(shape, Qt::black, QPalette::Window);
        }
        grid->addWidget(shape, i, 0, Qt::AlignCenter);
        auto* label = new QLabel(QString::fromUtf8(p.kroky[i].second), m_panel);
        label->setObjectName(QStringLiteral("FL%1").arg(i));
        NastavTag(label, QString::fromLatin1(p.kroky[i].first));
        grid->addWidget(label, i, 1);
        m_fajfky.append(fajfka);
        m_znacky.append(shape);
        m_kroky.append(label);
    }
    // A hidden tick takes no room in the shared column, so without this minimum it would grow from
    // the marker's 9 pixels to the tick's 16 at the first tick and push the labels aside.
    grid->setColumnMinimumWidth(0, p.fajfkyZaPopisky ? kZnacka : kFajfka);
    grid->setColumnStretch(1, 1);
    // The empty row after the last step takes the spare height: with five steps, rows 0 to 4 stay
    // together at the top and row 5 stretches.
    grid->setRowStretch(pocet, 1);
    outer->addWidget(m_panel);

    auto* sloupec = new QVBoxLayout;
    sloupec->setContentsMargins(okrajeStran);
    sloupec->setSpacing(10);
    outer->addLayout(sloupec, 1);

    // Each step puts its own title here.
    m_nadpis = new QLabel(this);
    m_nadpis->setObjectName(QStringLiteral("FNadpis"));
    QFont title(QStringLiteral("Arial"));
    title.setPointSize(12);
    title.setBold(true);
    title.setItalic(true);
    m_nadpis->setFont(title);
    sloupec->addWidget(m_nadpis);

    m_strany = new QStackedWidget(this);
    sloupec->addWidget(m_strany, 1);
    return sloupec;
}

void RamPruvodce::postavitTlacitka(QVBoxLayout* sloupec, const QString& help, const QString& anchor)
{
    // Holds the number of the shown step as text; krok() reads it from here.
    m_pozice = new QLineEdit(this);
    m_pozice->setObjectName(QStringLiteral("FPozice"));
    m_pozice->hide();

    sloupec->addWidget(VodorovnaCara(this));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(ObrazekNapovedy(this, help, anchor));
    buttons->addStretch(1);
    // Back and Next carry their arrows in the caption.
    m_zpet = tlacitko(this, QStringLiteral("FBZpet"), QStringLiteral("91438"), QStringLiteral("_Zpět"));
    m_dalsi = tlacitko(this, QStringLiteral("FBDalsi"), QStringLiteral("91437"), QStringLiteral("_Další"));
    m_close = tlacitko(this, QStringLiteral("FBClose"), QStringLiteral("91412"), kNavrhZavrit);
    m_close->setPicture(Ikona(QStringLiteral("Zavrit")));
    buttons->addWidget(m_zpet);
    buttons->addWidget(m_dalsi);
    buttons->addSpacing(12);
    buttons->addWidget(m_close);
    sloupec->addLayout(buttons);

    connect(m_zpet, &QAbstractButton::clicked, this, [this] { Zpet(); });
    connect(m_dalsi, &QAbstractButton::clicked, this, [this] { Dalsi(); });
    connect(m_close, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // The texts are captured by value, since the shortcut fires long after the references passed
    // in have ended.
    connect(f1, &QShortcut::activated, this, [help, anchor] { ZobrazeniNapovedy(help, anchor); });
}

QColor RamPruvodce::obarvitPanel(const QColor& vychozi)
{
    QColor panel = vychozi;
    if (MainWindowServices* main = MainWindow())
        panel = main->colours().FCAplicationWorkspace;
    // The default is kept for colouring again in showEvent, where its being valid also tells that
    // the panel was coloured once; the applied colour is kept for comparison.
    m_vychoziPanel = vychozi;
    m_barvaPanelu = panel;
    nastavitBarvu(m_panel, panel, QPalette::Window);
    const QColor text = KontrastniText(panel);
    for (QLabel* label : std::as_const(m_kroky))
        nastavitBarvu(label, text, QPalette::WindowText);
    // Outline and fill both follow the text colour here; the other kind of marker stays black on
    // every panel colour.
    if (m_ramecekZnacek) {
        for (QFrame* shape : std::as_const(m_znacky)) {
            nastavitBarvu(shape, text, QPalette::WindowText);
            nastavitBarvu(shape, text, QPalette::Window);
        }
    }
    return text;
}

void RamPruvodce::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored, and need no check of the colours.
    if (e->spontaneous() || !m_vychoziPanel.isValid())
        return;
    MainWindowServices* main = MainWindow();
    if (main && main->colours().FCAplicationWorkspace != m_barvaPanelu)
        panelPrebarven(obarvitPanel(m_vychoziPanel));
}

void RamPruvodce::oznacitKrok(int krok)
{
    // The index is not checked: `krok` must be from 0 to the number of steps less one.
    m_nadpis->setText(m_kroky[krok]->text());
    for (int i = 0; i < m_znacky.size(); ++i)
        m_znacky[i]->setAutoFillBackground(i == krok);
}

void RamPruvodce::ZobrazeniFajfek(int posledni)
{
    // With `posledni` 2 the ticks 0, 1 and 2 show; -1 hides them all.
    for (int i = 0; i < m_fajfky.size(); ++i)
        m_fajfky[i]->setVisible(i <= posledni);
}

void RamPruvodce::doStreduObrazovky(QSize velikost)
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The order lets the minimum win: 900x700 asked for in an 800x600 area becomes 800x600, but a
    // minimum width of 850 makes it 850x600. The default QSize() is invalid and leaves the size
    // alone.
    if (velikost.isValid())
        resize(velikost.boundedTo(area.size()).expandedTo(minimumSize()));
    // A hidden window is centred over its owner when it is shown (HlidaniVelikostiOken).
    if (isVisible())
        UmisteniNadVlastnikem(this);
}

bool RamPruvodce::nenastaveno() const
{
    return m_close->Caption() == kNavrhZavrit;
}

void RamPruvodce::obarvitPoleSFokusem()
{
    // Only the wizard's own fields: a file dialog over it has line edits of its own, and they
    // may be going while the focus comes back here.
    const QWidget* focus = QApplication::focusWidget();
    const QColor active = barvaAktivnihoPole();
    for (QLineEdit* t : OvladaceOkna<QLineEdit>(this))
        nastavitBarvu(t, t == focus ? active : barvaPole(), QPalette::Base);
}

QColor RamPruvodce::barvaAktivnihoPole()
{
    if (MainWindowServices* main = MainWindow())
        return main->colours().FCFToolTip;
    return QColor(0xFF, 0xFB, 0xDC);
}

QColor RamPruvodce::barvaPole()
{
    // &HF3F3F3, or the dark scheme's own field colour
    return SvetlePozadi(QColor(0xF3, 0xF3, 0xF3), QApplication::palette());
}

void RamPruvodce::nastavitBarvu(QWidget* w, const QColor& colour, QPalette::ColorRole role)
{
    // A field's background comes with a text that reads on it.
    if (role == QPalette::Base) {
        // This path skips the comparison below, as the helper sets more than the one colour.
        NastavitPozadi(w, role, colour);
        return;
    }
    // An equal colour is left alone, since setting a palette sends change events and repaints the
    // widget.
    QPalette p = w->palette();
    if (p.color(role) == colour)
        return;
    p.setColor(role, colour);
    w->setPalette(p);
}
