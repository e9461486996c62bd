// The capture window (FWeb): its controls built and laid out, its menu bar and toolbar.
#include "capture/FWeb.h"

#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "capture/FWebProhlizec.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "toolkit/ScreenFit.h"
#include "toolkit/JednoOkno.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStylePainter>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {
const char* kHelpPage = "\\import.htm";
const char* kHelpAnchor = "#ImportHtml";

// An add button: its caption on the left, its function key on the right.
class TlacitkoPridani : public QPushButton {
public:
    TlacitkoPridani(const QString& klavesa, QWidget* parent) : QPushButton(parent), m_klavesa(klavesa)
    {
        // Clicking the button leaves the keyboard focus where it was, for example in the source
        // text or in an editor.
        setFocusPolicy(Qt::NoFocus);
        setMinimumHeight(26);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    // The style paints the bare button face, then the key and the caption are drawn over it in two
    // separate fonts, which a single button text could not have.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton o;
        initStyleOption(&o);
        const QString caption = o.text;
        // With the text left in, the style would draw the caption as well, underneath the two
        // texts painted below.
        o.text.clear();
        p.drawControl(QStyle::CE_PushButton, o);
        // Keeps the texts 10 pixels from the left edge and 9 from the right: a button 158 pixels
        // wide leaves 139 for both.
        const QRect r = rect().adjusted(10, 0, -9, 0);
        QFont klic = font();
        klic.setItalic(false);
        klic.setPointSizeF(klic.pointSizeF() * 0.85);
        p.setFont(klic);
        // The key in the caption's colour, set apart by its smaller type: a dimmer colour fails on
        // the faces some styles paint.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // Measured in the small font the key is drawn with. The caption gets the rest less a 6
        // pixel gap, so a key 14 pixels wide leaves it 119 of 139, and a longer caption is elided.
        const int sirkaKlice = QFontMetrics(klic).horizontalAdvance(m_klavesa);
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, m_klavesa);
        p.setFont(font());
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        const QRect textRect = r.adjusted(0, 0, -sirkaKlice - 6, 0);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(caption, Qt::ElideRight, textRect.width()));
    }

    QSize sizeHint() const override
    {
        QSize s = QPushButton::sizeHint();
        // The key is measured in the full-size font, so the hint errs on the wide side. Of the 34
        // pixels, 19 are the side margins and 6 the gap used in paintEvent(), which leaves 9
        // spare.
        s.setWidth(fontMetrics().horizontalAdvance(text()) + fontMetrics().horizontalAdvance(m_klavesa) + 34);
        return s;
    }

private:
    QString m_klavesa;
};

// The object name is what the rest of the program can find the button by, and the tag holds its
// text codes. The fixed 28 pixel square leaves 5 pixels around the 18 pixel icon.
QToolButton* obrazkoveTlacitko(const char* name, const char* tag, const char* picture, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    NastavTag(b, QString::fromLatin1(tag));
    b->setIcon(Ikona(QString::fromLatin1(picture)));
    b->setIconSize(QSize(18, 18));
    b->setAutoRaise(true);
    b->setFixedSize(28, 28);
    return b;
}

// The design text is given to the constructor and stays the caption until something replaces it;
// aktivace() relies on this for the Close button.
QuorixButton* tlacitko(const char* name, const char* tag, const QString& design, const char* picture, QWidget* parent)
{
    auto* b = new QuorixButton(design, parent);
    b->setObjectName(QString::fromLatin1(name));
    NastavTag(b, QString::fromLatin1(tag));
    b->setRaised(true);
    b->setBorderEdged(true);
    b->setPictureSize(QuorixButton::Small);
    b->setPicture(Ikona(QString::fromLatin1(picture)));
    b->setMinimumSize(120, 32);
    return b;
}
}

// ---- building ----

