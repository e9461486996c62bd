// The recipe capture window on real pages: the browser over a local HTTP server, the function
// keys adding the selection to each value, the picture from the clipboard, the import into the
// real main window's grid, and the RTF and TXT modes.
#include "CaptureWindowFixture.h"
#include "ExchangeSupport.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "capture/FWeb.h"
#include "capture/FWebProhlizec.h"
#include "mainwindow/FMain.h"
#include "core/SqlConnection.h"
#include "support/CategoryHeadings.h"
#include "support/MenuKeys.h"
#include "support/Seed.h"
#include "toolkit/QuorixButton.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMovie>
#include <QWebEngineProfile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {
using namespace Zachyceni;

// Looks up a widget by object name anywhere below w, and the type must match as well as the name.
// The result is null when either differs, and the tests dereference it directly, so a renamed or
// retyped widget in the window stops them at that point.
template <typename T>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QString::fromLatin1(name));
}

// The tests read an italic button caption as the sign that the button's value is filled. It turns
// upright again when the value is emptied, whether in the editor, by the clear button or by an F11
// that finds no picture.
bool italic(FWeb* w, const char* button)
{
    return child<QPushButton>(w, button)->font().italic();
}

// Counts tabs from 1, while pole() and setCurrentIndex() count from 0. After an add to value v the
// result is therefore v + 1: the picture is on tab 10 and the portions on tab 4.
int tab(FWeb* w)
{
    return child<QTabBar>(w, "FTab")->currentIndex() + 1;
}

// An index past the recorded dialogs gives an empty string, so a missing message shows up as a
// failed comparison with the expected text and not as an index out of range.
QString message(int i = 0)
{
    const QList<Dialogs::Shown> shown = Dialogs::messages();
    return i < shown.size() ? shown[i].text : QString();
}
}

// All the keys are pressed in one window, so the values pile up and the later checks rely on the
// earlier adds. An ASSERT inside the callback leaves only the callback; the surrounding
// ASSERT_TRUE judges what open() itself returns.
TEST_F(CaptureWindowFixture, EachFunctionKeyAddsTheSelectionWithItsTreatment)
{
    const QString adresa = url(QStringLiteral("recept-utf8.html"));
    ASSERT_TRUE(open(QStringLiteral("HTML|") + adresa, [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Bramboračka podle babičky")));
        EXPECT_EQ(w->prohlizec()->url().toString(), adresa);
        EXPECT_EQ(child<QComboBox>(w, "FAdresa")->currentText(), adresa);
        EXPECT_FALSE(child<QuorixButton>(w, "FBImport")->isEnabled());

        // One key with its outcome. The member value is used twice, as the index into pole() and,
        // plus one, as the number of the tab that must be in front after the key.
        struct Case {
            const char* element;
            int key;
            int value;
            QString expected;
        };
        // The expected texts are the values as pole() holds them after treatment: lines end in CR
        // LF, the category is spelled as NazvyKategorii gives it, and the difficulty is its
        // number, a dash and the localized word. The title comes first because the author check in
        // the loop depends on it.
        const Case cases[] = {
            {"nazev", Qt::Key_F2, Nazev, QStringLiteral("Bramboračka podle babičky")},
            {"suroviny", Qt::Key_F3, Suroviny,
             QStringLiteral("500 g brambor\r\n0,5 l vody\r\n2 stroužky česneku\r\n1 lžička majoránky")},
            {"postup", Qt::Key_F4, Postup,
             QStringLiteral("Brambory oloupeme a nakrájíme na kostky.\r\n\r\nVaříme 0,5 hodiny, na konci přidáme „česnek“ a "
                            "majoránku.")},
            {"porce", Qt::Key_F5, Porce, QStringLiteral("4")},
            {"cas", Qt::Key_F6, DobaPripravy, QStringLiteral("45")},
            {"kategorie", Qt::Key_F7, Kategorie, NazvyKategorii(2)},
            {"autor", Qt::Key_F8, Autor, QStringLiteral("Jana Nováková")},
            {"hodnoceni", Qt::Key_F9, Hodnoceni, QStringLiteral("2")},
            {"narocnost", Qt::Key_F10, Narocnost, QStringLiteral("1 - ") + TextLokalizace(QStringLiteral("L0001"))},
            {"poznamka", Qt::Key_F12, Poznamka, QStringLiteral("Nejlepší je druhý den.")},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.element);
            // The selection must not be empty, because a key pressed without one leaves the value
            // alone and the test would then fail further on for a misleading reason.
            ASSERT_FALSE(selectElement(w, QString::fromLatin1(c.element)).isEmpty());
            // The user works in the page: the key reaches the window through the browser.
            w->prohlizec()->setFocus();
            press(c.key);
            EXPECT_EQ(w->pole()[c.value], c.expected);
            EXPECT_EQ(tab(w), c.value + 1);
            // This can only be checked in the first round: the F8 row later replaces the host name
            // with the author selected in the page.
            if (c.value == Nazev) { // the first add names the site as the author
                EXPECT_EQ(w->pole()[Autor], QStringLiteral("127.0.0.1"));
            }
        }
        // The editors show what was taken.
        EXPECT_EQ(child<QComboBox>(w, "FTNarocnost")->currentIndex(), 1);
        EXPECT_TRUE(child<QRadioButton>(w, "FHv2")->isChecked());
        child<QTabBar>(w, "FTab")->setCurrentIndex(Kategorie);
        EXPECT_EQ(child<QComboBox>(w, "FTKategorie")->currentText(), NazvyKategorii(2));
        // TextObjekt() follows the current tab: here it is the category box, while on the tabs for
        // portions and time it is the line edit FText2.
        EXPECT_EQ(w->TextObjekt(), child<QComboBox>(w, "FTKategorie"));
        child<QTabBar>(w, "FTab")->setCurrentIndex(Suroviny);
        // The same ingredients as in pole(), but QPlainTextEdit::toPlainText() separates lines
        // with a bare LF, so the expected text differs from the CR LF form above.
        EXPECT_EQ(child<QPlainTextEdit>(w, "FText")->toPlainText(),
                  QStringLiteral("500 g brambor\n0,5 l vody\n2 stroužky česneku\n1 lžička majoránky"));
        for (const char* b : {"FBPNazev", "FBPSuroviny", "FBPPostup", "FBPPocetPorci", "FBPDobaPripravy", "FBPKategorie",
                              "FBPAutor", "FBPHodnoceni", "FBPNarocnost", "FBPPoznamka"})
            EXPECT_TRUE(italic(w, b)) << b;
        // No picture was added, so its button stays upright. Import is enabled all the same, which
        // shows that a recipe needs no picture.
        EXPECT_FALSE(italic(w, "FBPObrazek"));
        EXPECT_TRUE(child<QuorixButton>(w, "FBImport")->isEnabled());
        EXPECT_TRUE(w->akce(QStringLiteral("MImport"))->isEnabled());

        // A selection naming no category changes nothing; an empty one neither.
        ASSERT_FALSE(selectElement(w, QStringLiteral("autor")).isEmpty());
        // The selection is now the author's name. It matches no category, so F7 must leave the
        // category taken earlier and not empty it.
        press(Qt::Key_F7);
        EXPECT_EQ(w->pole()[Kategorie], NazvyKategorii(2));
        w->prohlizec()->view()->page()->runJavaScript(QStringLiteral("window.getSelection().removeAllRanges()"),
                                                      QWebEngineScript::ApplicationWorld);
        // runJavaScript() returns before the script has run in the page. Without this wait F2
        // could still find the author's name selected and overwrite the title.
        ASSERT_TRUE(waitFor([w] { return w->prohlizec()->selectedText().isEmpty(); }));
        press(Qt::Key_F2);
        EXPECT_EQ(w->pole()[Nazev], QStringLiteral("Bramboračka podle babičky"));

        // Emptying a required value in its editor disables Import and its menu item.
        child<QTabBar>(w, "FTab")->setCurrentIndex(Porce);
        // The editor writes through to pole() as its text changes, so the value, the button's font
        // and the state of Import can all be checked at once, without waiting.
        child<QLineEdit>(w, "FText2")->clear();
        EXPECT_TRUE(w->pole()[Porce].isEmpty());
        EXPECT_FALSE(italic(w, "FBPPocetPorci"));
        EXPECT_FALSE(child<QuorixButton>(w, "FBImport")->isEnabled());
        EXPECT_FALSE(w->akce(QStringLiteral("MImport"))->isEnabled());
    }));
    // Covers the whole session: the selection that named no category and the empty one were passed
    // over without a dialog.
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << message().toStdString();
}

