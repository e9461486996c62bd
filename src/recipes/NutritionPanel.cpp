/*
 * Shows the nutrition worked out for a recipe and lets the user correct the food or weight of an
 * ingredient line. setRecipe() stores the input and refresh() computes m_vysledek, from which the
 * summary, the value grid and the line list are filled. Picking a line runs showLine(), which sets
 * m_row and fills the chooser through search(). apply() and dropChoice() change the stored choices
 * and then run refresh(), so the new figures come from a full recalculation. m_row is an index
 * into the current m_vysledek and has to be checked again whenever that result is replaced.
 */
#include "recipes/NutritionPanel.h"

#include "core/Language.h"
#include "core/NutritionStore.h"
#include "core/NutritionUpkeep.h"
#include "core/Region.h"
#include "recipes/ReadWidgets.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Vyziva;

namespace {
// A label with its text key; `colon` ends it with ":" (the localiser keeps that ending).
QLabel* label(QWidget* parent, const char* key, bool colon = false)
{
    auto* l = new QLabel(TextLokalizace(QString::fromLatin1(key)) + (colon ? QStringLiteral(":") : QString()), parent);
    NastavTag(l, QString::fromLatin1(key));
    return l;
}

// Weights under 10 g keep one decimal and larger ones none: 3.14 is rounded to 3.1, 12.4 to 12.
QString grams(double g)
{
    return Region::formatNumber(Region::roundHalfEven(g, g < 10 ? 1 : 0)) + QStringLiteral(" g");
}

// What the list shows for a line's food.
QString foodText(const Tabulka& table, const Radek& r)
{
    // The asterisk marks a line with r.volba set, the same flag that enables the drop button in
    // showLine(). Stav::Zadny ends in an empty string, but refresh() skips such lines before
    // asking for their text.
    switch (r.stav) {
    case Stav::Zapocten:
        return table.nazevPotraviny(r.ndb) + (r.volba ? QStringLiteral(" *") : QString());
    case Stav::NicNepocita:
        return TextLokalizace(QStringLiteral("NV019"));
    case Stav::BezHmotnosti:
        return table.nazevPotraviny(r.ndb) + QStringLiteral(" – ") + TextLokalizace(QStringLiteral("NV020"));
    case Stav::Nenalezen:
        return TextLokalizace(QStringLiteral("NV018"));
    case Stav::Zadny:
        break;
    }
    return QString();
}
}

