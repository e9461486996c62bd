/*
 * Runs the settings window: a page list beside a stack of pages, all working on one copy of the
 * settings. activate loads that copy into m_hodnoty, naplneniOvladacu spreads it over the
 * controls, cteniOvladacu collects it again, and ulozit stores it. Two snapshots go with it:
 * m_nactene, the values last loaded or saved, tells what needs a restart, and m_stavPriZobrazeni
 * tells whether Escape would lose changes. The conversion rows and the synchronisation page are
 * loaded and saved beside m_hodnoty by calls of their own.
 */
#include "settings/FSetings.h"

#include "settings/FSetingsParts.h"

#include "toolkit/DorvuBrowseFolder.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "online/MailSending.h"
#include "online/SmtpMail.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include "settings/SyncSettingsPage.h"
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <utility>

using namespace nastaveni_okno;

namespace {
// Indexed by page number, so the order must match the pages array in build and the names from
// NazevStranky. A name left out would leave a null pointer at the end.
const char* const kPageIcons[kPocetStranek] = {"StrankaJazyk",  "StrankaVzhled", "StrankaWeb",      "StrankaObecne",
                                               "StrankaUpravy", "StrankaImport", "StrankaKonverze", "StrankaTGX",
                                               "StrankaPosta",  "StrankaTisk",   "StrankaWeb"};
}

FSetings::FSetings(QWidget* parent) : JednoOkno(parent)
{
    build();
    initialise();
}

// Creates the pages and connects them once; page names, values and the conversion rows come later
// from initialise and activate.
void FSetings::build()
{
    setObjectName(QStringLiteral("FSetings"));
    NastavTag(this, QStringLiteral("SE000"));
    setWindowTitle(QStringLiteral("_Nastavení"));
    setWindowIcon(Ikona(QStringLiteral("Nastaveni")));
    // Enter belongs to the focused control (the conversion list moves on with it).
    setEnterOvladacum(true);

    m_seznam = new QListWidget(this);
    m_seznam->setObjectName(QStringLiteral("FSeznam"));
    m_seznam->setIconSize(QSize(22, 22));
    m_seznam->setSpacing(1);
    m_seznam->setFixedWidth(200);

    m_nadpis = new QLabel(this);
    m_nadpis->setObjectName(QStringLiteral("FNadpis"));
    QFont title = font();
    title.setBold(true);
    title.setItalic(true);
    title.setPointSizeF(title.pointSizeF() * 1.15);
    m_nadpis->setFont(title);

    QFrame* rule = VodorovnaCara(this);

    m_stranky = new QStackedWidget(this);
    m_stranky->setObjectName(QStringLiteral("Stranky"));
    m_sync = new SyncSettingsPage(this);
    // The position here is the page number used by the rest of the class: the conversion page is
    // number 6, which zobrazitStranku and initialise rely on. Moving a page means changing those
    // places and kPageIcons too.
    QWidget* const pages[kPocetStranek] = {buildLanguagePage(),
                                           buildColourPage(),
                                           buildWebPage(),
                                           buildGeneralPage(),
                                           buildEditingPage(),
                                           buildImportPage(),
                                           buildConversionPage(),
                                           buildTaggedTextPage(),
                                           buildMailPage(),
                                           buildPrintingPage(),
                                           m_sync};
    // addWidget appends and hands the page to the stack, so the stack index equals n, and page 6
    // is also found by the object name "FF6".
    for (int n = 0; n < kPocetStranek; ++n) {
        pages[n]->setObjectName(QStringLiteral("FF%1").arg(n));
        m_stranky->addWidget(pages[n]);
    }

    m_ulozit = tlacitko(QStringLiteral("FBUlozit"), QStringLiteral("91414"), QStringLiteral("_Uložit"),
                        QStringLiteral("Ulozit"), this);
    QuorixButton* close = tlacitkoZavrit();

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(m_nadpis);
    right->addWidget(rule);
    right->addWidget(m_stranky, 1);

    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(m_seznam);
    top->addLayout(right, 1);

    QHBoxLayout* buttons = RadekTlacitek(NapovedaOkna(this, QStringLiteral("\\nastaveni.htm")), {m_ulozit, close});

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(12, 12, 12, 10);
    main->setSpacing(10);
    main->addLayout(top, 1);
    main->addWidget(VodorovnaCara(this));
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Clearing the list in initialise can report row -1, which is no page and is skipped.
    connect(m_seznam, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            zobrazitStranku(row);
    });
    connect(m_ulozit, &QAbstractButton::clicked, this, [this] { ulozit(); });
    PripojeniHorkychKlaves(this);
}

