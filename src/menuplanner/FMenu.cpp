/*
 * Runs a wizard dialog that collects restrictions per course, proposes recipes and offers output.
 * Step changes go through ZobrazeniKrokuMenu, which hides the frames of all pages and then shows
 * what the step needs. Dalsi stores the entries of the current course in OmezeniMenu() before
 * moving on, and generates the proposals after the last course. The constructor has to call build
 * before nastaveni, which fills and measures the panels made there.
 */
#include "menuplanner/FMenu.h"

#include "core/Dialogs.h"
#include "core/MainWindowServices.h"
#include "core/Startup.h"
#include "menuplanner/MenuGeneration.h"
#include "menuplanner/MenuOutputPanels.h"
#include "menuplanner/PanelOmezeniMenu.h"
#include "toolkit/CheckList.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "toolkit/RamPruvodce.h"
#include "toolkit/WindowWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const char* kHelpPage = "\\menu.htm";
constexpr int kPosledniKrok = 5;
constexpr int kKrokNavrhu = 4;

// Page indexes in m_strany, not step numbers: steps 0 to 3 share the first page.
enum Strana { StranaChodu = 0, StranaNavrhu = 1, StranaVystupu = 2 };
}

void FMenu::zobrazit()
{
    // The close box unloads the window; Close only hides it.
    if (FMenu* w = instance())
        spustit(w, false);
}

FMenu::FMenu() : JedenPruvodce(MainWindow() ? MainWindow()->ownerWidget() : nullptr)
{
    setObjectName(QStringLiteral("FMenu"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("_Menu"));
    NastavTag(this, QStringLiteral("ME000"));
    setWindowIcon(Ikona(QStringLiteral("Menu")));
    build();
    PripojeniHorkychKlaves(this);
    // Loading sets the step; the activation that follows replaces it.
    m_pozice->setText(QStringLiteral("1"));
    nastaveni();
}

void FMenu::build()
{
    PanelKroku panel;
    panel.kroky = {{"ME016", "_Předkrm"}, {"ME001", "_Polévka"}, {"ME002", "_Hlavní jídlo"},
                   {"ME003", "_Moučník"}, {"ME004", "_Návrh"},   {"ME005", "_Výstup"}};
    panel.okraje = QMargins(14, 56, 14, 24);
    QVBoxLayout* right = postavitPanel(panel, QMargins(16, 12, 14, 10));
    m_panel->setMinimumWidth(150);

    m_omezeni = new PanelOmezeniMenu(m_strany);
    m_navrh = new PanelNavrhuMenu(m_strany);
    // The callback asks for the recipe ids when it is called, so the output works with the
    // proposals of that moment rather than a copy taken here.
    m_vystup = new PanelVystupuMenu([this] { return m_navrh->seznamID(); }, m_strany);
    // Inserting at 0, 1 and 2 in this order makes the page indexes agree with Strana.
    m_strany->insertWidget(StranaChodu, m_omezeni);
    m_strany->insertWidget(StranaNavrhu, m_navrh);
    m_strany->insertWidget(StranaVystupu, m_vystup);
    connect(m_omezeni, &PanelOmezeniMenu::zmenaFokusu, this, &FMenu::ZmenaFokusu);

    postavitTlacitka(right, QString::fromLatin1(kHelpPage), QStringLiteral("#"));
}

void FMenu::nastaveni()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    m_omezeni->inicializace();
    OmezeniMenu().nastaveniRozsahuDat(QDate::currentDate());

    obarvitPanel(barvaPole().darker(150));

    // The window keeps one size: that of its largest step.
    m_navrh->zobrazeniChodu(true);
    m_navrh->zobrazeniProgresu(true);
    // Taken while both parts of the proposal page are shown, because layouts leave hidden widgets
    // out of the size. It also has to follow LokalizaceFormulare, since translated captions change
    // the widths.
    setFixedSize(sizeHint());
    m_navrh->zobrazeniChodu(false);
    m_navrh->zobrazeniProgresu(false);
    doStreduObrazovky();
}

void FMenu::showEvent(QShowEvent* e)
{
    RamPruvodce::showEvent(e);
    // Each showing starts at step 0. A window the wizard opens itself (recipe, print queue,
    // shopping list) leaves it shown, so coming back from one keeps the step.
    if (!e->spontaneous())
        aktivace();
}

void FMenu::aktivace()
{
    if (nenastaveno())
        nastaveni();
    ZobrazeniKrokuMenu(0);
}