void FWeb::build()
{
    // Not for the user: this hidden box holds the mode text that setRezim() writes and rezim()
    // reads. aktivace() works out from it which view and controls to show.
    m_rezim = new QLineEdit(this);
    m_rezim->setObjectName(QStringLiteral("FRezim"));
    m_rezim->setVisible(false);
    // The browser first: the toolbar follows what its page can do.
    m_prohlizec = new FWebProhlizec(this);
    m_prohlizec->setObjectName(QStringLiteral("FWProhlizec"));
    m_prohlizec->setMinimumSize(200, 120);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    m_menu = new QMenuBar(this);
    m_menu->setObjectName(QStringLiteral("SmartMenuXP"));
    main->setMenuBar(m_menu);
    main->addWidget(buildAddressRow());
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    main->addWidget(line);

    // The source view on the left, the add buttons on the right.
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    m_richText = new QTextEdit(this);
    m_richText->setObjectName(QStringLiteral("FRichText"));
    m_richText->setReadOnly(true);
    // The text cannot be edited, but it must stay selectable by mouse and keyboard, as it is the
    // source the recipe's values are taken from.
    m_richText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_richText->setFrameShape(QFrame::NoFrame);
    m_richText->setMinimumSize(200, 120);
    QFont text = m_richText->font();
    text.setPointSizeF(text.pointSizeF() * 1.2);
    m_richText->setFont(text);
    m_richText->document()->setDocumentMargin(14);
    m_richText->setVisible(false);
    // Both views share the same place and stretch. aktivace() shows one of them according to the
    // mode, and a hidden widget takes no room in a layout, so the visible one fills all the width
    // left of the add panel.
    middle->addWidget(m_prohlizec, 1);
    middle->addWidget(m_richText, 1);
    middle->addWidget(buildAddPanel());
    main->addLayout(middle, 1);
    m_stav = new QLabel(this);
    m_stav->setObjectName(QStringLiteral("FStavStranky"));
    m_stav->setContentsMargins(8, 2, 8, 2);
    // Hidden until there is something to say; aktivace() empties and hides it again when a mode is
    // set up.
    m_stav->setVisible(false);
    main->addWidget(m_stav);

    auto* line2 = new QFrame(this);
    line2->setObjectName(QStringLiteral("Line2"));
    line2->setFrameShape(QFrame::HLine);
    line2->setFrameShadow(QFrame::Sunken);
    main->addWidget(line2);

    // The values at the bottom: their tabs across the window, the editor of the selected one
    // with the window's buttons beside it.
    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(10, 8, 10, 10);
    fields->setSpacing(0);
    // Called before the tabs are placed, as nothing earlier in this method sets m_tab. The page it
    // returns goes beneath the tabs, next to the button column.
    QWidget* page = buildFieldArea();
    fields->addWidget(m_tab);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    bottom->addWidget(page, 1);
    fields->addLayout(bottom);
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 6, 0, 0);
    buttons->setSpacing(8);
    auto* helpRow = new QHBoxLayout;
    helpRow->addStretch(1);
    helpRow->addWidget(ObrazekNapovedy(this, QString::fromLatin1(kHelpPage), QString::fromLatin1(kHelpAnchor)));
    buttons->addLayout(helpRow);
    // The stretch takes up the spare height, which keeps the help picture at the top and Close and
    // Import at the bottom.
    buttons->addStretch(1);
    // The caption must be exactly kDesignClose: aktivace() compares it with that text, and while
    // they are equal it runs initialise() again instead of only recolouring the panel.
    m_close = tlacitko("FBClose", "91412", QString::fromUtf8(kDesignClose), "Zavrit", this);
    m_import = tlacitko("FBImport", "HT013", QStringLiteral("_Import"), "Import", this);
    QFont bold = m_import->font();
    bold.setBold(true);
    m_import->setFontAttributes(bold);
    buttons->addWidget(m_close);
    buttons->addWidget(m_import);
    bottom->addLayout(buttons);
    main->addLayout(fields);

    // Polls the browser ten times a second for the busy indicator. It is not started here:
    // aktivace() starts it in the HTML mode and stops it in the other modes, where no page loads.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TimerProces"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &FWeb::tikProcesu);

    connect(m_close, &QAbstractButton::clicked, this, &FWeb::zavrit);
    connect(m_import, &QAbstractButton::clicked, this, &FWeb::Import);
    connect(m_prejit, &QAbstractButton::clicked, this, &FWeb::FBPrejit_Click);
    connect(m_otevrit, &QAbstractButton::clicked, this, &FWeb::otevritSoubor);
    // The activated signal comes only from the user's choice in the list. Refilling the box in
    // NacteniOdkazu() or setting its text in otevrit() therefore does not start a navigation.
    connect(m_adresa, qOverload<int>(&QComboBox::activated), this, [this] { prejitZBoxu(); });
    connect(m_prohlizec, &FWebProhlizec::stranka, this, &FWeb::nactenaStranka);
    // The box has the keyboard focus and hands keys to its line edit itself, past any filter there.
    m_adresa->installEventFilter(this);
    // The index is captured by value, since the click comes long after the loop has ended. Button
    // i adds to value i, so the buttons must be created in the order of the value numbers.
    for (int i = 0; i < 11; ++i)
        connect(m_pridat[i], &QAbstractButton::clicked, this, [this, i] { PridaniDoPole(i); });

    // The function keys work wherever the focus is in the window, the page included.
    for (const PopisHodnotyZachyceni& p : PopisyHodnotZachyceni()) {
        // A value without a function key gets no shortcut; it can still have an add button.
        if (p.klavesa == 0)
            continue;
        auto* key = new QShortcut(QKeySequence(p.klavesa), this);
        key->setContext(Qt::WindowShortcut);
        // The value number is copied from the description rather than counted, so skipping entries
        // without a key does not shift the others.
        connect(key, &QShortcut::activated, this, [this, n = p.hodnota] { PridaniDoPole(n); });
    }
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    // Opens the same page and anchor as the help picture above the Close button.
    connect(help, &QShortcut::activated, this,
            [] { ZobrazeniNapovedy(QString::fromLatin1(kHelpPage), QString::fromLatin1(kHelpAnchor)); });
    PripojeniHorkychKlaves(this);
}

