#include "menuplanner/FMenu.h"

#include "core/Colours.h"
#include "core/Dialogs.h"
#include "core/MainWindowServices.h"
#include "core/Startup.h"
#include "menuplanner/MenuGeneration.h"
#include "menuplanner/MenuOutputPanels.h"
#include "menuplanner/MenuRestrictionPanel.h"
#include "toolkit/CheckList.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// The back colour of the fields that do not have the focus (&HF3F3F3).
const QColor kFieldColour(0xF3, 0xF3, 0xF3);
const char* kDesignClose = "_Zavřít";
const char* kHelpPage = "\\menu.htm";
constexpr int kPosledniKrok = 5;
constexpr int kKrokNavrhu = 4;
// The side of a step's marker square (135 twips).
constexpr int kZnacka = 9;
constexpr int kFajfka = 16;

enum Strana { StranaChodu = 0, StranaNavrhu = 1, StranaVystupu = 2 };

QPointer<FMenu>& holder()
{
    static QPointer<FMenu> window;
    return window;
}

QColor activeColour()
{
    if (MainWindowServices* main = HlavniOkno())
        return main->barvy().FCFToolTip;
    return QColor(0xFF, 0xFB, 0xDC);
}

void setBack(QWidget* w, const QColor& colour, QPalette::ColorRole role)
{
    QPalette p = w->palette();
    if (p.color(role) == colour)
        return;
    p.setColor(role, colour);
    w->setPalette(p);
}

QuorixButton* tlacitko(QWidget* parent, const char* name, const char* key, const char* design, const char* picture)
{
    auto* b = new QuorixButton(QString::fromUtf8(design), parent);
    b->setObjectName(QString::fromLatin1(name));
    NastavTag(b, QString::fromLatin1(key));
    b->setRaised(true);
    b->setBorderEdged(true);
    b->setPictureSize(QuorixButton::Small);
    // Back and Next carry their arrows in the caption.
    if (picture)
        b->setPicture(Ikona(QString::fromLatin1(picture)));
    b->setMinimumSize(112, 30);
    return b;
}
}

FMenu* FMenu::instance()
{
    QPointer<FMenu>& w = holder();
    if (!w && !UkonceniProgramu())
        w = new FMenu;
    return w;
}

bool FMenu::exists()
{
    return !holder().isNull();
}

void FMenu::unload()
{
    delete holder().data();
}

void FMenu::zobrazit()
{
    FMenu* w = instance();
    if (!w)
        return;
    w->setProperty("_unload", false);
    w->exec();
    // The close box unloads the window; Close only hides it.
    if (exists() && w->property("_unload").toBool())
        unload();
}

FMenu::FMenu() : QDialog(HlavniOkno() ? HlavniOkno()->ownerWidget() : nullptr)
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

QFrame* FMenu::buildSidePanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("FFFG"));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(14, 56, 14, 24);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(14);
    const char* keys[6] = {"ME016", "ME001", "ME002", "ME003", "ME004", "ME005"};
    const char* designs[6] = {"_Předkrm", "_Polévka", "_Hlavní jídlo", "_Moučník", "_Návrh", "_Výstup"};
    const QPixmap tick = Ikona(QStringLiteral("Fajfka")).pixmap(QSize(kFajfka, kFajfka), devicePixelRatioF());
    for (int i = 0; i < 6; ++i) {
        auto* fajfka = new QLabel(panel);
        fajfka->setObjectName(QStringLiteral("Fajfka%1").arg(i));
        fajfka->setFixedSize(kFajfka, kFajfka);
        fajfka->setPixmap(tick);
        fajfka->hide();
        grid->addWidget(fajfka, i, 0, Qt::AlignCenter);
        auto* shape = new QFrame(panel);
        shape->setObjectName(QStringLiteral("Shape%1").arg(i));
        shape->setFixedSize(kZnacka, kZnacka);
        shape->setFrameShape(QFrame::NoFrame);
        setBack(shape, Qt::black, QPalette::Window);
        grid->addWidget(shape, i, 0, Qt::AlignCenter);
        auto* label = new QLabel(QString::fromUtf8(designs[i]), panel);
        label->setObjectName(QStringLiteral("FL%1").arg(i));
        NastavTag(label, QString::fromLatin1(keys[i]));
        grid->addWidget(label, i, 1);
        m_fajfky[i] = fajfka;
        m_znacky[i] = shape;
        m_kroky[i] = label;
    }
    grid->setColumnMinimumWidth(0, kFajfka);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    panel->setMinimumWidth(150);
    return panel;
}

