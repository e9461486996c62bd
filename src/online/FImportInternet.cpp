/*
 * Runs a modal wizard through four steps: an introduction, the silent sending of the user's own
 * recipes, the choice among published packages, and their download and import. ZobrazeniKrokuNet()
 * is the hub: Next and Back only work out a step number, and it switches the page and runs that
 * step's work before returning. While a step works, m_zaneprazdneno makes closeEvent() and
 * reject() refuse to leave. Step 2 fills the visible list and m_balicky in the same order, and
 * step 3 pairs them by index to find what to download. Progress of step 3 reaches the labels and
 * bars through Prubeh.
 */
#include "online/FImportInternet.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/Online.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "online/MailSending.h"
#include "online/NetExchange.h"
#include "online/NetImport.h"
#include "online/OwnRecipesMail.h"
#include "online/PrubehNet.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "toolkit/RamPruvodce.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const QString kHelpPage = QStringLiteral("\\importinternet.htm");
const QString kHelpAnchor = QStringLiteral("#ImportInternet");
// Valid steps are 0 to 3. The fifth frame has index 4, which ZobrazeniKrokuNet() refuses as a
// step, so only the end of step 3 brings it up.
constexpr int kPocetKroku = 4;
constexpr int kKrokKonec = 4; // the frame of the result, shown within step 3
constexpr int kObrazek = 32;
// Dynamic property that keeps the icon key next to the pixmap, because a pixmap cannot tell which
// icon it was made from.
const char* kObrazekProperty = "_obrazek";

// Returns a reference to one function shared by all openings of the wizard, so a replacement made
// through setOnlineTest() outlives the unloading of the window.
std::function<bool()>& onlineTest()
{
    static std::function<bool()> test = JePripojeno;
    return test;
}

// Without a key the label gets no tag, and without a design text it starts empty; labels filled at
// run time are made that way.
QLabel* popisek(QWidget* parent, const char* name, const char* key = nullptr, const char* design = nullptr)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    if (key)
        NastavTag(l, QString::fromLatin1(key));
    if (design)
        l->setText(QString::fromUtf8(design));
    return l;
}

QProgressBar* pruh(QWidget* parent, const char* name)
{
    auto* p = new QProgressBar(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setTextVisible(false);
    p->setFixedHeight(14);
    p->setRange(0, 100);
    p->setValue(0);
    return p;
}

// A bar in a frame of its own, as the frame is shown and hidden with it.
QFrame* ramecPruhu(QWidget* parent, const char* name, QProgressBar* bar)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::NoFrame);
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(0, 0, 0, 0);
    bar->setParent(f);
    l->addWidget(bar);
    return f;
}

// Paints at once with repaint(), because an ordinary update waits for the event loop, which does
// not run while a step blocks the window.
void setText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->repaint();
}

// Texts built with CR LF, as a label shows them.
QString radky(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The maximum is raised to at least 1, since Qt shows a range of 0 to 0 as a busy indicator. So
// (0, 0) gives an empty bar with range 0 to 1, and a value of 7 with a maximum of 5 is held at 5.
void setBar(QProgressBar* bar, int value, int maximum)
{
    bar->setRange(0, qMax(maximum, 1));
    bar->setValue(qBound(0, value, qMax(maximum, 1)));
    bar->repaint();
}
}

// The labels and bars of step 3 while the work blocks the window.
class FImportInternet::Prubeh : public PrubehNet {
public:
    // Keeps a plain pointer to the wizard. That is enough because the object lives on the stack of
    // stazeniAUlozeni(), a method of that same wizard.
    explicit Prubeh(FImportInternet* w) : m_w(w) { }
    void titulek(const QString& text) override { setText(m_w->m_ff3Infos, text); }
    void stahovani(const QString& soubor) override { setText(m_w->m_ff3Info2, soubor); }
    void soubor(const QString& nazev) override { setText(m_w->m_ff3Info, nazev); }
    // The total goes to the upper bar, the one with 2 in its name, and the single item to the
    // lower one.
    void celkem(int hodnota, int maximum) override { setBar(m_w->m_ff3Progres2, hodnota, maximum); }
    void polozka(int hodnota, int maximum) override { setBar(m_w->m_ff3Progres, hodnota, maximum); }

private:
    FImportInternet* m_w;
};

