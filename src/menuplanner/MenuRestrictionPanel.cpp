/*
 * Edits one course's restrictions and moves them between the widgets and UlozisteOmezeni.
 * inicializace and NaplneniKategoriiMenu fill the lists first; obnoveni then shows what is stored
 * for the course, and ulozeni writes the state back. A restriction with a switch box is stored
 * only while its switch is ticked, and an empty stored field stands for a switch that is off.
 * PovoleniOmezeni enables the marked inputs by mode and switch. The event filter corrects times
 * and checks dates when a box is left, and zmenaFokusu tells listeners that the focus has moved.
 */
#include "menuplanner/MenuRestrictionPanel.h"

#include "core/Dialogs.h"
#include "toolkit/RangeRow.h"
#include "toolkit/CheckList.h"
#include "toolkit/Localisation.h"

#include <QCheckBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The inputs the mode switch enables and disables together carry this mark.
const char* kDataMember = "DataMember";
const QString kFop = QStringLiteral("FOP");
// Rows a list shows when it opens.
constexpr int kRadkuKategorii = 9;
constexpr int kRadkuHodnot = 4;

template <class W>
W* oznacit(W* w)
{
    // An input without this mark would stay enabled in the other modes, as PovoleniOmezeni goes by
    // it.
    w->setProperty(kDataMember, kFop);
    return w;
}

QLabel* popisek(const QString& design, const QString& tag, QWidget* parent)
{
    // Captions are marked too, so they grey out with their inputs.
    auto* l = oznacit(new QLabel(design, parent));
    NastavTag(l, tag);
    return l;
}

QLineEdit* pole(const QString& name, int maxLength, QWidget* parent)
{
    auto* t = oznacit(new QLineEdit(parent));
    t->setObjectName(name);
    if (maxLength > 0)
        t->setMaxLength(maxLength);
    return t;
}

QCheckBox* zaskrtavatko(const QString& name, QWidget* parent)
{
    auto* c = oznacit(new QCheckBox(parent));
    c->setObjectName(name);
    c->setAutoFillBackground(true);
    return c;
}

bool zaskrtnuto(const QCheckBox* c)
{
    // A grey box counts as ticked; only a clear one is off.
    return c->checkState() != Qt::Unchecked;
}

void nastavitBezSignalu(QCheckBox* c, Qt::CheckState state)
{
    const QSignalBlocker quiet(c);
    c->setCheckState(state);
}
}

PanelOmezeniMenu::PanelOmezeniMenu(QWidget* parent) : QWidget(parent)
{
    build();
}

