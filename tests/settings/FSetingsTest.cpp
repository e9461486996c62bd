// The settings dialog driven through its controls over a real database.
#include "SettingsWindowFixture.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/SecretStore.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "settings/KonverzeKategorii.h"
#include "settings/FSetings.h"
#include "toolkit/DorvuBrowseFolder.h"
#include "toolkit/QuorixButton.h"
#include "support/ModalSteps.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QWheelEvent>

// Drives the settings dialog through clicks, keys and list choices, and checks the outcome in the
// database, in the reloaded configuration and in the messages recorded by Dialogs. The window
// reads its values when it is shown, so a test prepares rows with SQL first and calls
// showSettings() afterwards; edits stay in the controls until FBUlozit writes them. box(), check()
// and button() look controls up by name in the one FSetings::instance(). Answers for file dialogs
// and questions are set in Dialogs before the click or key that opens them, and focus tests call
// activate() first.
class FSetingsTest : public SettingsWindowFixture {
protected:
    QLineEdit* box(const char* name) { return child<QLineEdit>(FSetings::instance(), name); }
    QCheckBox* check(const char* name) { return child<QCheckBox>(FSetings::instance(), name); }
    QuorixButton* button(const char* name) { return child<QuorixButton>(FSetings::instance(), name); }
    // Chooses an entry of a drop-down list with the mouse.
    static void choose(QComboBox* list, const QString& text)
    {
        const int i = list->findText(text);
        // A text that is not in the list stops here instead of clicking an invalid index. The
        // ASSERT leaves only this helper; the calling test goes on.
        ASSERT_GE(i, 0) << text.toStdString();
        list->showPopup();
        QAbstractItemView* view = list->view();
        const QModelIndex index = view->model()->index(i, 0);
        // An entry outside the visible part of the popup has a rectangle outside the viewport, and
        // the click at its centre would miss it.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
        // Lets events queued by the click be handled before the choice is checked.
        QApplication::processEvents();
        EXPECT_EQ(list->currentIndex(), i);
    }
    // Ticks or clears a box with a click, as the user does.
    static void setBox(QCheckBox* box, bool on)
    {
        // click() toggles, so it is used only when the state differs. Unlike setChecked() it also
        // emits clicked(), as a real click does.
        if (box->isChecked() != on)
            box->click();
    }
};

TEST_F(FSetingsTest, ActivationReadsTheStoredValuesAndStartsOnThePageOfLanguages)
{
    // The rows cover the awkward stored values: a 0 and a NULL that need their own display, a text
    // with an apostrophe (doubled for SQL) and a NULL link.
    ExecOrFail("UPDATE Nastaveni SET ValueN = '0' WHERE NameN = 'VychoziPocetPorci'");
    ExecOrFail("UPDATE Nastaveni SET ValueN = NULL WHERE NameN = 'SMTPPort'");
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'kmín' WHERE NameN = 'ZakazaneSuroviny'");
    ExecOrFail("UPDATE Nastaveni SET ValueN = '1' WHERE NameN = 'SMTPAutentification'");
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'jana' WHERE NameN = 'SMTPUserName'");
    ExecOrFail("UPDATE Web SET Nazev = 'Pekař''s', Odkaz = NULL WHERE ID = '3'");
    // Stored through the function and not by an UPDATE, because the row has to hold the protected
    // form of the password.
    ASSERT_TRUE(UlozeniHeslaSMTP("Tajne-Heslo-42"));

    FSetings* s = showSettings();
    EXPECT_EQ(s->windowTitle(), "Nastavení");
    EXPECT_EQ(button("FBUlozit")->Caption(), TextLokalizace("91414"));
    auto* list = child<QListWidget>(s, "FSeznam");
    // Rows of this list and page numbers are the same, 0 to 10, so row 8 below is page 8.
    ASSERT_EQ(list->count(), 11);
    EXPECT_EQ(list->item(0)->text(), "Jazyk");
    EXPECT_EQ(list->item(10)->text(), "Synchronizace");
    EXPECT_EQ(list->item(6)->text(), "Převod kategorií");
    EXPECT_EQ(s->stranka(), 0);
    EXPECT_TRUE(child<QWidget>(s, "FF0")->isVisible());
    EXPECT_FALSE(child<QWidget>(s, "FF3")->isVisible());
    EXPECT_EQ(child<QLabel>(s, "FNadpis")->text(), "Jazyk");

    auto* languages = child<QListWidget>(s, "Flokal");
    ASSERT_EQ(languages->count(), 1);
    EXPECT_EQ(languages->item(0)->text(), "Čeština (Cestina.lng)");
    EXPECT_TRUE(languages->item(0)->isSelected());

    EXPECT_EQ(box("FTVychoziPocetPorci")->text(), ""); // a stored 0 shows as an empty box
    // The stored port is NULL, so the 25 comes from the dialog and not from the database.
    EXPECT_EQ(box("FTSmtpPort")->text(), "25");
    EXPECT_EQ(box("FTZakazaneSuroviny")->text(), "kmín");
    EXPECT_EQ(box("FTWN1")->text(), "TopRecepty.cz");
    EXPECT_EQ(box("FTWN3")->text(), "Pekař's");
    EXPECT_EQ(box("FTWO3")->text(), "");
    EXPECT_TRUE(check("FTPrepocetPorci")->isChecked());
    EXPECT_TRUE(box("FTVychoziPocetPorci")->isEnabled());
    EXPECT_TRUE(check("FTSmtpAutentifikace")->isChecked());
    EXPECT_TRUE(box("FTSmtpJmeno")->isEnabled());
    // The password is shown only masked.
    EXPECT_EQ(box("FTSmtpHeslo")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box("FTSmtpHeslo")->text(), "Tajne-Heslo-42");
    EXPECT_FALSE(check("FTZobrPomocnika")->isVisibleTo(s));
    EXPECT_FALSE(check("FTPrepocitavatMnPostup")->isVisibleTo(s));

    // Switching pages shows one page and its title.
    list->setCurrentRow(8);
    EXPECT_EQ(s->stranka(), 8);
    EXPECT_TRUE(child<QWidget>(s, "FF8")->isVisible());
    EXPECT_FALSE(child<QWidget>(s, "FF0")->isVisible());
    EXPECT_EQ(child<QLabel>(s, "FNadpis")->text(), "E-mail");

    // Changes that were not saved are gone at the next showing, which starts on page 0 again.
    box("FTZakazaneSuroviny")->setText("houby");
    button("FBClose")->click();
    EXPECT_FALSE(s->isVisible());
    // Two things have to hold: the database was not touched, and the next showing fills the box
    // from it again although the same window object still held "houby".
    EXPECT_EQ(stored("ZakazaneSuroviny"), "kmín");
    showSettings();
    EXPECT_EQ(box("FTZakazaneSuroviny")->text(), "kmín");
    EXPECT_EQ(s->stranka(), 0);
}