// The last sentence is chosen for its accented letters. Ž and ť, for example, have other codes in
// Windows-1250 than in ISO 8859-2 and take two bytes in UTF-8, so a page read in either of those
// encodings would not give the expected text.
TEST_F(CaptureWindowFixture, AWindows1250PageIsReadInItsOwnEncoding)
{
    ASSERT_TRUE(open(QStringLiteral("HTML|") + url(QStringLiteral("recept-1250.html")), [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Svíčková na smetaně")));
        ASSERT_EQ(selectElement(w, QStringLiteral("nazev")), QStringLiteral("Svíčková na smetaně"));
        press(Qt::Key_F2);
        ASSERT_FALSE(selectElement(w, QStringLiteral("suroviny")).isEmpty());
        press(Qt::Key_F3);
        ASSERT_FALSE(selectElement(w, QStringLiteral("poznamka")).isEmpty());
        press(Qt::Key_F12);
        EXPECT_EQ(w->pole()[Nazev], QStringLiteral("Svíčková na smetaně"));
        EXPECT_EQ(w->pole()[Suroviny], QStringLiteral("1 kg hovězí svíčkové\r\n200 ml smetany\r\n2 mrkve\r\n1 petržel\r\n"
                                                      "kousek celeru"));
        EXPECT_EQ(w->pole()[Poznamka], QStringLiteral("Žluťoučký kůň úpěl ďábelské ódy."));
    }));
}

// Follows one picture from the page through the clipboard into the window. Two sizes are kept
// apart all the way: the label's pixmap is scaled down to fit, while obrazek() keeps the pixels as
// they were copied, which is what an import needs.
TEST_F(CaptureWindowFixture, APictureCopiedFromThePageIsShownFittedAndKeptInItsOwnSize)
{
    ASSERT_TRUE(open(QStringLiteral("HTML|") + url(QStringLiteral("recept-obrazek.html")), [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Tvarohový koláč")));
        // The user right-clicks the picture and copies it with the browser's own command.
        const QRect foto = elementRect(w, QStringLiteral("foto"));
        ASSERT_TRUE(foto.isValid());
        // A QWebEngineView takes its input through an inner widget, its focus proxy. Mouse events
        // sent to the view itself would not reach the page, so the click goes to the proxy, at the
        // position elementRect() gives.
        QWidget* page = w->prohlizec()->view()->focusProxy();
        ASSERT_NE(page, nullptr);
        QTest::mouseClick(page, Qt::RightButton, Qt::NoModifier, foto.center());
        // The page is asked first what lies under the pointer, so the menu opens some time after
        // the click has returned.
        ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }, 10000));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // The page's menu speaks Czech and offers nothing that saves a file.
        QStringList allowed;
        // The menu may show fewer than these five commands but no others. Only HT041, the copy
        // command, has to be there, because the test goes on to use it.
        for (const char* key : {"HT017", "HT018", "HT020", "HT041", "HT042"})
            allowed << TextLokalizace(QString::fromLatin1(key));
        QAction* copy = nullptr;
        const QList<QAction*> items = menu->actions();
        // first() and last() need a list that is not empty, so this check has to end the callback
        // before them. A separator at either end would be left over from commands taken out of the
        // menu.
        ASSERT_FALSE(items.isEmpty());
        EXPECT_FALSE(items.first()->isSeparator());
        EXPECT_FALSE(items.last()->isSeparator());
        for (QAction* a : items) {
            if (a->isSeparator())
                continue;
            EXPECT_TRUE(allowed.contains(a->text())) << a->text().toStdString();
            if (a->text() == TextLokalizace(QStringLiteral("HT041")))
                copy = a;
        }
        ASSERT_NE(copy, nullptr);
        // Chosen by keyboard: Qt 6.8's offscreen platform passes no test mouse event to a popup
        // opened by a click in the page.
        for (int i = 0; i < items.size() && menu->activeAction() != copy; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        // The loop presses Down at most once for each action, so an item that cannot be reached
        // ends as a failure here and not in an endless loop. Return triggers whatever is active,
        // so the copy command must be confirmed first.
        ASSERT_EQ(menu->activeAction(), copy);
        QTest::keyClick(menu, Qt::Key_Return);
        // The browser fills the clipboard after the command has returned, so the picture is
        // awaited before its size is read and before F11 is pressed.
        ASSERT_TRUE(waitFor([] { return !QApplication::clipboard()->image().isNull(); }));
        EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(600, 300));

        w->prohlizec()->setFocus();
        press(Qt::Key_F11);
        // For the picture pole() holds only a fixed word as a mark that the value is filled. The
        // picture itself is reached through obrazek().
        EXPECT_EQ(w->pole()[Obrazek], QStringLiteral("Obrázek"));
        EXPECT_EQ(tab(w), 10);
        EXPECT_TRUE(child<QWidget>(w, "FFObrazek")->isVisible());
        // 600 x 300 pixels are 9000 x 4500 twips: shown 3405 twips wide, half as high.
        EXPECT_EQ(child<QLabel>(w, "FObrazek")->pixmap().size(), QSize(227, 114));
        // The picture's frame shows whole: nothing around it cuts it off.
        QLabel* ram = child<QLabel>(w, "FObrazek");
        // The label's place may still be settling after the tab change, so the comparison is
        // repeated for up to two seconds. On failure the visible height is printed beside the full
        // one.
        EXPECT_TRUE(waitFor([ram] { return ram->visibleRegion().boundingRect() == ram->rect(); }, 2000))
            << ram->visibleRegion().boundingRect().height() << " of " << ram->height();
        EXPECT_EQ(w->obrazek().size(), QSize(600, 300));
        EXPECT_TRUE(italic(w, "FBPObrazek"));
        // The picture is the first thing added in this window, so it fills the empty author with
        // the site's host just as a first text does.
        EXPECT_EQ(w->pole()[Autor], QStringLiteral("127.0.0.1"));

        // A picture that fits is shown in its own size; a tall one fits the height.
        const struct {
            // The room for the picture is 227 x 169 pixels. A 200 x 400 picture is limited by its
            // height: 169 / 400 = 0.4225, and 200 x 0.4225 = 84.5, rounded to 85. The last pair
            // fills the room exactly, and the first is smaller and must not be enlarged.
            QSize picture, shown;
        } sizes[] = {{QSize(100, 80), QSize(100, 80)},
                     {QSize(200, 400), QSize(85, 169)},
                     {QSize(227, 169), QSize(227, 169)}};
        for (const auto& s : sizes) {
            QApplication::clipboard()->setImage(picture(s.picture.width(), s.picture.height()));
            // The add is called directly, without the key. Each round replaces the picture of the
            // round before, so both sizes must follow the newest one.
            w->PridaniDoPole(Obrazek);
            EXPECT_EQ(child<QLabel>(w, "FObrazek")->pixmap().size(), s.shown) << s.picture.width();
            EXPECT_EQ(w->obrazek().size(), s.picture);
        }

        // Adding again with no picture on the clipboard takes the picture away.
        QApplication::clipboard()->clear();
        // The picture differs here from the text values: F11 with nothing to take empties the
        // value, while a text key pressed without a selection keeps what was there.
        press(Qt::Key_F11);
        EXPECT_TRUE(w->pole()[Obrazek].isEmpty());
        EXPECT_TRUE(w->obrazek().isNull());
        EXPECT_TRUE(child<QLabel>(w, "FObrazek")->pixmap().isNull());
        EXPECT_FALSE(italic(w, "FBPObrazek"));
    }));
}