NutritionPanel::NutritionPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FNutricniHodnoty"));
    setFrameShape(QFrame::StyledPanel);

    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(QStringLiteral("FBNutricniHodnoty"));
    m_toggle->setText(TextLokalizace(QStringLiteral("NV001")));
    m_toggle->setCheckable(true);
    m_toggle->setAutoRaise(true);
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setArrowType(Qt::RightArrow);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("FLNutricniSouhrn"));

    m_details = new QWidget(this);
    m_details->setObjectName(QStringLiteral("FNutricniPodrobnosti"));

    // The values: per serving and per 100 g.
    auto* values = new QGridLayout;
    values->setHorizontalSpacing(14);
    values->setVerticalSpacing(2);
    m_perServing = label(m_details, "NV002");
    m_perServing->setObjectName(QStringLiteral("FLNutricniNaPorci"));
    values->addWidget(m_perServing, 0, 1, Qt::AlignRight);
    values->addWidget(label(m_details, "NV003"), 0, 2, Qt::AlignRight);
    // The keys must stand in the order of Slozka, because refresh() casts the same row index to
    // Slozka. Row 0 is the energy. A component added to the enum needs a key here too, as array
    // entries without an initialiser are null pointers.
    const char* names[PocetSlozek] = {"NV004", "NV005", "NV006", "NV007", "NV008", "NV009", "NV014", "NV015"};
    for (int i = 0; i < PocetSlozek; ++i) {
        QLabel* name = label(m_details, names[i]);
        if (i == NasyceneTuky || i == Cukry)
            name->setIndent(12);
        values->addWidget(name, i + 1, 0);
        for (int c = 0; c < 2; ++c) {
            m_values[i][c] = new QLabel(m_details);
            m_values[i][c]->setObjectName(QStringLiteral("FLNutricni%1_%2").arg(i).arg(c));
            values->addWidget(m_values[i][c], i + 1, c + 1, Qt::AlignRight);
        }
    }
    // The empty row below the last component takes the spare height, so the value rows stay
    // together at the top.
    values->setRowStretch(PocetSlozek + 1, 1);

    m_lines = new QTreeWidget(m_details);
    m_lines->setObjectName(QStringLiteral("FNutricniRadky"));
    m_lines->setRootIsDecorated(false);
    m_lines->setUniformRowHeights(true);
    m_lines->setColumnCount(3);
    m_lines->setHeaderLabels({TextLokalizace(QStringLiteral("NV016")), TextLokalizace(QStringLiteral("NV017")),
                              TextLokalizace(QStringLiteral("NV021"))});
    m_lines->header()->setStretchLastSection(false);
    m_lines->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_lines->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_lines->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    // The chooser for the line picked in the list.
    m_lineLabel = new QLabel(m_details);
    m_lineLabel->setObjectName(QStringLiteral("FLNutricniRadek"));
    m_search = new QLineEdit(m_details);
    m_search->setObjectName(QStringLiteral("FNutricniHledani"));
    m_search->setPlaceholderText(TextLokalizace(QStringLiteral("NV022")));
    m_found = new QListWidget(m_details);
    m_found->setObjectName(QStringLiteral("FNutricniNalezy"));
    m_grams = new QLineEdit(m_details);
    m_grams->setObjectName(QStringLiteral("FNutricniGramy"));
    m_grams->setFixedWidth(80);
    m_grams->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_apply = tlacitko(m_details, "FBNutricniPouzit", "NV024;NV026", QStringLiteral("Použít"), "Ulozit");
    m_drop = tlacitko(m_details, "FBNutricniZrusit", "NV025", QStringLiteral("Zrušit volbu"), "Vymazat");
    // The localised captions replace the design texts that tlacitko() was given.
    m_apply->setCaption(TextLokalizace(QStringLiteral("NV024")));
    m_apply->setToolTip(TextLokalizace(QStringLiteral("NV026")));
    m_drop->setCaption(TextLokalizace(QStringLiteral("NV025")));

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(6);
    searchRow->addWidget(label(m_details, "NV022", true));
    searchRow->addWidget(m_search, 1);
    searchRow->addSpacing(8);
    searchRow->addWidget(label(m_details, "NV023", true));
    searchRow->addWidget(m_grams);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_apply);
    buttons->addWidget(m_drop);
    buttons->addStretch(1);
    auto* pickRow = new QHBoxLayout;
    pickRow->addWidget(m_found, 1);
    pickRow->addLayout(buttons);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(m_lines, 3);
    right->addWidget(m_lineLabel);
    right->addLayout(searchRow);
    right->addLayout(pickRow, 2);
    auto* details = new QHBoxLayout(m_details);
    details->setContentsMargins(4, 0, 4, 4);
    details->addLayout(values);
    details->addSpacing(12);
    details->addLayout(right, 1);
    m_details->setMinimumHeight(260);
    // The closed state matches the unchecked button and its right arrow; from here on
    // setExpanded() changes the three together.
    m_details->setVisible(false);

    auto* head = new QHBoxLayout;
    head->addWidget(m_toggle);
    head->addWidget(m_summary, 1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 2, 4, 2);
    main->setSpacing(4);
    main->addLayout(head);
    main->addWidget(m_details, 1);

    connect(m_toggle, &QToolButton::toggled, this, [this](bool open) { setExpanded(open); });
    // The item carries its index into m_vysledek.radky, which can differ from its position in the
    // list. With no current item, -1 empties the chooser.
    connect(m_lines, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { showLine(item ? item->data(0, Qt::UserRole).toInt() : -1); });
    // textEdited comes from the user's typing and not from setText(), so showLine() can fill the
    // box without starting a search through this connection.
    connect(m_search, &QLineEdit::textEdited, this, [this] { search(); });
    connect(m_apply, &QAbstractButton::clicked, this, [this] { apply(); });
    connect(m_drop, &QAbstractButton::clicked, this, [this] { dropChoice(); });
    // Puts the chooser into its disabled state until a line is picked.
    showLine(-1);
}

void NutritionPanel::setRecipe(const QString& suroviny, int porce)
{
    m_suroviny = suroviny;
    m_porce = porce;
    refresh();
}