// Needs m_prohlizec to exist, because the buttons and the script box connect to its actions
// straight away. aktivace() hides the page controls one by one, not the whole row, so the Open
// button stays available in the RTF and TXT modes.
QWidget* FWeb::buildAddressRow()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("FAdresniRadek"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(6, 3, 8, 3);
    h->setSpacing(6);

    m_toolbar = new QToolBar(row);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setIconSize(QSize(20, 20));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const struct {
        const char* klic;
        const char* tag;
        const char* obrazek;
        std::optional<Prohlizec::Akce> akce; // none: the home page
    } tlacitka[] = {
        {"MZpet", "HT017", "Zpet", Prohlizec::Akce::Zpet}, {"MDalsi", "HT018", "Dalsi", Prohlizec::Akce::Dalsi},
        {"MStop", "HT019", "Stop", Prohlizec::Akce::Stop}, {"MObnoveni", "HT020", "Obnovit", Prohlizec::Akce::Obnovit},
        {"MDomu", "HT021", "Domu", std::nullopt},
    };
    for (const auto& t : tlacitka) {
        QAction* a = m_toolbar->addAction(Ikona(QString::fromLatin1(t.obrazek)), QString());
        a->setObjectName(QString::fromLatin1(t.klic));
        NastavTag(a, QString::fromLatin1(t.tag));
        // Copied out because the handler outlives the table, which is gone once this method
        // returns.
        const std::optional<Prohlizec::Akce> akce = t.akce;
        connect(a, &QAction::triggered, this, [this, akce] {
            if (akce)
                m_prohlizec->triggerPageAction(*akce);
            else // the browser's home page is the program's web site
                m_prohlizec->load(QUrl(AppConfig::webBaseUrl()));
        });
        if (akce) {
            // The buttons show what the page can do now: no way back on the first page.
            QAction* stav = m_prohlizec->pageAction(*akce);
            a->setEnabled(stav->isEnabled());
            // The toolbar action is the context object, so the connection ends when that action is
            // destroyed.
            connect(stav, &QAction::changed, a, [a, stav] { a->setEnabled(stav->isEnabled()); });
        }
        // akce() searches this list by object name, together with the menu's actions.
        m_akce << a;
    }
    // The page's buttons stay whole however narrow the window: the window's minimum makes room.
    m_toolbar->setMinimumWidth(m_toolbar->sizeHint().width());
    h->addWidget(m_toolbar);

    m_labelAdresa = new QLabel(QStringLiteral("_Adresa:"), row);
    m_labelAdresa->setObjectName(QStringLiteral("Label1"));
    NastavTag(m_labelAdresa, QStringLiteral("HT002"));
    h->addWidget(m_labelAdresa);
    m_adresa = new QComboBox(row);
    m_adresa->setObjectName(QStringLiteral("FAdresa"));
    m_adresa->setEditable(true);
    // A typed address is opened but not added to the list, which holds only the program's link
    // addresses.
    m_adresa->setInsertPolicy(QComboBox::NoInsert);
    OmezeniSeznamu(m_adresa, 20);
    // Long bookmarks do not widen the window; the list shows them whole.
    m_adresa->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Under this policy the box asks for room for 16 characters and an icon, not for its longest
    // entry; the stretch in the row then widens it.
    m_adresa->setMinimumContentsLength(16);
    m_adresa->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_adresa->setMinimumWidth(160);
    m_adresa->setMinimumHeight(28);
    h->addWidget(m_adresa, 1);
    m_prejit = obrazkoveTlacitko("FBPrejit", ";TA036", "Prejit", row);
    m_otevrit = obrazkoveTlacitko("FBOtevrit", ";TA038", "Otevreni", row);
    h->addWidget(m_prejit);
    h->addWidget(m_otevrit);

    // Scripts run only when the user turns them on, for the page in hand.
    m_skripty = new QCheckBox(QStringLiteral("_Spouštět skripty"), row);
    m_skripty->setObjectName(QStringLiteral("FSkripty"));
    NastavTag(m_skripty, QStringLiteral("HT043;HT044"));
    QAction* skripty = m_prohlizec->akceSkriptu();
    m_skripty->setEnabled(skripty->isEnabled());
    // Clicks go from the box to the action, and toggles come back from the action to the box.
    // Because setChecked() does not emit clicked, the two connections cannot drive each other in a
    // loop, and a change made by the browser still shows in the box.
    connect(m_skripty, &QAbstractButton::clicked, skripty, &QAction::setChecked);
    connect(skripty, &QAction::toggled, m_skripty, &QAbstractButton::setChecked);
    connect(skripty, &QAction::changed, m_skripty, [this, skripty] { m_skripty->setEnabled(skripty->isEnabled()); });
    h->addWidget(m_skripty);

    // The busy indicator keeps its place while hidden, so the row does not jump.
    m_proces = new QWidget(row);
    m_proces->setObjectName(QStringLiteral("FFrameProges"));
    auto* busy = new QHBoxLayout(m_proces);
    busy->setContentsMargins(6, 0, 0, 0);
    busy->setSpacing(6);
    m_procesObrazek = new QLabel(m_proces);
    m_procesObrazek->setObjectName(QStringLiteral("FProgressB"));
    // The fixed size leaves the row's height and width independent of the animation, which
    // initialise() attaches later; when its file is missing, that method hides this label and the
    // words remain.
    m_procesObrazek->setFixedSize(32, 32);
    auto* wait = new QLabel(QStringLiteral("_Načítání"), m_proces);
    wait->setObjectName(QStringLiteral("FTWait"));
    NastavTag(wait, QStringLiteral("HT034"));
    busy->addWidget(m_procesObrazek);
    busy->addWidget(wait);
    // sizePolicy() returns a copy, so the changed policy has to be set back to take effect.
    QSizePolicy keep = m_proces->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_proces->setSizePolicy(keep);
    m_proces->setVisible(false);
    h->addWidget(m_proces);
    return row;
}