// Takes a recipe the whole way from the menu command to the database row and the picture file. The
// page is reached by typing its address and the values are added with the buttons, the routes that
// the function key test leaves out.
TEST_F(CaptureWindowFixture, ImportStoresEveryValueAndThePictureAndTheGridShowsTheRecipeFirst)
{
    // Set at the very end of the callback. If an ASSERT leaves the callback early it stays empty,
    // and the check after the window stops the test before any column is looked up.
    QString id;
    ASSERT_TRUE(whenShown([this] { m->runMenuCommand(QStringLiteral("MImport18")); },
                          [&](FWeb* w) {
                              EXPECT_EQ(w->rezim(), QStringLiteral("HTML"));
                              // The address typed into the box, Enter.
                              QComboBox* adresa = child<QComboBox>(w, "FAdresa");
                              adresa->setFocus();
                              adresa->setEditText(url(QStringLiteral("recept-utf8.html")));
                              // Where the keyboard sends it: the box has the focus, its line edit does not.
                              ASSERT_EQ(QApplication::focusWidget(), adresa);
                              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                              ASSERT_TRUE(waitForPage(w, QStringLiteral("Bramboračka podle babičky")));
                              // Going to an address moves the keyboard focus from the address box
                              // to the page, so that the keys work there next. The focus may be
                              // reported by the browser widget or by the view's inner widget, and
                              // either is accepted.
                              EXPECT_TRUE(w->prohlizec()->hasFocus() || w->prohlizec()->view()->focusProxy()->hasFocus());

                              // There is no row for the author, although the page names one. The
                              // author column checked below can therefore hold only the host name
                              // filled in by the first add.
                              const struct {
                                  const char* element;
                                  const char* button;
                              } adds[] = {{"nazev", "FBPNazev"},         {"suroviny", "FBPSuroviny"},
                                          {"postup", "FBPPostup"},       {"porce", "FBPPocetPorci"},
                                          {"cas", "FBPDobaPripravy"},    {"kategorie", "FBPKategorie"},
                                          {"hodnoceni", "FBPHodnoceni"}, {"narocnost", "FBPNarocnost"},
                                          {"poznamka", "FBPPoznamka"}};
                              for (const auto& a : adds) {
                                  ASSERT_FALSE(selectElement(w, QString::fromLatin1(a.element)).isEmpty()) << a.element;
                                  QTest::mouseClick(child<QPushButton>(w, a.button), Qt::LeftButton);
                              }
                              QApplication::clipboard()->setImage(picture(640, 480));
                              QTest::mouseClick(child<QPushButton>(w, "FBPObrazek"), Qt::LeftButton);
                              // The ingredients are not to be recalculated.
                              child<QTabBar>(w, "FTab")->setCurrentIndex(Prepocitavat);
                              // The box starts checked, so one click turns the value to 0. The
                              // column Neprepocitavat has the opposite sense and must therefore
                              // end up as True.
                              QTest::mouseClick(child<QCheckBox>(w, "FCheck"), Qt::LeftButton);
                              EXPECT_EQ(w->pole()[Prepocitavat], QStringLiteral("0"));

                              // Messages accumulate until they are cleared, so this makes the
                              // count of one below speak for the import alone.
                              Dialogs::clear();
                              QTest::mouseClick(child<QuorixButton>(w, "FBImport"), Qt::LeftButton);
                              ASSERT_EQ(Dialogs::messages().size(), 1);
                              EXPECT_EQ(message(), TextLokalizace(QStringLiteral("11322")));
                              EXPECT_EQ(Dialogs::messages().first().title,
                                        TextLokalizace(QStringLiteral("HT001")) + QStringLiteral(" HTML"));
                              // Cleared for the next recipe; the page stays.
                              EXPECT_TRUE(w->pole()[Nazev].isEmpty());
                              EXPECT_TRUE(w->obrazek().isNull());
                              EXPECT_EQ(tab(w), 1);
                              // Import is disabled again because clearing took away the required
                              // values, so a second click cannot store the same recipe twice.
                              EXPECT_FALSE(child<QuorixButton>(w, "FBImport")->isEnabled());
                              EXPECT_EQ(w->prohlizec()->title(), QStringLiteral("Bramboračka podle babičky"));
                              // Read while the capture window is still open, which shows that the
                              // import has already refreshed the main grid. Column 2 holds the
                              // identifier by which the rows are looked up below.
                              id = m->grid()->text(1, 2);
                          }));
    // The new recipe is row 1 of the grid, selected.
    ASSERT_FALSE(id.isEmpty());
    EXPECT_NE(id, QStringLiteral("R01"));
    EXPECT_EQ(m->selectedRow(), 1);
    // Grid rows are counted from 1, and the two rows are the recipe that was there before, R01,
    // and the new one placed ahead of it.
    EXPECT_EQ(m->grid()->rows(), 2);
    EXPECT_EQ(column(id, QStringLiteral("Nazev")), QStringLiteral("Bramboračka podle babičky"));
    // The columns hold the stored form, not the one shown in the window: the category as its
    // number 2, the difficulty as a bare 1 without its word, and the picture as a file name made
    // from the recipe's identifier.
    const struct {
        const char* column;
        QString value;
    } stored[] = {
        {"Suroviny", QStringLiteral("500 g brambor\r\n0,5 l vody\r\n2 stroužky česneku\r\n1 lžička majoránky")},
        {"Postup",
         QStringLiteral("Brambory oloupeme a nakrájíme na kostky.\r\n\r\nVaříme 0,5 hodiny, na konci přidáme „česnek“ a "
                        "majoránku.")},
        {"PocetOsob", QStringLiteral("4")},
        {"CasovaNarocnost", QStringLiteral("45")},
        {"Kategorie", QStringLiteral("2")},
        {"Autor", QStringLiteral("127.0.0.1")},
        {"Hodnoceni", QStringLiteral("2")},
        {"Narocnost", QStringLiteral("1")},
        {"Poznamka", QStringLiteral("Nejlepší je druhý den.")},
        {"Puvod", QStringLiteral("0")},
        {"Neprepocitavat", QStringLiteral("True")},
        {"Obrazek", id + QStringLiteral(".jpg")},
        {"Datum", QString::number(TodayDayNumber())},
    };
    for (const auto& s : stored)
        EXPECT_EQ(column(id, QString::fromLatin1(s.column)), s.value) << s.column;
    // The file in the Pictures folder is opened as an image, so its real format and its full 640 x
    // 480 size are checked, not just that a file with that name exists.
    QImageReader jpeg(path(QStringLiteral("Pictures/") + id + QStringLiteral(".jpg")));
    EXPECT_EQ(jpeg.format(), QByteArray("jpeg"));
    EXPECT_EQ(jpeg.size(), QSize(640, 480));
    EXPECT_EQ(VariantText(ProvedeniSQL(QStringLiteral("SELECT COUNT(*) FROM Recepty"))), QStringLiteral("2"));
}