// Needs the controls from build. It gives up while the program is closing, and activate then
// repeats it.
void FSetings::initialise()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    // Emptied first so that a repeated run does not list the pages twice.
    m_seznam->clear();
    // An item created with the list as its parent adds itself at the end and belongs to the list,
    // so the pointer need not be kept.
    for (int n = 0; n < kPocetStranek; ++n)
        new QListWidgetItem(Ikona(QLatin1String(kPageIcons[n])), NazevStranky(n), m_seznam);
    // The design width, or the longest page name in the font the list has.
    int nejsirsi = 0;
    for (int n = 0; n < m_seznam->count(); ++n)
        nejsirsi = qMax(nejsirsi, m_seznam->sizeHintForIndex(m_seznam->model()->index(n, 0)).width());
    // The spacing and the frame take width on both sides. With spacing 1 and frame width 1, a
    // widest name of 230 gives 234, while one of 150 gives 154 and the list stays at 200.
    m_seznam->setFixedWidth(qMax(200, nejsirsi + 2 * m_seznam->spacing() + 2 * m_seznam->frameWidth()));
    // A list alone on its page is called by the page's name.
    m_seznam->setAccessibleName(TextLokalizace(QStringLiteral("AN030")));
    m_lokal->setAccessibleName(NazevStranky(0));
    m_mrizka->setAccessibleName(NazevStranky(6));
    NaplneniKategoriiKonverze();
}

void FSetings::activate()
{
    if (nenastaveno())
        initialise();
    // Read afresh for each showing, so edits left in a window that was hidden without saving are
    // dropped.
    m_hodnoty = NacteniHodnotNastaveni();
    // Keeps the loaded values untouched while m_hodnoty takes on the edits; ulozit compares the
    // two.
    m_nactene = m_hodnoty;
    naplneniOvladacu();
    m_sync->load();
    NacteniKonverze();
    // The layout editor belongs to the printing windows; without it the button has nothing to open.
    m_sestava->setEnabled(Okna::existuje(QStringLiteral("FEditorSestav")));
    // Takes the page requested through otevritNa and resets the request, so a later plain opening
    // starts on page 0 again.
    const int page = std::exchange(m_uvodniStranka, 0);
    // The list reports a change just when the row really differs, so the page is also shown
    // explicitly. Otherwise reopening on the same row would leave the page and title unrefreshed.
    m_seznam->setCurrentRow(page);
    zobrazitStranku(page);
    m_seznam->setFocus(Qt::OtherFocusReason);
    // Must stay last: a snapshot taken before all values are loaded would make Escape ask about
    // changes the user did not make.
    m_stavPriZobrazeni = stavFormulare();
}

// An unchanged form closes without a question, since the right-hand side is not evaluated then.
// Otherwise the answer from ZavritBezUlozeni decides.
bool FSetings::zavritEscapem()
{
    return stavFormulare() == m_stavPriZobrazeni || ZavritBezUlozeni(this, windowTitle());
}