void PanelOmezeniMenu::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);

    m_rezimy = new QGroupBox(QStringLiteral("_Způsob"), this);
    m_rezimy->setObjectName(QStringLiteral("FFGenerovani"));
    NastavTag(m_rezimy, QStringLiteral("ME006"));
    auto* modes = new QHBoxLayout(m_rezimy);
    modes->setSpacing(18);
    const struct {
        QRadioButton** button;
        const char* name;
        const char* key;
        const char* design;
    } options[] = {{&m_dleOmezeni, "FDleOmezeni", "ME007", "_Podle omezení"},
                   {&m_nahodne, "FNahodne", "ME008", "_Náhodně"},
                   {&m_zadne, "FZadne", "ME014", "_Žádný"}};
    for (const auto& o : options) {
        *o.button = new QRadioButton(QString::fromUtf8(o.design), m_rezimy);
        (*o.button)->setObjectName(QString::fromLatin1(o.name));
        NastavTag(*o.button, QString::fromLatin1(o.key));
        modes->addWidget(*o.button);
        // clicked does not follow from setChecked, so obnoveni calls PovoleniOmezeni itself after
        // choosing a mode.
        connect(*o.button, &QRadioButton::clicked, this, &PanelOmezeniMenu::PovoleniOmezeni);
    }
    modes->addStretch(1);
    m_nahodne->setChecked(true);
    outer->addWidget(m_rezimy);

    m_omezeni = new QGroupBox(QStringLiteral("_Omezení"), this);
    m_omezeni->setObjectName(QStringLiteral("FOP"));
    NastavTag(m_omezeni, QStringLiteral("ME009"));
    auto* grid = new QGridLayout(m_omezeni);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(1, 18);
    grid->setColumnMinimumWidth(2, 300);
    grid->setColumnStretch(2, 1);
    outer->addWidget(m_omezeni, 1);

    int row = 0;
    // The row number is shared by reference, so the order of the calls is the order on screen. A
    // null check leaves the middle column empty for a restriction without a switch.
    auto addRow = [&](const QString& design, const QString& key, QWidget* check, QWidget* field) {
        grid->addWidget(popisek(design, key, m_omezeni), row, 0);
        if (check)
            grid->addWidget(check, row, 1);
        // A check box is only as wide as its box, so that a click beside it does nothing.
        grid->addWidget(field, row, 2, qobject_cast<QCheckBox*>(field) ? Qt::AlignLeft : Qt::Alignment());
        ++row;
    };
    // The labels inside a range row are made through popisek, which gives them the mark that greys
    // them out.
    auto rangeRow = [&](QLineEdit* from, QLineEdit* to, int width, const QString& unitKey) {
        return RadekOdDo(m_omezeni, from, to, width, unitKey,
                         [](const QString& design, const QString& tag, QWidget* parent) {
                             return popisek(design, tag, parent);
                         });
    };

    m_cKategorie = zaskrtavatko(QStringLiteral("FCKategorie"), m_omezeni);
    // Holds only the list's place in the grid. The list itself is made last, as a child of the
    // group box, which puts it above the inputs it covers when open.
    auto* placeKategorie = new QWidget(m_omezeni);
    addRow(QStringLiteral("_Kategorie"), QStringLiteral("91402"), m_cKategorie, placeKategorie);
    m_suroviny = pole(QStringLiteral("FTSuroviny"), 100, m_omezeni);
    addRow(QStringLiteral("_Suroviny"), QStringLiteral("91406"), nullptr, m_suroviny);
    m_zSuroviny = pole(QStringLiteral("FTZSuroviny"), 100, m_omezeni);
    addRow(QStringLiteral("_Vyloučené suroviny"), QStringLiteral("91436"), nullptr, m_zSuroviny);

    // Nine digits at most, so the largest entry, 999999999, still fits a 32-bit int.
    m_casOd = pole(QStringLiteral("FTCasovaNarocnostOd"), 9, m_omezeni);
    m_casDo = pole(QStringLiteral("FTCasovaNarocnostDo"), 9, m_omezeni);
    for (QLineEdit* t : {m_casOd, m_casDo}) {
        // Digits only, as the time boxes take whole minutes.
        t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), t));
        t->setAlignment(Qt::AlignRight);
    }
    m_casOd->setText(QString::number(kCasOdMenu));
    m_casDo->setText(QString::number(kCasDoMenu));
    addRow(QStringLiteral("_Doba přípravy"), QStringLiteral("91403"), nullptr,
           rangeRow(m_casOd, m_casDo, 64, QStringLiteral("91404")));

    m_cNarocnost = zaskrtavatko(QStringLiteral("FCNarocnost"), m_omezeni);
    auto* placeNarocnost = new QWidget(m_omezeni);
    addRow(QStringLiteral("_Náročnost"), QStringLiteral("91405"), m_cNarocnost, placeNarocnost);
    m_cHodnoceni = zaskrtavatko(QStringLiteral("FCHodnoceni"), m_omezeni);
    auto* placeHodnoceni = new QWidget(m_omezeni);
    addRow(QStringLiteral("_Hodnocení"), QStringLiteral("91410"), m_cHodnoceni, placeHodnoceni);

    m_cVyzkouseno = zaskrtavatko(QStringLiteral("FCVyzkouseno"), m_omezeni);
    m_cVyzkousenoHod = zaskrtavatko(QStringLiteral("FCVyzkousenoHod"), m_omezeni);
    addRow(QStringLiteral("_Vyzkoušeno"), QStringLiteral("91435"), m_cVyzkouseno, m_cVyzkousenoHod);

    m_datumOd = pole(QStringLiteral("FTDatumOd"), 0, m_omezeni);
    m_datumDo = pole(QStringLiteral("FTDatumDo"), 0, m_omezeni);
    NastavTag(m_datumOd, QStringLiteral("91449"));
    NastavTag(m_datumDo, QStringLiteral("91449"));
    const int dateWidth = fontMetrics().horizontalAdvance(QStringLiteral("30.12.88888")) + 14;
    addRow(QStringLiteral("_Přidáno"), QStringLiteral("91449"), nullptr,
           rangeRow(m_datumOd, m_datumDo, dateWidth, QString()));

    m_poznamka = pole(QStringLiteral("FTPoznamka"), 100, m_omezeni);
    addRow(QStringLiteral("_Poznámka"), QStringLiteral("91445"), nullptr, m_poznamka);
    grid->setRowStretch(row, 1);

    // The lists float over the rows below their place when they open.
    m_kategorie = oznacit(new CheckList(placeKategorie, kRadkuKategorii, m_omezeni));
    m_kategorie->setObjectName(QStringLiteral("FTKategorie"));
    m_narocnost = oznacit(new CheckList(placeNarocnost, kRadkuHodnot, m_omezeni));
    m_narocnost->setObjectName(QStringLiteral("FTNarocnost"));
    m_hodnoceni = oznacit(new CheckList(placeHodnoceni, kRadkuHodnot, m_omezeni));
    m_hodnoceni->setObjectName(QStringLiteral("FTHodnoceni"));
    // Grey means that it does not matter whether a recipe was tried; the box stays so until its
    // switch is ticked.
    m_cVyzkousenoHod->setTristate(true);
    m_cVyzkousenoHod->setCheckState(Qt::PartiallyChecked);
    m_cVyzkousenoHod->setEnabled(false);

    // For these boxes the filter checks times and dates on leaving, holds back Alt with a letter
    // and fills in today's date on T.
    for (QLineEdit* t : {m_suroviny, m_zSuroviny, m_casOd, m_casDo, m_datumOd, m_datumDo, m_poznamka})
        t->installEventFilter(this);
    for (QCheckBox* c : {m_cKategorie, m_cNarocnost, m_cHodnoceni, m_cVyzkouseno, m_cVyzkousenoHod})
        c->installEventFilter(this);
    // A message already shown for a refused date is about the text it refused.
    for (QLineEdit* t : {m_datumOd, m_datumDo})
        connect(t, &QLineEdit::textChanged, this, [this, t] {
            if (m_odmitnuteDatum == t)
                m_odmitnuteDatum = nullptr;
        });

    connect(m_cKategorie, &QCheckBox::clicked, this, &PanelOmezeniMenu::prepnutiKategorii);
    connect(m_cNarocnost, &QCheckBox::clicked, this, [this] { prepnutiSeznamu(m_cNarocnost, m_narocnost); });
    connect(m_cHodnoceni, &QCheckBox::clicked, this, [this] { prepnutiSeznamu(m_cHodnoceni, m_hodnoceni); });
    connect(m_cVyzkouseno, &QCheckBox::clicked, this, &PanelOmezeniMenu::prepnutiVyzkouseno);
    // itemChanged also comes from changes made by code, so bulk ticking of this list blocks its
    // signals first.
    connect(m_kategorie, &QListWidget::itemChanged, this, &PanelOmezeniMenu::zmenaKategorie);
    for (CheckList* list : {m_kategorie, m_narocnost, m_hodnoceni}) {
        // Giving a list the focus is what opens it; prepnutiSeznamu relies on this.
        connect(list, &CheckList::focusIn, this, [this, list] {
            list->setOpen(true);
            emit zmenaFokusu();
        });
        connect(list, &CheckList::focusOut, this, [this, list] {
            // The category list closes alone; the others close every list.
            if (list == m_kategorie)
                list->setOpen(false);
            else
                SbaleniSeznamu();
            emit zmenaFokusu();
        });
    }
}