// Text in a number field is refused only at import. The test makes two refusals in turn, for the
// portions and for the time, and then imports the corrected values from the same window.
TEST_F(CaptureWindowFixture, ImportWithBadNumbersShowsTheirTabAndStoresNothing)
{
    ASSERT_TRUE(open(QStringLiteral("HTML|") + url(QStringLiteral("recept-utf8.html")), [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Bramboračka podle babičky")));
        const struct {
            const char* element;
            int key;
        } adds[] = {{"nazev", Qt::Key_F2}, {"suroviny", Qt::Key_F3}, {"postup", Qt::Key_F4},
                    {"chyba", Qt::Key_F5}, {"cas", Qt::Key_F6},      {"kategorie", Qt::Key_F7}};
        for (const auto& a : adds) {
            ASSERT_FALSE(selectElement(w, QString::fromLatin1(a.element)).isEmpty());
            press(a.key);
        }
        // The words are taken over as they are. Import asks only whether the required values are
        // filled, so it is enabled even though this one is no number.
        EXPECT_EQ(w->pole()[Porce], QStringLiteral("čtyři porce"));
        ASSERT_TRUE(child<QuorixButton>(w, "FBImport")->isEnabled());

        // Tries an import that must be refused and checks what the user is left with. The first
        // tab is brought to the front beforehand, so that landing on faultyTab can only be the
        // import's doing. The parameter faultyTab counts from 1; captionKey names the text that
        // the message puts in quotes.
        const auto importWith = [&](int faultyTab, const char* captionKey) {
            Dialogs::clear();
            child<QTabBar>(w, "FTab")->setCurrentIndex(0);
            w->akce(QStringLiteral("MImport"))->trigger();
            ASSERT_EQ(Dialogs::messages().size(), 1);
            EXPECT_EQ(message(), TextLokalizace(QStringLiteral("11402")) + QStringLiteral(" '")
                                     + TextLokalizace(QLatin1String(captionKey)) + QStringLiteral("' ")
                                     + TextLokalizace(QStringLiteral("11403")).toLower() + QStringLiteral("."));
            EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace(QStringLiteral("11400")));
            EXPECT_EQ(Dialogs::messages().first().style & 0xF0, int(Msg::Critical));
            EXPECT_EQ(tab(w), faultyTab);
            EXPECT_EQ(w->TextObjekt(), child<QLineEdit>(w, "FText2"));
            EXPECT_FALSE(w->pole()[Nazev].isEmpty()); // kept for correction
        };
        importWith(4, "91428");
        // The user leaves the number only; a time with its unit is refused next.
        child<QTabBar>(w, "FTab")->setCurrentIndex(Porce);
        // FText2 is one editor shared by several tabs, and it writes to the value of the current
        // one. The tab must therefore be changed before the text is set, or the number would go
        // into another field.
        child<QLineEdit>(w, "FText2")->setText(QStringLiteral("4"));
        child<QTabBar>(w, "FTab")->setCurrentIndex(DobaPripravy);
        child<QLineEdit>(w, "FText2")->setText(QStringLiteral("45 minut"));
        EXPECT_TRUE(child<QWidget>(w, "FFMin")->isVisible());
        importWith(5, "91403");
        // Neither refusal may leave anything half done: the table still has just its original
        // recipe and no picture file was written.
        EXPECT_EQ(VariantText(ProvedeniSQL(QStringLiteral("SELECT COUNT(*) FROM Recepty"))), QStringLiteral("1"));
        EXPECT_TRUE(QDir(path(QStringLiteral("Pictures"))).entryList(QDir::Files).isEmpty());

        // The refused import left the time's tab in front, so this text goes to the time without
        // changing the tab again.
        child<QLineEdit>(w, "FText2")->setText(QStringLiteral("45"));
        Dialogs::clear();
        w->akce(QStringLiteral("MImport"))->trigger();
        EXPECT_EQ(message(), TextLokalizace(QStringLiteral("11322")));
    }));
    EXPECT_EQ(VariantText(ProvedeniSQL(QStringLiteral("SELECT COUNT(*) FROM Recepty"))), QStringLiteral("2"));
    EXPECT_EQ(column(m->grid()->text(1, 2), QStringLiteral("CasovaNarocnost")), QStringLiteral("45"));
}

