/*
 * Runs the recipe window in its viewing, editing and new-recipe modes. An entry point sets the
 * mode on the one instance and then shows it; showEvent calls aktivace, which loads the recipe in
 * VybraneID unless the new mode is on and keeps a snapshot of the fields for klikClose to compare.
 * klikSave takes the fields through Validace to UlozeniReceptu and hides the window once the
 * recipe is stored. An invalid date raises m_datumOdmitnuto, which handlers such as klikSave use
 * up through odmitnutoDatem before they act. Focus changes drive the field colours and the
 * floating unit button.
 */
#include "recipes/FRead.h"

#include "core/PhoneRequest.h"
#include "core/Colours.h"
#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/PhoneRequest.h"
#include "core/PickedRecipes.h"
#include "core/Pictures.h"
#include "core/RecipeRecords.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "recipes/NutritionPanel.h"
#include "recipes/RatingControl.h"
#include "recipes/ReadWidgets.h"
#include "recipes/RecipeForm.h"
#include "recipes/RecipePicturePanel.h"
#include "recipes/RecipeSave.h"
#include "toolkit/IconMap.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "toolkit/JednoOkno.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// ---- the one instance ----

void FRead::otevrit()
{
    spustit(instance());
}

void FRead::otevritProhlizeni()
{
    // The mode is set before otevrit() because showing runs aktivace, which reads m_rezimNew to
    // decide whether to load. RezimRead leaves that flag alone, so one left from an earlier new
    // recipe is cleared here.
    FRead* w = instance();
    w->setRRezimNew(false);
    w->RezimRead(false);
    otevrit();
}

void FRead::otevritUpravu()
{
    FRead* w = instance();
    w->setRRezimNew(false);
    w->RezimRead(true);
    otevrit();
}

void FRead::otevritNovy()
{
    instance()->RezimNew();
    otevrit();
}

FRead::FRead(QWidget* parent) : JedinyDialog(parent)
{
    build();
    initialise();
    // The signal covers the whole application, so focusChanged sorts out the moves that concern
    // other windows.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
}

FRead::~FRead()
{
    // The focus moves while the base classes delete the fields: never to this part of the window.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// ---- activation and loading ----

void FRead::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Reloading then would overwrite what the user has typed.
    if (!event->spontaneous())
        aktivace();
}

void FRead::aktivace()
{
    activateWindow();
    m_zmenaObrazku = false;
    // With the id empty klikOblibeny writes nothing, so resetting the heart below cannot change
    // the favourite state of the recipe shown before.
    m_form->id->clear();
    m_oblibeny->setChecked(false);
    ZmenaReceptu() = false;
    if (m_close->Caption() == kDesignClose)
        initialise();
    if (m_rezimNew) {
        m_form->nazev->setFocus(Qt::OtherFocusReason);
        m_oblibeny->setChecked(false);
    } else {
        // While this flag is up klikOblibeny does not write, so setting the heart from the record
        // does not store it straight back.
        m_rezimNacitani = true;
        ZobrazeniReceptu(VybraneID());
        m_rezimNacitani = false;
        if (m_save->isVisibleTo(this))
            m_form->nazev->setFocus(Qt::OtherFocusReason);
        else
            m_close->setFocus(Qt::OtherFocusReason);
    }
    aktualizovatTitulek();
    m_form->obnovitIkony();
    ZmenaSmajl();
    m_form->aktualizovatPrepocet();
    const bool printing = Okna::existuje(QStringLiteral("TiskReceptu"));
    m_tisk->setEnabled(printing);
    m_kosik->setEnabled(Okna::existuje(QStringLiteral("NakupniKosik")));
    m_naMobil->setEnabled(Okna::existuje(QStringLiteral("FNaMobil")));
    ZmenaFokusuRead();
    // Taken after loading is finished, so that nothing the load itself did counts as a change by
    // the user.
    m_puvodniStav = stavFormulare();
    nejmensiVelikost();
}

