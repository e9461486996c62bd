// The recipe window (FRead): its controls built and laid out, and their first set-up.
#include "recipes/FRead.h"

#include "core/Language.h"
#include "core/PhoneRequest.h"
#include "core/RecipeRecords.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "recipes/NutritionPanel.h"
#include "recipes/ReadWidgets.h"
#include "recipes/RecipeForm.h"
#include "recipes/RecipePicturePanel.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/IconMap.h"
#include "toolkit/JednoOkno.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// ---- building ----

void FRead::build()
{
    setObjectName(QStringLiteral("FRead"));
    NastavTag(this, QStringLiteral("11324"));
    setWindowTitle(QStringLiteral("Recept"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    m_form = new RecipeForm(this);
    m_picture = new RecipePicturePanel(this);
    m_form->setPicturePanel(m_picture);

    // Tabs over the two recipe texts.
    m_zalozka = new QTabBar(this);
    m_zalozka->setObjectName(QStringLiteral("FZalozka"));
    m_zalozka->setExpanding(false);
    m_zalozka->setDrawBase(false);
    m_zalozka->setFocusPolicy(Qt::TabFocus);
    m_zalozka->addTab(QStringLiteral("Vše"));
    m_zalozka->addTab(QStringLiteral("Suroviny"));
    m_zalozka->addTab(QStringLiteral("Postup"));
    NastavTagZalozky(m_zalozka, 0, QStringLiteral("91422"));
    NastavTagZalozky(m_zalozka, 1, QStringLiteral("91423"));
    NastavTagZalozky(m_zalozka, 2, QStringLiteral("91424"));
    NastavTag(m_zalozka, QStringLiteral("1")); // a tab strip localises its tabs by their own tags

    m_textArea = new QFrame(this);
    m_textArea->setObjectName(QStringLiteral("FTextArea"));
    static_cast<QFrame*>(m_textArea)->setFrameShape(QFrame::StyledPanel);
    auto* texts = new QHBoxLayout(m_textArea);
    texts->setContentsMargins(8, 8, 8, 8);
    texts->setSpacing(8);
    m_suroviny = new OmezenyText(1275, m_textArea);
    m_suroviny->setObjectName(QStringLiteral("FTSuroviny"));
    m_postup = new OmezenyText(5100, m_textArea);
    m_postup->setObjectName(QStringLiteral("FTPostup"));
    for (QPlainTextEdit* box : {m_suroviny, m_postup}) {
        box->setTabChangesFocus(true);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setMinimumHeight(200);
    }
    kody(m_suroviny, "91406", "0", "");
    kody(m_postup, "91407", "1", "");
    texts->addWidget(m_suroviny, 1);
    texts->addWidget(m_postup, 1);
    m_textArea->installEventFilter(this);

    m_jednotky = new QuorixButton(m_textArea);
    m_jednotky->setObjectName(QStringLiteral("FBJednotky"));
    m_jednotky->setCaption(QString());
    m_jednotky->setPictureSize(QuorixButton::Small);
    m_jednotky->setPicture(Ikona(QStringLiteral("Jednotky")));
    m_jednotky->setRaised(true);
    m_jednotky->setFixedSize(24, 24);
    m_jednotky->setVisible(false);
    NastavTag(m_jednotky, QStringLiteral(";RW012"));
    connect(m_jednotky, &QuorixButton::MouseMove, this, [this] { mysNadJednotkami(); });
    connect(m_jednotky, &QAbstractButton::clicked, this, [this] { klikJednotky(); });

    // Bottom row.
    m_help = ObrazekNapovedy(this, QStringLiteral("\\editace.htm"), QStringLiteral("#"));
    m_del = tlacitko(this, "FBDel", "91440", QStringLiteral("_Smazat"), "Vymazat");
    m_tisk = tlacitko(this, "FBTisk", ";M9000", QString(), "Tisk");
    m_kosik = tlacitko(this, "FBKosik", ";M9001", QString(), "KosikFronta");
    m_naMobil = tlacitko(this, "FBNaMobil", ";NM001", QString(), "NaMobil");
    for (QuorixButton* b : {m_tisk, m_kosik, m_naMobil})
        b->setFixedSize(40, 32);
    m_oblibeny = new QToolButton(this);
    m_oblibeny->setObjectName(QStringLiteral("FBOblibeny"));
    m_oblibeny->setCheckable(true);
    m_oblibeny->setAutoRaise(true);
    m_oblibeny->setIconSize(QSize(20, 20));
    m_oblibeny->setFixedSize(40, 32);
    NastavTag(m_oblibeny, QStringLiteral(";M9002"));
    m_new = tlacitko(this, "FBNew", "91413", QStringLiteral("_Nový"), "Novy");
    m_close = tlacitko(this, "FBClose", "91412", kDesignClose, "Zavrit");
    m_edit = tlacitko(this, "FBEdit", "91411", QStringLiteral("_Upravit"), "Oprava");
    m_save = tlacitko(this, "FBSave", "91414", QStringLiteral("_Uložit"), "Ulozit");
    for (QuorixButton* b : {m_del, m_new, m_close, m_edit, m_save})
        b->setMinimumWidth(112);

    // Layout: the form with the picture on its right, the texts below, the buttons at the bottom.
    auto* tabsRow = new QHBoxLayout;
    tabsRow->setSpacing(6);
    tabsRow->addWidget(m_zalozka, 0, Qt::AlignBottom);
    tabsRow->addStretch(1);
    tabsRow->addWidget(m_picture->clearButton(), 0, Qt::AlignTop);
    tabsRow->addWidget(m_picture->pasteButton(), 0, Qt::AlignTop);
    tabsRow->addWidget(m_picture->insertButton(), 0, Qt::AlignTop);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(m_help);
    buttons->addSpacing(4);
    buttons->addWidget(m_del);
    buttons->addSpacing(12);
    buttons->addWidget(m_tisk);
    buttons->addWidget(m_kosik);
    buttons->addWidget(m_naMobil);
    buttons->addWidget(m_oblibeny);
    buttons->addStretch(1);
    buttons->addWidget(m_new);
    buttons->addWidget(m_close);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_save);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 14, 16, 12);
    main->setSpacing(8);
    main->addLayout(m_form->grid());
    main->addSpacing(6);
    auto* textsBox = new QVBoxLayout;
    textsBox->setSpacing(0);
    textsBox->addLayout(tabsRow);
    textsBox->addWidget(m_textArea, 1);
    main->addLayout(textsBox, 1);
    // The nutrition values per serving follow the ingredients and the servings box.
    m_nutrition = new NutritionPanel(this);
    m_nutritionTimer = new QTimer(this);
    m_nutritionTimer->setSingleShot(true);
    m_nutritionTimer->setInterval(150);
    connect(m_nutritionTimer, &QTimer::timeout, this, [this] {
        m_nutrition->setRecipe(naUlozeni(m_suroviny->toPlainText()), m_form->pocetOsob->text().trimmed().toInt());
    });
    connect(m_suroviny, &QPlainTextEdit::textChanged, m_nutritionTimer, qOverload<>(&QTimer::start));
    connect(m_form->pocetOsob, &QLineEdit::textChanged, m_nutritionTimer, qOverload<>(&QTimer::start));
    main->addWidget(m_nutrition);
    main->addSpacing(4);
    main->addWidget(line);
    main->addLayout(buttons);
    resize(980, 760);
    nejmensiVelikost();

    // Handlers.
    connect(m_oblibeny, &QToolButton::toggled, this, [this] { klikOblibeny(); });
    connect(m_zalozka, &QTabBar::currentChanged, this, [this](int tab) { ZobrazeniZalozky(tab); });
    connect(m_form->nazev, &QLineEdit::textChanged, this, [this] { aktualizovatTitulek(); });
    connect(m_form->datum, &QLineEdit::textChanged, this, [this] { m_datumOdmitnuto = false; });
    connect(m_edit, &QAbstractButton::clicked, this, [this] { klikEdit(); });
    connect(m_new, &QAbstractButton::clicked, this, [this] { klikNew(); });
    connect(m_close, &QAbstractButton::clicked, this, [this] { klikClose(); });
    connect(m_del, &QAbstractButton::clicked, this, [this] { klikDel(); });
    connect(m_tisk, &QAbstractButton::clicked, this, [this] { klikTisk(); });
    connect(m_naMobil, &QAbstractButton::clicked, this, [this] {
        if (!odmitnutoDatem() && !m_form->id->text().isEmpty())
            Okna::otevrit(QStringLiteral("FNaMobil"), ZadaniReceptu(m_form->id->text()));
    });
    connect(m_kosik, &QAbstractButton::clicked, this, [this] { klikKosik(); });
    connect(m_save, &QAbstractButton::clicked, this, [this] { klikSave(); });
    connect(m_picture->insertButton(), &QAbstractButton::clicked, this, [this] { klikInsertPicture(); });
    connect(m_picture->clearButton(), &QAbstractButton::clicked, this, [this] { klikVymazat(); });
    connect(m_picture->pasteButton(), &QAbstractButton::clicked, this, [this] { vlozitObrazekZeSchranky(); });
    connect(m_picture, &RecipePicturePanel::pasteRequested, this, [this] { vlozitObrazekZeSchranky(); });
    // Leaving the date checks it (the form keeps the digits-only fields and the "T" for today).
    m_form->datum->installEventFilter(this);
    PripojeniHorkychKlaves(this);
    // F2 and F4 press the new and edit buttons while they are there; F1 opens the help.
    auto functionKey = [this](Qt::Key key, std::function<void()> run) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, run);
    };
    functionKey(Qt::Key_F2, [this] { stisk(m_new); });
    functionKey(Qt::Key_F4, [this] { stisk(m_edit); });
    functionKey(Qt::Key_F1, [] { ZobrazeniNapovedy(QStringLiteral("\\editace.htm"), QStringLiteral("#")); });

    ZmenaHvezd(0);
    m_form->obnovitIkony();
    ZmenaSmajl();
}

void FRead::initialise()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    m_form->NaplneniKategoriiRead();
    m_form->NaplneniNarocnostiRead();
    m_picture->view()->setText(TextLokalizace(QStringLiteral("RW005")));
    aktualizovatTitulek();
    nejmensiVelikost();
}
