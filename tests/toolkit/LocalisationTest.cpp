/*
 * Checks how tags on controls turn into captions, tooltips and access keys. The fixture writes its
 * own language file, selects and loads it; a test then builds a window, gives its controls tags
 * that name keys of that file, and calls LokalizaceFormulare. A leading underscore marks
 * placeholder captions, so a text that was not replaced shows at once. The same call fills the
 * table behind HorkeKlavesy, which is shared by all windows and refilled for each one localised.
 * Access keys are then tried either by calling HorkaKlavesa directly or by real keystrokes in a
 * window connected with PripojeniHorkychKlaves.
 */
#include "support/ProgramFolderFixture.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "core/Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

namespace {
// Texts of a language file written for these tests, so that every expected caption is known.
const char* kTexts = "Zkouška\r\n"
                     "[W001]=Okno na zkoušku\r\n"
                     "[L001]=Vaše hmotnost\r\n"
                     "[L002]=Probíhá ukládání receptů\r\n"
                     "[B001]=Zavřít\r\n"
                     "[TA001]=Nápověda k oknu\r\n"
                     "[T001]=Tip ke štítku\r\n"
                     "[T002]=Tip s dvojtečkou\r\n"
                     "[C001]=Vyberte kategorii\r\n"
                     "[F001]=Volby\r\n"
                     "[O001]=Možnost\r\n"
                     "[SE012]=Jen titulek\r\n"
                     "[PP000]=Počet porcí\r\n"
                     "[Z001]=Suroviny\r\n"
                     "[Z002]=Co do jídla patří\r\n"
                     "[Z003]=Postup\r\n"
                     "[TB01]=Vytisknout recept\r\n"
                     "[Q001]=&Upravit\r\n"
                     "[Q002]=&Nový\r\n"
                     "[Q003]=&Čistit\r\n"
                     "[Q004]=Konec&\r\n"
                     "[Q005]=Tisk && &Kopie\r\n"
                     "[Q006]=Ulož&it\r\n";

class Localisation : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        QFile f(path(QStringLiteral("Language/Zkouska.lng")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kTexts);
        // Closed by hand because f is still in scope when the language is loaded, and buffered
        // text might not have reached the disk by then.
        f.close();
        // The setting takes the file name without folder and extension, and must be in place
        // before NacteniLokalizace runs.
        Konfigurace(0) = QStringLiteral("Zkouska");
        NacteniLokalizace();
        // Stops the test here if the file was not loaded; otherwise the later comparisons would
        // fail without showing the cause.
        ASSERT_EQ(TextLokalizace(QStringLiteral("W001")), QStringLiteral("Okno na zkoušku"));
    }
};

// Creates a control of type T in the window, with its object name, placeholder text and tag. The
// setter is chosen at compile time, since a group box has a title and no setText; for QComboBox
// and QTabWidget the text is ignored. The window must already have a layout, and it owns the new
// control through the parent passed to the constructor.
template <class T>
T* add(QWidget* window, const char* name, const QString& text, const char* tag)
{
    auto* w = new T(window);
    w->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_same_v<T, QGroupBox>)
        w->setTitle(text);
    else if constexpr (std::is_same_v<T, QuorixButton>)
        w->setCaption(text);
    else if constexpr (!std::is_same_v<T, QComboBox> && !std::is_same_v<T, QTabWidget>)
        w->setText(text);
    // A null tag leaves the control without one, which the tests use for controls that must stay
    // as they are.
    if (tag)
        NastavTag(w, QString::fromUtf8(tag));
    window->layout()->addWidget(w);
    return w;
}

// A small dialog of every kind of control the localiser knows.
struct TestWindow {
    // Owns the window; the controls added to it are its children and are destroyed with it.
    std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
    TestWindow()
    {
        // A layout constructed with a widget installs itself there and belongs to it. It has to
        // exist before the first add(), which calls window->layout().
        new QVBoxLayout(w.get());
        w->setWindowTitle(QStringLiteral("_Okno"));
        NastavTag(w.get(), QStringLiteral("W001"));
    }
    // Looks a control up by type and object name. The result is null when either differs, and the
    // tests use it without a check, so T must be the type given to add().
    template <class T>
    T* find(const char* name)
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
};
}