TEST_F(FSetingsTest, SaveChecksShowTheirMessageTheirPageAndWriteNothing)
{
    struct Case {
        const char* name;
        bool recalculation;
        const char* servings;
        const char* email;
        const char* server;
        const char* message;
        const char* title;
        int page; // the page shown afterwards
    };
    // Some cases have more than one thing wrong and so fix the order of the checks. The second
    // lacks both servings and server, yet only the servings are reported; in the third "jana" is
    // no valid address either, but the missing server is named first.
    const Case cases[] = {
        {"empty servings", true, "", "", "", "Pole 'Výchozí počet porcí' musí být vyplněno.", "Kontrola údajů", 3},
        {"empty servings, recalculation off", false, "", "jana@example.cz", "",
         "Pole 'Výchozí počet porcí' musí být vyplněno.", "Kontrola údajů", 3},
        {"e-mail without server", true, "4", "jana", "", "Musí být vyplněno pole: 'Odchozí poštovní server (SMTP)'.",
         "Nastavení", 8},
        {"e-mail without a dot", true, "4", "jana@seznamcz", "smtp.seznam.cz", "Neplatný údaj: 'Vaše e-mailová adresa'.",
         "Nastavení", 8},
        {"e-mail without an at sign", true, "4", "jana.seznam.cz", "smtp.seznam.cz",
         "Neplatný údaj: 'Vaše e-mailová adresa'.", "Nastavení", 8},
    };
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FSetings* s = showSettings();
        activate(s);
        setBox(check("FTPrepocetPorci"), c.recalculation);
        // With recalculation off the box is disabled, but the second case shows that its value is
        // still required when saving.
        EXPECT_EQ(box("FTVychoziPocetPorci")->isEnabled(), c.recalculation);
        box("FTVychoziPocetPorci")->setText(QString::fromUtf8(c.servings));
        box("FTZakazaneSuroviny")->setText("houby"); // would be written if saving went on
        // Every case leaves the mail page open, so page 3 afterwards proves that the failed check
        // switched to the page with the wrong field.
        s->zobrazitStranku(8);
        box("FTEmail")->setText(QString::fromUtf8(c.email));
        box("FTSMTP")->setText(QString::fromUtf8(c.server));
        Dialogs::clear();
        button("FBUlozit")->click();
        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(Dialogs::messages().first().text, QString::fromUtf8(c.message));
        EXPECT_EQ(Dialogs::messages().first().title, QString::fromUtf8(c.title));
        EXPECT_EQ(Dialogs::messages().first().style, Msg::Critical);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->stranka(), c.page);
        // Focus is expected only with recalculation on, since a disabled box cannot take it.
        if (c.page == 3 && c.recalculation) {
            EXPECT_EQ(QApplication::focusWidget(), box("FTVychoziPocetPorci"));
        }
        // The forbidden ingredients set above were valid, so an unchanged snapshot shows that all
        // checks run before the first write.
        EXPECT_EQ(snapshot(), before);
        button("FBClose")->click();
    }
}

