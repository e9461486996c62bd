/*
 * Lays out a grid of search criteria on a frame given by the caller and runs the behaviour of its
 * fields. The constructor calls build once, which walks the rows of the look, fills the public
 * control pointers, then makes the check lists and connects the signals. Pointers of rows that
 * were not asked for stay null, so the code after the row loop tests them before use. From then on
 * clicks on the switches arrive in switchList or followTried, while focus changes and keys of the
 * boxes pass through eventFilter. Focus changes are passed on to the window as focusChanged.
 */
#include "toolkit/CriteriaForm.h"

#include "core/Language.h"
#include "toolkit/Localisation.h"
#include "toolkit/RangeRow.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {
const char* kDataMember = "DataMember";

// Ties a criterion to its label: the text the label is made with and the key handed to NastavTag.
struct RowText {
    Criterion row;
    const char* design; // without the colon
    const char* key;
};

// Looked up by criterion, so the order here has no effect on the order of rows on screen. A
// criterion without an entry would get its field but no label.
const RowText kRowTexts[] = {
    {Criterion::Nazev, "_Název", TextKey("91401")},
    {Criterion::Kategorie, "_Kategorie", TextKey("91402")},
    {Criterion::Suroviny, "_Suroviny", TextKey("91406")},
    {Criterion::ZakazaneSuroviny, "_Vyloučené suroviny", TextKey("91436")},
    {Criterion::Postup, "_Postup", TextKey("91407")},
    {Criterion::Cas, "_Doba přípravy", TextKey("91403")},
    {Criterion::Narocnost, "_Náročnost", TextKey("91405")},
    {Criterion::Hodnoceni, "_Hodnocení", TextKey("91410")},
    {Criterion::Puvod, "_Původ", TextKey("91409")},
    {Criterion::Datum, "_Přidáno", TextKey("91449")},
    {Criterion::Autor, "_Autor", TextKey("91408")},
    {Criterion::Poznamka, "_Poznámka", TextKey("91445")},
    {Criterion::Vyzkouseno, "_Vyzkoušeno", TextKey("91435")},
    {Criterion::Energie, "_Energie na porci", TextKey("NV030")},
};

// A partly checked box counts as on too.
bool on(const QCheckBox* c)
{
    return c->checkState() != Qt::Unchecked;
}
}

// The frame becomes the parent, so the form lives as long as the frame does. The look is copied,
// since the handlers read it long after the caller's own may be gone.
CriteriaForm::CriteriaForm(QWidget* frame, const CriteriaFormLook& look) : QObject(frame), m_look(look)
{
    build(frame);
}