QWidget* FWeb::buildAddPanel()
{
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Frame1"));
    m_panel->setFrameShape(QFrame::NoFrame);
    // Without this the frame would not paint its own background, and the workspace colour that
    // obarveniPanelu() puts into its palette would not show.
    m_panel->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(m_panel);
    v->setContentsMargins(10, 8, 10, 8);
    v->setSpacing(4);
    m_nadpisPanelu = new QLabel(QStringLiteral("_Přidat"), m_panel);
    m_nadpisPanelu->setObjectName(QStringLiteral("Label3"));
    NastavTag(m_nadpisPanelu, QStringLiteral("HT012"));
    m_nadpisPanelu->setWordWrap(true);
    QFont heading = m_nadpisPanelu->font();
    heading.setBold(true);
    heading.setItalic(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.25);
    m_nadpisPanelu->setFont(heading);
    v->addWidget(m_nadpisPanelu);
    v->addSpacing(4);
    // The order is binding: position i here must match entry i of PopisyHodnotZachyceni(), as
    // build() connects button i to PridaniDoPole(i). A name moved on its own would end up on a
    // button that fills another value.
    const char* nazvy[11] = {"FBPNazev", "FBPSuroviny",  "FBPPostup",    "FBPPocetPorci", "FBPDobaPripravy", "FBPKategorie",
                             "FBPAutor", "FBPHodnoceni", "FBPNarocnost", "FBPObrazek",    "FBPPoznamka"};
    for (int i = 0; i < 11; ++i) {
        const PopisHodnotyZachyceni& p = PopisyHodnotZachyceni()[size_t(i)];
        m_pridat[i] = new TlacitkoPridani(QKeySequence(p.klavesa).toString(QKeySequence::NativeText), m_panel);
        m_pridat[i]->setObjectName(QString::fromLatin1(nazvy[i]));
        // Drops the three-letter prefix, so FBPNazev gives the caption _Nazev.
        m_pridat[i]->setText(QStringLiteral("_") + QString::fromLatin1(nazvy[i]).mid(3));
        // The tag has two parts with a semicolon between them, the button's text code and then its
        // tip's. The picture buttons in the address row use the same form with an empty first
        // part.
        NastavTag(m_pridat[i], QString::fromLatin1(p.tlacitko) + QLatin1Char(';') + QString::fromLatin1(p.tip));
        v->addWidget(m_pridat[i]);
    }
    // The spare height goes below the last button, so the buttons stay together at the top.
    v->addStretch(1);
    // With the 10 pixel margins on both sides this leaves 158 pixels for each button, whatever its
    // caption; longer ones are elided in paintEvent().
    m_panel->setFixedWidth(178);
    return m_panel;
}