void FMenu::build()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_panel = buildSidePanel();
    outer->addWidget(m_panel);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(16, 12, 14, 10);
    right->setSpacing(10);
    outer->addLayout(right, 1);

    m_nadpis = new QLabel(this);
    m_nadpis->setObjectName(QStringLiteral("FNadpis"));
    QFont title(QStringLiteral("Arial"));
    title.setPointSize(12);
    title.setBold(true);
    title.setItalic(true);
    m_nadpis->setFont(title);
    right->addWidget(m_nadpis);

    m_strany = new QStackedWidget(this);
    m_omezeni = new PanelOmezeniMenu(m_strany);
    m_navrh = new PanelNavrhuMenu(m_strany);
    m_vystup = new PanelVystupuMenu([this] { return m_navrh->seznamID(); }, m_strany);
    m_strany->insertWidget(StranaChodu, m_omezeni);
    m_strany->insertWidget(StranaNavrhu, m_navrh);
    m_strany->insertWidget(StranaVystupu, m_vystup);
    right->addWidget(m_strany, 1);
    connect(m_omezeni, &PanelOmezeniMenu::zmenaFokusu, this, &FMenu::ZmenaFokusu);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    right->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(ObrazekNapovedy(this, QString::fromLatin1(kHelpPage), QStringLiteral("#")));
    m_pozice = new QLineEdit(this);
    m_pozice->setObjectName(QStringLiteral("FPozice"));
    m_pozice->hide();
    buttons->addStretch(1);
    m_zpet = tlacitko(this, "FBZpet", "91438", "_Zpět", nullptr);
    m_dalsi = tlacitko(this, "FBDalsi", "91437", "_Další", nullptr);
    m_close = tlacitko(this, "FBClose", "91412", kDesignClose, "Zavrit");
    buttons->addWidget(m_zpet);
    buttons->addWidget(m_dalsi);
    buttons->addSpacing(12);
    buttons->addWidget(m_close);
    right->addLayout(buttons);

    connect(m_zpet, &QAbstractButton::clicked, this, &FMenu::Zpet);
    connect(m_dalsi, &QAbstractButton::clicked, this, &FMenu::Dalsi);
    connect(m_close, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this,
            [] { ZobrazeniNapovedy(QString::fromLatin1(kHelpPage), QStringLiteral("#")); });
}

void FMenu::nastaveni()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    m_omezeni->inicializace();
    OmezeniMenu().nastaveniRozsahuDat(QDate::currentDate());

    QColor panel = kFieldColour.darker(150);
    if (MainWindowServices* main = HlavniOkno())
        panel = main->barvy().FCAplicationWorkspace;
    setBack(m_panel, panel, QPalette::Window);
    for (QLabel* label : m_kroky)
        setBack(label, KontrastniText(panel), QPalette::WindowText);

    // The window keeps one size: that of its largest step.
    m_navrh->zobrazeniChodu(true);
    m_navrh->zobrazeniProgresu(true);
    setFixedSize(sizeHint());
    m_navrh->zobrazeniChodu(false);
    m_navrh->zobrazeniProgresu(false);
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void FMenu::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Each showing starts at step 0. A window the wizard opens itself (recipe, print queue,
    // shopping list) leaves it shown, so coming back from one keeps the step.
    if (!e->spontaneous())
        aktivace();
}

void FMenu::aktivace()
{
    if (m_close->Caption() == QString::fromUtf8(kDesignClose))
        nastaveni();
    ZobrazeniKrokuMenu(0);
}

void FMenu::closeEvent(QCloseEvent* e)
{
    // Only the title bar's close box gets here: Close and Esc end the showing through done(),
    // which hides. The window unloads once its modal showing ends.
    setProperty("_unload", true);
    QDialog::closeEvent(e);
}