void NutritionPanel::setExpanded(bool open)
{
    // setChecked() emits toggled, whose connection calls this method again. That inner call finds
    // the states equal, so the recursion ends there.
    if (m_toggle->isChecked() != open)
        m_toggle->setChecked(open);
    m_toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    m_details->setVisible(open);
    // Open, the panel shares the window's height with the recipe texts.
    if (auto* box = parentWidget() ? qobject_cast<QBoxLayout*>(parentWidget()->layout()) : nullptr)
        box->setStretchFactor(this, open ? 1 : 0);
    // The window grows, within the screen, to give the opened panel room.
    if (QWidget* w = window(); open && w != this && w->isVisible()) {
        // The window grows by what the details lack of their minimum height: a window of 600 with
        // details at 100 and a minimum of 260 needs 760. If they already have their minimum, need
        // is not above the present height and nothing is resized.
        const int need = w->height() + m_details->minimumHeight() - m_details->height();
        const QScreen* screen = w->screen();
        // resize() takes the height without the window frame, so the frame's share is taken off
        // the screen's: 1040 available, with a frame height of 640 around 600, leaves 1000.
        // Without a screen there is no limit.
        const int room = screen ? screen->availableGeometry().height() - (w->frameGeometry().height() - w->height()) : need;
        if (need > w->height())
            w->resize(w->width(), std::min(need, room));
    }
}

bool NutritionPanel::expanded() const
{
    return m_toggle->isChecked();
}

void NutritionPanel::refresh()
{
    const Tabulka& table = TabulkaHlavnihoSpojeni();
    m_vysledek = Spocitat(table, m_suroviny, m_porce);
    const Vysledek& v = m_vysledek;
    const double kcal = v.naPorci(Energie);
    // With no ingredients counted the summary stays blank instead of showing an energy of zero.
    m_summary->setText(v.surovin == 0 ? QString()
                                      : TextLokalizace(QStringLiteral("NV002")) + QStringLiteral(": ")
                                            + TextEnergie(kcal, v.nezapocteno));
    // A lower bound says so once, over its column.
    m_perServing->setText(TextLokalizace(QStringLiteral("NV002"))
                          + (v.neuplny() ? QStringLiteral(", ") + TextLokalizace(QStringLiteral("NV027")) : QString()));
    // Column 0 is per serving and column 1 per 100 g, as laid out in the constructor. Energy has
    // its own formatter, so the loop over the gram values starts at 1.
    for (int c = 0; c < 2; ++c) {
        const auto value = [&](Slozka s) { return c == 0 ? v.naPorci(s) : v.na100g(s); };
        m_values[0][c]->setText(TextKjKcal(value(Energie)));
        for (int i = 1; i < PocetSlozek; ++i)
            m_values[i][c]->setText(grams(value(static_cast<Slozka>(i))));
    }

    // Rebuilding the list can change the current item and so, through showLine(), m_row; the row
    // is therefore saved first. It is kept by index, not by wording: after another recipe is set,
    // the line at the same index is selected, if it is listed.
    const int keep = m_row;
    m_lines->clear();
    QTreeWidgetItem* current = nullptr;
    const QColor missing(0xB0, 0x20, 0x20);
    for (int i = 0; i < v.radky.size(); ++i) {
        const Radek& r = v.radky[i];
        if (r.stav == Stav::Zadny)
            continue;
        // The weight column is filled for a counted line, even at 0 g, and for another line that
        // has a weight above 0; otherwise it stays blank.
        auto* item = new QTreeWidgetItem(m_lines, {r.text.trimmed(), foodText(table, r),
                                                   r.stav == Stav::Zapocten || r.gramy > 0 ? grams(r.gramy) : QString()});
        // Skipped lines make list positions and radky indexes drift apart, so the item stores its
        // index.
        item->setData(0, Qt::UserRole, i);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        if (!r.zapocitano()) {
            QFont bold = item->font(1);
            bold.setBold(true);
            item->setFont(1, bold);
            for (int c = 0; c < 3; ++c)
                item->setForeground(c, missing);
        } else if (r.stav == Stav::NicNepocita) {
            // This is reached only when zapocitano() is true, so a line that counts for nothing on
            // purpose is greyed in its food column rather than marked as missing.
            item->setForeground(1, palette().color(QPalette::Disabled, QPalette::Text));
        }
        if (i == keep)
            current = item;
    }
    m_lines->setCurrentItem(current);
    // Called directly as well, because setCurrentItem() sends no signal when the current item
    // stays the same, for instance null. The chooser has to be refilled from the new result in
    // either case.
    showLine(current ? keep : -1);
}