TEST_F(Localisation, CaptionsAndTooltipsFollowTheTags)
{
    TestWindow t;
    QWidget* w = t.w.get();
    // The ending of the old caption carries over: the placeholder ends in a colon, so the text
    // L001, "Vaše hmotnost", comes out as "Vaše hmotnost:". The same key without a colon in the
    // placeholder gives no colon, as FLProsty shows.
    add<QLabel>(w, "FLHmotnost", QStringLiteral("_Vaše hmotnost:"), "L001");
    // Three dots carry over as well, but the space before them does not: "receptů ..." becomes
    // "receptů...".
    add<QLabel>(w, "FLUkladani", QStringLiteral("_Probíhá ukládání receptů ..."), "L002");
    add<QLabel>(w, "FLProsty", QStringLiteral("_Hmotnost"), "L001");
    add<QPushButton>(w, "FBZavrit", QStringLiteral("_Zavřít:"), "B001");
    // A key starting with TA supplies the tooltip and leaves the caption "?" alone, without
    // needing a semicolon.
    add<QPushButton>(w, "FBNapoveda", QStringLiteral("?"), "TA001");
    add<QuorixButton>(w, "FBInfo", QStringLiteral("i"), "TA001");
    // In a tag with one semicolon the first part names the caption and the second the tooltip.
    // ";PP000" therefore has a tooltip only, and "SE012;" below a caption only.
    auto* spin = add<QLineEdit>(w, "FTPocetPorci", QStringLiteral("4"), ";PP000");
    add<QCheckBox>(w, "FCJen", QStringLiteral("_Titulek"), "SE012;");
    auto* tipLabel = add<QLabel>(w, "FLTip", QStringLiteral("_Popis"), ";T002");
    // The old tooltip ends in a colon, which the new one takes over just as a label's caption
    // does.
    tipLabel->setToolTip(QStringLiteral("_tip:"));
    add<QLabel>(w, "FLDvaStredniky", QStringLiteral("_x"), "L001;T001;T002");
    add<QComboBox>(w, "FKategorie", QString(), "C001");
    add<QGroupBox>(w, "FFVolby", QStringLiteral("_Volby:"), "F001");
    // Both parts are filled, so this control gets a caption from O001 and a tooltip from T001.
    add<QRadioButton>(w, "FOMoznost", QStringLiteral("_Možnost..."), "O001;T001");
    add<QLabel>(w, "FLBezTagu", QStringLiteral("_beze změny"), nullptr);
    auto* picture = add<QLabel>(w, "HelpPicture", QString(), ";TA001");
    // The picture must be set after add(), because QLabel::setText discards a pixmap set earlier.
    picture->setPixmap(QPixmap(8, 8));

    LokalizaceFormulare(w);

    EXPECT_EQ(w->windowTitle(), QStringLiteral("Okno na zkoušku"));
    EXPECT_EQ(t.find<QLabel>("FLHmotnost")->text(), QStringLiteral("Vaše hmotnost:"));
    EXPECT_EQ(t.find<QLabel>("FLUkladani")->text(), QStringLiteral("Probíhá ukládání receptů..."));
    EXPECT_EQ(t.find<QLabel>("FLProsty")->text(), QStringLiteral("Vaše hmotnost"));
    EXPECT_EQ(t.find<QPushButton>("FBZavrit")->text(), QStringLiteral("Zavřít")) << "a button keeps no suffix";
    EXPECT_EQ(t.find<QPushButton>("FBNapoveda")->text(), QStringLiteral("?"));
    EXPECT_EQ(t.find<QPushButton>("FBNapoveda")->toolTip(), QStringLiteral("Nápověda k oknu"));
    EXPECT_EQ(t.find<QuorixButton>("FBInfo")->Caption(), QStringLiteral("i"));
    EXPECT_EQ(t.find<QuorixButton>("FBInfo")->toolTip(), QStringLiteral("Nápověda k oknu"));
    EXPECT_EQ(spin->text(), QStringLiteral("4")) << "text boxes keep their text";
    EXPECT_EQ(spin->toolTip(), QStringLiteral("Počet porcí"));
    EXPECT_EQ(t.find<QCheckBox>("FCJen")->text(), QStringLiteral("Jen titulek"));
    EXPECT_TRUE(t.find<QCheckBox>("FCJen")->toolTip().isEmpty());
    EXPECT_TRUE(tipLabel->text().isEmpty()) << "an empty first part empties a label";
    EXPECT_EQ(tipLabel->toolTip(), QStringLiteral("Tip s dvojtečkou:"));
    EXPECT_EQ(t.find<QLabel>("FLDvaStredniky")->text(), QStringLiteral("Vaše hmotnost"));
    EXPECT_TRUE(t.find<QLabel>("FLDvaStredniky")->toolTip().isEmpty()) << "more than one ';' has no tooltip";
    EXPECT_EQ(t.find<QComboBox>("FKategorie")->toolTip(), QStringLiteral("Vyberte kategorii"));
    EXPECT_EQ(t.find<QGroupBox>("FFVolby")->title(), QStringLiteral("Volby:"));
    EXPECT_EQ(t.find<QRadioButton>("FOMoznost")->text(), QStringLiteral("Možnost")) << "'...' is kept on labels only";
    EXPECT_EQ(t.find<QRadioButton>("FOMoznost")->toolTip(), QStringLiteral("Tip ke štítku"));
    EXPECT_EQ(t.find<QLabel>("FLBezTagu")->text(), QStringLiteral("_beze změny"));
    EXPECT_FALSE(picture->pixmap().isNull()) << "a picture keeps its picture";
    EXPECT_EQ(picture->toolTip(), QStringLiteral("Nápověda k oknu"));
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(Localisation, TabsAndToolbarButtons)
{
    TestWindow t;
    QWidget* w = t.w.get();
    // The strip needs a tag of its own before its tabs are considered. "0" is no key of the
    // language file; the texts come from the tags of the single tabs.
    auto* tabs = add<QTabWidget>(w, "FZalozky", QString(), "0");
    tabs->addTab(new QWidget, QStringLiteral("_A"));
    tabs->addTab(new QWidget, QStringLiteral("_B"));
    tabs->addTab(new QWidget, QStringLiteral("_C"));
    NastavTagZalozky(tabs, 0, QStringLiteral("Z001;Z002"));
    NastavTagZalozky(tabs, 1, QStringLiteral("Z003"));
    auto* untagged = add<QTabWidget>(w, "FJine", QString(), nullptr);
    untagged->addTab(new QWidget, QStringLiteral("_D"));
    // The tab has a valid tag but its strip has none, so the caption must not change.
    NastavTagZalozky(untagged, 0, QStringLiteral("Z001"));

    auto* bar = new QToolBar(w);
    w->layout()->addWidget(bar);
    QAction* print = bar->addAction(QStringLiteral("_tisk"));
    // For a toolbar button the text of the tag goes to the tooltip, without any semicolon.
    NastavTag(print, QStringLiteral("TB01"));
    QAction* plain = bar->addAction(QStringLiteral("_jiné"));
    plain->setToolTip(QStringLiteral("_beze změny"));

    LokalizaceFormulare(w);

    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Suroviny"));
    EXPECT_EQ(tabs->tabToolTip(0), QStringLiteral("Co do jídla patří"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Postup"));
    EXPECT_TRUE(tabs->tabToolTip(1).isEmpty());
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("_C")) << "a tab without a tag keeps its caption";
    EXPECT_EQ(untagged->tabText(0), QStringLiteral("_D")) << "a strip without a tag is left alone";
    EXPECT_EQ(print->toolTip(), QStringLiteral("Vytisknout recept"));
    EXPECT_EQ(plain->toolTip(), QStringLiteral("_beze změny"));
}

TEST_F(Localisation, PictureButtonsCollectTheirAccessKeys)
{
    TestWindow t;
    QWidget* w = t.w.get();
    add<QuorixButton>(w, "FBUpravit", QStringLiteral("_Upravit"), "Q001");
    add<QuorixButton>(w, "FBNovy", QStringLiteral("_Nový"), "Q002;T001");
    add<QuorixButton>(w, "FBCistit", QStringLiteral("_Čistit"), "Q003");
    add<QuorixButton>(w, "FBKonec", QStringLiteral("_Konec"), "Q004");
    // The '&' is the last character, so no letter follows that could serve as the access key.
    add<QuorixButton>(w, "FBKopie", QStringLiteral("_Kopie"), "Q005");
    // "&&" stands for a literal '&' and is skipped; the key comes from the single '&' before the
    // K.
    add<QPushButton>(w, "FBObycejne", QStringLiteral("_x"), "Q006");

    LokalizaceFormulare(w);

    EXPECT_EQ(t.find<QuorixButton>("FBUpravit")->Caption(), QStringLiteral("&Upravit"));
    EXPECT_EQ(t.find<QuorixButton>("FBNovy")->toolTip(), QStringLiteral("Tip ke štítku"));
    // Joins each entry to "code=name", so that one comparison covers the codes, the names and
    // their order. The code is stored as decimal text, "85" for U.
    QStringList table;
    for (const HorkaKlavesaZaznam& e : HorkeKlavesy())
        table << e.kod + QLatin1Char('=') + e.nazev;
    // U, N, Č (upper case, by character code), K after a literal "&&"; none for an "&" at the
    // end; a standard push button handles its own access key.
    EXPECT_EQ(table, (QStringList{QStringLiteral("85=FBUpravit"), QStringLiteral("78=FBNovy"),
                                  QStringLiteral("268=FBCistit"), QStringLiteral("75=FBKopie")}));
}

TEST_F(Localisation, WindowWithoutAccessKeysLeavesOneEmptyEntry)
{
    TestWindow t;
    add<QLabel>(t.w.get(), "FLHmotnost", QStringLiteral("_Vaše hmotnost:"), "L001");
    LokalizaceFormulare(t.w.get());
    // A window without access keys yields one blank entry and not an empty table, so a table with
    // an entry is no proof that there is a key.
    ASSERT_EQ(HorkeKlavesy().size(), 1);
    EXPECT_TRUE(HorkeKlavesy().first().kod.isEmpty());
    // Zero is the telling value here: an empty code converted to a number is also 0, yet the blank
    // entry must not match it.
    int key = 0;
    EXPECT_FALSE(HorkaKlavesa(t.w.get(), key, 4));
}

TEST_F(Localisation, ReloadedWindowShowsItsTextsAgain)
{
    // Each round builds and destroys a new window with the same names and placeholders. The second
    // one shows that the result does not depend on a window of that name having been localised
    // before.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TestWindow t;
        add<QLabel>(t.w.get(), "FLHmotnost", QStringLiteral("_Vaše hmotnost:"), "L001");
        auto* close = add<QuorixButton>(t.w.get(), "FBClose", QStringLiteral("_Zavřít"), "B001");
        LokalizaceFormulare(t.w.get());
        EXPECT_EQ(t.find<QLabel>("FLHmotnost")->text(), QStringLiteral("Vaše hmotnost:"));
        EXPECT_EQ(close->Caption(), QStringLiteral("Zavřít"));
    }
}

namespace {
// A shown, localised window with two picture buttons and a text box holding the focus.
struct KeyWindow {
    TestWindow t;
    QuorixButton* upravit = nullptr;
    QuorixButton* novy = nullptr;
    QLineEdit* edit = nullptr;
    KeyWindow()
    {
        edit = add<QLineEdit>(t.w.get(), "FTNazev", QString(), nullptr);
        upravit = add<QuorixButton>(t.w.get(), "FBUpravit", QStringLiteral("_Upravit"), "Q001");
        novy = add<QuorixButton>(t.w.get(), "FBNovy", QStringLiteral("_Nový"), "Q002");
        // Localising comes first because it collects the access keys; only then is there something
        // to connect the window to.
        LokalizaceFormulare(t.w.get());
        PripojeniHorkychKlaves(t.w.get());
        t.w->show();
        t.w->activateWindow();
        // A widget has the focus only while its window is active, so activation is awaited before
        // setFocus. EXPECT is used because the ASSERT macros return a value-less result, which a
        // constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(t.w.get()));
        edit->setFocus();
    }
};
}

TEST_F(Localisation, AltLetterFocusesAndClicksOnce)
{
    KeyWindow k;
    // One spy counts the wanted button and the other shows that Alt+U does not reach the neighbour
    // as well.
    QSignalSpy clicked(k.upravit, &QAbstractButton::clicked);
    QSignalSpy other(k.novy, &QAbstractButton::clicked);
    // The keystroke goes to the text box, which holds the focus, and has to find its way from
    // there to the button.
    QTest::keyClick(k.edit, Qt::Key_U, Qt::AltModifier);
    // The click is delivered only when events are processed; without this line the count would
    // still be 0.
    QCoreApplication::processEvents();
    EXPECT_TRUE(k.upravit->hasFocus());
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(other.count(), 0);
    // The letter of an access key never lands in the text box; other Alt letters are left alone.
    EXPECT_EQ(k.edit->text(), QString());
}

TEST_F(Localisation, AltWithCtrlOrShiftIsNoAccessKey)
{
    const Qt::KeyboardModifiers cases[] = {Qt::AltModifier | Qt::ControlModifier, Qt::AltModifier | Qt::ShiftModifier,
                                           Qt::ControlModifier, Qt::NoModifier};
    // Only Alt on its own triggers an access key. Each combination gets a new window, so focus and
    // click count start afresh.
    for (const Qt::KeyboardModifiers mods : cases) {
        SCOPED_TRACE(static_cast<int>(mods));
        KeyWindow k;
        QSignalSpy clicked(k.upravit, &QAbstractButton::clicked);
        QTest::keyClick(k.edit, Qt::Key_U, mods);
        QCoreApplication::processEvents();
        EXPECT_EQ(clicked.count(), 0);
        EXPECT_TRUE(k.edit->hasFocus());
    }
}

TEST_F(Localisation, HiddenOrDisabledButtonDoesNotFire)
{
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        KeyWindow k;
        hide ? k.upravit->hide() : k.upravit->setEnabled(false);
        QSignalSpy clicked(k.upravit, &QAbstractButton::clicked);
        int key = 85;
        EXPECT_FALSE(HorkaKlavesa(k.t.w.get(), key, 4));
        // A key that nobody used keeps its value: 85 goes in and 85 comes out, in contrast to the
        // 0 left after a button fires.
        EXPECT_EQ(key, 85);
        // Gives a click queued by mistake the chance to arrive, so that the count of 0 means
        // something.
        QCoreApplication::processEvents();
        EXPECT_EQ(clicked.count(), 0);
        EXPECT_TRUE(k.edit->hasFocus());
    }
}

