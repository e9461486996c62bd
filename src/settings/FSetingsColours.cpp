// The look-and-colours page of the settings dialog: large icons, the system's or own colours,
// eight swatches with their pickers, the default colours and a preview of the main window.
#include "settings/FSetings.h"

#include "settings/FSetingsParts.h"

#include "toolkit/QuorixButton.h"
#include "core/Colours.h"
#include "core/Dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace nastaveni_okno;

namespace {
// Builds the colour page and keeps three things in step: the colours in m_hodnoty.barvy, the eight
// swatch frames whose palettes show them, and the preview shapes. Control runs one way: a click
// changes m_hodnoty.barvy, naplneniVzorku or volbaBarvy copies the result to the swatches, and
// ObcerstveniObrazku paints the preview from the swatches. One index from 0 to 7 ties the rows
// below to the three control arrays and to the calls on m_hodnoty.barvy. buildColourPage must run
// first, since the other methods use its controls without checking them.
struct ColourRow {
    const char* label;
    const char* tag;
    const char* swatch;
};
// In the order of the settings keys.
constexpr ColourRow kRows[8] = {
    {"Label2", "SE008", "FBONadpis"},    {"Label3", "SE009", "FBOGridAktivRadek"},
    {"Label5", "SE010", "FBOGOznRadek"}, {"Label4", "SE011", "FBOGOddelRadek"},
    {"Label20", "SE040", "FBOPruh"},     {"FBOAktivPolozka", "SE041", "FBOPolozka"},
    {"Label24", "SE047", "FBOAktText"},  {"Label23", "SE048", "FBOOznacText"},
};

// Changes the Window role alone and leaves the rest of the palette as it was. The colour shows
// because the frames passed in fill their own background, and ObcerstveniObrazku reads the same
// role back from the swatches.
void fill(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

// The name is what ObcerstveniObrazku finds a shape by, so it must match the one
// NastaveniBarev::tvaryNahledu gives. An empty name marks plain decoration. The width is left to
// the layout or the caller.
QFrame* shape(const QString& name, QWidget* parent, int height)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setAutoFillBackground(true);
    f->setFixedHeight(height);
    return f;
}

// A line of make-believe text inside a preview shape.
QFrame* textLine(QWidget* parent, int width)
{
    auto* f = new QFrame(parent);
    f->setFixedSize(width, 3);
    f->setAutoFillBackground(true);
    fill(f, QColor(0x9a, 0x9a, 0x9a));
    return f;
}

// The grey bar is a child with a colour set on its own palette, so it stays grey when the row
// behind it is recoloured.
QFrame* row(const QString& name, QWidget* parent, int textWidth)
{
    QFrame* r = shape(name, parent, 15);
    auto* l = new QHBoxLayout(r);
    l->setContentsMargins(6, 0, 6, 0);
    l->addWidget(textLine(r, textWidth), 0, Qt::AlignVCenter);
    l->addStretch(1);
    return r;
}

// The miniature grid: a heading strip and rows (plain, separator, current, separator, marked).
QFrame* miniatureGrid(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("Picture1"));
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    // Unnamed rows get no colour of their own and inherit this white from the frame.
    fill(frame, Qt::white);
    frame->setFixedWidth(180);
    auto* l = new QVBoxLayout(frame);
    l->setContentsMargins(1, 1, 1, 1);
    l->setSpacing(0);

    QFrame* heading = shape(QStringLiteral("FBGZahlavi"), frame, 20);
    auto* caption = new QLabel(QStringLiteral("Kategorie"), heading);
    // ObcerstveniObrazku looks the caption up by this name to set its text colour.
    caption->setObjectName(QStringLiteral("Label19"));
    QFont italic = caption->font();
    italic.setItalic(true);
    caption->setFont(italic);
    auto* hl = new QHBoxLayout(heading);
    hl->setContentsMargins(6, 0, 6, 0);
    hl->addWidget(caption);
    hl->addStretch(1);
    l->addWidget(heading);

    // The first and last rows stay unnamed and white; the four named ones between them can be
    // reached by the preview colours.
    l->addWidget(row(QString(), frame, 90));
    l->addWidget(row(QStringLiteral("Shape3"), frame, 120));
    l->addWidget(row(QStringLiteral("Shape2"), frame, 70));
    l->addWidget(row(QStringLiteral("Shape4"), frame, 110));
    l->addWidget(row(QStringLiteral("Shape5"), frame, 100));
    l->addWidget(row(QString(), frame, 80));
    return frame;
}