// To be called before obnoveni, which ticks items that exist and adds none. Both lists start fully
// ticked.
void PanelOmezeniMenu::inicializace()
{
    m_narocnost->setItems(PolozkyNarocnostiMenu());
    m_hodnoceni->setItems(PolozkyHodnoceniMenu());
    for (CheckList* list : {m_narocnost, m_hodnoceni}) {
        for (int i = 0; i < list->count(); ++i)
            list->setChecked(i, true);
        list->setCurrentItem(nullptr);
    }
}

// Fills the list for a course and must come before obnoveni for the same course, which only ticks
// items already there. A course out of range gives an empty list.
void PanelOmezeniMenu::NaplneniKategoriiMenu(int chod)
{
    // Without this each tick would run zmenaKategorie.
    const QSignalBlocker quiet(m_kategorie);
    m_kategorie->setItems(chod >= 0 && chod < kPocetChodu ? PolozkyKategoriiChodu(chod) : QStringList());
    for (int i = 0; i < m_kategorie->count(); ++i)
        m_kategorie->setChecked(i, true);
    m_kategorie->setCurrentItem(nullptr);
    m_kategorie->viewport()->update();
}

void PanelOmezeniMenu::zruseniVyberu()
{
    for (CheckList* list : {m_kategorie, m_narocnost, m_hodnoceni}) {
        const QSignalBlocker quiet(list);
        for (int i = 0; i < list->count(); ++i)
            list->setChecked(i, false);
        list->viewport()->update();
    }
}