// Goes through the ways into the window and out of it. The order matters: the Close button and the
// MZavrit command hide the window and keep its page, while close() destroys it, and each opening
// is checked against how the one before it ended.
TEST_F(CaptureWindowFixture, TheMainWindowsCommandsAndWebLinksOpenTheirModes)
{
    for (const char* key : {"MImport12", "MImport13", "MImport18"})
        EXPECT_TRUE(m->menuAction(QString::fromLatin1(key))->isEnabled()) << key;
    // HTML comes first because its blank page can be expected only while no page has been opened
    // yet.
    const struct {
        const char* key;
        const char* mode;
    } commands[] = {{"MImport18", "HTML"}, {"MImport13", "RTF"}, {"MImport12", "TXT"}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(whenShown([&] { m->menuAction(QString::fromLatin1(c.key))->trigger(); },
                              [&](FWeb* w) {
                                  const bool html = QString::fromLatin1(c.mode) == QLatin1String("HTML");
                                  EXPECT_EQ(w->rezim(), QString::fromLatin1(c.mode));
                                  EXPECT_EQ(w->windowTitle(), TextLokalizace(QStringLiteral("HT001")) + QLatin1Char(' ')
                                                                  + QString::fromLatin1(c.mode));
                                  EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
                                  EXPECT_EQ(w->prohlizec()->isVisible(), html);
                                  EXPECT_EQ(w->richText()->isVisible(), !html);
                                  // The browser and the text box are of unrelated pointer types,
                                  // so both branches are cast to QWidget* to give the conditional
                                  // one common type.
                                  EXPECT_EQ(w->TextZdroj(), html ? static_cast<QWidget*>(w->prohlizec())
                                                                 : static_cast<QWidget*>(w->richText()));
                                  for (const char* name : {"Toolbar", "FAdresa", "Label1", "FBPrejit"})
                                      EXPECT_EQ(child<QWidget>(w, name)->isVisible(), html) << name;
                                  EXPECT_TRUE(child<QWidget>(w, "FBOtevrit")->isVisible());
                                  EXPECT_FALSE(child<QWidget>(w, "FFrameProges")->isVisible());
                                  EXPECT_EQ(child<QWidget>(w, "FBClose")->property("Caption").toString(),
                                            TextLokalizace(QStringLiteral("91412")));
                                  // A fresh window: every value empty but the rating, the first difficulty, recalculated.
                                  EXPECT_EQ(w->pole()[Hodnoceni], QStringLiteral("0"));
                                  EXPECT_EQ(w->pole()[Narocnost], PolozkyNarocnostiZachyceni().first());
                                  EXPECT_TRUE(child<QCheckBox>(w, "FCheck")->isChecked());
                                  EXPECT_FALSE(child<QuorixButton>(w, "FBImport")->isEnabled());
                                  EXPECT_EQ(tab(w), 1);
                                  if (html) {
                                      // Opened first from the menu: a blank page; the bookmarks are the links of table Web.
                                      EXPECT_TRUE(waitFor(
                                          [w] { return w->prohlizec()->url() == QUrl(QStringLiteral("about:blank")); }));
                                      QComboBox* adresa = child<QComboBox>(w, "FAdresa");
                                      QStringList items;
                                      for (int i = 0; i < adresa->count(); ++i)
                                          items << adresa->itemText(i);
                                      // Guards the reads of the first two items below. The first
                                      // bookmark is the test's own local page, so it can be
                                      // compared with url().
                                      ASSERT_GE(items.size(), 4);
                                      EXPECT_EQ(items.first(), url(QStringLiteral("recept-utf8.html")));
                                      EXPECT_EQ(items[1], QStringLiteral("https://www.apetitonline.cz/recepty"));
                                  }
                                  QTest::mouseClick(child<QuorixButton>(w, "FBClose"), Qt::LeftButton);
                                  EXPECT_FALSE(w->isVisible());
                              }));
        EXPECT_TRUE(FWeb::exists()); // Close only hides
    }

    // A web link of the tree: the page is shown, the address box holds the address.
    const QString adresa = url(QStringLiteral("recept-utf8.html"));
    // Clicking the tree node takes the same window but hands it an address. UvodniAdresa() holds
    // that address while the window is shown.
    ASSERT_TRUE(whenShown([this] { m->KlikUzlu(82); },
                          [&](FWeb* w) {
                              EXPECT_EQ(w->rezim(), QStringLiteral("HTML"));
                              EXPECT_EQ(FWeb::UvodniAdresa(), adresa);
                              EXPECT_TRUE(waitForPage(w, QStringLiteral("Bramboračka podle babičky")));
                              EXPECT_EQ(child<QComboBox>(w, "FAdresa")->currentText(), adresa);
                              w->akce(QStringLiteral("MZavrit"))->trigger();
                          }));
    // The address handed over lasts for one opening only. Were it kept, the next opening from the
    // menu would load it again in place of leaving the last page as it was.
    EXPECT_TRUE(FWeb::UvodniAdresa().isEmpty());
    // Opened again from the menu: the last page and address stay, the fields are empty.
    ASSERT_TRUE(whenShown([this] { m->runMenuCommand(QStringLiteral("MImport18")); },
                          [&](FWeb* w) {
                              EXPECT_EQ(w->prohlizec()->url().toString(), adresa);
                              EXPECT_EQ(child<QComboBox>(w, "FAdresa")->currentText(), adresa);
                              EXPECT_TRUE(w->pole()[Nazev].isEmpty());
                              // The title bar's close box unloads the window.
                              w->close();
                          }));
    // With the window destroyed its page is gone too, so the next opening has to start from
    // about:blank again and not from the recipe page.
    EXPECT_FALSE(FWeb::exists());
    ASSERT_TRUE(whenShown([this] { m->runMenuCommand(QStringLiteral("MImport18")); },
                          [&](FWeb* w) {
                              EXPECT_TRUE(
                                  waitFor([w] { return w->prohlizec()->url() == QUrl(QStringLiteral("about:blank")); }));
                          }));
}