void FImportInternet::otevrit()
{
    // Close and the close box both unload: the next opening starts afresh.
    if (FImportInternet* w = instance())
        spustit(w, true);
}

// An empty function puts JePripojeno back, so the stored test can always be called; calling an
// empty std::function would throw.
void FImportInternet::setOnlineTest(std::function<bool()> online)
{
    onlineTest() = online ? std::move(online) : std::function<bool()>(JePripojeno);
}

FImportInternet::FImportInternet() : JedenPruvodce(MainWindow() ? MainWindow()->ownerWidget() : nullptr)
{
    setObjectName(QStringLiteral("FImportInternet"));
    NastavTag(this, QStringLiteral("II000"));
    setWindowTitle(QStringLiteral("_Recepty z internetu"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowIcon(Ikona(QStringLiteral("Uzivatele")));
    // The widgets must exist before initialise(), which writes the introduction into m_uvod and
    // takes the window's size from its contents.
    build();
    PripojeniHorkychKlaves(this);
    initialise();
}

QFrame* FImportInternet::buildIntro()
{
    auto* f = new QFrame(this);
    f->setObjectName(QStringLiteral("FF0"));
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(0, 0, 0, 0);
    m_uvod = new QPlainTextEdit(f);
    m_uvod->setObjectName(QStringLiteral("FTUvodInfo"));
    // No label is the buddy of this text box, so assistive tools get its name here.
    m_uvod->setAccessibleName(TextLokalizace(QStringLiteral("AN060")));
    m_uvod->setReadOnly(true);
    m_uvod->setTabChangesFocus(true);
    l->addWidget(m_uvod);
    return f;
}

QFrame* FImportInternet::buildSending()
{
    auto* f = new QFrame(this);
    f->setObjectName(QStringLiteral("FF1"));
    m_ff1Pict = popisek(f, "FF1Pict");
    m_ff1Pict->setFixedSize(kObrazek, kObrazek);
    m_ff1Info = popisek(f, "FF1Info");
    m_ff1Info->setWordWrap(true);
    m_ff1Info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_ff1Info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* l = new QHBoxLayout(f);
    l->setContentsMargins(0, 8, 0, 0);
    l->setSpacing(14);
    l->addWidget(m_ff1Pict, 0, Qt::AlignTop);
    l->addWidget(m_ff1Info, 1, Qt::AlignTop);
    return f;
}

QFrame* FImportInternet::buildList()
{
    auto* f = new QFrame(this);
    f->setObjectName(QStringLiteral("FF2"));
    auto* caption = popisek(f, "Label1", "II013", "_Nové balíčky receptů:");
    m_recepty = new QListWidget(f);
    m_recepty->setObjectName(QStringLiteral("FF2Recepty"));
    m_recepty->setSelectionMode(QAbstractItemView::SingleSelection);
    m_recepty->setUniformItemSizes(true);
    caption->setBuddy(m_recepty);
    m_oznacVse = new QPushButton(QStringLiteral("_Vše"), f);
    m_oznacVse->setObjectName(QStringLiteral("FF2BOznacVse"));
    NastavTag(m_oznacVse, QStringLiteral("II015"));
    m_odznacVse = new QPushButton(QStringLiteral("_Nic"), f);
    m_odznacVse->setObjectName(QStringLiteral("FF2BOdznacVse"));
    NastavTag(m_odznacVse, QStringLiteral("II016"));
    m_ff2Info = popisek(f, "FF2Info");
    m_ff2Info->setWordWrap(true);
    m_ff2Progres = pruh(f, "FF2Progres");
    m_ff2Ramec = ramecPruhu(f, "FFF2Progres", m_ff2Progres);
    // The hidden frame keeps its place in the layout, so the list above does not change height
    // when the bar comes and goes.
    QSizePolicy keep = m_ff2Ramec->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_ff2Ramec->setSizePolicy(keep);
    m_ff2Ramec->hide();

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_oznacVse);
    buttons->addWidget(m_odznacVse);
    buttons->addStretch(1);
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    l->addWidget(caption);
    l->addWidget(m_recepty, 1);
    l->addLayout(buttons);
    l->addSpacing(4);
    l->addWidget(m_ff2Info);
    l->addWidget(m_ff2Ramec);

    connect(m_oznacVse, &QPushButton::clicked, this, [this] { oznacitVse(true); });
    connect(m_odznacVse, &QPushButton::clicked, this, [this] { oznacitVse(false); });
    return f;
}

QFrame* FImportInternet::buildDownload()
{
    auto* f = new QFrame(this);
    f->setObjectName(QStringLiteral("FF3"));
    m_ff3Infos = popisek(f, "FF3Infos", "II014", "_Stahování a ukládání receptů");
    QFont bold = m_ff3Infos->font();
    bold.setBold(true);
    m_ff3Infos->setFont(bold);
    m_ff3Info2 = popisek(f, "FF3Info2");
    m_ff3Info = popisek(f, "FF3Info");
    m_ff3Progres2 = pruh(f, "FF3Progres2");
    m_ff3Progres = pruh(f, "FF3Progres");
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(0, 8, 0, 0);
    l->setSpacing(6);
    l->addWidget(m_ff3Infos);
    l->addSpacing(8);
    l->addWidget(m_ff3Info2);
    l->addWidget(ramecPruhu(f, "FFF3Progres2", m_ff3Progres2));
    l->addSpacing(8);
    l->addWidget(m_ff3Info);
    l->addWidget(ramecPruhu(f, "FFF3Progres", m_ff3Progres));
    l->addStretch(1);
    // These two labels start empty; a minimum height of one text line reserves their place, so the
    // bars below do not move when names appear.
    for (QLabel* label : {m_ff3Info2, m_ff3Info})
        label->setMinimumHeight(label->fontMetrics().lineSpacing());
    return f;
}

QFrame* FImportInternet::buildEnd()
{
    auto* f = new QFrame(this);
    f->setObjectName(QStringLiteral("FF4"));
    m_pict = popisek(f, "FPict");
    m_pict->setFixedSize(kObrazek, kObrazek);
    m_endInfo = popisek(f, "FEndInfo");
    m_endInfo->setWordWrap(true);
    m_endInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_endInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* l = new QHBoxLayout(f);
    l->setContentsMargins(0, 8, 0, 0);
    l->setSpacing(14);
    l->addWidget(m_pict, 0, Qt::AlignTop);
    l->addWidget(m_endInfo, 1, Qt::AlignTop);
    return f;
}

void FImportInternet::build()
{
    PanelKroku panel;
    // The position in this list is the step number that oznacitKrok() gets; each entry pairs a
    // text key with its design text.
    panel.kroky = {{"II001", "_Úvod"},
                   {"II002", "_Odeslání receptů"},
                   {"II003", "_Nabídka receptů"},
                   {"II004", "_Stažení receptů"}};
    panel.okraje = QMargins(14, 56, 10, 24);
    panel.mezeraRadku = 16;
    panel.fajfkyZaPopisky = true;
    QVBoxLayout* right = postavitPanel(panel, QMargins(18, 14, 14, 10));
    for (QLabel* label : std::as_const(m_kroky))
        label->setWordWrap(true);
    m_panel->setFixedWidth(190);

    // The order is the page index of m_strany: frames 0 to 3 belong to the steps of the same
    // number, and index 4 must stay the result, as kKrokKonec relies on it.
    m_ramce = {buildIntro(), buildSending(), buildList(), buildDownload(), buildEnd()};
    for (QFrame* f : m_ramce)
        m_strany->addWidget(f);
    m_strany->setMinimumSize(460, 300);
    postavitTlacitka(right, kHelpPage, kHelpAnchor);
}

void FImportInternet::initialise()
{
    if (UkonceniProgramu())
        return;
    // Texts are localised before the window's size is taken below, because longer or shorter
    // captions change the size hint.
    LokalizaceFormulare(this);
    m_uvod->setPlainText(radky(UvodniTextNet()));

    obarvitPanel(QColor(0x80, 0x80, 0x80));

    // One size for every step: that of the largest.
    setFixedSize(sizeHint());
    // Comes after the size is fixed, since centring needs the final size.
    doStreduObrazovky();
}

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored. It must not throw the user back to step 0, so only a showing by the program activates
// the wizard.
void FImportInternet::showEvent(QShowEvent* event)
{
    RamPruvodce::showEvent(event);
    // The send window the wizard shows leaves it shown, so coming back from it is no activation.
    if (!event->spontaneous())
        aktivace();
}

void FImportInternet::aktivace()
{
    if (nenastaveno())
        initialise();
    m_pozice->setText(QStringLiteral("0"));
    ZobrazeniKrokuNet(0);
    // The introduction is already in place when this is tested, so the message appears over a
    // complete window. The queued call has the wizard as its context object, so Qt drops it if the
    // wizard is deleted first.
    if (ChybiNastaveniPosty()) {
        // Refused once the modal showing runs, so that hiding ends it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                Dialogs::message(TextChybejicihoNastaveniNet(), Msg::Critical, TitulekNet(), this);
                done(QDialog::Rejected);
            },
            Qt::QueuedConnection);
    }
}