void PanelOmezeniMenu::obnoveni(UlozisteOmezeni& omezeni, int chod)
{
    // Comes first, so that the reads below already find the defaults.
    omezeni.doplneniVychozich(chod);

    // Categories: exactly the stored ones ticked.
    const QStringList categories = omezeni.seznam(chod, Omezeni::Kategorie);
    nastavitBezSignalu(m_cKategorie, categories.isEmpty() ? Qt::Unchecked : Qt::Checked);
    {
        // Keeps zmenaKategorie from reacting to these ticks, so that the stored set is shown as it
        // is.
        const QSignalBlocker quiet(m_kategorie);
        for (int i = 0; i < m_kategorie->count(); ++i) {
            bool stored = false;
            for (const QString& n : categories)
                stored = stored || PolozkaJeKategorie(m_kategorie->item(i)->text(), n);
            // Writes false as well, which clears ticks left from the course shown before.
            m_kategorie->setChecked(i, stored);
        }
    }

    m_suroviny->setText(omezeni.pole(chod, Omezeni::Suroviny));
    m_zSuroviny->setText(omezeni.pole(chod, Omezeni::ZakazaneSuroviny));
    m_casOd->setText(omezeni.pole(chod, Omezeni::CasOd));
    m_casDo->setText(omezeni.pole(chod, Omezeni::CasDo));
    m_datumOd->setText(omezeni.pole(chod, Omezeni::DatumOd));
    m_datumDo->setText(omezeni.pole(chod, Omezeni::DatumDo));

    const struct {
        QCheckBox* box;
        CheckList* list;
        Omezeni field;
    } values[] = {{m_cNarocnost, m_narocnost, Omezeni::Narocnosti}, {m_cHodnoceni, m_hodnoceni, Omezeni::Hodnoceni}};
    // Stored digits 1 and 3 tick the difficulty items whose text begins with 1 or 3, but the
    // rating items in places 1 and 3, counted from 0. One character is compared, so a difficulty
    // number must stay below ten.
    for (const auto& v : values) {
        const QStringList stored = omezeni.seznam(chod, v.field);
        nastavitBezSignalu(v.box, stored.isEmpty() ? Qt::Unchecked : Qt::Checked);
        const QSignalBlocker quiet(v.list);
        for (int i = 0; i < v.list->count(); ++i) {
            // Difficulty items begin with their digit; a rating item's digit is its place.
            const QString digit = v.list == m_narocnost ? v.list->item(i)->text().left(1) : QString::number(i);
            v.list->setChecked(i, stored.contains(digit));
        }
        v.list->viewport()->update();
    }

    const QString& tried = omezeni.pole(chod, Omezeni::Vyzkouseno);
    nastavitBezSignalu(m_cVyzkouseno, tried.isEmpty() ? Qt::Unchecked : Qt::Checked);
    // Has to run before the stored value is written, since it sets the value box to ticked or
    // grey. A stored 0 then clears the box, and an empty field leaves it grey.
    prepnutiVyzkouseno();
    if (!tried.isEmpty())
        m_cVyzkousenoHod->setCheckState(tried == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);

    QRadioButton* mode = omezeni.rezim(chod) == RezimChodu::DleOmezeni ? m_dleOmezeni
                         : omezeni.rezim(chod) == RezimChodu::Nahodne  ? m_nahodne
                                                                       : m_zadne;
    mode->setChecked(true);
    mode->setFocus(Qt::OtherFocusReason);
    // Sets the enabled state after the switches are restored, as it reads them.
    PovoleniOmezeni();

    m_poznamka->setText(omezeni.pole(chod, Omezeni::Poznamka));
    // An empty field takes the exclusions from the settings, so a box the user cleared is filled
    // again on the next restore.
    if (m_zSuroviny->text().isEmpty())
        m_zSuroviny->setText(ZakazaneSurovinyNastaveni());
    m_odmitnuteDatum = nullptr;
}

