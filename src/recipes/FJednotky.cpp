/*
 * Converts an amount between two units while the user edits it, in a dialog that can be opened
 * with a text to start from. Edits of the amount and of both unit boxes end in Refres(), which
 * works the result out again from their current contents. Before that, mnozstviChanged() filters
 * the amount and jednotka1Changed() fits the second box to the group of the first. The boxes are
 * filled from PoleJednotek() with their signals blocked, so a half-filled box starts no
 * calculation.
 */
#include "recipes/FJednotky.h"

#include "core/Colours.h"
#include "toolkit/IconMap.h"
#include "core/Language.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "core/Startup.h"
#include "recipes/UnitConversion.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The text is stored in the hidden field before spustit(), so it is already there when activate()
// runs and NacteniHodnoty() takes it apart.
void FJednotky::otevrit(const QString& text)
{
    FJednotky* w = instance();
    w->m_inZnak->setText(text);
    spustit(w);
}

FJednotky::FJednotky(QWidget* parent) : JednoOkno(parent)
{
    build();
    initialise();
}

void FJednotky::build()
{
    setObjectName(QStringLiteral("FJednotky"));
    NastavTag(this, QStringLiteral("JD000"));
    setWindowTitle(QStringLiteral("Převod jednotek"));
    // Enter in the amount box must not close the dialog.
    setEnterOvladacum(true);

    m_mnozstvi = new QLineEdit(this);
    m_mnozstvi->setObjectName(QStringLiteral("FTMnozstvi1"));
    m_mnozstvi->setAccessibleName(TextLokalizace(QStringLiteral("AN020")));
    // The limit also cuts text set from code, such as the amount NacteniHodnoty() puts in.
    m_mnozstvi->setMaxLength(6);
    m_mnozstvi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_mnozstvi->setFixedWidth(m_mnozstvi->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 18);

    m_jednotka1 = new QComboBox(this);
    m_jednotka1->setObjectName(QStringLiteral("FCJednotka1"));
    m_jednotka1->setAccessibleName(TextLokalizace(QStringLiteral("AN021")));
    m_jednotka1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_jednotka1->setMinimumWidth(180);

    m_rovno = new QLabel(QStringLiteral("="), this);
    m_rovno->setObjectName(QStringLiteral("Label1"));
    QFont equals = m_rovno->font();
    equals.setBold(true);
    equals.setPointSizeF(equals.pointSizeF() * 1.3);
    m_rovno->setFont(equals);
    m_rovno->setAlignment(Qt::AlignCenter);

    m_vysledek = new QLabel(this);
    m_vysledek->setObjectName(QStringLiteral("FTMonzstvi2"));
    QFont bold = m_vysledek->font();
    bold.setBold(true);
    m_vysledek->setFont(bold);
    m_vysledek->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_vysledek->setMinimumWidth(m_vysledek->fontMetrics().horizontalAdvance(QStringLiteral("00000,00")) + 16);
    m_vysledek->setMinimumHeight(m_mnozstvi->sizeHint().height());
    m_vysledek->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QPalette desktop = QApplication::palette(this);
    const QColor back = SvetlePozadi(QColor(0xEC, 0xEC, 0xEC), desktop);
    const QColor edge = TmavaPaleta(desktop) ? desktop.color(QPalette::Mid) : QColor(0xD0, 0xD0, 0xD0);
    // The style selects the label by its object name, so the name here and the one set above must
    // stay the same.
    m_vysledek->setStyleSheet(
        QStringLiteral("QLabel#FTMonzstvi2 { background: %1; color: %2; border: 1px solid %3;"
                       " border-radius: 3px; padding: 0 6px; }")
            .arg(back.name(), CitelnyText(back, desktop.color(QPalette::WindowText)).name(), edge.name()));

    m_jednotka2 = new QComboBox(this);
    m_jednotka2->setObjectName(QStringLiteral("FCJednotka2"));
    m_jednotka2->setAccessibleName(TextLokalizace(QStringLiteral("AN022")));
    m_jednotka2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_jednotka2->setMinimumWidth(180);

    m_inZnak = new QLineEdit(this);
    m_inZnak->setObjectName(QStringLiteral("FInZnak"));
    m_inZnak->setVisible(false);

    QuorixButton* close = tlacitkoZavrit();

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_mnozstvi);
    row->addWidget(m_jednotka1, 1);
    row->addSpacing(4);
    row->addWidget(m_rovno);
    row->addSpacing(4);
    row->addWidget(m_vysledek);
    row->addWidget(m_jednotka2, 1);

    QHBoxLayout* buttons = RadekTlacitek(NapovedaOkna(this, QStringLiteral("\\prevodjednotek.htm")), {close});

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 12);
    main->setSpacing(12);
    main->addLayout(row);
    main->addWidget(VodorovnaCara(this));
    main->addLayout(buttons);
    // The window keeps to its size hint, so it follows the unit boxes when new entries make them
    // wider or narrower.
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_mnozstvi, &QLineEdit::textChanged, this, [this] { mnozstviChanged(); });
    connect(m_jednotka1, &QComboBox::currentIndexChanged, this, [this] { jednotka1Changed(); });
    connect(m_jednotka2, &QComboBox::currentIndexChanged, this, [this] { Refres(); });
    PripojeniHorkychKlaves(this);
}

void FJednotky::initialise()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    NacteniJednotek();
}

// The units must be loaded before NacteniHodnoty(), because loading them clears the choice in the
// first box.
void FJednotky::activate()
{
    activateWindow();
    if (nenastaveno())
        initialise();
    m_mnozstvi->setFocus(Qt::OtherFocusReason);
    NacteniHodnoty();
}