// The miniature window: a title bar, the coloured strip on its left, and fields, one of them
// the active one.
QFrame* miniatureWindow(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("Picture2"));
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    // Taken from the parent's palette once, while building, as is the title bar's dark shade
    // below; neither is among the eight colours.
    fill(frame, parent->palette().color(QPalette::Window));
    frame->setFixedWidth(180);
    auto* l = new QVBoxLayout(frame);
    l->setContentsMargins(1, 1, 1, 1);
    l->setSpacing(0);
    QFrame* titleBar = shape(QString(), frame, 12);
    fill(titleBar, parent->palette().color(QPalette::Dark));
    l->addWidget(titleBar);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 8, 8);
    body->setSpacing(10);
    // The strip sets the height of the body: the fields need a margin of 10, three times 12 and
    // two gaps of 7, which is 60, less than the strip's 72.
    QFrame* strip = shape(QStringLiteral("Shape6"), frame, 72);
    strip->setFixedWidth(34);
    body->addWidget(strip, 0, Qt::AlignTop);
    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(0, 10, 0, 0);
    fields->setSpacing(7);
    for (int i = 0; i < 3; ++i) {
        QFrame* field = shape(i == 1 ? QStringLiteral("Shape8") : QString(), frame, 12);
        field->setFrameShape(QFrame::Box);
        // The middle field is left unfilled here, because its colour comes with the preview
        // refresh through the name Shape8.
        if (i != 1)
            fill(field, Qt::white);
        fields->addWidget(field);
    }
    fields->addStretch(1);
    body->addLayout(fields, 1);
    l->addLayout(body);
    return frame;
}
}

// Creates the controls and stores them in the members, but gives the swatches no colours;
// naplneniVzorku has to run before they mean anything. The page is returned without a parent, for
// the caller to place.
QWidget* FSetings::buildColourPage()
{
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 4, 0, 0);
    l->setSpacing(8);

    m_velkeIkony = zaskrtavatko(QStringLiteral("FTNVelIkony"), QStringLiteral("SE005"), page);
    l->addWidget(m_velkeIkony);
    l->addSpacing(4);

    l->addWidget(popisek(QStringLiteral("SE042"), page, QStringLiteral("Label18")));
    m_system = new QRadioButton(QStringLiteral("SE043"), page);
    m_system->setObjectName(QStringLiteral("FBSystem"));
    NastavTag(m_system, QStringLiteral("SE043"));
    m_user = new QRadioButton(QStringLiteral("SE044"), page);
    m_user->setObjectName(QStringLiteral("FBUser"));
    NastavTag(m_user, QStringLiteral("SE044"));
    m_user->setChecked(true);
    auto* modes = new QHBoxLayout;
    modes->setContentsMargins(16, 0, 0, 0);
    modes->setSpacing(18);
    modes->addWidget(m_system);
    modes->addWidget(m_user);
    modes->addStretch(1);
    l->addLayout(modes);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(16, 4, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    for (int i = 0; i < 8; ++i) {
        const ColourRow& r = kRows[i];
        QLabel* label = popisek(QLatin1String(r.tag), page, QLatin1String(r.label), false);
        auto* swatch = new QFrame(page);
        swatch->setObjectName(QLatin1String(r.swatch));
        swatch->setFrameShape(QFrame::Box);
        swatch->setAutoFillBackground(true);
        swatch->setFixedSize(20, 20);
        auto* picker = new QuorixButton(page);
        // Object names count from 1 while the arrays count from 0, so swatch 0 belongs to
        // QuorixButton1.
        picker->setObjectName(QStringLiteral("QuorixButton%1").arg(i + 1));
        picker->setCaption(QString());
        picker->setBorderEdged(true);
        picker->setPictureSize(QuorixButton::Small);
        picker->setPicture(Ikona(QStringLiteral("Barva")));
        picker->setFixedSize(28, 22);
        m_popiskyBarev[static_cast<size_t>(i)] = label;
        m_vzorky[static_cast<size_t>(i)] = swatch;
        m_vybery[static_cast<size_t>(i)] = picker;
        grid->addWidget(label, i, 0);
        grid->addWidget(swatch, i, 1);
        grid->addWidget(picker, i, 2);
        // The index is captured by value, so each picker keeps its own row after the loop has
        // moved on.
        connect(picker, &QAbstractButton::clicked, this, [this, i] { volbaBarvy(i); });
    }
    grid->setColumnStretch(0, 1);

    m_vychoziBarvy = tlacitko(QStringLiteral("FBDefaultColor"), QStringLiteral("SE029"), QStringLiteral("_Výchozí barvy"),
                              QStringLiteral("Obnovit"), page);

    auto* preview = new QVBoxLayout;
    preview->setSpacing(10);
    preview->addWidget(miniatureGrid(page));
    preview->addWidget(miniatureWindow(page));
    preview->addStretch(1);

    auto* colours = new QVBoxLayout;
    colours->addLayout(grid);
    auto* defaults = new QHBoxLayout;
    defaults->setContentsMargins(16, 6, 0, 0);
    defaults->addWidget(m_vychoziBarvy);
    defaults->addStretch(1);
    colours->addLayout(defaults);
    colours->addStretch(1);

    auto* body = new QHBoxLayout;
    body->setSpacing(18);
    body->addLayout(colours, 1);
    body->addLayout(preview);
    l->addLayout(body, 1);

    auto* group = new QButtonGroup(page);
    group->addButton(m_system);
    group->addButton(m_user);
    // A click signal is not sent when code checks a radio button, so whoever sets the mode from
    // the settings must call ZmenaZaskrt afterwards.
    connect(m_system, &QRadioButton::clicked, this, [this] { ZmenaZaskrt(); });
    connect(m_user, &QRadioButton::clicked, this, [this] { ZmenaZaskrt(); });
    connect(m_vychoziBarvy, &QAbstractButton::clicked, this, [this] { vychoziBarvy(); });
    return page;
}