TEST_F(FSetingsTest, SavingThroughTheWindowWritesEveryRowAndReloadsTheSettings)
{
    // The file has to exist before the window is shown, so that the list of languages has a second
    // row to choose. Its text is written as UTF-8 bytes; a hex escape runs on as long as hex
    // digits follow, and here the "i" after \x8d ends it.
    QFile sk(path("Language/Slovencina.lng"));
    ASSERT_TRUE(sk.open(QIODevice::WriteOnly));
    sk.write("Sloven\xc4\x8dina\r\n[S1001]=Predjedl\xc3\xa1\r\n");
    sk.close();
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('polévky', 0)");
    // The doubled apostrophes store single ones, so saving has to find or write a name that
    // contains quotes.
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('pekařovy ''dobroty''', 2)");

    FSetings* s = showSettings();
    child<QListWidget>(s, "Flokal")->setCurrentRow(1);
    check("FTNVelIkony")->setChecked(false);
    for (int n = 1; n <= 17; ++n) {
        // toLatin1() makes a temporary that lives until the end of the whole statement, long
        // enough for box() to look the name up.
        box(QString("FTWN%1").arg(n).toLatin1())->setText(QString("Odkaz %1").arg(n));
        box(QString("FTWO%1").arg(n).toLatin1())->setText(QString("https://example.cz/%1").arg(n));
    }
    box("FTWN5")->clear(); // an emptied row stores NULL
    box("FTWO5")->clear();
    check("FTZobrPruvodce")->setChecked(false);
    check("FTVsechnyRecepty")->setChecked(false);
    check("FTAutomAktualizace")->setChecked(false);
    check("FTPrepocetPorci")->setChecked(false);
    // The line before may already have disabled this box, but setText() works on a disabled box
    // too, and the 6 is expected in the database all the same.
    box("FTVychoziPocetPorci")->setText("6");
    box("FTZakazaneSuroviny")->setText("houby, 'kmín'");
    box("FTNovyRecept")->setText("14");
    // The answer for the folder dialog must be waiting before the click, because the dialog is
    // asked for during it. The second folder further down gets an answer of its own.
    Dialogs::setNextFileName(path("zalohy"));
    child<DorvuBrowseFolder>(s, "FTAdresarZalohy")->browseButton()->click();
    check("FTUpravaFormatuSurovinEditace")->setChecked(false);
    check("FTKonverzeZlomkuEditace")->setChecked(false);
    check("FTDuplicitniReceptyEditace")->setChecked(false);
    check("FTAutomatVyzkouseno")->setChecked(false);
    check("FTUpravaFormatuSurovin")->setChecked(false);
    check("FTPrevodNaMale")->setChecked(false);
    check("FTDuplicitniRecepty")->setChecked(false);
    // The first conversion row takes "Polévky", the second keeps its category.
    s->zobrazitStranku(6);
    auto* list = child<QComboBox>(s, "FGKategorie");
    // Works on the current row of the grid, which is the first one. The page is switched
    // beforehand because the list must be on screen to be clicked.
    choose(list, NazvyKategorii(2));
    box("FTCestaTGX")->setText("/home/jana/recepty.tgx");
    Dialogs::setNextFileName(path("obrazky"));
    child<DorvuBrowseFolder>(s, "FTExportPicturTGX")->browse();
    box("FTExportPictPPCTGX")->setText("\\Obrazky");
    box("FTEmail")->setText("jana@example.cz");
    box("FTSMTP")->setText("smtp.example.cz");
    box("FTSmtpPort")->setText("587");
    setBox(check("FTSmtpAutentifikace"), true);
    box("FTSmtpJmeno")->setText("jana");
    // The apostrophe shows whether the password survives the way into the database and back.
    box("FTSmtpHeslo")->setText("tajne'Heslo");
    check("FCTiskEcek")->setChecked(true);

    Dialogs::clear();
    button("FBUlozit")->click();
    // Only that the new language and links come with the next start.
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace("UV103") + "\r\n" + TextLokalizace("UV104"));
    EXPECT_FALSE(s->isVisible());

    // The expected raw text of each row: ticked boxes are stored as "1", cleared ones as "0". Some
    // keys, such as ZobrazovatPomocnika and EditacePrevodNaMale, have no control set by this test
    // and show that saving keeps sensible values for them too.
    const struct {
        const char* key;
        QString value;
    } rows[] = {
        {"Langue", "Slovencina"},
        {"VelkeIkonky", "0"},
        {"BarvaZeSystemu", "0"},
        {"ZobrazovatPruvodce", "0"},
        {"ZobrazovatPomocnika", "1"},
        {"ZakazaneSuroviny", "houby, 'kmín'"},
        {"PouzivatPrepocitaniReceptu", "0"},
        {"PouzivatPrepocitaniReceptuPostup", "0"},
        {"VychoziPocetPorci", "6"},
        {"AdresarZalohyDat", path("zalohy")},
        {"NovyRecept", "14"},
        {"AutomatKontrolaAktualizace", "0"},
        {"EditaceUpravaFormatuSurovin", "0"},
        {"EditaceKonverzeZlomku", "0"},
        {"EditacePrevodNaMale", "1"},
        {"EditaceDuplicitniRecepty", "0"},
        {"AutomatVyzkouseno", "0"},
        {"ImportUpravaFormatuSurovin", "0"},
        {"ImportKonverzeZlomku", "1"},
        {"ImportPrevodNaMale", "0"},
        {"ImportDuplicitniRecepty", "0"},
        {"VsechnyRecPoSpusteni", "0"},
        {"ExportUmisteniTGX", "/home/jana/recepty.tgx"},
        {"ExportPictureTGX", path("obrazky")},
        {"ExportPicturePPCTGX", "\\Obrazky"},
        {"Email", "jana@example.cz"},
        {"SMTP", "smtp.example.cz"},
        {"SMTPPort", "587"},
        {"SMTPUserName", "jana"},
        {"SMTPAutentification", "1"},
        {"TiskEcek", "1"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(stored(r.key), r.value) << r.key;
    for (int i = 0; i < 8; ++i) // own colours as they were: the stored ones
        EXPECT_EQ(stored(kColourKeys[i]), VlastniBarvy().hodnoty[static_cast<size_t>(i)]) << kColourKeys[i];
    for (int n = 1; n <= 17; ++n) {
        const QString id = LiteralSQL(QString::number(n));
        // ifnull() turns NULL into a visible marker, so that row 5, which was emptied, can be told
        // from a row that holds an empty text.
        const QString name = VariantText(ProvedeniSQL("SELECT ifnull(Nazev, '<NULL>') FROM Web WHERE ID = " + id));
        const QString link = VariantText(ProvedeniSQL("SELECT ifnull(Odkaz, '<NULL>') FROM Web WHERE ID = " + id));
        EXPECT_EQ(name, n == 5 ? QString("<NULL>") : QString("Odkaz %1").arg(n)) << n;
        EXPECT_EQ(link, n == 5 ? QString("<NULL>") : QString("https://example.cz/%1").arg(n)) << n;
    }
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT Kategorie FROM Konverze WHERE Nazev = 'polévky'")), "2");
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT Kategorie FROM Konverze WHERE Nazev = 'pekařovy ''dobroty'''")), "2");
    // The password only in its protected form, and nowhere in the statements.
    EXPECT_TRUE(stored("SMTPPassword").startsWith("MVS1:"));
    // The prefix alone would not prove much; unprotecting the row has to give back the exact
    // password, apostrophe included.
    EXPECT_EQ(SecretStore::unprotect(stored("SMTPPassword")), "tajne'Heslo");
    EXPECT_FALSE(PosledniSQL().contains("tajne"));

    // The core reloaded the settings, the language excepted.
    EXPECT_EQ(Konfigurace(0), "Cestina");
    // Konfigurace() gives text for everything: a flag reads "False" although its row holds "0",
    // and the port is "587". PocetPorci() returns the servings as a number.
    EXPECT_EQ(Konfigurace(5), "False");
    EXPECT_EQ(Konfigurace(17), "jana@example.cz");
    EXPECT_EQ(Konfigurace(27), "587");
    EXPECT_EQ(Konfigurace(30), "tajne'Heslo");
    EXPECT_EQ(PocetPorci(), 6);

    // The next showing reads it all back.
    showSettings();
    // The page marks the stored choice, Slovencina in row 1, although the program itself still
    // runs with Cestina.
    EXPECT_EQ(child<QListWidget>(s, "Flokal")->currentRow(), 1);
    EXPECT_EQ(box("FTWN5")->text(), "");
    EXPECT_EQ(box("FTWO17")->text(), "https://example.cz/17");
    EXPECT_FALSE(box("FTVychoziPocetPorci")->isEnabled());
    EXPECT_EQ(box("FTVychoziPocetPorci")->text(), "6");
    EXPECT_EQ(child<DorvuBrowseFolder>(s, "FTAdresarZalohy")->folder(), path("zalohy"));
    EXPECT_EQ(box("FTSmtpHeslo")->text(), "tajne'Heslo");
}

TEST_F(FSetingsTest, LoginWithoutUserNameIsSwitchedOffAndTheBoxesFollowTheirRules)
{
    FSetings* s = showSettings();
    activate(s);
    s->zobrazitStranku(8);
    QCheckBox* login = check("FTSmtpAutentifikace");
    // The starting state is not assumed: login is brought to off first, so the click further down
    // is sure to switch it on.
    if (login->isChecked())
        login->click();
    EXPECT_FALSE(box("FTSmtpJmeno")->isEnabled());
    EXPECT_FALSE(box("FTSmtpHeslo")->isEnabled());
    login->click();
    EXPECT_TRUE(box("FTSmtpJmeno")->isEnabled());
    EXPECT_TRUE(box("FTSmtpHeslo")->isEnabled());
    // Login is now on with a password but no user name. Saving below accepts this without stopping
    // and stores the login as "0".
    box("FTSmtpJmeno")->clear();
    box("FTSmtpHeslo")->setText("heslo");

    // Emptying the port box and leaving it puts 25 back.
    QLineEdit* port = box("FTSmtpPort");
    // The 25 is expected when the box is left, so the box must really have the focus and then lose
    // it; clear() by itself is not leaving.
    port->setFocus();
    port->clear();
    box("FTSMTP")->setFocus();
    EXPECT_EQ(port->text(), "25");

    // Typing 0 into the servings box empties it; digits only.
    s->zobrazitStranku(3);
    QLineEdit* servings = box("FTVychoziPocetPorci");
    servings->clear();
    // Typed as keys, because setText() would go past the filtering of typed characters that is
    // tested here.
    QTest::keyClicks(servings, "0");
    EXPECT_EQ(servings->text(), "");
    QTest::keyClicks(servings, "1a2");
    // The "a" is refused and the digits stay. The text starts at "1" because the 0 typed before
    // was removed.
    EXPECT_EQ(servings->text(), "12");
    setBox(check("FTPrepocetPorci"), true);
    EXPECT_TRUE(servings->isEnabled());
    setBox(check("FTPrepocetPorci"), false);
    EXPECT_FALSE(servings->isEnabled());

    button("FBUlozit")->click();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(stored("SMTPAutentification"), "0");
    // The box was disabled again before saving, yet its 12 is stored: switching recalculation off
    // does not discard the number.
    EXPECT_EQ(stored("VychoziPocetPorci"), "12");
    showSettings();
    EXPECT_FALSE(check("FTSmtpAutentifikace")->isChecked());
    EXPECT_FALSE(box("FTSmtpJmeno")->isEnabled());
    EXPECT_FALSE(box("FTSmtpHeslo")->isEnabled());
}

TEST_F(FSetingsTest, TaggedTextFileIsChosenInTheSaveDialog)
{
    FSetings* s = showSettings();
    activate(s);
    s->zobrazitStranku(7);
    QLineEdit* target = box("FTCestaTGX");
    // An old path is put in so that the result can only come from the dialog's answer.
    target->setText("/stare/recepty.tgx");
    Dialogs::setNextFileName(path("export.tgx"));
    button("FBOtevrit")->click();
    EXPECT_EQ(target->text(), path("export.tgx"));
    // Alt+Down in the box opens the same dialog; a cancel keeps the path.
    Dialogs::setNextFileName("");
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(target->text(), path("export.tgx"));
    Dialogs::setNextFileName(path("jiny.tgx"));
    QTest::keyClick(target, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(target->text(), path("jiny.tgx"));
    // The folder boxes take no typing.
    EXPECT_TRUE(child<DorvuBrowseFolder>(s, "FTExportPicturTGX")->pathBox()->isReadOnly());
    EXPECT_EQ(child<DorvuBrowseFolder>(s, "FTExportPicturTGX")->Caption(), "Složka s obrázky");
}

TEST_F(FSetingsTest, PrintLayoutButtonOpensTheEditorOnlyWhenItIsThere)
{
    FSetings* s = showSettings();
    EXPECT_FALSE(button("FBTiskovaSestava")->isEnabled());
    // Whether the button is enabled is settled at a showing, so the window is hidden, the editor
    // registered and the window shown again.
    s->hide();
    int opened = 0;
    Okna::registrovat("FEditorSestav", [&](const QString&) { ++opened; });
    showSettings();
    s->zobrazitStranku(9);
    ASSERT_TRUE(button("FBTiskovaSestava")->isEnabled());
    button("FBTiskovaSestava")->click();
    EXPECT_EQ(opened, 1);
}

TEST_F(FSetingsTest, ConversionGridEditsCategoriesWithTheList)
{
    // The four rows stand for the kinds of stored number, in grid order: a category (2), none (0),
    // a number beyond the categories (99) and the number of a group (3).
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('polévky', 2)");
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('moučníky', 0)");
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('o''brien', 99)");
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('skupina', 3)");
    // Cleared before the window is shown, because the error box for the 99 appears while the grid
    // is being filled.
    Dialogs::clear();
    FSetings* s = showSettings();
    // A number beyond the categories names nothing (with the core's error box) and stays empty.
    ASSERT_EQ(Dialogs::messages().size(), 1);
    // Exactly one message for four rows: the 0 and the group number 3 stay empty silently, only
    // the 99 raises the error.
    EXPECT_EQ(Dialogs::messages().first().title, "Chyba programu");
    activate(s);
    s->zobrazitStranku(6);

    auto* grid = child<QTableWidget>(s, "FGridKategorie");
    auto* list = child<QComboBox>(s, "FGKategorie");
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), TextLokalizace("IM021"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), TextLokalizace("91402"));
    EXPECT_EQ(grid->item(0, 0)->text(), "polévky");
    EXPECT_EQ(grid->item(0, 1)->text(), NazvyKategorii(2));
    EXPECT_EQ(grid->item(1, 1)->text(), "");
    EXPECT_EQ(grid->item(2, 1)->text(), "");
    EXPECT_EQ(grid->item(3, 1)->text(), ""); // a group is no category

    // The list: a heading, the categories, the groups as headings with their sub-categories.
    EXPECT_EQ(list->itemText(0), "== " + TextLokalizace("00002").toUpper() + " ==");
    EXPECT_EQ(list->itemText(1), NazvyKategorii(1));
    // Only its presence is checked, since its position depends on how many entries come before it.
    EXPECT_GE(list->findText("===" + TextLokalizace("S1003").toUpper() + "==="), 0);
    // It sits over the category cell of the current row, showing that cell's category.
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(list->currentText(), NazvyKategorii(2));
    // visualRect() counts from the corner of the grid's viewport, so the two points agree only if
    // the list is placed in the same coordinates.
    EXPECT_EQ(list->geometry().topLeft(), grid->visualRect(grid->model()->index(0, 1)).topLeft());
    // Tab from the page list goes into the list of the edited row.
    EXPECT_EQ(QApplication::focusWidget(), child<QListWidget>(s, "FSeznam"));
    // The key goes to whatever has the focus, as with a real keyboard, so this also needs the
    // activated window from above.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), list);

    // Enter moves on to the next row; the list follows and shows nothing for an empty cell.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->geometry().top(), grid->visualRect(grid->model()->index(1, 1)).top());
    // The closed list changes only when opened or typed into: its arrow keys move between the
    // rows, the keys that would step through its entries and the wheel change nothing.
    for (const auto& [key, mods] : {std::pair{Qt::Key_Home, Qt::KeyboardModifiers()},
                                    {Qt::Key_End, Qt::KeyboardModifiers()},
                                    {Qt::Key_PageDown, Qt::KeyboardModifiers()},
                                    {Qt::Key_PageUp, Qt::KeyboardModifiers()},
                                    {Qt::Key_Up, Qt::KeyboardModifiers(Qt::AltModifier)},
                                    {Qt::Key_Down, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        // Row 1 has a neighbour on each side and an empty cell, so a stray move up or down or a
        // stray choice would show at once.
        QTest::keyClick(list, key, mods);
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(list->currentIndex(), -1);
    }
    // The 120 is the angle of one wheel notch in eighths of a degree, that is 15 degrees.
    QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent() delivers at once and does not take ownership, so the event can live on the
    // stack.
    QApplication::sendEvent(list, &wheel);
    EXPECT_EQ(list->currentIndex(), -1);
    // Alt+Down opens it.
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    // Opening alone must not choose anything: after closing the popup the index is still -1.
    EXPECT_TRUE(list->view()->isVisible());
    list->hidePopup();
    EXPECT_EQ(list->currentIndex(), -1);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(list->currentText(), NazvyKategorii(2));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);
    // Moving up and down makes the list show the category of each row in turn. None of that may be
    // written into a cell: row 0 keeps category 2 and row 1 stays empty.
    EXPECT_EQ(grid->item(0, 1)->text(), NazvyKategorii(2));
    EXPECT_EQ(grid->item(1, 1)->text(), "");
    // A heading is never a choice: typed, or clicked in the opened list.
    QTest::keyClick(list, '=');
    // The headings begin with "=", so a plain search by typing would have landed on the first of
    // them.
    EXPECT_EQ(grid->item(1, 1)->text(), "");
    EXPECT_FALSE(KonverzeKategorii::jeNadpis(list->currentText()));
    list->showPopup();
    const QModelIndex heading = list->view()->model()->index(0, 0);
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, Qt::NoModifier, list->view()->visualRect(heading).center());
    // Closes the popup in case the click on the heading left it open; the keys that follow are
    // meant for the closed list.
    list->hidePopup();
    EXPECT_EQ(grid->item(1, 1)->text(), "");
    EXPECT_FALSE(KonverzeKategorii::jeNadpis(list->currentText()));
    // Typing chooses as a click does (a new search once the typing pause has passed).
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    // Characters typed quickly after one another form one search text. Without the pause this
    // would look for "=g" and find nothing; on its own the "g" finds category 17.
    QTest::keyClick(list, 'g');
    EXPECT_EQ(grid->item(1, 1)->text(), NazvyKategorii(17));
    choose(list, NazvyKategorii(51));
    EXPECT_EQ(grid->item(1, 1)->text(), NazvyKategorii(51));
    // A click on a name makes its row the edited one.
    grid->setCurrentCell(2, 0);
    // The name column was made current, yet the current cell ends up in column 1, because only the
    // category can be edited.
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(list->geometry().top(), grid->visualRect(grid->model()->index(2, 1)).top());
    // Replaces the unusable 99 of this row, so that saving has a valid number to write for it.
    choose(list, NazvyKategorii(1));
    // Enter on the last row stays there.
    grid->setCurrentCell(3, 1);
    // The key is sent to the list and not to the grid, since the list is what the user types into
    // while a row is edited.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(grid->currentRow(), 3);

    Dialogs::clear();
    button("FBUlozit")->click();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT Kategorie FROM Konverze WHERE Nazev = 'moučníky'")), "51");
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT Kategorie FROM Konverze WHERE Nazev = 'o''brien'")), "1");
    // The cell of this row was empty because 3 is a group, and nobody chose anything for it.
    // Saving must leave the stored 3 alone and not write the empty cell back as 0.
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT Kategorie FROM Konverze WHERE Nazev = 'skupina'")), "3");
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT Kategorie FROM Konverze WHERE Nazev = 'polévky'")), "2");
}