void FMenu::ZobrazeniKrokuMenu(int krok)
{
    // A number outside 0 to 5 leaves the window as it is.
    if (krok < 0 || krok > kPosledniKrok)
        return;
    m_omezeni->SbaleniSeznamu();
    // Steps 4 and 5 belong to no course and pass -1.
    m_omezeni->NaplneniKategoriiMenu(krok < kPocetChodu ? krok : -1);
    oznacitKrok(krok);
    m_omezeni->zruseniVyberu();

    m_omezeni->ramecRezimu()->hide();
    m_omezeni->ramecOmezeni()->hide();
    m_navrh->zobrazeniProgresu(false);
    m_navrh->zobrazeniChodu(false);
    m_vystup->ramec()->hide();
    m_dalsi->setEnabled(true);
    // Both buttons start enabled, and the branches below only switch off: Back at step 0, Next at
    // step 5.
    m_zpet->setEnabled(true);

    if (krok < kPocetChodu) {
        m_strany->setCurrentIndex(StranaChodu);
        m_omezeni->ramecRezimu()->show();
        m_omezeni->ramecOmezeni()->show();
        m_zpet->setEnabled(krok > 0);
        // Loads the course's stored record into the shared page, replacing what the previous
        // course showed there.
        m_omezeni->obnoveni(OmezeniMenu(), krok);
        // The argument is the step before the one shown: 1 at step 2, and -1 at step 0, where
        // nothing precedes.
        ZobrazeniFajfek(krok - 1);
    } else if (krok == kKrokNavrhu) {
        m_strany->setCurrentIndex(StranaNavrhu);
        m_navrh->zobrazeniChodu(true);
        ZobrazeniFajfek(kKrokNavrhu - 1);
        m_navrh->fokusPrvnihoSeznamu();
    } else {
        m_strany->setCurrentIndex(StranaVystupu);
        m_dalsi->setEnabled(false);
        m_vystup->reset();
        ZobrazeniFajfek(kPosledniKrok - 1);
    }
    m_pozice->setText(QString::number(krok));
    ZmenaFokusu();
}

void FMenu::Dalsi()
{
    const int k = krok();
    if (k < kPocetChodu) {
        // A date box without a date keeps the focus, as leaving it would.
        if (QLineEdit* bad = m_omezeni->chybneDatum()) {
            m_omezeni->odmitnutiData(bad);
            return;
        }
        // Must come before the step changes: showing step 2 refills the same page from the store,
        // and the entries of step 1 would be gone.
        m_omezeni->ulozeni(OmezeniMenu(), k);
        if (k < kPocetChodu - 1) {
            ZobrazeniKrokuMenu(k + 1);
            return;
        }
        // The page is shown first so that the progress is visible on it. Generation is started
        // only here, so going Back from step 5 to step 4 draws no new proposals.
        ZobrazeniKrokuMenu(kKrokNavrhu);
        GenerovaniMenu();
    } else if (k == kKrokNavrhu) {
        ZobrazeniKrokuMenu(kPosledniKrok);
    }
}

void FMenu::Zpet()
{
    // Back does not store the page: the course's record stays as Next last left it.
    const int k = krok();
    if (k > 0)
        ZobrazeniKrokuMenu(k - 1);
}

void FMenu::GenerovaniMenu()
{
    m_navrh->zobrazeniChodu(false);
    m_navrh->zobrazeniProgresu(true);
    // Paints at once, because the generation below keeps this thread busy and a merely scheduled
    // repaint would wait until it ends.
    repaint();
    // The leading :: picks the free function; without it the name would mean this method. The
    // lambda moves the progress bar during the work.
    const NavrhMenu navrh = ::GenerovaniMenu(OmezeniMenu(), NahodaProgramu().zdroj(), [this] { Progres(); });
    m_navrh->zobrazeniNavrhu(navrh);
    m_navrh->zobrazeniProgresu(false);
    m_navrh->zobrazeniChodu(true);
    // When no list takes the focus, the Next button gets it, so the keyboard can still go on.
    if (!m_navrh->fokusPrvnihoSeznamu())
        m_dalsi->setFocus(Qt::OtherFocusReason);
    ZmenaFokusu();
    // A course whose stored dates are no dates got no proposals: say why.
    for (const bool bad : navrh.chybnaData) {
        if (bad) {
            // Comes after the proposals are shown, so the other courses can be seen behind the
            // box. One message serves however many courses are flagged.
            Dialogs::message(TextNeplatnehoDataMenu(), Msg::OkOnly | Msg::Critical, TitulekNeplatnehoDataMenu(), this);
            break;
        }
    }
}

void FMenu::Progres()
{
    m_navrh->Progres();
}

void FMenu::ZmenaFokusu()
{
    obarvitPoleSFokusem();
    const QWidget* focus = QApplication::focusWidget();
    const QColor active = barvaAktivnihoPole();
    for (CheckList* l : OvladaceOkna<CheckList>(this)) {
        nastavitBarvu(l, l == focus ? active : barvaPole(), QPalette::Base);
        // The list paints its rows in the viewport, so that is the widget to update.
        l->viewport()->update();
    }
    const QColor face = QApplication::palette().color(QPalette::Window);
    // Check boxes are coloured through the Window role, unlike the lists with Base, and return to
    // the application's face colour when they lose the focus.
    for (QCheckBox* c : OvladaceOkna<QCheckBox>(this))
        nastavitBarvu(c, c == focus ? active : face, QPalette::Window);
}
