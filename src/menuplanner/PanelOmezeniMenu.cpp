/*
 * Moves one course's restrictions between the store and the inputs. The constructor builds the
 * mode buttons and the criteria form; inicializace then fills the two fixed lists and
 * NaplneniKategoriiMenu the category list of a course. Both must come before obnoveni, which only
 * ticks rows already there. ulozeni goes the opposite way and rewrites the course's record from
 * the inputs. PovoleniOmezeni keeps the inputs enabled in step with the mode, and the date methods
 * share m_odmitnuteDatum, the box whose text was last refused.
 */
#include "menuplanner/PanelOmezeniMenu.h"

#include "core/Dialogs.h"
#include "toolkit/CriteriaForm.h"
#include "toolkit/CheckList.h"
#include "toolkit/Localisation.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The inputs the mode switch enables and disables together carry this mark.
const char* kDataMember = "DataMember";
// PovoleniOmezeni switches just the widgets whose mark equals this text; the form receives the
// same text as look.mark.
const QString kFop = QStringLiteral("FOP");
// Rows a list shows when it opens.
constexpr int kRadkuKategorii = 9;

// A partly ticked box counts as ticked too.
bool zaskrtnuto(const QCheckBox* c)
{
    return c->checkState() != Qt::Unchecked;
}

// Used while restoring: the list ticks come from the store then, so nothing connected to the box
// may react to the change.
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
    // The common parent makes the three buttons exclude one another.
    for (const auto& o : options) {
        *o.button = new QRadioButton(QString::fromUtf8(o.design), m_rezimy);
        (*o.button)->setObjectName(QString::fromLatin1(o.name));
        NastavTag(*o.button, QString::fromLatin1(o.key));
        modes->addWidget(*o.button);
        // The clicked signal comes from the user's click and not from setChecked, so code that
        // sets a mode must call PovoleniOmezeni itself, as obnoveni does.
        connect(*o.button, &QRadioButton::clicked, this, &PanelOmezeniMenu::PovoleniOmezeni);
    }
    modes->addStretch(1);
    m_nahodne->setChecked(true);
    outer->addWidget(m_rezimy);

    m_omezeni = new QGroupBox(QStringLiteral("_Omezení"), this);
    m_omezeni->setObjectName(QStringLiteral("FOP"));
    NastavTag(m_omezeni, QStringLiteral("ME009"));
    outer->addWidget(m_omezeni, 1);

    CriteriaFormLook look;
    look.rows = {Criterion::Kategorie, Criterion::Suroviny,  Criterion::ZakazaneSuroviny, Criterion::Cas,
                 Criterion::Energie,   Criterion::Narocnost, Criterion::Hodnoceni,        Criterion::Vyzkouseno,
                 Criterion::Datum,     Criterion::Poznamka};
    look.verticalSpacing = 6;
    look.fieldMinimumWidth = 300;
    look.narrowCheckBoxes = true;
    look.noteLength = 100;
    look.categoryRows = kRadkuKategorii;
    look.mark = kFop;
    look.timeWidth = [](const QLineEdit*) { return 64; };
    // The sample is one digit longer than the longest d.M.yyyy date, which leaves some room in the
    // panel's current font.
    look.dateWidth = [this](const QLineEdit*) {
        return fontMetrics().horizontalAdvance(QStringLiteral("30.12.88888")) + 14;
    };
    // Lets the form find the rows that belong to a heading without knowing how headings are
    // written.
    look.headingRange = RozsahNadpisu;
    look.switchingTicksCategories = true;
    look.timeLeft = [this](QLineEdit* box) { opusteniCasu(box); };
    // A box can also lose the focus because the panel or its window is being hidden; its text is
    // then neither rewritten nor refused.
    look.dateLeft = [this](QLineEdit* box) {
        if (isVisible() && window()->isVisible())
            opusteniData(box);
    };
    // Worked out at each call, so the date is right even when the program runs past midnight.
    look.today = [] { return TextDataMenu(QDate::currentDate()); };
    m_form = new CriteriaForm(m_omezeni, look);
    m_form->casOd->setText(QString::number(kCasOdMenu));
    m_form->casDo->setText(QString::number(kCasDoMenu));

    // A message already shown for a refused date is about the text it refused.
    for (QLineEdit* t : {m_form->datumOd, m_form->datumDo})
        connect(t, &QLineEdit::textChanged, this, [this, t] {
            // Once the text has changed, a new refusal of this box shows the message again instead
            // of only returning the focus.
            if (m_odmitnuteDatum == t)
                m_odmitnuteDatum = nullptr;
        });
    connect(m_form, &CriteriaForm::focusChanged, this, &PanelOmezeniMenu::zmenaFokusu);
}