// The frame must not have a layout yet, as a widget holds only one. The order matters: first the
// rows, then the lists, and only then the filters and connections, which need the finished
// pointers.
void CriteriaForm::build(QWidget* frame)
{
    // Returns the widget with its own type, so that it can wrap a new expression directly.
    auto marked = [this](auto* w) {
        if (!m_look.mark.isEmpty())
            w->setProperty(kDataMember, m_look.mark);
        return w;
    };
    // Holds its own copy of marked, as it is also handed to RadekOdDo, which makes labels through
    // it.
    const TvorbaPopisku label = [marked](const QString& design, const QString& tag, QWidget* parent) {
        auto* l = marked(new QLabel(design, parent));
        NastavTag(l, tag);
        return l;
    };
    // A maxLength of 0 leaves the limit QLineEdit has by itself.
    auto textBox = [&](const char* name, int maxLength) {
        auto* t = marked(new QLineEdit(frame));
        t->setObjectName(QString::fromLatin1(name));
        if (maxLength > 0)
            t->setMaxLength(maxLength);
        return t;
    };
    auto switchBox = [&](const char* name) {
        auto* c = marked(new QCheckBox(frame));
        c->setObjectName(QString::fromLatin1(name));
        c->setAutoFillBackground(true);
        return c;
    };

    auto* grid = new QGridLayout(frame);
    if (m_look.noMargins)
        grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(m_look.verticalSpacing);
    grid->setColumnMinimumWidth(1, 18);
    grid->setColumnMinimumWidth(2, m_look.fieldMinimumWidth);
    grid->setColumnStretch(2, 1);

    int row = 0;
    // The label goes to column 0, the switch to column 1 and the field to column 2. The row
    // counter moves on only here, so a criterion must call this exactly once: with Nazev and
    // Kategorie as rows they land in 0 and 1, and the counter ends at 2.
    auto addRow = [&](Criterion criterion, QWidget* check, QWidget* field) {
        for (const RowText& t : kRowTexts)
            if (t.row == criterion)
                grid->addWidget(label(QString::fromUtf8(t.design) + (m_look.colons ? QStringLiteral(":") : QString()),
                                      QString::fromLatin1(t.key), frame),
                                row, 0);
        if (check)
            grid->addWidget(check, row, 1);
        // An empty alignment lets the field fill its cell; AlignLeft keeps it at its own width.
        const bool narrow = m_look.narrowCheckBoxes && qobject_cast<QCheckBox*>(field);
        grid->addWidget(field, row, 2, narrow ? Qt::AlignLeft : Qt::Alignment());
        ++row;
    };
    auto rangeRow = [&](QLineEdit* from, QLineEdit* to, int width, const QString& unitKey) {
        return RadekOdDo(frame, from, to, width, unitKey, label);
    };
    // A list stands in for a place of the grid; the lists are made after the rows, so that they
    // float over the rows below their place when they open.
    struct ListPlace {
        // Address of the public member that receives the list once it is made; until then that
        // member stays null.
        CheckList** list;
        QWidget* place;
        int rows;
        const char* name;
    };
    std::vector<ListPlace> places;
    auto listRow = [&](Criterion criterion, QCheckBox** box, CheckList** list, const char* boxName, const char* listName,
                       int rows) {
        *box = switchBox(boxName);
        auto* place = new QWidget(frame);
        addRow(criterion, *box, place);
        places.push_back({list, place, rows, listName});
    };

    // Qt's default Tab order follows the creation of the children, so this loop settles both the
    // grid order and the Tab order. List a criterion at most once: a second time would make new
    // controls and overwrite the pointers to the first.
    for (const Criterion r : m_look.rows) {
        switch (r) {
        case Criterion::Nazev:
            nazev = textBox("FTNazev", 0);
            addRow(r, nullptr, nazev);
            break;
        case Criterion::Suroviny:
            suroviny = textBox("FTSuroviny", 100);
            addRow(r, nullptr, suroviny);
            break;
        case Criterion::ZakazaneSuroviny:
            zakazaneSuroviny = textBox("FTZSuroviny", 100);
            addRow(r, nullptr, zakazaneSuroviny);
            break;
        case Criterion::Postup:
            postup = textBox("FTPostup", 100);
            addRow(r, nullptr, postup);
            break;
        case Criterion::Autor:
            autor = textBox("FTAutor", 0);
            addRow(r, nullptr, autor);
            break;
        case Criterion::Poznamka:
            poznamka = textBox("FTPoznamka", m_look.noteLength);
            addRow(r, nullptr, poznamka);
            break;
        case Criterion::Cas:
            casOd = textBox("FTCasovaNarocnostOd", 9);
            casDo = textBox("FTCasovaNarocnostDo", 9);
            // The pattern also matches the empty text, so a cleared box stays valid. "90" can be
            // typed, "-5" and "1.5" cannot. Each box owns its validator.
            for (QLineEdit* t : {casOd, casDo}) {
                // Digits only: the time boxes take whole minutes.
                t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), t));
                t->setAlignment(Qt::AlignRight);
            }
            // timeWidth is called without a test, here and for Energie, so a look that shows
            // either row must set it; an empty std::function throws. The same holds for dateWidth
            // and the Datum row.
            addRow(r, nullptr, rangeRow(casOd, casDo, m_look.timeWidth(casOd), QStringLiteral("91404")));
            break;
        case Criterion::Datum:
            datumOd = textBox("FTDatumOd", 0);
            datumDo = textBox("FTDatumDo", 0);
            NastavTag(datumOd, QStringLiteral("91449"));
            NastavTag(datumDo, QStringLiteral("91449"));
            addRow(r, nullptr, rangeRow(datumOd, datumDo, m_look.dateWidth(datumOd), QString()));
            break;
        case Criterion::Energie:
            energieOd = textBox("FTEnergieOd", 5);
            energieDo = textBox("FTEnergieDo", 5);
            for (QLineEdit* t : {energieOd, energieDo}) {
                // Whole kcal; an empty box is no bound.
                t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), t));
                t->setAlignment(Qt::AlignRight);
            }
            addRow(r, nullptr, rangeRow(energieOd, energieDo, m_look.timeWidth(energieOd), QStringLiteral("NV031")));
            break;
        case Criterion::Kategorie:
            listRow(r, &cKategorie, &kategorie, "FCKategorie", "FTKategorie", m_look.categoryRows);
            break;
        case Criterion::Narocnost:
            listRow(r, &cNarocnost, &narocnost, "FCNarocnost", "FTNarocnost", 4);
            break;
        case Criterion::Hodnoceni:
            listRow(r, &cHodnoceni, &hodnoceni, "FCHodnoceni", "FTHodnoceni", 4);
            break;
        case Criterion::Puvod:
            listRow(r, &cPuvod, &puvod, "FCPuvod", "FTPuvod", 3);
            break;
        case Criterion::Vyzkouseno:
            cVyzkouseno = switchBox("FCVyzkouseno");
            cVyzkousenoHod = switchBox("FCVyzkousenoHod");
            // The field of this row is itself a check box, so narrowCheckBoxes applies to it.
            addRow(r, cVyzkouseno, cVyzkousenoHod);
            break;
        }
    }
    // The counter now stands one below the last row; stretching that empty row takes up spare
    // height and keeps the criteria together at the top.
    grid->setRowStretch(row, 1);

    for (const ListPlace& p : places) {
        *p.list = marked(new CheckList(p.place, p.rows, frame));
        (*p.list)->setObjectName(QString::fromLatin1(p.name));
    }
    if (cVyzkousenoHod) {
        // The same state followTried sets for a switch that is off, so the form starts consistent
        // without a call to it.
        cVyzkousenoHod->setTristate(true);
        cVyzkousenoHod->setCheckState(Qt::PartiallyChecked);
        cVyzkousenoHod->setEnabled(false);
    }

    for (QLineEdit* t :
         {nazev, suroviny, zakazaneSuroviny, postup, casOd, casDo, datumOd, datumDo, autor, poznamka, energieOd, energieDo})
        if (t)
            t->installEventFilter(this);
    // For check boxes the filter only reports focus changes. The lists are not in here, because
    // they report theirs through focusIn and focusOut.
    for (QCheckBox* c : {cKategorie, cNarocnost, cHodnoceni, cPuvod, cVyzkouseno, cVyzkousenoHod})
        if (c)
            c->installEventFilter(this);

    const struct {
        QCheckBox* box;
        CheckList* list;
    } switched[] = {{cKategorie, kategorie}, {cNarocnost, narocnost}, {cHodnoceni, hodnoceni}, {cPuvod, puvod}};
    // listRow sets a box together with its list, so testing the list is enough.
    for (const auto& s : switched) {
        if (!s.list)
            continue;
        // clicked comes from the user's click, not from setChecked. Code that sets a switch itself
        // must therefore also enable or disable the list. The pointers are captured by value
        // because s ends with the loop.
        connect(s.box, &QCheckBox::clicked, this, [this, box = s.box, list = s.list] { switchList(box, list); });
        connect(s.list, &CheckList::focusIn, this, [this, list = s.list] {
            list->setOpen(true);
            emit focusChanged();
        });
        connect(s.list, &CheckList::focusOut, this, [this, list = s.list] {
            // The category list closes alone; the others close every list.
            if (list == kategorie)
                list->setOpen(false);
            else
                closeLists();
            emit focusChanged();
        });
    }
    // tickHeading changes further items, which raises itemChanged again while it is still running;
    // CheckList keeps m_tickingHeading for that case.
    if (kategorie)
        connect(kategorie, &QListWidget::itemChanged, this,
                [this](QListWidgetItem* item) { kategorie->tickHeading(item, m_look.headingRange); });
    if (cVyzkouseno)
        connect(cVyzkouseno, &QCheckBox::clicked, this,
                [this] { followTried(m_look.triedTakesFocus || cVyzkouseno->hasFocus()); });
}