void FImportInternet::closeEvent(QCloseEvent* event)
{
    // Nothing closes the window while a step works.
    if (m_zaneprazdneno) {
        event->ignore();
        return;
    }
    JedenPruvodce::closeEvent(event);
}

// Esc calls reject() directly without a close event, so the guard in closeEvent() alone would not
// stop it.
void FImportInternet::reject()
{
    // Esc does not leave a step half done either.
    if (!m_zaneprazdneno)
        QDialog::reject();
}

// Needs no upper check: from step 3 the sum is 4, which ZobrazeniKrokuNet() ignores.
void FImportInternet::Dalsi()
{
    ZobrazeniKrokuNet(krok() + 1);
}

void FImportInternet::Zpet()
{
    // Back from the package list returns to the introduction: the recipes are not sent again.
    const int k = krok();
    // Steps 2 and 1 both lead to 0, and step 0 gives -1, which ZobrazeniKrokuNet() ignores.
    ZobrazeniKrokuNet(k == 2 ? 0 : k - 1);
}

// Only sets how the buttons look and react; the close box and Esc are held back by
// m_zaneprazdneno, so a working step needs both.
void FImportInternet::setButtons(bool dalsi, bool zpet, bool close)
{
    m_dalsi->setEnabled(dalsi);
    m_zpet->setEnabled(zpet);
    m_close->setEnabled(close);
}