// Ticks every row as the starting state; obnoveni later replaces the ticks with the stored ones.
void PanelOmezeniMenu::inicializace()
{
    m_form->narocnost->setItems(PolozkyNarocnostiMenu());
    m_form->hodnoceni->setItems(PolozkyHodnoceniMenu());
    for (CheckList* list : {m_form->narocnost, m_form->hodnoceni}) {
        for (int i = 0; i < list->count(); ++i)
            list->setChecked(i, true);
        list->setCurrentItem(nullptr);
    }
}

// Replaces the rows, so ticks from the previous course are lost; save them with ulozeni first if
// they matter. A course out of range leaves the list empty.
void PanelOmezeniMenu::NaplneniKategoriiMenu(int chod)
{
    const QSignalBlocker quiet(m_form->kategorie);
    m_form->kategorie->setItems(chod >= 0 && chod < kPocetChodu ? PolozkyKategoriiChodu(chod) : QStringList());
    for (int i = 0; i < m_form->kategorie->count(); ++i)
        m_form->kategorie->setChecked(i, true);
    m_form->kategorie->setCurrentItem(nullptr);
    m_form->kategorie->viewport()->update();
}

// Clears the rows only: the boxes that switch the lists on and the store keep their state.
void PanelOmezeniMenu::zruseniVyberu()
{
    for (CheckList* list : {m_form->kategorie, m_form->narocnost, m_form->hodnoceni}) {
        const QSignalBlocker quiet(list);
        for (int i = 0; i < list->count(); ++i)
            list->setChecked(i, false);
        list->viewport()->update();
    }
}

// Shows a course's record in the inputs. The order matters: the switching boxes are set before
// PovoleniOmezeni, which reads them to decide which lists are enabled.
void PanelOmezeniMenu::obnoveni(UlozisteOmezeni& omezeni, int chod)
{
    // This writes to the store, so merely showing a course turns an empty mode into random and
    // fills in empty times.
    omezeni.doplneniVychozich(chod);

    // Categories: exactly the stored ones ticked.
    const QStringList categories = omezeni.seznam(chod, Omezeni::Kategorie);
    nastavitBezSignalu(m_form->cKategorie, categories.isEmpty() ? Qt::Unchecked : Qt::Checked);
    {
        const QSignalBlocker quiet(m_form->kategorie);
        for (int i = 0; i < m_form->kategorie->count(); ++i) {
            bool stored = false;
            // A row is ticked if it matches any stored number; a number that has no row in this
            // list ticks nothing.
            for (const QString& n : categories)
                stored = stored || PolozkaJeKategorie(m_form->kategorie->item(i)->text(), n);
            m_form->kategorie->setChecked(i, stored);
        }
    }

    m_form->suroviny->setText(omezeni.pole(chod, Omezeni::Suroviny));
    m_form->zakazaneSuroviny->setText(omezeni.pole(chod, Omezeni::ZakazaneSuroviny));
    m_form->casOd->setText(omezeni.pole(chod, Omezeni::CasOd));
    m_form->casDo->setText(omezeni.pole(chod, Omezeni::CasDo));
    m_form->energieOd->setText(omezeni.pole(chod, Omezeni::EnergieOd));
    m_form->energieDo->setText(omezeni.pole(chod, Omezeni::EnergieDo));
    m_form->datumOd->setText(omezeni.pole(chod, Omezeni::DatumOd));
    m_form->datumDo->setText(omezeni.pole(chod, Omezeni::DatumDo));

    const struct {
        QCheckBox* box;
        CheckList* list;
        Omezeni field;
    } values[] = {{m_form->cNarocnost, m_form->narocnost, Omezeni::Narocnosti},
                  {m_form->cHodnoceni, m_form->hodnoceni, Omezeni::Hodnoceni}};
    for (const auto& v : values) {
        const QStringList stored = omezeni.seznam(chod, v.field);
        // The box isn't stored by itself: it is ticked exactly when the list field holds
        // something.
        nastavitBezSignalu(v.box, stored.isEmpty() ? Qt::Unchecked : Qt::Checked);
        const QSignalBlocker quiet(v.list);
        for (int i = 0; i < v.list->count(); ++i) {
            // Difficulty items begin with their digit; a rating item's digit is its place.
            const QString digit = v.list == m_form->narocnost ? v.list->item(i)->text().left(1) : QString::number(i);
            v.list->setChecked(i, stored.contains(digit));
        }
        v.list->viewport()->update();
    }

    const QString& tried = omezeni.pole(chod, Omezeni::Vyzkouseno);
    nastavitBezSignalu(m_form->cVyzkouseno, tried.isEmpty() ? Qt::Unchecked : Qt::Checked);
    m_form->followTried(m_form->cVyzkouseno->hasFocus());
    // Coming after followTried, the stored value has the last word; with an empty field the box
    // stays as that call left it.
    if (!tried.isEmpty())
        m_form->cVyzkousenoHod->setCheckState(tried == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);

    QRadioButton* mode = omezeni.rezim(chod) == RezimChodu::DleOmezeni ? m_dleOmezeni
                         : omezeni.rezim(chod) == RezimChodu::Nahodne  ? m_nahodne
                                                                       : m_zadne;
    mode->setChecked(true);
    mode->setFocus(Qt::OtherFocusReason);
    // setChecked above did not emit clicked, so the inputs have to be switched here.
    PovoleniOmezeni();

    m_form->poznamka->setText(omezeni.pole(chod, Omezeni::Poznamka));
    // The setting goes into the box only; the store gets it with the next ulozeni.
    if (m_form->zakazaneSuroviny->text().isEmpty())
        m_form->zakazaneSuroviny->setText(ZakazaneSurovinyNastaveni());
    // The texts now belong to another record, and setText reports nothing when the text is the
    // same, so the refusal is forgotten here explicitly.
    m_odmitnuteDatum = nullptr;
}