TEST_F(FSetingsTest, ArrowKeysOnThePageListChangeThePageOnly)
{
    // Two different categories, so that a key that slipped into the list or moved a value between
    // the rows would change one of them.
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('ostatní', 18)");
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('polévky', 2)");
    FSetings* s = showSettings();
    activate(s);
    auto* pages = child<QListWidget>(s, "FSeznam");
    auto* grid = child<QTableWidget>(s, "FGridKategorie");
    ASSERT_EQ(QApplication::focusWidget(), pages);
    // Down through the pages past the conversion page and back, and once more onto it.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                              Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Up}) {
        // Sent to the focused widget on purpose: if showing the conversion page took the focus
        // away, the next key would go there, and both checks below would notice.
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget(), pages);
        EXPECT_EQ(s->stranka(), pages->currentRow());
    }
    // From page 0, seven times down gives 7, twice up 5, down 6 and up 5 again.
    EXPECT_EQ(s->stranka(), 5);
    QTest::keyClick(pages, Qt::Key_Down);
    // The first Down reaches page 6. This second one is the risky key: had the conversion list
    // taken the focus, it would act on the grid instead of the page list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(grid->item(0, 1)->text(), NazvyKategorii(18));
    EXPECT_EQ(grid->item(1, 1)->text(), NazvyKategorii(2));
    button("FBUlozit")->click();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT Kategorie FROM Konverze WHERE Nazev = 'ostatní'")), "18");
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT Kategorie FROM Konverze WHERE Nazev = 'polévky'")), "2");
}