// The order is the one written below, whatever order the look gives the rows. Lists not shown are
// left out, so callers need no null test.
std::vector<CheckList*> CriteriaForm::lists() const
{
    std::vector<CheckList*> out;
    for (CheckList* l : {kategorie, narocnost, hodnoceni, puvod})
        if (l)
            out.push_back(l);
    return out;
}

void CriteriaForm::closeLists()
{
    for (CheckList* l : lists())
        l->setOpen(false);
}

// Runs after the click has changed the box. Giving the list the focus also opens it, through the
// focusIn handler connected in build.
void CriteriaForm::switchList(QCheckBox* box, CheckList* list)
{
    const bool switchedOn = on(box);
    if (switchedOn && list == kategorie && m_look.switchingTicksCategories) {
        // Without the blocker each tick would raise itemChanged and run the heading logic for that
        // row, although every row is being ticked anyway.
        const QSignalBlocker quiet(list);
        for (int i = 0; i < list->count(); ++i)
            list->setChecked(i, true);
    }
    // Has to come before setFocus, as a disabled widget does not take the focus.
    list->setEnabled(switchedOn);
    if (switchedOn)
        list->setFocus(Qt::OtherFocusReason);
    list->viewport()->update();
}

// Each call with the switch on sets the value box to ticked again, so a value the user cleared
// before is lost. Call it only when the switch has changed.
void CriteriaForm::followTried(bool takeFocus)
{
    const bool switchedOn = on(cVyzkouseno);
    cVyzkousenoHod->setEnabled(switchedOn && cVyzkouseno->isEnabled());
    // While the criterion is on the value box is ticked or clear, never grey.
    cVyzkousenoHod->setTristate(!switchedOn);
    cVyzkousenoHod->setCheckState(switchedOn ? Qt::Checked : Qt::PartiallyChecked);
    if (takeFocus && cVyzkousenoHod->isEnabled())
        cVyzkousenoHod->setFocus(Qt::OtherFocusReason);
}