// Row i of the first box is element i of PoleJednotek(); jednotka1Changed() and NacteniHodnoty()
// use one index for both, so nothing may be skipped or sorted here.
void FJednotky::NacteniJednotek()
{
    ::NacteniJednotek();
    const QSignalBlocker block(m_jednotka1);
    m_jednotka1->clear();
    for (const Jednotka& j : std::as_const(PoleJednotek()))
        m_jednotka1->addItem(j.zobrazeni());
    // Adding to an empty box selects its first entry; this takes the choice back, so no unit is
    // chosen at the start.
    m_jednotka1->setCurrentIndex(-1);
}

// Holds only the units of one group, so its rows do not match the indexes of PoleJednotek() and
// ZobrazJedn() has to find a unit by its text.
void FJednotky::NacteniJednotky2(int typ)
{
    {
        const QSignalBlocker block(m_jednotka2);
        m_jednotka2->clear();
        for (const Jednotka& j : std::as_const(PoleJednotek())) {
            int group = 0;
            if (SkupinaJednotky(j, &group) && group == typ)
                m_jednotka2->addItem(j.zobrazeni());
        }
        // With the index back at -1, choosing row 0 below is a real change and sends the signal
        // that runs Refres().
        m_jednotka2->setCurrentIndex(-1);
    }
    if (m_jednotka2->count() > 0)
        m_jednotka2->setCurrentIndex(0);
}

// Gives 0 also when nothing is chosen or found. Callers therefore test currentIndex() first, and
// check the result against the list's size because 0 is out of range in an empty list.
int FJednotky::ZobrazJedn(const QComboBox* seznam) const
{
    if (!seznam || seznam->currentIndex() < 0)
        return 0;
    const int row = RadekJednotky(PoleJednotek(), seznam->currentText());
    return row < 0 ? 0 : row;
}

// Keeps the second unit while both belong to the same group, and refills the second box otherwise.
// A first unit without a group never counts as the same.
void FJednotky::jednotka1Changed()
{
    const QVector<Jednotka>& units = PoleJednotek();
    const int first = m_jednotka1->currentIndex();
    if (first >= 0 && first < units.size()) {
        int group1 = 0;
        const bool known1 = SkupinaJednotky(units.at(first), &group1);
        bool same = false;
        if (m_jednotka2->currentIndex() >= 0) {
            const int second = ZobrazJedn(m_jednotka2);
            int group2 = 0;
            same = known1 && second < units.size() && SkupinaJednotky(units.at(second), &group2) && group1 == group2;
        }
        if (!same) {
            if (known1) {
                NacteniJednotky2(group1);
            } else {
                // A unit without a group converts only into itself.
                const QSignalBlocker block(m_jednotka2);
                m_jednotka2->clear();
                m_jednotka2->addItem(units.at(first).zobrazeni());
                m_jednotka2->setCurrentIndex(0);
            }
        }
    }
    // Needed even when the second box was kept, since the first unit's coefficient has changed,
    // and after the blocked refill, which sent no signal.
    Refres();
}

void FJednotky::mnozstviChanged()
{
    if (m_filtering)
        return;
    const QString clean = FiltrMnozstvi(m_mnozstvi->text());
    if (clean != m_mnozstvi->text()) {
        // setText() sends textChanged and enters this method again; the flag makes that inner call
        // return at once, so Refres() runs once, on the filtered text.
        m_filtering = true;
        m_mnozstvi->setText(clean);
        m_filtering = false;
    }
    m_mnozstvi->setCursorPosition(m_mnozstvi->text().size());
    Refres();
}

void FJednotky::Refres()
{
    const QString amount = m_mnozstvi->text();
    // Only the exact text "0" blanks the result here; another spelling of zero goes on to
    // VysledekPrevodu().
    if (amount.isEmpty() || amount == QLatin1String("0") || m_jednotka1->currentIndex() < 0
        || m_jednotka2->currentIndex() < 0) {
        m_vysledek->clear();
        return;
    }
    const QVector<Jednotka>& units = PoleJednotek();
    const int r1 = ZobrazJedn(m_jednotka1);
    const int r2 = ZobrazJedn(m_jednotka2);
    if (r1 >= units.size() || r2 >= units.size()) {
        m_vysledek->clear();
        return;
    }
    m_vysledek->setText(VysledekPrevodu(amount, units.at(r1).koeficient, units.at(r2).koeficient));
}

void FJednotky::NacteniHodnoty()
{
    const RozborVstupu r = RozborTextu(m_inZnak->text());
    // A text without an amount leaves the one already in the box.
    if (r.maMnozstvi)
        m_mnozstvi->setText(r.mnozstvi);
    if (!r.hledatJednotku || r.slovo.isEmpty())
        return;
    const int cislo = HledaniJednotky(r.slovo);
    // 0 leaves the chosen unit alone, while a negative number, or a positive one that no unit
    // carries, ends with index -1 and clears the choice.
    if (cislo == 0)
        return;
    int index = -1;
    if (cislo > 0) {
        const QVector<Jednotka>& units = PoleJednotek();
        for (int i = 0; i < units.size(); ++i) {
            // Numbers are compared as text, so 7 finds "7" but not "07".
            if (units.at(i).cislo == QString::number(cislo)) {
                index = i;
                break;
            }
        }
    }
    // setCurrentIndex() sends nothing when the index stays the same, so the handler is then called
    // directly. With index -1 it leaves the second box alone and Refres() clears the result.
    if (index == m_jednotka1->currentIndex())
        jednotka1Changed();
    else
        m_jednotka1->setCurrentIndex(index);
}