QString FRead::stavFormulare() const
{
    // The separator keeps the field borders in the snapshot: "ab" and "c" differ from "a" and
    // "bc". The picture's pixels are not compared; its name and m_zmenaObrazku stand for it.
    FormularReceptu f;
    m_form->read(&f);
    return QStringList({f.nazev, f.kategorie, f.pocetOsob, f.casovaNarocnost, QString::number(f.narocnost), f.puvod,
                        QString::number(f.hodnoceni), QString::number(f.vyzkouseno), QString::number(f.prepocitavat),
                        f.datum, f.autor, f.poznamka, m_suroviny->toPlainText(), m_postup->toPlainText(),
                        m_picture->nameBox()->text(), QString::number(m_zmenaObrazku),
                        QString::number(m_oblibeny->isChecked())})
        .join(QChar(0x1f));
}

void FRead::ZobrazeniReceptu(const QString& id)
{
    UlozenyRecept r;
    if (!NacteniUlozenehoReceptu(id, &r))
        return;
    m_form->fill(r);
    m_oblibeny->setChecked(r.oblibeny);
    m_suroviny->setPlainText(naZobrazeni(r.suroviny));
    m_postup->setPlainText(naZobrazeni(r.postup));
    // Kept apart from the name box, which a newly chosen picture overwrites: klikSave passes on
    // both the name as loaded and the name now shown.
    m_ulozenyObrazek = r.obrazek;
    const bool dropped = NacteniObrazku(r.obrazek, r.id);
    // The name stays while the picture is shown or the user kept the reference.
    if (dropped)
        m_ulozenyObrazek.clear();
    m_picture->nameBox()->setText(dropped ? QString() : r.obrazek);
}

bool FRead::zobrazitVybranyObrazek(const QString& path)
{
    // A file that is not there or is no picture leaves the picture shown as it was.
    const QImage picture = QFileInfo(path).isFile() ? NacteniObrazkuZeSouboru(path) : QImage();
    if (picture.isNull()) {
        Dialogs::message(TextLokalizace(QStringLiteral("RW009")), Msg::Exclamation, TextLokalizace(QStringLiteral("RW010")),
                         this);
        return false;
    }
    m_picture->showPicture(picture);
    return true;
}

// True needs three things together: a name that is not blank, no file found for it, and Yes to the
// question. A blank name ends without a question.
bool FRead::NacteniObrazku(const QString& name, const QString& id)
{
    // The file of that name in Pictures, letter case ignored.
    const QString found = NajitObrazek(name);
    if (!found.isEmpty()) {
        const QImage picture = NacteniObrazkuZeSouboru(found);
        if (picture.isNull())
            m_picture->clear(); // there, but unreadable: shown without a picture, the name kept
        else
            m_picture->showPicture(picture);
        return false;
    }
    m_picture->clear();
    if (NazevSouboruObrazku(name).trimmed().isEmpty())
        return false;
    const QString question = TextLokalizace(QStringLiteral("11347")) + QStringLiteral(".\n")
                             + TextLokalizace(QStringLiteral("11348")) + QLatin1Char('?');
    if (Dialogs::message(question, Msg::Critical | Msg::YesNo, TextLokalizace(QStringLiteral("11349")), this) == Msg::Yes) {
        // The reference is dropped at once, not at saving, so it is gone even if the recipe is
        // only viewed. aktivace lowers ZmenaReceptu() before loading; lowering it afterwards would
        // lose this change.
        ZmenaReceptu() = true;
        ZruseniOdkazuNaObrazek(id);
        return true;
    }
    return false;
}

// ---- modes ----

void FRead::RezimRead(bool edits)
{
    // Switches only what is shown and editable; it loads nothing and leaves m_rezimNew to the
    // callers. klikEdit relies on this to keep the texts of the open recipe.
    m_rezimEdit = edits;
    m_close->setVisible(true);
    m_close->setDefault(!edits);
    m_save->setVisible(edits);
    for (QWidget* w : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_new), static_cast<QWidget*>(m_del),
                       static_cast<QWidget*>(m_tisk), static_cast<QWidget*>(m_kosik), static_cast<QWidget*>(m_naMobil)})
        w->setVisible(!edits);
    m_picture->setEditable(edits);
    m_form->setEditable(edits);
    m_suroviny->setReadOnly(!edits);
    m_postup->setReadOnly(!edits);
    obarvit(m_suroviny, edits ? kEditBack : kViewBack, !edits);
    obarvit(m_postup, edits ? kEditBack : kViewBack, !edits);
    m_form->aktualizovatPrepocet();
    nejmensiVelikost();
}