void NutritionPanel::showLine(int row)
{
    // Any index outside the current result, including -1, becomes "no line chosen". The code below
    // can then use m_row as an index whenever it is not negative.
    m_row = row >= 0 && row < m_vysledek.radky.size() ? row : -1;
    const bool on = m_row >= 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_search, m_found, m_grams, m_apply})
        w->setEnabled(on);
    // The test of `on` must come first: it keeps radky from being read at -1.
    m_drop->setEnabled(on && m_vysledek.radky[m_row].volba);
    if (!on) {
        m_lineLabel->setText(TextLokalizace(QStringLiteral("NV028")));
        m_search->clear();
        m_found->clear();
        m_grams->clear();
        return;
    }
    const Radek& r = m_vysledek.radky[m_row];
    m_lineLabel->setText(QStringLiteral("„") + r.text.trimmed() + QStringLiteral("“"));
    m_search->setText(r.zneniPotraviny);
    // The weight is shown rounded to one decimal, and apply() has to allow for that when it
    // compares the box with r.gramy.
    m_grams->setText(r.stav == Stav::Zapocten ? Region::formatNumber(Region::roundHalfEven(r.gramy, 1)) : QString());
    search();
}

void NutritionPanel::search()
{
    const Tabulka& table = TabulkaHlavnihoSpojeni();
    m_found->clear();
    // The line's present food is preselected if the search finds it, so that pressing apply
    // without another pick keeps that food. Without a line, 0 stands for no food.
    const int chosen = m_row >= 0 ? m_vysledek.radky[m_row].ndb : 0;
    for (int ndb : table.hledat(m_search->text(), 60)) {
        const Potravina* p = table.potravina(ndb);
        // The Czech name leads, with the other name in brackets; a food without a Czech name shows
        // the other one alone.
        const QString text = p->cesky.isEmpty() ? p->nazev : p->cesky + QStringLiteral(" (") + p->nazev + QLatin1Char(')');
        auto* item = new QListWidgetItem(text, m_found);
        item->setData(Qt::UserRole, ndb);
        if (ndb == chosen)
            m_found->setCurrentItem(item);
    }
}

void NutritionPanel::apply()
{
    if (m_row < 0)
        return;
    const Radek r = m_vysledek.radky[m_row];
    const int ndb = m_found->currentItem() ? m_found->currentItem()->data(Qt::UserRole).toInt() : 0;
    bool typed = false;
    const double g = Region::toNumber(m_grams->text().trimmed(), 0.0, &typed);
    // A weight counts as the user's own unless it is just the prefilled one. For a counted line
    // without a choice, 33.333 g is shown as 33.3; the difference of 0.033 is below 0.05, so only
    // the food is saved. Once the line has a choice, any number from 0 up is saved as a weight.
    const bool ownWeight = typed && g >= 0 && !(r.stav == Stav::Zapocten && std::abs(g - r.gramy) < 0.05 && !r.volba);
    bool ok = true;
    // With an amount of 3 and 90 g typed, 30 g is stored under r.zneni, together with the picked
    // food or 0. An amount of 0 stores the typed weight undivided. A food alone goes under
    // r.zneniPotraviny with -1, which no typed weight can be, since those start at 0.
    if (ownWeight) // the weight of one of the line's amount: "3 hrsti" takes three times that of "1 hrst"
        ok = UlozitVolbuHlavnihoSpojeni(r.zneni, {ndb, r.mnozstvi > 0 ? g / r.mnozstvi : g});
    else if (ndb > 0)
        ok = UlozitVolbuHlavnihoSpojeni(r.zneniPotraviny, {ndb, -1});
    // ok is still true when neither branch ran, and the refresh then just restores the shown
    // values. After a failed save the user's entries stay in the boxes.
    if (ok)
        refresh();
}

void NutritionPanel::dropChoice()
{
    if (m_row < 0)
        return;
    const Radek r = m_vysledek.radky[m_row];
    // apply() may have stored a choice under either wording, so both are overwritten with an empty
    // one; clearing one alone could leave the other in force.
    UlozitVolbuHlavnihoSpojeni(r.zneni, Volba{});
    UlozitVolbuHlavnihoSpojeni(r.zneniPotraviny, Volba{});
    refresh();
}