int FMenu::krok() const
{
    return m_pozice->text().toInt();
}

void FMenu::ZobrazeniKrokuMenu(int krok)
{
    if (krok < 0 || krok > kPosledniKrok)
        return;
    m_omezeni->SbaleniSeznamu();
    m_omezeni->NaplneniKategoriiMenu(krok < kPocetChodu ? krok : -1);
    m_nadpis->setText(m_kroky[krok]->text());
    for (int i = 0; i < 6; ++i)
        m_znacky[i]->setAutoFillBackground(i == krok);
    m_omezeni->zruseniVyberu();

    m_omezeni->ramecRezimu()->hide();
    m_omezeni->ramecOmezeni()->hide();
    m_navrh->zobrazeniProgresu(false);
    m_navrh->zobrazeniChodu(false);
    m_vystup->ramec()->hide();
    m_dalsi->setEnabled(true);
    m_zpet->setEnabled(true);

    if (krok < kPocetChodu) {
        m_strany->setCurrentIndex(StranaChodu);
        m_omezeni->ramecRezimu()->show();
        m_omezeni->ramecOmezeni()->show();
        m_zpet->setEnabled(krok > 0);
        m_omezeni->obnoveni(OmezeniMenu(), krok);
        ZobrazeniFajfekMenu(krok - 1);
    } else if (krok == kKrokNavrhu) {
        m_strany->setCurrentIndex(StranaNavrhu);
        m_navrh->zobrazeniChodu(true);
        ZobrazeniFajfekMenu(kKrokNavrhu - 1);
        m_navrh->fokusPrvnihoSeznamu();
    } else {
        m_strany->setCurrentIndex(StranaVystupu);
        m_dalsi->setEnabled(false);
        m_vystup->reset();
        ZobrazeniFajfekMenu(kPosledniKrok - 1);
    }
    m_pozice->setText(QString::number(krok));
    ZmenaFokusu();
}

void FMenu::ZobrazeniFajfekMenu(int n)
{
    for (int i = 0; i < 6; ++i)
        m_fajfky[i]->setVisible(i <= n);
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
        m_omezeni->ulozeni(OmezeniMenu(), k);
        if (k < kPocetChodu - 1) {
            ZobrazeniKrokuMenu(k + 1);
            return;
        }
        ZobrazeniKrokuMenu(kKrokNavrhu);
        GenerovaniMenu();
    } else if (k == kKrokNavrhu) {
        ZobrazeniKrokuMenu(kPosledniKrok);
    }
}

void FMenu::Zpet()
{
    const int k = krok();
    if (k > 0)
        ZobrazeniKrokuMenu(k - 1);
}

void FMenu::GenerovaniMenu()
{
    m_navrh->zobrazeniChodu(false);
    m_navrh->zobrazeniProgresu(true);
    repaint();
    const NavrhMenu navrh = ::GenerovaniMenu(OmezeniMenu(), NahodaProgramu().zdroj(), [this] { Progres(); });
    m_navrh->zobrazeniNavrhu(navrh);
    m_navrh->zobrazeniProgresu(false);
    m_navrh->zobrazeniChodu(true);
    if (!m_navrh->fokusPrvnihoSeznamu())
        m_dalsi->setFocus(Qt::OtherFocusReason);
    ZmenaFokusu();
    // A course whose stored dates are no dates got no proposals: say why.
    for (const bool bad : navrh.chybnaData) {
        if (bad) {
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
    const QWidget* focus = QApplication::focusWidget();
    const QColor active = activeColour();
    for (QLineEdit* t : findChildren<QLineEdit*>())
        setBack(t, t == focus ? active : kFieldColour, QPalette::Base);
    for (CheckList* l : findChildren<CheckList*>()) {
        setBack(l, l == focus ? active : kFieldColour, QPalette::Base);
        l->viewport()->update();
    }
    const QColor face = QApplication::palette().color(QPalette::Window);
    for (QCheckBox* c : findChildren<QCheckBox*>())
        setBack(c, c == focus ? active : face, QPalette::Window);
}