// Flattens the form into one string that is just compared for equality. It relies on findChildren
// returning the widgets in the same order both times, so widgets added or removed while the window
// is open count as a change.
QString FSetings::stavFormulare() const
{
    QStringList stav;
    for (const QLineEdit* box : findChildren<QLineEdit*>())
        stav << box->text();
    // Check boxes and radio buttons count; ordinary push buttons have no state to compare and are
    // left out.
    for (const QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->isCheckable())
            stav << QString::number(b->isChecked());
    // Row and selection are recorded separately, because a list can have a current row that is not
    // selected, and cteniOvladacu treats that as no language.
    stav << QString::number(m_lokal->currentRow())
         << QString::number(m_lokal->currentItem() && m_lokal->currentItem()->isSelected());
    for (const QFrame* swatch : m_vzorky)
        if (swatch)
            stav << swatch->palette().color(QPalette::Window).name();
    // Column 1 is compared for each row, and a cell without an item counts as empty text. The row
    // count matters too, as each row adds one part.
    for (int r = 0; r < m_mrizka->rowCount(); ++r)
        stav << (m_mrizka->item(r, 1) ? m_mrizka->item(r, 1)->text() : QString());
    // The separator keeps neighbouring values apart: without it "ab" and "c" would give the same
    // string as "a" and "bc". A control character is used because it is unlikely in typed text.
    return stav.join(QChar(0x1f));
}

// The page number has to be in place before spustit, because activate picks it up from
// m_uvodniStranka when the window is shown.
void FSetings::otevritNa(int n)
{
    FSetings* w = instance();
    w->m_uvodniStranka = n >= 0 && n < 10 ? n : 0;
    spustit(w);
}