void PanelOmezeniMenu::ulozeni(UlozisteOmezeni& omezeni, int chod) const
{
    // Clearing comes first, so a field whose box is unticked stays empty, meaning no restriction.
    // The mode is cleared as well and must be written afterwards.
    omezeni.vyprazdneniChodu(chod);
    omezeni.nastaveniRezimu(chod, rezim());
    // A ticked box with no category ticked stores an empty text, the same as an unticked box, and
    // comes back unticked.
    if (zaskrtnuto(m_form->cKategorie))
        omezeni.nastaveniSeznamu(chod, Omezeni::Kategorie, CislaKategorii(m_form->kategorie->checkedTexts()));
    omezeni.pole(chod, Omezeni::Suroviny) = m_form->suroviny->text();
    omezeni.pole(chod, Omezeni::ZakazaneSuroviny) = m_form->zakazaneSuroviny->text();
    omezeni.pole(chod, Omezeni::CasOd) = m_form->casOd->text();
    omezeni.pole(chod, Omezeni::CasDo) = m_form->casDo->text();
    omezeni.pole(chod, Omezeni::EnergieOd) = m_form->energieOd->text();
    omezeni.pole(chod, Omezeni::EnergieDo) = m_form->energieDo->text();
    // Dates are stored as typed, valid or not; chybneDatum tells whether either of them can't be
    // read.
    omezeni.pole(chod, Omezeni::DatumOd) = m_form->datumOd->text();
    omezeni.pole(chod, Omezeni::DatumDo) = m_form->datumDo->text();
    if (zaskrtnuto(m_form->cNarocnost)) {
        QStringList digits;
        // An item such as "2 - ..." is stored as "2".
        for (const QString& item : m_form->narocnost->checkedTexts())
            digits << item.left(1);
        omezeni.nastaveniSeznamu(chod, Omezeni::Narocnosti, digits);
    }
    if (zaskrtnuto(m_form->cHodnoceni)) {
        QStringList places;
        // With the first and third rows ticked, the places "0" and "2" are stored.
        for (int i = 0; i < m_form->hodnoceni->count(); ++i)
            if (m_form->hodnoceni->isChecked(i))
                places << QString::number(i);
        omezeni.nastaveniSeznamu(chod, Omezeni::Hodnoceni, places);
    }
    // An unticked box leaves the field empty, which stands for either; only a full tick of the
    // second box gives "1".
    if (zaskrtnuto(m_form->cVyzkouseno))
        omezeni.pole(chod, Omezeni::Vyzkouseno) = m_form->cVyzkousenoHod->checkState() == Qt::Checked ? QStringLiteral("1")
                                                                                                      : QStringLiteral("0");
    omezeni.pole(chod, Omezeni::Poznamka) = m_form->poznamka->text();
}