void FRead::nejmensiVelikost()
{
    // The design minimum, or what the fields, the picture and the buttons shown in this mode
    // need with the texts and the font they have (a wider font, another language).
    layout()->activate();
    // The layout is activated first so that buttons just shown or hidden are counted. expandedTo
    // takes the larger value for each axis: a need of 900 by 600 gives 900 by 640.
    const QSize nejmensi = layout()->totalMinimumSize().expandedTo(QSize(860, 640));
    if (nejmensi != minimumSize())
        setMinimumSize(nejmensi);
}

void FRead::RezimNew()
{
    m_form->clearForNew();
    setWindowTitle(TextLokalizace(QStringLiteral("11324")));
    m_suroviny->clear();
    m_postup->clear();
    m_picture->clear();
    m_ulozenyObrazek.clear();
    // With this flag up aktivace skips loading, so the cleared fields stay empty when the window
    // is shown.
    m_rezimNew = true;
    RezimRead(true);
}

// ---- rating, favourite, title ----

void FRead::ZmenaHvezd(int hodnoceni)
{
    m_form->rating->showStars(hodnoceni);
}

QImage FRead::obrazek() const
{
    return m_picture->picture();
}

void FRead::ZmenaSmajl()
{
    const bool on = m_oblibeny->isChecked();
    m_oblibeny->setIcon(QIcon(srdce(on)));
    m_oblibeny->setProperty("Ikona", on ? "Oblibeny1" : "Oblibeny0");
}

void FRead::klikOblibeny()
{
    ZmenaSmajl();
    // A recipe with an id gets its favourite state written at once, without Save. A new one has no
    // id yet; its state goes along in klikSave.
    if (!m_form->id->text().isEmpty() && !m_rezimNacitani)
        ZapisOblibeneho(m_form->id->text(), m_oblibeny->isChecked());
}

void FRead::aktualizovatTitulek()
{
    const QString name = m_form->nazev->text();
    setWindowTitle(TextLokalizace(QStringLiteral("11324")) + (name.isEmpty() ? QString() : QStringLiteral(" - ") + name));
}

// ---- tabs, focus colouring, the unit converter button ----

void FRead::ZobrazeniZalozky(int tab)
{
    // Tab 1 shows the ingredients alone, tab 2 the procedure alone, and tab 0 both, with the focus
    // going to the ingredients when editing.
    m_suroviny->setVisible(tab != 2);
    m_postup->setVisible(tab != 1);
    if (m_save->isVisibleTo(this)) {
        (tab == 2 ? m_postup : m_suroviny)->setFocus(Qt::OtherFocusReason);
        ZmenaFokusuRead();
    }
}

QColor FRead::barvaFokusu() const
{
    if (MainWindowServices* main = MainWindow()) {
        const QColor c = main->colours().FCFToolTip;
        if (c.isValid())
            return c;
    }
    const QColor stored = BarvaZBGR(VlastniBarvy().hodnoty[5]);
    return stored.isValid() ? stored : QColor(0xFF, 0xFA, 0xDC);
}

void FRead::ZmenaFokusuRead()
{
    // This part runs in view mode too, since a read-only box can still take the focus and offer
    // the converter. Only the colouring below is limited to editing.
    if (QApplication::focusWidget() != m_jednotky)
        m_jednotky->setVisible(false);
    m_butPrepnutiJednotky = false;
    if (!m_rezimEdit || m_barveni)
        return;
    m_barveni = true;
    QWidget* focus = QApplication::focusWidget();
    const QColor active = barvaFokusu();
    m_form->colourFocus(focus, active);
    for (QPlainTextEdit* box : {m_suroviny, m_postup})
        obarvit(box, box == focus ? active : kEditBack, false);
    m_barveni = false;
}