void FWeb::VytvoreniMenuWebu()
{
    // May run more than once: the constructor calls initialise(), and aktivace() calls it again
    // while the Close button still has its design caption. The old menu is therefore taken down
    // first.
    m_menu->clear();
    // The window is the parent of these actions, so clearing the menu bar does not delete them.
    qDeleteAll(m_akceNabidky);
    // Emptied at once, as akce() walks this list and would otherwise follow pointers to deleted
    // actions.
    m_akceNabidky.clear();

    // A top-level menu must stand before its items and separators. They look their parent up by
    // name while the table is read, and a parent not yet added would give a null menu that is then
    // used.
    const struct {
        const char* klic;
        const char* nadrazena; // "" for a top-level menu; "-" before it makes a separator
        const char* text;
        const char* pripona;
        const char* obrazek;
    } polozky[] = {
        {"MSoubor", "", "91432", "", nullptr}, {"MOtevrit", "MSoubor", "91429", "...", "Otevreni"},
        {"", "-MSoubor", "", "", nullptr},     {"MZavrit", "MSoubor", "91412", "", "Zavrit"},
        {"MRecept", "", "91433", "", nullptr}, {"MImport", "MRecept", "91430", "", "Import"},
    };
    QHash<QString, QMenu*> menus;
    for (const auto& p : polozky) {
        const QString nadrazena = QString::fromLatin1(p.nadrazena);
        if (nadrazena.isEmpty()) {
            QMenu* m = m_menu->addMenu(TextLokalizace(QString::fromLatin1(p.text)));
            m->setObjectName(QString::fromLatin1(p.klic));
            menus.insert(m->objectName(), m);
            continue;
        }
        // The dash is cut off to find the menu: -MSoubor puts a separator at the current end of
        // MSoubor.
        if (nadrazena.startsWith(QLatin1Char('-'))) {
            menus.value(nadrazena.mid(1))->addSeparator();
            continue;
        }
        // The suffix is added after the translation, so the dots of the Open item are not part of
        // the translated text.
        auto* a = new QAction(TextLokalizace(QString::fromLatin1(p.text)) + QString::fromLatin1(p.pripona), this);
        a->setObjectName(QString::fromLatin1(p.klic));
        if (p.obrazek)
            a->setIcon(Ikona(QString::fromLatin1(p.obrazek)));
        const QString klic = a->objectName();
        // The handler keeps its own copy of the key, and kliknutiNabidky() picks the command by
        // it.
        connect(a, &QAction::triggered, this, [this, klic] { kliknutiNabidky(klic); });
        menus.value(nadrazena)->addAction(a);
        m_akceNabidky << a;
    }
    KontrolaImportu();
}

// Leads to the same methods that build() connects to the Open, Close and Import buttons, so menu
// and buttons behave alike. An unknown key does nothing.
void FWeb::kliknutiNabidky(const QString& klic)
{
    if (klic == QLatin1String("MOtevrit"))
        otevritSoubor();
    else if (klic == QLatin1String("MZavrit"))
        zavrit();
    else if (klic == QLatin1String("MImport"))
        Import();
}