TEST_F(CaptureWindowFixture, EnterGoesToATypedAddressEvenWithoutBookmarks)
{
    // The rows must go before the window is opened, because the address box is filled from this
    // table. The count of 0 checked below shows that no bookmark is left for Enter to pick.
    ExecOrFail(QStringLiteral("DELETE FROM Web"));
    ASSERT_TRUE(whenShown([this] { m->runMenuCommand(QStringLiteral("MImport18")); },
                          [&](FWeb* w) {
                              QComboBox* adresa = child<QComboBox>(w, "FAdresa");
                              EXPECT_EQ(adresa->count(), 0);
                              // Typed and entered as on the keyboard: the keys go to the box that has the focus.
                              QTest::mouseClick(adresa->lineEdit(), Qt::LeftButton);
                              QTest::keyClicks(QApplication::focusWidget(), url(QStringLiteral("recept-utf8.html")));
                              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                              EXPECT_TRUE(waitForPage(w, QStringLiteral("Bramboračka podle babičky")));
                              EXPECT_EQ(adresa->currentText(), url(QStringLiteral("recept-utf8.html")));
                              EXPECT_TRUE(w->prohlizec()->hasFocus() || w->prohlizec()->view()->focusProxy()->hasFocus());
                          }));
}

// Both text modes fill the same read-only box through the open dialog, and the keys then take the
// selection from that box and not from a page. The opening text has no address after the bar, so
// each file has to be chosen in the window.
TEST_F(CaptureWindowFixture, RtfAndTxtModesLoadTheirFilesIntoTheTextBox)
{
    const QString fixtures = QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/");
    ASSERT_TRUE(open(QStringLiteral("RTF|"), [&](FWeb* w) {
        // Written by LibreOffice.
        Dialogs::setNextFileName(fixtures + QStringLiteral("rtf/unicode_fallback.rtf"));
        QTest::mouseClick(child<QWidget>(w, "FBOtevrit"), Qt::LeftButton);
        ASSERT_TRUE(w->richText()->toPlainText().contains(QStringLiteral("Pečená kachna")))
            << w->richText()->toPlainText().toStdString();
        EXPECT_TRUE(w->richText()->isReadOnly());
        // selectText() is given the text where the selection starts and the text where it ends.
        // With the same phrase twice just that phrase is selected; two different ones span
        // everything between them, as the ingredients do below.
        ASSERT_EQ(selectText(w, QStringLiteral("Pečená kachna"), QStringLiteral("Pečená kachna")),
                  QStringLiteral("Pečená kachna"));
        w->richText()->setFocus();
        press(Qt::Key_F2);
        EXPECT_EQ(w->pole()[Nazev], QStringLiteral("Pečená kachna"));
        // No address names the author of a document.
        EXPECT_TRUE(w->pole()[Autor].isEmpty());

        // A file that is no RTF is told; the document stays.
        const QString before = w->richText()->toPlainText();
        Dialogs::clear();
        Dialogs::setNextFileName(fixtures + QStringLiteral("capture/knedliky-1250.txt"));
        w->akce(QStringLiteral("MOtevrit"))->trigger();
        EXPECT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(w->richText()->toPlainText(), before);
        // A cancelled dialog changes nothing.
        Dialogs::clear();
        // An empty file name stands for a dialog closed without a choice.
        Dialogs::setNextFileName(QString());
        w->otevritSoubor();
        EXPECT_TRUE(Dialogs::messages().isEmpty());
        EXPECT_EQ(w->richText()->toPlainText(), before);
    }));

    ASSERT_TRUE(open(QStringLiteral("TXT|"), [&](FWeb* w) {
        // The title was filled in the RTF part, so an empty one here shows that an opening does
        // not carry over values from the one before.
        EXPECT_TRUE(w->pole()[Nazev].isEmpty());
        Dialogs::setNextFileName(fixtures + QStringLiteral("capture/knedliky-1250.txt"));
        QTest::mouseClick(child<QWidget>(w, "FBOtevrit"), Qt::LeftButton);
        ASSERT_TRUE(w->richText()->toPlainText().startsWith(QStringLiteral("Bramborové knedlíky\n")))
            << w->richText()->toPlainText().toStdString();
        ASSERT_FALSE(selectText(w, QStringLiteral("Bramborové knedlíky"), QStringLiteral("Bramborové knedlíky")).isEmpty());
        press(Qt::Key_F2);
        ASSERT_FALSE(selectText(w, QStringLiteral("1 kg brambor"), QStringLiteral("sůl")).isEmpty());
        press(Qt::Key_F3);
        ASSERT_FALSE(selectText(w, QStringLiteral("Uvařené"), QStringLiteral("20 minut.")).isEmpty());
        press(Qt::Key_F4);
        EXPECT_EQ(w->pole()[Nazev], QStringLiteral("Bramborové knedlíky"));
        EXPECT_EQ(w->pole()[Suroviny], QStringLiteral("1 kg brambor\r\n300 g hrubé mouky\r\n1 vejce\r\nsůl"));
        EXPECT_EQ(w->pole()[Postup], QStringLiteral("Uvařené brambory nastrouháme, přidáme mouku, vejce a sůl a vypracujeme "
                                                    "těsto.\r\nTvarujeme knedlíky a vaříme je 20 minut."));
        // F4 was the last key, so the procedure's tab is in front and the shared editor FText
        // shows it, with LF where pole() has CR LF.
        EXPECT_EQ(child<QPlainTextEdit>(w, "FText")->toPlainText(),
                  QStringLiteral("Uvařené brambory nastrouháme, přidáme mouku, vejce a sůl a vypracujeme těsto.\n"
                                 "Tvarujeme knedlíky a vaříme je 20 minut."));
    }));
    // The message about the file that is no RTF was cleared above, so this covers the cancelled
    // dialog and the whole TXT part.
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(CaptureWindowFixture, TheBrowserOpensOnlyWebAddressesAndLocalFilesAndRunsNoDownload)
{
    // Taken before the window opens and compared after it has gone. The test's own two pages are
    // written into the same folder and must be removed before that comparison.
    const QStringList before = FilesUnder(m_dir.path());
    ASSERT_TRUE(open(QStringLiteral("HTML|") + url(QStringLiteral("recept-obrazek.html")), [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Tvarohový koláč")));
        EXPECT_TRUE(w->prohlizec()->rozhrani()->profil()->isOffTheRecord());
        // Being off the record helps only if the page really runs on that profile and not on
        // another one, so the two are compared.
        EXPECT_EQ(w->prohlizec()->view()->page()->profile(), w->prohlizec()->rozhrani()->profil());

        // A download link: the download is refused and nothing is written. The test's own script
        // runs apart from the page's, which has none.
        w->prohlizec()->view()->page()->runJavaScript(QStringLiteral("document.getElementById('stahnout').click()"),
                                                      QWebEngineScript::ApplicationWorld);
        // The counter proves that the click did start a download and that it was refused; an
        // unchanged folder alone would also fit a click that never arrived.
        ASSERT_TRUE(waitFor([w] { return w->prohlizec()->rozhrani()->odmitnutaStahovani() == 1; }));
        // Something that must not happen cannot be awaited, so a fixed pause gives a wrong page
        // time to appear before the title is compared.
        QTest::qWait(300);
        EXPECT_EQ(w->prohlizec()->title(), QStringLiteral("Tvarohový koláč"));

        // Addresses of other kinds are not opened.
        QComboBox* adresa = child<QComboBox>(w, "FAdresa");
        for (const char* text : {"javascript:document.title='x'", "ftp://127.0.0.1/recepty.zip",
                                 "data:text/html,<title>x</title>", "about:config"}) {
            // The title is the witness here: the javascript and data addresses would change it to
            // x if they were carried out, and a page opened from another one would bring a
            // different title.
            adresa->setEditText(QString::fromLatin1(text));
            QTest::keyClick(adresa, Qt::Key_Return);
            QTest::qWait(200);
            EXPECT_EQ(w->prohlizec()->title(), QStringLiteral("Tvarohový koláč")) << text;
        }

        // A link meant for a new window opens here.
        const QRect link = elementRect(w, QStringLiteral("nove-okno"));
        ASSERT_TRUE(link.isValid());
        QTest::mouseClick(w->prohlizec()->view()->focusProxy(), Qt::LeftButton, Qt::NoModifier, link.center());
        EXPECT_TRUE(waitForPage(w, QStringLiteral("Bramboračka podle babičky")));
        // A link followed in the page leaves the address box as the user left it.
        EXPECT_EQ(adresa->currentText(), QStringLiteral("about:config"));

        // A local file opens through the open dialog; one above 64 MiB is refused with a message.
        const QString page = path(QStringLiteral("stranka.html"));
        // The bytes are UTF-8, and the page says so itself in its meta element, so the accented
        // title awaited below does not depend on the browser's guess.
        WriteAll(page,
                 QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Místní stránka</title></head></html>").toUtf8());
        Dialogs::setNextFileName(page);
        QTest::mouseClick(child<QWidget>(w, "FBOtevrit"), Qt::LeftButton);
        EXPECT_TRUE(waitForPage(w, QStringLiteral("Místní stránka")));
        // Unlike a link followed in the page, a file chosen in the dialog does change the address
        // box, to the full path.
        EXPECT_EQ(adresa->currentText(), page);
        const QString big = path(QStringLiteral("velka.html"));
        {
            // The block closes the file before the window is told to open it. Its size is 64 x
            // 1024 x 1024 + 1 = 67108865 bytes, one byte over the limit, so the boundary itself is
            // tested.
            QFile f(big);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(64LL * 1024 * 1024 + 1));
        }
        Dialogs::clear();
        Dialogs::setNextFileName(big);
        w->otevritSoubor();
        ASSERT_EQ(Dialogs::messages().size(), 1);
        // The message names the file without its folder.
        EXPECT_EQ(message(), TextLokalizace(QStringLiteral("BA006")).arg(QStringLiteral("velka.html")));
        QTest::qWait(200);
        EXPECT_EQ(w->prohlizec()->title(), QStringLiteral("Místní stránka"));
        QFile::remove(big);
        QFile::remove(page);
    }));
    // Nothing of the browsing is left in the program folder.
    EXPECT_EQ(FilesUnder(m_dir.path()), before);
}

// Emptying does not mean the same for every value: texts, category, difficulty and picture become
// empty, while the rating and the recalculate flag go to 0. A cleared flag is thus not back at its
// starting state, which is checked.
TEST_F(CaptureWindowFixture, TheClearButtonEmptiesTheValueOfTheSelectedTab)
{
    ASSERT_TRUE(open(QStringLiteral("HTML|") + url(QStringLiteral("recept-utf8.html")), [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Bramboračka podle babičky")));
        for (const auto& [element, key] :
             {std::pair{"kategorie", Qt::Key_F7}, std::pair{"hodnoceni", Qt::Key_F9}, std::pair{"suroviny", Qt::Key_F3}}) {
            ASSERT_FALSE(selectElement(w, QString::fromLatin1(element)).isEmpty());
            press(key);
        }
        QApplication::clipboard()->setImage(picture(300, 200));
        press(Qt::Key_F11);
        // The button works on the tab in front, so the tab is chosen first. The values of
        // Zachyceni double as tab indexes.
        auto clear = [w](int value) {
            child<QTabBar>(w, "FTab")->setCurrentIndex(value);
            QTest::mouseClick(child<QuorixButton>(w, "FBVymazat"), Qt::LeftButton);
        };
        clear(Kategorie);
        EXPECT_TRUE(w->pole()[Kategorie].isEmpty());
        // Index -1 means that no item is chosen. Index 0 would leave some entry standing in the
        // box.
        EXPECT_EQ(child<QComboBox>(w, "FTKategorie")->currentIndex(), -1);
        EXPECT_FALSE(italic(w, "FBPKategorie"));
        // A group heading is never the recipe's category.
        auto* kategorie = child<QComboBox>(w, "FTKategorie");
        EXPECT_EQ(ExpectHeadingsCannotBeChosen(kategorie), 4);
        EXPECT_FALSE(w->pole()[Kategorie].startsWith(QStringLiteral("==")));
        // Category 44 is the last one before the heading of group 7. One Down from there has to
        // pass over the heading and land on 51, which must also reach pole().
        kategorie->setCurrentIndex(kategorie->findText(NazvyKategorii(44)));
        kategorie->setFocus();
        QTest::keyClick(kategorie, Qt::Key_Down); // over the heading of group 7
        EXPECT_EQ(w->pole()[Kategorie], NazvyKategorii(51));
        clear(Suroviny);
        EXPECT_TRUE(w->pole()[Suroviny].isEmpty());
        EXPECT_TRUE(child<QPlainTextEdit>(w, "FText")->toPlainText().isEmpty());
        clear(Obrazek);
        EXPECT_TRUE(w->pole()[Obrazek].isEmpty());
        EXPECT_TRUE(w->obrazek().isNull());
        // The rating stays a number and the recalculate flag 0 or 1.
        clear(Hodnoceni);
        EXPECT_EQ(w->pole()[Hodnoceni], QStringLiteral("0"));
        EXPECT_TRUE(child<QRadioButton>(w, "FHv0")->isChecked());
        clear(Prepocitavat);
        EXPECT_EQ(w->pole()[Prepocitavat], QStringLiteral("0"));
        EXPECT_FALSE(child<QCheckBox>(w, "FCheck")->isChecked());
        clear(Narocnost);
        // The difficulty becomes truly empty here, although a fresh window starts with the first
        // item of its list.
        EXPECT_TRUE(w->pole()[Narocnost].isEmpty());

        // A star picks its rating.
        child<QTabBar>(w, "FTab")->setCurrentIndex(Hodnoceni);
        // The stars are plain labels, so the click has to set both the value and the matching
        // radio button.
        QTest::mouseClick(child<QLabel>(w, "FHvezda3"), Qt::LeftButton);
        EXPECT_EQ(w->pole()[Hodnoceni], QStringLiteral("3"));
        EXPECT_TRUE(child<QRadioButton>(w, "FHv3")->isChecked());
    }));
}

TEST_F(CaptureWindowFixture, TheBusyAnimationIsStagedBesideTheProgramAndPlays)
{
    QMovie movie(path(QStringLiteral("progres.gif")));
    ASSERT_TRUE(movie.isValid());
    EXPECT_EQ(movie.format(), QByteArray("gif"));
    EXPECT_EQ(movie.frameCount(), 12);
    EXPECT_EQ(movie.loopCount(), -1); // for ever
    // A movie has no current image until a frame has been read, so the first frame is loaded
    // before its size and corner pixel are examined.
    ASSERT_TRUE(movie.jumpToFrame(0));
    const QImage first = movie.currentImage();
    EXPECT_EQ(first.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0); // transparent ground
    // Six steps from frame 0 lead to frame 6 of 12, halfway round, where the picture has to differ
    // from the first. A file of twelve equal frames would fail here.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(movie.jumpToNextFrame());
    EXPECT_NE(movie.currentImage(), first);

    ASSERT_TRUE(open(QStringLiteral("HTML|") + url(QStringLiteral("recept-utf8.html")), [&](FWeb* w) {
        QLabel* busy = child<QLabel>(w, "FProgressB");
        ASSERT_NE(busy->movie(), nullptr);
        EXPECT_EQ(busy->movie()->fileName(), path(QStringLiteral("progres.gif")));
        EXPECT_TRUE(waitForPage(w, QStringLiteral("Bramboračka podle babičky")));
        // The page's title can arrive before loading is finished, so the disappearance of the busy
        // frame is awaited and not checked at once.
        EXPECT_TRUE(waitFor([w] { return !child<QWidget>(w, "FFrameProges")->isVisible(); }));
    }));
}

TEST_F(CaptureWindowFixture, AltKeysClickTheButtonsFromTheFieldsAndFromThePage)
{
    ASSERT_TRUE(open(QStringLiteral("HTML|") + url(QStringLiteral("recept-utf8.html")), [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Bramboračka podle babičky")));
        QWidget* nazev = child<QWidget>(w, "FText2");
        nazev->setFocus();
        // The key goes to a text field, where it must work as a button's shortcut and hide the
        // window, not be typed into the value.
        QTest::keyClick(nazev, Qt::Key_Z, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
    }));
    ASSERT_TRUE(open(QStringLiteral("HTML|"), [&](FWeb* w) {
        // This opening gives no address. The page is the one loaded in the first half, kept by the
        // hidden window, so this part depends on the one before it.
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Bramboračka podle babičky")));
        QWidget* page = w->prohlizec()->view()->focusProxy();
        page->setFocus();
        QTest::keyClick(page, Qt::Key_Z, Qt::AltModifier);
        // A key pressed in the page passes through the browser engine before the window can act on
        // it, so the hiding is awaited here, while from the field it was checked at once.
        EXPECT_TRUE(waitFor([w] { return !w->isVisible(); }, 3000));
    }));
}

TEST_F(CaptureWindowFixture, EscAsksBeforeACapturedRecipeIsThrownAway)
{
    // Nothing captured: Esc hides the window without a question.
    Dialogs::clear();
    ASSERT_TRUE(open(QStringLiteral("TXT|"), [&](FWeb* w) {
        // Its menus have a letter for every item.
        EXPECT_EQ(ChybyAkceleratoru(w->findChild<QMenuBar*>("SmartMenuXP")), QStringList());
        EXPECT_EQ(NeotevreneAltem(w->findChild<QMenuBar*>("SmartMenuXP"), w->richText()), QStringList());
        w->richText()->setFocus();
        press(Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }));
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    ASSERT_TRUE(open(QStringLiteral("TXT|"), [&](FWeb* w) {
        // The text is put straight into the box, without a file. Being read-only keeps out only
        // the user's typing, not a call from code.
        w->richText()->setPlainText(QStringLiteral("Bramborové knedlíky"));
        ASSERT_FALSE(selectText(w, QStringLiteral("Bramborové knedlíky"), QStringLiteral("Bramborové knedlíky")).isEmpty());
        w->richText()->setFocus();
        press(Qt::Key_F2);
        ASSERT_EQ(w->pole()[Nazev], QStringLiteral("Bramborové knedlíky"));
        // No keeps the window and the value; Yes throws it away.
        Dialogs::clear();
        // The answer is set before the key, because the question is asked and answered while Esc
        // is being handled.
        Dialogs::setNextAnswer(Msg::No);
        press(Qt::Key_Escape);
        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(Dialogs::messages().first().text,
                  TextLokalizace(QStringLiteral("11306")) + "?\n" + TextLokalizace(QStringLiteral("11307")) + ".");
        EXPECT_EQ(Dialogs::messages().first().title, w->windowTitle());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->pole()[Nazev], QStringLiteral("Bramborové knedlíky"));
        Dialogs::setNextAnswer(Msg::Yes);
        press(Qt::Key_Escape);
        // The messages were not cleared after the first question, so a count of 2 shows that Esc
        // asked once more after the answer No.
        EXPECT_EQ(Dialogs::messages().size(), 2);
        EXPECT_FALSE(w->isVisible());
    }));
}