void FRead::focusChanged(QWidget* old, QWidget* now)
{
    if (!isVisible())
        return;
    // A move with neither end in this window is ignored. `now` is null when the focus leaves the
    // application, which still counts as leaving a box.
    const bool oldHere = old && old->window() == this;
    const bool nowHere = now && now->window() == this;
    if (!oldHere && !nowHere)
        return;
    const bool oldBox = oldHere && (old == m_suroviny || old == m_postup);
    const bool nowBox = nowHere && (now == m_suroviny || now == m_postup);
    if (oldBox && !nowBox) {
        ZmenaFokusuRead();
        if (now != m_jednotky)
            m_jednotky->setVisible(false);
    }
    if (nowBox) {
        // The order matters: ZmenaFokusuRead hides the unit button because the box has the focus,
        // and umistitJednotky then shows it beside the box stored here. Swapping those two calls
        // would leave it hidden.
        m_textObjekt = static_cast<QPlainTextEdit*>(now);
        ZmenaFokusuRead();
        umistitJednotky();
    } else if (now == m_jednotky) {
        m_jednotky->setVisible(true);
    } else if (!oldBox) {
        ZmenaFokusuRead();
    }
}

void FRead::ButJednotky(bool zobrazeni, int textPoleTop, int textPoleRight)
{
    // Room for a scroll bar is kept even when none is shown. With a right edge of 600, a button 30
    // wide and a bar of 17, x is 600 - 30 - 17 - 6 = 547; a top of 40 gives y 45.
    const int scrollBar = m_suroviny->verticalScrollBar()->sizeHint().width();
    m_jednotky->move(textPoleRight - m_jednotky->width() - scrollBar - 6, textPoleTop + 5);
    m_jednotky->raise();
    m_jednotky->setVisible(zobrazeni);
}

void FRead::umistitJednotky()
{
    QPlainTextEdit* box = m_textObjekt;
    if (!box || !box->isVisible())
        return;
    const QRect g = box->geometry();
    // QRect::right() is left plus width minus one, hence the 1: a box at 10 with width 590 gives
    // 599 and passes 600.
    ButJednotky(true, g.top(), g.right() + 1);
}

void FRead::mysNadJednotkami()
{
    if (m_butPrepnutiJednotky)
        return;
    m_jednotky->setFocus(Qt::MouseFocusReason);
    m_jednotky->setVisible(true);
    // Raised last, because setFocus runs focusChanged, whose ZmenaFokusuRead would lower it again.
    // While it is up, further calls return at the top.
    m_butPrepnutiJednotky = true;
}

void FRead::klikJednotky()
{
    QString selected;
    if (m_textObjekt) {
        selected = m_textObjekt->textCursor().selectedText();
        // QTextCursor marks line breaks in a selection with U+2029; the converter receives CR LF
        // instead. If neither box has had the focus, it gets an empty text.
        selected.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    }
    Okna::otevrit(QStringLiteral("FJednotky"), selected);
}

// ---- buttons ----

void FRead::klikEdit()
{
    if (odmitnutoDatem())
        return;
    RezimRead(true);
    m_form->nazev->setFocus(Qt::OtherFocusReason);
    m_form->puvod->setText(TextLokalizace(QStringLiteral("L1000")));
    ZmenaFokusuRead();
    // Taken again after puvod got its preset text, so that this alone does not make klikClose ask
    // about unsaved changes.
    m_puvodniStav = stavFormulare();
    nejmensiVelikost();
}

void FRead::klikNew()
{
    if (odmitnutoDatem())
        return;
    RezimNew();
    m_form->nazev->setFocus(Qt::OtherFocusReason);
    ZmenaFokusuRead();
    m_puvodniStav = stavFormulare();
    nejmensiVelikost();
}

void FRead::klikClose()
{
    if (odmitnutoDatem())
        return;
    // Comparing contents means that a letter typed and deleted again brings no question. Declining
    // to close leaves the window open with its fields untouched.
    if (m_form->nazev->isEnabled() && stavFormulare() != m_puvodniStav
        && !ZavritBezUlozeni(this, TextLokalizace(QStringLiteral("11308"))))
        return;
    // hide() does not pass through closeEvent, so m_uvolnit stays down and the instance is kept.
    hide();
}