TEST_F(FSetingsTest, EscAsksBeforeChangesAreThrownAway)
{
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('polévky', 2)");
    // Taken after the row was inserted, so every later comparison is against a table that already
    // holds the conversion.
    const QStringList before = snapshot();
    // Unchanged: Esc hides the window without a question.
    FSetings* s = showSettings();
    activate(s);
    Dialogs::clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    // The changes are kept as functions and run only inside the loop, because showing the window
    // reloads the controls and would wipe out a change made earlier.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a text box", [this] { box("FTZakazaneSuroviny")->setText("houby"); }},
        {"a check box", [this] { check("FTHledaniBezDiakritiky")->click(); }},
        {"a category of the conversion",
         [this] {
             FSetings::instance()->zobrazitStranku(6);
             auto* list = child<QComboBox>(FSetings::instance(), "FGKategorie");
             // The row holds category 2, and "g" chooses another one, so the edit differs from
             // what was loaded. The page is switched first, as a hidden list cannot take the
             // focus.
             list->setFocus();
             QTest::keyClick(list, 'g');
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Each round starts from freshly loaded values, so only the change of this round can cause
        // the question.
        s = showSettings();
        activate(s);
        change();
        // No keeps the window and the change; Yes throws it away.
        Dialogs::clear();
        Dialogs::setNextAnswer(Msg::No);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace("11306") + "?\n" + TextLokalizace("11307") + ".");
        EXPECT_EQ(Dialogs::messages().first().title, s->windowTitle());
        EXPECT_TRUE(s->isVisible());
        Dialogs::setNextAnswer(Msg::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Dialogs is not cleared after the No, so 2 means that the second Esc asked again: the
        // change was still there.
        EXPECT_EQ(Dialogs::messages().size(), 2);
        EXPECT_FALSE(s->isVisible());
        // Neither answer may write anything; Yes only drops what the controls held.
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(FSetingsTest, EditedRowFollowsTheScrollingOneRowAtATime)
{
    // Enough rows to overflow the grid, since the scroll bar must have room for the steps below.
    for (int i = 0; i < 60; ++i)
        ExecOrFail(QString("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('kategorie %1', 0)").arg(i));
    FSetings* s = showSettings();
    s->zobrazitStranku(6);
    auto* grid = child<QTableWidget>(s, "FGridKategorie");
    auto* list = child<QComboBox>(s, "FGKategorie");
    QScrollBar* bar = grid->verticalScrollBar();
    // The bar counts whole rows here, so a value of 1 means that row 1 is at the top. The steps
    // below go up to 2.
    ASSERT_GT(bar->maximum(), 3);
    EXPECT_EQ(grid->currentRow(), 0);
    // Measured unscrolled with row 0 edited. At value 2 the edited row is 2, which then lies at
    // the top as row 0 did, so the height must be equal.
    const int screenTop = list->geometry().top();
    bar->setValue(1);
    EXPECT_EQ(grid->currentRow(), 1);
    bar->setValue(2);
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(list->geometry().top(), screenTop); // the list stays where the eye is
    bar->setValue(1);
    EXPECT_EQ(grid->currentRow(), 1);
    bar->setValue(0);
    EXPECT_EQ(grid->currentRow(), 0);
    // Setting the value it already has is no scrolling, and the edited row must not move either.
    bar->setValue(0);
    EXPECT_EQ(grid->currentRow(), 0);
    // A turn of the wheel scrolls by one row.
    QWheelEvent down(QPointF(20, 20), grid->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // One notch down, sent to the viewport because that is where a scroll area receives the wheel.
    // It has to move the bar by exactly 1, whatever number of lines the system sets for a notch.
    QApplication::sendEvent(grid->viewport(), &down);
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(grid->currentRow(), 1);
}

TEST_F(FSetingsTest, EmptyConversionTableShowsNoList)
{
    // With no rows there is no current cell for the list to sit over, so it must stay hidden
    // instead of floating at an old place.
    ExecOrFail("DELETE FROM Konverze");
    FSetings* s = showSettings();
    s->zobrazitStranku(6);
    EXPECT_EQ(child<QTableWidget>(s, "FGridKategorie")->rowCount(), 0);
    EXPECT_FALSE(child<QComboBox>(s, "FGKategorie")->isVisible());
}

TEST_F(FSetingsTest, OpenedAtAPageThroughTheRegistry)
{
    // The report window without mail settings opens the settings at their mail page; the next
    // showing starts at the first page again.
    for (const auto& [argument, page] : {std::pair<QString, int>{"8", 8}, {"", 0}, {"x", 0}, {"42", 0}}) {
        SCOPED_TRACE(argument.toStdString());
        // No page has the number -1, so a value left unchanged cannot pass for a page that was
        // seen.
        int shownAt = -1;
        // Arranged before otevrit(), because the steps run while the window is open; they also
        // close it, so that the call can return.
        auto outcome = WhenModalShown("FSetings", [&](QWidget* window) {
            auto* s = static_cast<FSetings*>(window);
            shownAt = s->stranka();
            EXPECT_TRUE(s->findChild<QWidget*>(QStringLiteral("FF%1").arg(page))->isVisible());
            button("FBClose")->click();
        });
        ASSERT_TRUE(Okna::otevrit("FSetings", argument));
        // Checked before shownAt is used: without it a window that never appeared would look like
        // one opened at a wrong page.
        ASSERT_TRUE(outcome->ran);
        // Anything that is no page number leads to page 0: "x" is not a number and 42 lies beyond
        // the last page, 10. The empty argument follows the 8, so it also shows that the earlier
        // page is not remembered.
        EXPECT_EQ(shownAt, page);
    }
}