// Returning true ends an event here; whatever falls out of the branches goes on to QDialog. The
// viewport branches test m_mrizka first, since events can arrive while the pages are still being
// built and the grid is null.
bool FSetings::eventFilter(QObject* watched, QEvent* event)
{
    // Tidies the port when its box loses the focus. The event is not swallowed, because the box
    // needs its own FocusOut handling as well.
    if (watched == m_port && event->type() == QEvent::FocusOut) {
        m_port->setText(UpravaPortu(m_port->text()));
    } else if (watched == m_cestaTGX && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && StavShift(key->modifiers()) == 4) {
            volbaCestyTGX();
            return true;
        }
    } else if (watched == m_kategorie && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // While the drop-down is open, the keys are for choosing an entry in it and must not move
        // between rows.
        if (m_kategorie->view()->isVisible())
            return QDialog::eventFilter(watched, event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            dalsiRadek();
            return true;
        }
        // The closed list changes only when opened (Alt+Down, F4) or typed into: its arrow
        // keys move between the rows, as in a table, and the keys that would step through its
        // entries do nothing.
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
        // mods keeps just Alt, Control and Shift, since arrow keys may also carry the keypad
        // modifier and would then fail the test for no modifier. From row 3 a plain Down goes to
        // row 4 and a plain Up to row 2; Ctrl+Down is swallowed without a move; Alt+Down leaves
        // the switch and reaches the box.
        switch (key->key()) {
        case Qt::Key_Down:
            if (mods == Qt::AltModifier)
                break; // opens the list
            [[fallthrough]];
        case Qt::Key_Up:
            if (mods == Qt::NoModifier)
                naRadek(m_seznamRow + (key->key() == Qt::Key_Down ? 1 : -1));
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            break;
        }
    } else if (watched == m_kategorie && event->type() == QEvent::Wheel) {
        // The wheel over the list scrolls the rows, as over the grid, and never changes the list.
        QApplication::sendEvent(m_mrizka->viewport(), event);
        return true;
    } else if (event->type() == QEvent::Resize && m_mrizka && watched == m_mrizka->viewport()) {
        // The stretched category column takes its new width after the viewport's resize.
        QMetaObject::invokeMethod(
            this, [this] { umisteniSeznamu(); }, Qt::QueuedConnection);
    } else if (event->type() == QEvent::Wheel && m_mrizka && watched == m_mrizka->viewport()) {
        // One row per turn of the wheel: the edited row follows the rows one by one.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // The sign alone counts, not the distance: -120 moves the bar one step down and 120 one
        // step up, and the scroll bar itself stops at its ends. A purely sideways turn gives 0 and
        // moves nothing.
        const int dy = wheel->angleDelta().y();
        if (dy != 0) {
            QScrollBar* bar = m_mrizka->verticalScrollBar();
            bar->setValue(bar->value() + (dy < 0 ? 1 : -1));
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Brings list row, title and page into step, whichever of them started the change. A number
// outside the stack is ignored.
void FSetings::zobrazitStranku(int n)
{
    if (n < 0 || n >= m_stranky->count())
        return;
    // The nested call finds the row already equal to n and so does not recurse further; the outer
    // call then repeats the same settings without effect.
    if (m_seznam->currentRow() != n)
        m_seznam->setCurrentRow(n); // comes back here through the row change
    m_nadpis->setText(m_seznam->item(n) ? m_seznam->item(n)->text() : QString());
    m_stranky->setCurrentIndex(n);
    // Moving through the page list keeps the focus there: its arrow keys change the page only.
    if (n == 6 && !m_seznam->hasFocus() && m_kategorie->isVisible() && m_kategorie->isEnabled())
        m_kategorie->setFocus(Qt::OtherFocusReason);
}

int FSetings::stranka() const
{
    return m_stranky->currentIndex();
}

// ---- the values ----

void FSetings::naplneniOvladacu()
{
    // Stays true for the whole fill. The method has no early return, and adding one would leave
    // the flag set.
    m_loading = true;
    const HodnotyNastaveni& h = m_hodnoty;

    m_lokal->clear();
    for (const PolozkaJazyka& j : h.jazyky)
        m_lokal->addItem(j.text);
    // A stored language of -1 means none: no row becomes current and the selection is cleared,
    // which cteniOvladacu reads back as -1.
    m_lokal->setCurrentRow(h.jazyk);
    if (h.jazyk < 0)
        m_lokal->clearSelection();

    m_velkeIkony->setChecked(h.velkeIkonky);
    (h.barvy.zeSystemu() ? m_system : m_user)->setChecked(true);
    ZmenaZaskrt();

    // setText leaves the cursor at the end, so a long link would show its tail; position 0 brings
    // its beginning into view.
    for (size_t i = 0; i < 17; ++i) {
        m_webNazvy[i]->setText(h.web[i].nazev);
        m_webNazvy[i]->setCursorPosition(0);
        m_webOdkazy[i]->setText(h.web[i].odkaz);
        m_webOdkazy[i]->setCursorPosition(0);
    }

    m_zobrPruvodce->setChecked(h.zobrazovatPruvodce);
    m_zobrPomocnika->setChecked(h.zobrazovatPomocnika);
    m_zakazaneSuroviny->setText(h.zakazaneSuroviny);
    m_hledaniBezDiakritiky->setChecked(h.hledaniBezDiakritiky);
    m_prepocetPorci->setChecked(h.prepocetPorci);
    m_automAktualizace->setChecked(h.automatAktualizace);
    m_prepocitavatPostup->setChecked(h.prepocetPostupu);
    m_vychoziPocetPorci->setText(h.vychoziPocetPorci);
    m_novyRecept->setText(h.novyRecept);
    m_adresarZalohy->setFolder(h.adresarZalohy);
    m_vsechnyRecepty->setChecked(h.vsechnyRecepty);
    // Called directly, so that the servings box fits the loaded value however it stood before.
    pravidloPorci();

    m_editUprava->setChecked(h.editaceUpravaFormatu);
    m_editZlomky->setChecked(h.editaceKonverzeZlomku);
    m_editMala->setChecked(h.editacePrevodNaMale);
    m_editDuplicitni->setChecked(h.editaceDuplicitni);
    m_automatVyzkouseno->setChecked(h.automatVyzkouseno);
    m_importUprava->setChecked(h.importUpravaFormatu);
    m_importZlomky->setChecked(h.importKonverzeZlomku);
    m_importMala->setChecked(h.importPrevodNaMale);
    m_importDuplicitni->setChecked(h.importDuplicitni);

    m_email->setText(h.email);
    m_smtp->setText(h.smtp);
    // The same tidying as when the box loses the focus, so a stored port looks like a typed one.
    m_port->setText(UpravaPortu(h.smtpPort));
    m_jmeno->setText(h.smtpJmeno);
    m_heslo->setText(h.smtpHeslo);
    m_prihlaseni->setChecked(h.smtpPrihlaseni);
    pravidloPrihlaseni();

    m_cestaTGX->setText(h.cestaTGX);
    m_obrazkyTGX->setFolder(h.obrazkyTGX);
    m_obrazkyPPC->setText(h.obrazkyPPCTGX);
    m_tiskEcek->setChecked(h.tiskEcek);
    m_loading = false;
}

// The reverse of naplneniOvladacu, without any checking of the texts. A new setting has to be
// added to both methods, or its edits are lost on saving.
void FSetings::cteniOvladacu()
{
    HodnotyNastaveni& h = m_hodnoty;
    // A current row alone is not enough, because after clearSelection it may remain without being
    // selected; both tests must hold, otherwise the result is -1.
    h.jazyk = m_lokal->currentItem() && m_lokal->currentItem()->isSelected() ? m_lokal->currentRow() : -1;
    h.velkeIkonky = m_velkeIkony->isChecked();
    // The swatches and the mode live in h.barvy already.
    for (size_t i = 0; i < 17; ++i)
        h.web[i] = {m_webNazvy[i]->text(), m_webOdkazy[i]->text()};
    h.zobrazovatPruvodce = m_zobrPruvodce->isChecked();
    h.zobrazovatPomocnika = m_zobrPomocnika->isChecked();
    h.zakazaneSuroviny = m_zakazaneSuroviny->text();
    h.hledaniBezDiakritiky = m_hledaniBezDiakritiky->isChecked();
    h.prepocetPorci = m_prepocetPorci->isChecked();
    h.prepocetPostupu = m_prepocitavatPostup->isChecked();
    h.vychoziPocetPorci = m_vychoziPocetPorci->text();
    h.adresarZalohy = m_adresarZalohy->folder();
    h.novyRecept = m_novyRecept->text();
    h.automatAktualizace = m_automAktualizace->isChecked();
    h.vsechnyRecepty = m_vsechnyRecepty->isChecked();
    h.editaceUpravaFormatu = m_editUprava->isChecked();
    h.editaceKonverzeZlomku = m_editZlomky->isChecked();
    h.editacePrevodNaMale = m_editMala->isChecked();
    h.editaceDuplicitni = m_editDuplicitni->isChecked();
    h.automatVyzkouseno = m_automatVyzkouseno->isChecked();
    h.importUpravaFormatu = m_importUprava->isChecked();
    h.importKonverzeZlomku = m_importZlomky->isChecked();
    h.importPrevodNaMale = m_importMala->isChecked();
    h.importDuplicitni = m_importDuplicitni->isChecked();
    h.cestaTGX = m_cestaTGX->text();
    h.obrazkyTGX = m_obrazkyTGX->folder();
    h.obrazkyPPCTGX = m_obrazkyPPC->text();
    h.email = m_email->text();
    h.smtp = m_smtp->text();
    h.smtpPort = m_port->text();
    h.smtpPrihlaseni = m_prihlaseni->isChecked();
    h.smtpJmeno = m_jmeno->text();
    h.smtpHeslo = m_heslo->text();
    h.tiskEcek = m_tiskEcek->isChecked();
}

// The default number of servings can be edited just while recalculation is on. The text stays in
// the box when it is disabled and is still read on saving.
void FSetings::pravidloPorci()
{
    m_vychoziPocetPorci->setEnabled(m_prepocetPorci->isChecked());
}

// Name and password follow the login box. Switching the login off greys them without erasing them,
// so switching it on again brings them back.
void FSetings::pravidloPrihlaseni()
{
    const bool on = m_prihlaseni->isChecked();
    m_jmeno->setEnabled(on);
    m_heslo->setEnabled(on);
}

void FSetings::volbaCestyTGX()
{
    // A cancelled dialog keeps the path that was there.
    const QString chosen = VolbaCestyTGX();
    if (!chosen.isEmpty())
        m_cestaTGX->setText(chosen);
}

// ---- saving ----

bool FSetings::ulozit()
{
    // The controls hold the edits until now; without this step the values from the last load would
    // be stored.
    cteniOvladacu();
    // The callback receives a failed check and turns to the page it belongs to; a negative page
    // number means there is none to show.
    const bool saved = UlozeniHodnotNastaveni(m_hodnoty, &m_konverze, [this](KontrolaNastaveni k) {
        const int page = StrankaKontroly(k);
        if (page < 0)
            return;
        zobrazitStranku(page);
        if (m_vychoziPocetPorci->isEnabled())
            m_vychoziPocetPorci->setFocus(Qt::OtherFocusReason);
    });
    if (!saved)
        return false;
    // The other settings are already stored at this point. A failure here keeps the window open on
    // the synchronisation page and leaves m_nactene alone, so a later successful save still
    // compares with the values loaded at the start.
    if (!m_sync->save()) {
        zobrazitStranku(kStrankaSynchronizace);
        return false;
    }
    // The login rule may have switched the login off.
    m_prihlaseni->setChecked(m_hodnoty.smtpPrihlaseni);
    m_port->setText(m_hodnoty.smtpPort);
    RefresParametru();
    // Icons, the assistant and the servings box follow at once; what waits for the next start
    // is said.
    if (MainWindowServices* main = MainWindow())
        main->applySettings();
    // Has to be worked out before the next line: once m_nactene equals m_hodnoty, there is no
    // difference left to report.
    const QString restart = TextPoRestartu(m_nactene, m_hodnoty);
    m_nactene = m_hodnoty;
    if (!restart.isEmpty())
        Dialogs::message(restart, Msg::Information, TextLokalizace(QStringLiteral("SE000")), this);
    // Comes after the message, which uses this window as its parent. The window is just hidden;
    // the next showing loads the values again.
    hide();
    return true;
}

// Without a main window there is nothing to recolour, so the call simply does nothing.
void FSetings::RefresParametru()
{
    if (MainWindowServices* main = MainWindow())
        main->applyColours();
}

// ---- the test mail ----

void FSetings::zkusebniPosta()
{
    // The mail is tried with what stands in the controls, saved or not. m_hodnoty takes these
    // values too, but nothing is stored here.
    cteniOvladacu();
    const ZkusebniPosta m = SestaveniZkusebniPosty(m_hodnoty);
    // Shows the port as it stands in m_hodnoty after the mail has been put together, so the box
    // and the attempt agree.
    m_port->setText(m_hodnoty.smtpPort);

    MailServer server;
    server.host = m.server;
    server.from = m.odesilatel;
    server.fromName = m.jmenoOdesilatele;
    server.port = m.port;
    server.login = m.prihlaseni;
    server.user = m.uzivatel;
    server.password = m.heslo;
    MailMessage message;
    message.to = m.prijemce;
    message.subject = m.predmet;
    message.body = m.text;

    // One mail object per message, as the component wants. Its outcome arrives before the send
    // returns; the box is shown once the busy cursor is gone.
    SmtpMail posta;
    // The two lambdas write to these locals by reference. That depends on the result arriving
    // before this method ends; a later signal would write to variables that no longer exist.
    bool sent = false;
    QString failure;
    connect(&posta, &SmtpMail::SendSuccesful, this, [&sent] { sent = true; });
    connect(&posta, &SmtpMail::SendFailed, this, [&failure](const QString& why) { failure = why; });
    // Override cursors are stacked, so each one set needs one restore. A return added between the
    // two would leave the whole program with the busy cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OdeslaniPosty(posta, server, message);
    QApplication::restoreOverrideCursor();

    const QString title = TextLokalizace(QStringLiteral("SE000"));
    if (sent)
        Dialogs::message(TextLokalizace(QStringLiteral("11414")) + QStringLiteral(".\r\n")
                             + TextLokalizace(QStringLiteral("SE112")),
                         Msg::Information, title, this);
    else if (!failure.isEmpty())
        Dialogs::message(TextSelhaniOdeslani(failure), Msg::Critical, title, this);
}