void FRead::klikDel()
{
    if (odmitnutoDatem())
        return;
    if (m_form->id->text().isEmpty())
        return;
    // VymazatRecept() takes no argument, so the id of the recipe on show goes into VybraneID
    // first. The window stays open when nothing was deleted.
    VybraneID() = m_form->id->text();
    const bool deleted = MainWindow() ? MainWindow()->VymazatRecept() : VymazaniReceptu(VybraneID());
    if (deleted)
        hide();
}

void FRead::klikTisk()
{
    if (odmitnutoDatem())
        return;
    if (m_form->id->text().isEmpty())
        return;
    // The window opened by name gets no argument either; VybraneID carries the recipe and has to
    // be set before the call.
    VybraneID() = m_form->id->text();
    Okna::otevrit(QStringLiteral("TiskReceptu"));
}

void FRead::klikKosik()
{
    if (odmitnutoDatem())
        return;
    if (m_form->id->text().isEmpty())
        return;
    VybraneID() = m_form->id->text();
    Okna::otevrit(QStringLiteral("NakupniKosik"));
}

bool FRead::Validace()
{
    // The two lists grow together and a name without a control is skipped in both, so the index in
    // the validation result also finds the control to focus.
    QVector<KontrolaPole> fields;
    QVector<QWidget*> controls;
    for (const QString& name : PoradiKontroly()) {
        QWidget* c = findChild<QWidget*>(name);
        if (!c)
            continue;
        KontrolaPole p;
        p.nazev = name;
        p.klic = c->property("TextKey").toString();
        p.pravidlo = c->property("DataField").toString();
        p.format = c->property("DataFormat").toString();
        if (auto* combo = qobject_cast<QComboBox*>(c)) {
            p.seznam = true;
            p.vybrano = combo->currentIndex() >= 0;
            p.text = combo->currentText();
        } else if (auto* line = qobject_cast<QLineEdit*>(c)) {
            p.text = line->text();
        } else if (auto* box = qobject_cast<QPlainTextEdit*>(c)) {
            p.text = box->toPlainText();
        }
        fields.append(p);
        controls.append(c);
    }
    const ChybaValidace chyba = ::Validace(fields, !m_picture->picture().isNull());
    if (chyba.ok())
        return true;
    QWidget* c = controls.at(chyba.index);
    // A text box hidden by the chosen tab comes back into view before it takes the focus.
    if ((c == m_suroviny && m_zalozka->currentIndex() == 2) || (c == m_postup && m_zalozka->currentIndex() == 1))
        m_zalozka->setCurrentIndex(0);
    if (c->isEnabled() && c->isVisible())
        c->setFocus(Qt::OtherFocusReason);
    ZmenaFokusuRead();
    Dialogs::message(chyba.zprava, Msg::Critical, chyba.titulek, this);
    return false;
}

void FRead::klikSave()
{
    if (odmitnutoDatem())
        return;
    if (!Validace())
        return;
    FormularReceptu f;
    m_form->read(&f);
    f.oblibeny = m_oblibeny->isChecked();
    f.suroviny = naUlozeni(m_suroviny->toPlainText());
    f.postup = naUlozeni(m_postup->toPlainText());
    f.obrazek = m_picture->nameBox()->text();
    f.ulozenyObrazek = m_ulozenyObrazek;
    f.zmenaObrazku = m_zmenaObrazku;

    const VysledekUlozeni r = UlozeniReceptu(f, m_picture->picture(), NastaveniEditace::zKonfigurace());
    // The fields are refreshed from f before the result is checked, so what they show agrees with
    // f even when nothing was stored and the window stays open.
    m_form->puvod->setText(f.puvod);
    m_form->cas->setText(f.casovaNarocnost);
    m_form->nazev->setText(f.nazev);
    if (r.stav != StavUlozeni::Ulozeno)
        return;

    ZmenaReceptu() = true;
    // The new recipe stands first in the grid, whatever the grid's filter and order.
    if (m_form->id->text().isEmpty() && MainWindow())
        MainWindow()->insertRecipeFirst(r.id);
    hide();
}