// Whatever is not the system mode counts as own colours. Labels and pickers are greyed in the
// system mode, while the swatches go on showing the colours in force.
void FSetings::ZmenaZaskrt()
{
    const bool own = !m_system->isChecked();
    for (size_t i = 0; i < 8; ++i) {
        m_popiskyBarev[i]->setEnabled(own);
        m_vybery[i]->setEnabled(own);
    }
    m_vychoziBarvy->setEnabled(own);
    // The mode has to change before the swatches are filled, or they would show the colours of the
    // mode just left.
    m_hodnoty.barvy.zmenaRezimu(!own);
    naplneniVzorku();
}

// Copies all eight colours and then refreshes the preview, in that order, because the preview is
// read from the swatches and not from m_hodnoty.
void FSetings::naplneniVzorku()
{
    for (size_t i = 0; i < 8; ++i)
        fill(m_vzorky[i], m_hodnoty.barvy.barva(static_cast<int>(i)));
    ObcerstveniObrazku();
}

// One swatch may colour several shapes or none, and a name without a widget is skipped. The search
// covers the whole dialog and takes one match, so a shape name used twice would leave one of the
// two unpainted.
void FSetings::ObcerstveniObrazku()
{
    for (int i = 0; i < 8; ++i)
        for (const QString& name : NastaveniBarev::tvaryNahledu(i))
            if (auto* w = findChild<QWidget*>(name))
                fill(w, m_vzorky[static_cast<size_t>(i)]->palette().color(QPalette::Window));
    // The caption reads as the heading above the main window's grid does: dark or light,
    // whichever stands out from the heading's colour.
    if (auto* caption = findChild<QLabel*>(QStringLiteral("Label19"))) {
        QPalette p = caption->palette();
        p.setColor(QPalette::WindowText, KontrastniText(m_vzorky[0]->palette().color(QPalette::Window)));
        caption->setPalette(p);
    }
}

void FSetings::volbaBarvy(int vzorek)
{
    // The pickers are also disabled in the system mode; this check keeps the rule even if the
    // method is called another way.
    if (!m_hodnoty.barvy.lzeMenit())
        return;
    const QColor now = m_hodnoty.barvy.barva(vzorek);
    // A missing answer becomes an invalid colour, so the one test below covers both a cancel and
    // an unusable colour.
    const QColor chosen = Dialogs::chooseColour(now, this, m_popiskyBarev[static_cast<size_t>(vzorek)]->text())
                              .value_or(QColor());
    // A cancel keeps the swatch as it was.
    if (!chosen.isValid())
        return;
    m_hodnoty.barvy.nastavit(vzorek, chosen);
    // Painted from the stored value rather than from the chosen one, so the swatch shows what
    // m_hodnoty now holds.
    fill(m_vzorky[static_cast<size_t>(vzorek)], m_hodnoty.barvy.barva(vzorek));
    if (NastaveniBarev::maNahled(vzorek))
        ObcerstveniObrazku();
}

// Goes through the full refill, since a reset may touch any swatch and the preview with it.
void FSetings::vychoziBarvy()
{
    m_hodnoty.barvy.vychozi();
    naplneniVzorku();
}