TEST_F(Localisation, HandlerSetsTheKeyToZeroWhenItFires)
{
    KeyWindow k;
    QSignalSpy clicked(k.novy, &QAbstractButton::clicked);
    // 78 is the character code of N, the access key in "&Nový".
    int key = 78;
    EXPECT_TRUE(HorkaKlavesa(k.t.w.get(), key, 4));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(clicked.count(), 0) << "the keystroke is handled after the key-up returns";
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(k.novy->hasFocus());
}

TEST_F(Localisation, TwoButtonsWithOneAccessKeyBothFireInOrder)
{
    TestWindow t;
    QStringList order;
    // Both buttons take their caption from Q001 and so share the access key U.
    for (const char* name : {"FBPrvni", "FBDruhy"}) {
        auto* b = add<QuorixButton>(t.w.get(), name, QStringLiteral("_x"), "Q001");
        // The list is captured by reference so that both handlers write to the same one; b is
        // captured by value, because it is a new variable in each pass.
        QObject::connect(b, &QAbstractButton::clicked, [&order, b] { order << b->objectName(); });
    }
    LokalizaceFormulare(t.w.get());
    t.w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.w.get()));
    int key = 85;
    // A single call fires both buttons, and the clicks arrive in the order in which the controls
    // were added.
    EXPECT_TRUE(HorkaKlavesa(t.w.get(), key, 4));
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (QStringList{QStringLiteral("FBPrvni"), QStringLiteral("FBDruhy")}));
}