void PanelOmezeniMenu::ulozeni(UlozisteOmezeni& omezeni, int chod) const
{
    // Emptying first matters: a restriction whose switch is off is not written below, and its
    // field must not keep the old value.
    omezeni.vyprazdneniChodu(chod);
    omezeni.nastaveniRezimu(chod, rezim());
    if (zaskrtnuto(m_cKategorie))
        omezeni.nastaveniSeznamu(chod, Omezeni::Kategorie, CislaKategorii(m_kategorie->checkedTexts()));
    omezeni.pole(chod, Omezeni::Suroviny) = m_suroviny->text();
    omezeni.pole(chod, Omezeni::ZakazaneSuroviny) = m_zSuroviny->text();
    omezeni.pole(chod, Omezeni::CasOd) = m_casOd->text();
    omezeni.pole(chod, Omezeni::CasDo) = m_casDo->text();
    // Dates are stored as typed, without a check; chybneDatum finds a box whose text does not read
    // as a date.
    omezeni.pole(chod, Omezeni::DatumOd) = m_datumOd->text();
    omezeni.pole(chod, Omezeni::DatumDo) = m_datumDo->text();
    if (zaskrtnuto(m_cNarocnost)) {
        QStringList digits;
        for (const QString& item : m_narocnost->checkedTexts())
            digits << item.left(1);
        omezeni.nastaveniSeznamu(chod, Omezeni::Narocnosti, digits);
    }
    if (zaskrtnuto(m_cHodnoceni)) {
        QStringList places;
        // A rating is stored by its place, so the order of the items is part of the stored format.
        for (int i = 0; i < m_hodnoceni->count(); ++i)
            if (m_hodnoceni->isChecked(i))
                places << QString::number(i);
        omezeni.nastaveniSeznamu(chod, Omezeni::Hodnoceni, places);
    }
    // Three states: nothing stored for no restriction, 1 for tried and 0 for not tried.
    if (zaskrtnuto(m_cVyzkouseno))
        omezeni.pole(chod, Omezeni::Vyzkouseno) = m_cVyzkousenoHod->checkState() == Qt::Checked ? QStringLiteral("1")
                                                                                                : QStringLiteral("0");
    omezeni.pole(chod, Omezeni::Poznamka) = m_poznamka->text();
}

RezimChodu PanelOmezeniMenu::rezim() const
{
    if (m_dleOmezeni->isChecked())
        return RezimChodu::DleOmezeni;
    if (m_zadne->isChecked())
        return RezimChodu::Zadne;
    return RezimChodu::Nahodne;
}

void PanelOmezeniMenu::PovoleniOmezeni()
{
    const bool on = m_dleOmezeni->isChecked();
    // The search goes through nested widgets too, so it reaches the boxes inside the range rows.
    for (QWidget* w : m_omezeni->findChildren<QWidget*>())
        if (w->property(kDataMember).toString() == kFop)
            w->setEnabled(on);
    // The loop has enabled the marked inputs regardless of their switches, so those under an
    // unticked switch are turned off again.
    if (on) {
        m_kategorie->setEnabled(zaskrtnuto(m_cKategorie));
        m_narocnost->setEnabled(zaskrtnuto(m_cNarocnost));
        m_hodnoceni->setEnabled(zaskrtnuto(m_cHodnoceni));
        m_cVyzkousenoHod->setEnabled(zaskrtnuto(m_cVyzkouseno));
    }
    for (CheckList* list : {m_kategorie, m_narocnost, m_hodnoceni})
        list->viewport()->update();
}

void PanelOmezeniMenu::SbaleniSeznamu()
{
    for (CheckList* list : {m_kategorie, m_narocnost, m_hodnoceni})
        list->setOpen(false);
}

void PanelOmezeniMenu::prepnutiSeznamu(QCheckBox* box, CheckList* list)
{
    const bool on = zaskrtnuto(box);
    list->setEnabled(on);
    // The focus comes after enabling, since a disabled widget cannot take it, and it also opens
    // the list.
    if (on)
        list->setFocus(Qt::OtherFocusReason);
    list->viewport()->update();
}

void PanelOmezeniMenu::prepnutiKategorii()
{
    // A partial choice made earlier is replaced. Unticking leaves the items as they are, and
    // ulozeni then skips them.
    if (zaskrtnuto(m_cKategorie)) {
        // Ticking the box takes every category of the course.
        const QSignalBlocker quiet(m_kategorie);
        for (int i = 0; i < m_kategorie->count(); ++i)
            m_kategorie->setChecked(i, true);
    }
    prepnutiSeznamu(m_cKategorie, m_kategorie);
}