// A number out of range changes nothing. Otherwise the page and the marks are switched first and
// the step's work runs last, so the user sees the new page while it goes on.
void FImportInternet::ZobrazeniKrokuNet(int krok)
{
    if (krok < 0 || krok >= kPocetKroku)
        return;
    m_pozice->setText(QString::number(krok));
    oznacitKrok(krok);
    // Both buttons start enabled, and each step below then takes away what it does not allow.
    m_dalsi->setEnabled(true);
    m_zpet->setEnabled(true);
    // The outcome of an earlier sending is dropped together with its icon key, so
    // obrazekOdeslani() returns an empty string until step 1 has run again.
    m_ff1Info->clear();
    m_ff1Pict->clear();
    m_ff1Pict->setProperty(kObrazekProperty, QString());
    m_strany->setCurrentIndex(krok);

    switch (krok) {
    case 0:
        m_zpet->setEnabled(false);
        // The argument is the last finished step, one less than the current one; -1 means that
        // none is finished yet.
        ZobrazeniFajfek(-1);
        m_dalsi->setFocus(Qt::OtherFocusReason);
        break;
    case 1:
        ZobrazeniFajfek(0);
        odeslaniReceptu();
        break;
    case 2:
        ZobrazeniFajfek(1);
        m_zaneprazdneno = true;
        setButtons(false, false, false);
        // The frame may have been hidden by an earlier reading. The repaint that follows brings it
        // to the screen before the reading blocks the window.
        m_ff2Ramec->show();
        repaint();
        NacteniSeznamuReceptuNet();
        m_zaneprazdneno = false;
        // Next depends on packages being listed, not on how many are ticked. Back is enabled even
        // after a failed reading, so the user can return and try again.
        setButtons(m_recepty->count() > 0, true, true);
        // Nothing to tick in an empty list.
        m_oznacVse->setEnabled(m_recepty->count() > 0);
        m_odznacVse->setEnabled(m_recepty->count() > 0);
        if (m_recepty->count() > 0)
            m_recepty->setFocus(Qt::OtherFocusReason);
        break;
    case 3:
        ZobrazeniFajfek(2);
        m_zaneprazdneno = true;
        setButtons(false, false, false);
        repaint();
        stazeniAUlozeni();
        // Must be cleared before Close is of any use, since closeEvent() ignores the request while
        // it is set.
        m_zaneprazdneno = false;
        // The wizard can only be closed now.
        m_strany->setCurrentIndex(kKrokKonec);
        setButtons(false, false, true);
        m_close->setFocus(Qt::OtherFocusReason);
        break;
    }
}