RezimChodu PanelOmezeniMenu::rezim() const
{
    if (m_dleOmezeni->isChecked())
        return RezimChodu::DleOmezeni;
    if (m_zadne->isChecked())
        return RezimChodu::Zadne;
    // Also the answer when no button is checked.
    return RezimChodu::Nahodne;
}

// Runs in two passes: every marked input first follows the mode, then the lists and the tried
// value follow their own boxes.
void PanelOmezeniMenu::PovoleniOmezeni()
{
    const bool on = m_dleOmezeni->isChecked();
    for (QWidget* w : m_omezeni->findChildren<QWidget*>())
        if (w->property(kDataMember).toString() == kFop)
            w->setEnabled(on);
    // The first pass can enable a list whose box is unticked, so it is corrected here. In the
    // other modes nothing needs correcting, as the boxes have no say.
    if (on) {
        m_form->kategorie->setEnabled(zaskrtnuto(m_form->cKategorie));
        m_form->narocnost->setEnabled(zaskrtnuto(m_form->cNarocnost));
        m_form->hodnoceni->setEnabled(zaskrtnuto(m_form->cHodnoceni));
        m_form->cVyzkousenoHod->setEnabled(zaskrtnuto(m_form->cVyzkouseno));
    }
    for (CheckList* list : {m_form->kategorie, m_form->narocnost, m_form->hodnoceni})
        list->viewport()->update();
}

void PanelOmezeniMenu::SbaleniSeznamu()
{
    m_form->closeLists();
}

// Works on copies, since leaving one box may change the other. Any box other than casOd is treated
// as the upper bound.
void PanelOmezeniMenu::opusteniCasu(QLineEdit* box)
{
    QString from = m_form->casOd->text();
    QString to = m_form->casDo->text();
    UpravaCasuPriOpusteni(from, to, box == m_form->casOd);
    // Unchanged text is not set again, which would move the cursor for nothing.
    if (from != m_form->casOd->text())
        m_form->casOd->setText(from);
    if (to != m_form->casDo->text())
        m_form->casDo->setText(to);
}

// Returns true when the date can be read, after rewriting it in the standard form; otherwise the
// text stays, the message is shown and the focus returns to the box.
bool PanelOmezeniMenu::opusteniData(QLineEdit* box)
{
    QString text = box->text();
    if (UpravaDataPriOpusteni(text)) {
        if (text != box->text())
            box->setText(text);
        return true;
    }
    // Forgetting the earlier refusal makes odmitnutiData show its message each time a box with a
    // bad date is left.
    m_odmitnuteDatum = nullptr;
    odmitnutiData(box);
    return false;
}

// The lower date is tried first, so it is the one returned when both are bad; an empty box counts
// as bad. Null means both can be read.
QLineEdit* PanelOmezeniMenu::chybneDatum() const
{
    QDate d;
    for (QLineEdit* box : {m_form->datumOd, m_form->datumDo})
        if (!CteniDataMenu(box->text(), &d))
            return box;
    return nullptr;
}

// Repeated calls for the same box and unchanged text alternate: the first shows the message, the
// second only returns the focus, the third shows the message again.
void PanelOmezeniMenu::odmitnutiData(QLineEdit* box)
{
    if (m_odmitnuteDatum != box) {
        // Remembered before the message opens, so a call for the same box arriving meanwhile
        // doesn't open a second one.
        m_odmitnuteDatum = box;
        Dialogs::message(TextNeplatnehoDataMenu(), Msg::OkOnly | Msg::Critical, TitulekNeplatnehoDataMenu(), window());
    } else {
        m_odmitnuteDatum = nullptr;
    }
    // The focus stays in the box.
    QPointer<QLineEdit> target(box);
    // Waits until the current focus change has finished, which could otherwise take the focus away
    // again. The box may be deleted or hidden by then, hence the guarded pointer and the
    // visibility check.
    QTimer::singleShot(0, this, [target] {
        if (target && target->isVisible())
            target->setFocus(Qt::OtherFocusReason);
    });
}