void PanelOmezeniMenu::prepnutiVyzkouseno()
{
    const bool on = zaskrtnuto(m_cVyzkouseno);
    // The switch may be ticked in a mode that disables the restrictions; the value box then stays
    // disabled.
    m_cVyzkousenoHod->setEnabled(on && m_cVyzkouseno->isEnabled());
    // While the restriction is on the value box is ticked or clear, never grey.
    m_cVyzkousenoHod->setTristate(!on);
    m_cVyzkousenoHod->setCheckState(on ? Qt::Checked : Qt::PartiallyChecked);
    // The focus moves on only if the switch had it, so a restore started from elsewhere does not
    // pull it here.
    if (m_cVyzkousenoHod->isEnabled() && m_cVyzkouseno->hasFocus())
        m_cVyzkousenoHod->setFocus(Qt::OtherFocusReason);
}

void PanelOmezeniMenu::zmenaKategorie(QListWidgetItem* item)
{
    m_kategorie->tickHeading(item, RozsahNadpisu);
}

void PanelOmezeniMenu::opusteniCasu(QLineEdit* box)
{
    QString from = m_casOd->text();
    QString to = m_casDo->text();
    // Both texts go in because leaving one box may correct the other; the last argument says which
    // was left.
    UpravaCasuPriOpusteni(from, to, box == m_casOd);
    // setText moves the cursor and drops the undo history, so an unchanged text is left alone.
    if (from != m_casOd->text())
        m_casOd->setText(from);
    if (to != m_casDo->text())
        m_casDo->setText(to);
}

bool PanelOmezeniMenu::opusteniData(QLineEdit* box)
{
    QString text = box->text();
    if (UpravaDataPriOpusteni(text)) {
        if (text != box->text())
            box->setText(text);
        return true;
    }
    // With the mark cleared, leaving the box shows the message on each refusal.
    m_odmitnuteDatum = nullptr;
    odmitnutiData(box);
    return false;
}

QLineEdit* PanelOmezeniMenu::chybneDatum() const
{
    QDate d;
    for (QLineEdit* box : {m_datumOd, m_datumDo})
        if (!CteniDataMenu(box->text(), &d))
            return box;
    return nullptr;
}

void PanelOmezeniMenu::odmitnutiData(QLineEdit* box)
{
    // The mark makes a second refusal of the same unedited text silent: the first call shows the
    // message and sets it, the next clears it, and a third shows the message again.
    if (m_odmitnuteDatum != box) {
        m_odmitnuteDatum = box;
        Dialogs::message(TextNeplatnehoDataMenu(), Msg::OkOnly | Msg::Critical, TitulekNeplatnehoDataMenu(), window());
    } else {
        m_odmitnuteDatum = nullptr;
    }
    // The focus stays in the box.
    QPointer<QLineEdit> target(box);
    // Setting the focus inside the event that takes it away would be overridden, so it waits for
    // the event loop. By then the box may be hidden or destroyed, hence the guarded pointer and
    // the test.
    QTimer::singleShot(0, this, [target] {
        if (target && target->isVisible())
            target->setFocus(Qt::OtherFocusReason);
    });
}

bool PanelOmezeniMenu::eventFilter(QObject* watched, QEvent* e)
{
    // Null for a check box, so the tests against the text boxes fail for it.
    auto* box = qobject_cast<QLineEdit*>(watched);
    switch (e->type()) {
    case QEvent::FocusIn:
        // Sent later, so that receivers find the focus where it ends up.
        if (OpousteniPole(static_cast<QFocusEvent*>(e)))
            QTimer::singleShot(0, this, [this] { emit zmenaFokusu(); });
        break;
    case QEvent::FocusOut:
        if (!OpousteniPole(static_cast<QFocusEvent*>(e)))
            break;
        // Dates are checked only while the panel and its window are visible, so a focus loss while
        // either is hidden brings up no message.
        if (box == m_casOd || box == m_casDo)
            opusteniCasu(box);
        else if ((box == m_datumOd || box == m_datumDo) && isVisible() && window()->isVisible())
            opusteniData(box);
        QTimer::singleShot(0, this, [this] { emit zmenaFokusu(); });
        break;
    case QEvent::KeyPress:
        // Alt with a letter is a button's access key (handled on release): it types nothing.
        if (box && (static_cast<QKeyEvent*>(e)->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier
            && !static_cast<QKeyEvent*>(e)->text().isEmpty())
            return true;
        break;
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(e);
        // Works on release, when the typed letter has already reached the box; setText then
        // replaces the whole text, letter included. Shift and the keypad are allowed, Ctrl and Alt
        // are not.
        if ((box == m_datumOd || box == m_datumDo) && key->key() == Qt::Key_T
            && (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier)
            box->setText(TextDataMenu(QDate::currentDate()));
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}