TEST_F(Localisation, WindowKeepsItsKeysAfterAnotherWindowIsLocalised)
{
    KeyWindow first;
    TestWindow second;
    add<QuorixButton>(second.w.get(), "FBJiny", QStringLiteral("_x"), "Q002");
    LokalizaceFormulare(second.w.get());
    // Confirms that the shared table now describes the second window and no longer lists the
    // buttons of the first.
    ASSERT_EQ(HorkeKlavesy().first().nazev, QStringLiteral("FBJiny"));

    QSignalSpy clicked(first.upravit, &QAbstractButton::clicked);
    first.t.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(first.t.w.get()));
    first.edit->setFocus();
    // U is no key of the second window, whose only one is N. A click can therefore come only from
    // the keys that the first window kept when it was connected.
    QTest::keyClick(first.edit, Qt::Key_U, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(Localisation, CzechLetterAccessKey)
{
    TestWindow t;
    auto* b = add<QuorixButton>(t.w.get(), "FBCistit", QStringLiteral("_Čistit"), "Q003");
    LokalizaceFormulare(t.w.get());
    t.w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.w.get()));
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    // Č has the code 268, which does not fit into one byte, so the code has to pass through as a
    // full number. It is the upper-case letter, as in the table.
    int key = QChar(u'Č').unicode();
    EXPECT_TRUE(HorkaKlavesa(t.w.get(), key, 4));
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(Localisation, KindsOfControls)
{
    // Declared first and so destroyed last: the controls on the stack detach themselves from their
    // parent before it would delete them.
    QWidget w;
    QPushButton push(&w);
    QuorixButton quorix(&w);
    QLabel label(QStringLiteral("x"), &w);
    QLabel image(&w);
    image.setPixmap(QPixmap(4, 4));
    QTabWidget tabs(&w);
    QComboBox combo(&w);
    QGroupBox frame(&w);
    QRadioButton option(&w);
    QCheckBox check(&w);
    QToolBar bar(&w);
    QLineEdit edit(&w);
    EXPECT_EQ(DruhOvladace(&push), QStringLiteral("CommandButton"));
    EXPECT_EQ(DruhOvladace(&quorix), QStringLiteral("QuorixButton"));
    EXPECT_EQ(DruhOvladace(&label), QStringLiteral("Label"));
    // A label showing a picture has no kind, although it is a QLabel like the one above. The same
    // empty answer is given for a text box, whose content belongs to the user.
    EXPECT_EQ(DruhOvladace(&image), QString());
    EXPECT_EQ(DruhOvladace(&tabs), QStringLiteral("TabStrip"));
    EXPECT_EQ(DruhOvladace(&combo), QStringLiteral("ComboBox"));
    EXPECT_EQ(DruhOvladace(&frame), QStringLiteral("Frame"));
    EXPECT_EQ(DruhOvladace(&option), QStringLiteral("OptionButton"));
    EXPECT_EQ(DruhOvladace(&check), QStringLiteral("CheckBox"));
    EXPECT_EQ(DruhOvladace(&bar), QStringLiteral("Toolbar"));
    EXPECT_EQ(DruhOvladace(&edit), QString());
}

TEST_F(Localisation, ControlsOfAnotherWindowAreNotTouched)
{
    TestWindow t;
    // Qt::Dialog makes this child a window of its own, although it has a parent. Its label is
    // still a descendant of the outer window, so a plain search through all children would reach
    // it.
    auto* child = new QWidget(t.w.get(), Qt::Dialog);
    auto* label = new QLabel(QStringLiteral("_cizí"), child);
    NastavTag(label, QStringLiteral("L001"));
    LokalizaceFormulare(t.w.get());
    EXPECT_EQ(label->text(), QStringLiteral("_cizí"));
}