void FRead::klikInsertPicture()
{
    if (odmitnutoDatem())
        return;
    // Every picture Qt reads here, photos first (Windows metafiles are no pictures Qt reads).
    const QString path = DialogOtevrit(TextLokalizace(QStringLiteral("11203")), VzorCitelnychObrazku(), QString(),
                                       TextLokalizace(QStringLiteral("RW013")));
    if (path == QLatin1String(kDialogZrusen))
        return;
    if (!zobrazitVybranyObrazek(path))
        return;
    // Name and flag change only after the picture could be shown, so a cancelled dialog or an
    // unreadable file leaves both as they were.
    m_picture->nameBox()->setText(UnikatniNazevObrazku(path, !JeVeSlozceObrazku(path)));
    m_zmenaObrazku = true;
}

bool FRead::vlozitObrazekZeSchranky()
{
    // odmitnutoDatem stands first so that its flag is used up even outside edit mode.
    if (odmitnutoDatem() || !m_rezimEdit)
        return false;
    const QImage picture = QApplication::clipboard()->image();
    if (picture.isNull()) {
        Dialogs::message(TextLokalizace(QStringLiteral("RW011")), Msg::Information, TextLokalizace(QStringLiteral("RW010")),
                         this);
        return false;
    }
    m_picture->showPicture(picture);
    m_picture->nameBox()->setText(TextLokalizace(QStringLiteral("RW008")));
    m_zmenaObrazku = true;
    return true;
}

void FRead::klikVymazat()
{
    if (odmitnutoDatem())
        return;
    m_picture->clear();
}

// ---- events ----

void FRead::closeEvent(QCloseEvent* event)
{
    // The close box unloads the window without asking; its own buttons only hide it.
    m_uvolnit = true;
    QDialog::closeEvent(event);
}

void FRead::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own Escape would end the window without asking; klikClose offers to keep unsaved
    // changes first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        klikClose();
        event->accept();
        return;
    }
    // QDialog would press the default button on Enter. Returning here keeps Enter in a field from
    // closing or saving the recipe.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FRead::datumOpusteno()
{
    QDate date;
    if (JeDatum(m_form->datum->text(), &date)) {
        m_form->datum->setText(Region::formatDate(date));
        return;
    }
    // Raised before the message, so that the click which took the focus away finds it when its
    // handler runs.
    m_datumOdmitnuto = true;
    Dialogs::message(ZpravaNeplatnehoData(), Msg::Critical, TitulekNeplatnehoData(), this);
    // The focus change is still under way here, so the return to the field waits for the event
    // loop.
    QTimer::singleShot(0, m_form->datum, [this] { m_form->datum->setFocus(Qt::OtherFocusReason); });
}

void FRead::stisk(QuorixButton* button)
{
    if (!button->isVisible() || !button->isEnabled())
        return;
    // Taking the focus first makes an open date field lose it, so eventFilter checks the date
    // before the button acts. Without this a function key would get past the check.
    button->setFocus(Qt::ShortcutFocusReason);
    button->AccessKeyEnter();
}

bool FRead::odmitnutoDatem()
{
    // Reading also clears the flag, so one refusal stops one action.
    const bool refused = m_datumOdmitnuto;
    m_datumOdmitnuto = false;
    return refused;
}

bool FRead::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusOut && watched == m_form->datum) {
        // Only moves made by Tab, mouse or shortcut check the date. Switching to another window
        // has a different reason, so the message box itself does not set off a second check.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool moved = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
                           || reason == Qt::ShortcutFocusReason;
        if (moved && isVisible() && m_rezimEdit && m_form->datum->isEnabled())
            datumOpusteno();
    } else if (type == QEvent::Resize && watched == m_textArea) {
        // The boxes may still have their old geometry during this event, so the button is placed
        // after the layout has run.
        if (m_jednotky->isVisible())
            QTimer::singleShot(0, this, [this] { umistitJednotky(); });
    }
    return QDialog::eventFilter(watched, event);
}