// The size is in logical pixels and the ratio of the screen is passed along, so at a ratio of 2
// the 32 pixel picture is asked for with 64 device pixels and stays sharp.
void FImportInternet::nastavObrazek(QLabel* label, bool uspech)
{
    const QString klic = uspech ? QStringLiteral("Fajfka") : QStringLiteral("Krizek");
    label->setPixmap(Ikona(klic).pixmap(QSize(kObrazek, kObrazek), devicePixelRatioF()));
    label->setProperty(kObrazekProperty, klic);
}

QString FImportInternet::obrazekOdeslani() const
{
    return m_ff1Pict->property(kObrazekProperty).toString();
}

// Empty until stazeniAUlozeni() has set the picture: an unset property is an invalid QVariant,
// which converts to an empty string.
QString FImportInternet::obrazekKonce() const
{
    return m_pict->property(kObrazekProperty).toString();
}

void FImportInternet::odeslaniReceptu()
{
    // The send window runs its whole job silently while it is shown and leaves the outcome.
    m_zaneprazdneno = true;
    // The second argument has to equal FExportMail::kTise, or the window would not run silently.
    const bool spusteno = Okna::otevrit(QStringLiteral("FExportMail"), QStringLiteral("tise"));
    m_zaneprazdneno = false;
    // The outcome is read only if the window really ran. Without any outcome the general text
    // 11413 stands in, so the label is not left blank.
    QString vysledek = spusteno ? VysledekExportMail() : QString();
    if (vysledek.isEmpty())
        vysledek = TextLokalizace(QStringLiteral("11413")) + QLatin1Char('.');
    const OdeslaniNet o = TextOdeslaniNet(vysledek);
    m_ff1Info->setText(radky(o.text));
    nastavObrazek(m_ff1Pict, o.uspech);
    // Next gets the focus whatever the outcome was: a failed sending does not keep the user from
    // fetching recipes.
    m_dalsi->setFocus(Qt::OtherFocusReason);
}