// Sees events before the box does. Only the swallowed Alt key returns true; anything else goes on
// to the box after the work here.
bool CriteriaForm::eventFilter(QObject* watched, QEvent* e)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // The test of box comes first because it is null for check boxes, and datumOd and datumDo are
    // null too when the date row is not shown: two nulls would count as a match.
    const bool dateBox = box && (box == datumOd || box == datumDo);
    switch (e->type()) {
    case QEvent::FocusIn:
        // Deferred to the event loop, since the box has not handled the event yet; the window then
        // sees the focus where it has settled. With this as context the call is dropped if the
        // form is gone by then.
        if (OpousteniPole(static_cast<QFocusEvent*>(e)))
            QTimer::singleShot(0, this, [this] { emit focusChanged(); });
        break;
    case QEvent::FocusOut:
        if (!OpousteniPole(static_cast<QFocusEvent*>(e)))
            break;
        // These handlers run at once, so a text they rewrite is in place before focusChanged goes
        // out.
        if (box && (box == casOd || box == casDo) && m_look.timeLeft)
            m_look.timeLeft(box);
        else if (dateBox && m_look.dateLeft)
            m_look.dateLeft(box);
        QTimer::singleShot(0, this, [this] { emit focusChanged(); });
        break;
    case QEvent::KeyPress:
        // Alt with a letter is a button's access key (handled on release): it types nothing.
        if (box && (static_cast<QKeyEvent*>(e)->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier
            && !static_cast<QKeyEvent*>(e)->text().isEmpty())
            return true;
        break;
    // Acts on release, when the press may already have typed its letter: setText replaces the
    // whole content, the stray "t" included. Shift+T counts as plain, Ctrl+T only with
    // todayAnyModifier.
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(e);
        const bool plain = (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
        if (dateBox && key->key() == Qt::Key_T && (plain || m_look.todayAnyModifier) && m_look.today)
            box->setText(m_look.today());
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, e);
}