void FImportInternet::NacteniSeznamuReceptuNet()
{
    setText(m_ff2Info, TextLokalizace(QStringLiteral("II012")) + QStringLiteral("..."));
    m_ff2Progres->setValue(m_ff2Progres->minimum());
    // A reading that fails leaves no list of an earlier reading to choose from.
    m_recepty->clear();
    m_balicky.clear();
    // The leading :: picks the free function; inside the class the bare name would find this very
    // method, which takes no arguments.
    const NacteniSeznamuNet v = ::NacteniSeznamuReceptuNet(onlineTest());
    if (v.ok) {
        // Rows are added in the order of m_balicky, and stazeniAUlozeni() depends on row i being
        // package i, so the list must not be sorted or filtered on its own.
        m_balicky = v.balicky;
        for (const BalicekNaWebu& b : std::as_const(m_balicky)) {
            auto* item = new QListWidgetItem(b.zobrazeni(), m_recepty);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // An item shows a check box only once it has a check state, so this also makes the box
            // appear; every package starts ticked.
            item->setCheckState(Qt::Checked);
        }
        if (m_recepty->count() > 0)
            m_recepty->setCurrentRow(0);
    }
    // Success, even with an empty list, and a failure without a text both clear the label and hide
    // the bar. A failure with a text shows it and leaves the bar's frame visible.
    if (v.ok || v.info.isEmpty()) {
        m_ff2Progres->setValue(m_ff2Progres->minimum());
        m_ff2Info->clear();
        m_ff2Ramec->hide();
    } else {
        // Offline, no list or a web page instead of it: the label says which.
        m_ff2Info->setText(v.info);
    }
}

void FImportInternet::oznacitVse(bool oznacit)
{
    for (int i = 0; i < m_recepty->count(); ++i)
        m_recepty->item(i)->setCheckState(oznacit ? Qt::Checked : Qt::Unchecked);
}

void FImportInternet::stazeniAUlozeni()
{
    QVector<BalicekNaWebu> vybrane;
    // Rows and packages are paired by index, and the double bound keeps both accesses in range.
    // With three rows and the middle one unticked, packages 0 and 2 are taken.
    for (int i = 0; i < m_recepty->count() && i < m_balicky.size(); ++i)
        if (m_recepty->item(i)->checkState() == Qt::Checked)
            vybrane.append(m_balicky[i]);
    m_ff3Infos->setText(TextLokalizace(QStringLiteral("II014")));
    m_ff3Info->clear();
    m_ff3Info2->clear();
    Prubeh prubeh(this);
    // Empties both bars, as setBar() turns 0 of 0 into 0 of 1.
    prubeh.celkem(0, 0);
    prubeh.polozka(0, 0);

    const StazeniNet stazeni = DownloadReceptuNet(vybrane, &prubeh, onlineTest());
    VysledekNet vysledek;
    if (stazeni.ok) {
        // Packages that could not be fetched are handed on to the import, whose result supplies
        // the final text and picture.
        vysledek = ImportStazenychBalicku(DnesniDatum(), stazeni.nestazene, &prubeh);
    } else {
        // Offline: packages of an earlier run still lying in the work folder are not taken.
        setText(m_ff3Info, stazeni.info);
        vysledek.text = TextLokalizace(QStringLiteral("IM027")) + QLatin1Char('.');
    }
    m_endInfo->setText(radky(vysledek.text));
    nastavObrazek(m_pict, vysledek.uspech);
    // Only success ticks the fourth step, index 3, and removes the fill of the marks; after a
    // failure the panel stays as step 3 left it, ticked up to index 2.
    if (vysledek.uspech) {
        ZobrazeniFajfek(kPocetKroku - 1);
        for (QFrame* shape : m_znacky)
            shape->setAutoFillBackground(false);
    }
}
