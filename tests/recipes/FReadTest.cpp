/*
 * Drives the recipe window as a user would, in view, edit and new-recipe mode, and compares what
 * it shows with what ends up in table Recepty, in the grid and in the Pictures folder. The window
 * runs modally, so a test first registers a callback, then opens the window, and the callback must
 * close it before the test can go on. Answers to questions and file names are queued in Dialogs
 * before the step that asks for them, and the messages shown are read back from there. Changes
 * count only after a successful save, which ZmenaReceptu reports. The favourite mark of a stored
 * recipe is the exception: it is written at once.
 */
#include "RecipeWindowFixture.h"
#include "support/ActiveWindow.h"
#include "support/Screenshots.h"
#include "support/CategoryHeadings.h"

#include "printing/RichDocument.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "toolkit/QuorixButton.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "core/WindowRegistry.h"
#include "recipes/FJednotky.h"
#include "recipes/FRead.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {
// Finds a control by its object name and its type, so the type asked for must fit the control. A
// missing one is reported by name, but the test goes on with a null pointer.
template <typename T>
T* child(QWidget* window, const char* name)
{
    T* c = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QLineEdit* line(QWidget* w, const char* name)
{
    return child<QLineEdit>(w, name);
}
QPlainTextEdit* box(QWidget* w, const char* name)
{
    return child<QPlainTextEdit>(w, name);
}
QuorixButton* button(QWidget* w, const char* name)
{
    return child<QuorixButton>(w, name);
}

// Checks first that the user could really click: a simulated click on a hidden or locked control
// would do nothing, and the test would fail later in a less obvious place. The assertion ends this
// helper, not the test.
void click(QWidget* w, const char* name)
{
    QWidget* c = child<QWidget>(w, name);
    ASSERT_TRUE(c && c->isVisible() && c->isEnabled()) << name;
    QTest::mouseClick(c, Qt::LeftButton);
}

// Counts the filled stars through the property Plna set on the labels, since the picture itself is
// hard to compare. It tells how many are filled, not which.
int fullStars(QWidget* w)
{
    int n = 0;
    for (const char* name : {"FHvezda1", "FHvezda2", "FHvezda3"})
        n += child<QLabel>(w, name)->property("Plna").toBool() ? 1 : 0;
    return n;
}

// Gives an empty string when nothing was shown, so it can also serve as the explanation of a
// failed check.
QString lastMessage()
{
    const auto m = Dialogs::messages();
    return m.isEmpty() ? QString() : m.last().text;
}

// Formatted the way the date field is expected to show it, so that the two can be compared as
// texts.
QString today()
{
    return Region::formatDate(QDate::currentDate());
}

// Screenshots for looking at the window: only when MORVELINA_SCREENSHOTS names a folder.
void shoot(QWidget* window, const QString& name)
{
    if (ScreenshotFolderReady())
        SaveScreenshot(window, name + QStringLiteral(".png"));
}
}

// The tests lean on the recipes the fixture stores: R01 is filled in completely, R02 has a picture
// and a rating but is not marked tried, and R03 holds odd values. Changing one of them touches
// many expectations below.
class FReadTest : public RecipeWindowFixture { };

TEST_F(FReadTest, ViewModeShowsEveryFieldAsStored)
{
    ASSERT_TRUE(w->menuAction("MZobrazit")->isEnabled()); // the main window's commands are live
    w->selectRow(gridRow("R01"));
    // The callback runs while the window is open, inside the call of OtevreniReceptu below. It
    // must be registered before that call, which returns only after the window is closed.
    const auto outcome = whenShown("FRead", [this](QWidget* f) {
        EXPECT_EQ(f->windowTitle(), TextLokalizace("11324") + " - Bramborová polévka");
        EXPECT_EQ(line(f, "FID")->text(), "R01");
        EXPECT_EQ(line(f, "FTNazev")->text(), "Bramborová polévka");
        EXPECT_EQ(child<QComboBox>(f, "FTKategorie")->currentText(), "Polévky");
        EXPECT_EQ(line(f, "FTPocetOsob")->text(), "4");
        EXPECT_EQ(line(f, "FTCasovaNarocnost")->text(), "40");
        // The list starts at 0, so index and difficulty number agree: index 1 is the entry that
        // begins with "1 - ".
        EXPECT_EQ(child<QComboBox>(f, "FTNarocnost")->currentIndex(), 1);
        EXPECT_EQ(child<QComboBox>(f, "FTNarocnost")->currentText(), "1 - " + TextLokalizace("L0001"));
        EXPECT_EQ(line(f, "FTPuvod")->text(), TextLokalizace("L1001"));
        EXPECT_EQ(line(f, "FTDatum")->text(), "1.2.2024");
        EXPECT_EQ(line(f, "FTAutor")->text(), "Babička");
        EXPECT_EQ(line(f, "FTPoznamka")->text(), "Nejlepší je druhý den");
        EXPECT_EQ(box(f, "FTSuroviny")->toPlainText(), "500 g brambor\n1 l vody\n2 lžíce hladké mouky");
        EXPECT_EQ(box(f, "FTPostup")->toPlainText(),
                  "Brambory oloupejte a nakrájejte na kostky.\nVařte doměkka, zahustěte jíškou.");
        // Rating, tried, recalculation and favourite, as the pictures show them.
        EXPECT_TRUE(child<QRadioButton>(f, "FHv3")->isChecked());
        EXPECT_EQ(fullStars(f), 3);
        EXPECT_TRUE(child<QCheckBox>(f, "FVyzkouseno")->isChecked());
        EXPECT_EQ(child<QLabel>(f, "FPVyzkouseno")->property("Ikona").toString(), "A");
        EXPECT_TRUE(child<QCheckBox>(f, "FPrepocitavani")->isChecked());
        EXPECT_EQ(child<QLabel>(f, "FPPrepocitavani")->property("Ikona").toString(), "A");
        EXPECT_TRUE(child<QToolButton>(f, "FBOblibeny")->isChecked());
        EXPECT_EQ(child<QToolButton>(f, "FBOblibeny")->property("Ikona").toString(), "Oblibeny1");
        // Recalculation is on: the servings of the main window's box stand beside the own number.
        EXPECT_TRUE(child<QLabel>(f, "FLPrepocetPorci")->isVisible());
        EXPECT_EQ(child<QLabel>(f, "FLPrepocetPorci")->text(), TextLokalizace("RW001") + " 4 " + TextLokalizace("RW003"));
        // View mode: locked fields, view buttons, Close is the default button.
        EXPECT_FALSE(line(f, "FTNazev")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(f, "FTKategorie")->isEnabled());
        // The text boxes are read-only where the other fields are disabled. They can still take
        // the focus, which the unit converter needs in view mode too.
        EXPECT_TRUE(box(f, "FTSuroviny")->isReadOnly());
        EXPECT_FALSE(button(f, "FBSave")->isVisible());
        EXPECT_FALSE(child<QRadioButton>(f, "FHv0")->isVisible());
        EXPECT_FALSE(child<QCheckBox>(f, "FVyzkouseno")->isVisible());
        EXPECT_FALSE(button(f, "FBInsertPicture")->isVisible());
        for (const char* b : {"FBEdit", "FBNew", "FBDel", "FBTisk", "FBKosik", "FBClose"})
            EXPECT_TRUE(button(f, b)->isVisible()) << b;
        EXPECT_TRUE(button(f, "FBClose")->isDefault());
        EXPECT_EQ(QApplication::focusWidget(), button(f, "FBClose"));
        EXPECT_EQ(button(f, "FBClose")->Caption(), TextLokalizace("91412"));
        // The main window's print document and basket take the shown recipe.
        ASSERT_TRUE(button(f, "FBTisk")->isEnabled());
        ASSERT_TRUE(button(f, "FBKosik")->isEnabled());
        button(f, "FBTisk")->click();
        button(f, "FBKosik")->click();
        // Both documents belong to the main window. The recipe window only hands its recipe over,
        // so the result is looked for in w.
        EXPECT_TRUE(w->FReceptPrint()->text().contains("Bramborová polévka"));
        EXPECT_TRUE(w->FNakupniListekPrint()->text().contains("brambor"));
        shoot(f, "fread-view");
        QTest::keyClick(f, Qt::Key_Return); // Enter closes the window in view mode
        EXPECT_FALSE(f->isVisible());
    });
    w->OtevreniReceptu();
    // Without this check a window that never opened would pass, since none of the expectations in
    // the callback would have run.
    EXPECT_TRUE(outcome->ran);
    EXPECT_FALSE(outcome->leftOpen);
    // Looking at a recipe, printing it and putting it in the basket do not count as a change.
    EXPECT_FALSE(ZmenaReceptu());
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(FReadTest, OddStoredValuesAndTheMissingPictureQuestion)
{
    // R03: rating 5 shows no star, no date, origin 2, and a picture file that is not there.
    Dialogs::setNextAnswer(Msg::No);
    openRecipe("FRead.view", "R03", [](FRead* f) {
        // A rating outside 0 to 3 falls back to the button for no stars.
        EXPECT_TRUE(child<QRadioButton>(f, "FHv0")->isChecked());
        EXPECT_EQ(fullStars(f), 0);
        EXPECT_EQ(line(f, "FTDatum")->text(), "");
        EXPECT_EQ(line(f, "FTPuvod")->text(), TextLokalizace("L1002"));
        EXPECT_EQ(box(f, "FTSuroviny")->toPlainText(), "");
        EXPECT_TRUE(f->obrazek().isNull());
        EXPECT_EQ(line(f, "FTObrazek")->text(), "chybi.jpg"); // the reference was kept
        click(f, "FBClose");
    });
    ASSERT_EQ(Dialogs::messages().size(), 1);
    const Dialogs::Shown asked = Dialogs::messages().first();
    EXPECT_EQ(asked.text, TextLokalizace("11347") + ".\n" + TextLokalizace("11348") + "?");
    EXPECT_EQ(asked.title, TextLokalizace("11349"));
    EXPECT_EQ(asked.style, Msg::Critical | Msg::YesNo);
    // Answering No must leave the stored name alone, and therefore nothing counts as changed.
    EXPECT_EQ(VariantText(column("R03", "Obrazek")), "chybi.jpg");
    EXPECT_FALSE(ZmenaReceptu());

    // Yes drops the reference; the main window then reloads the row.
    Dialogs::clear();
    // The same recipe once more, now with the other answer. The reference disappears from the
    // window and from the table, and this write does count as a change.
    Dialogs::setNextAnswer(Msg::Yes);
    openRecipe("FRead.view", "R03", [](FRead* f) {
        EXPECT_EQ(line(f, "FTObrazek")->text(), "");
        click(f, "FBClose");
    });
    EXPECT_EQ(Dialogs::messages().size(), 1);
    EXPECT_TRUE(column("R03", "Obrazek").toString().isEmpty());
    EXPECT_TRUE(ZmenaReceptu());

    // Asked once only: the reference is gone now.
    Dialogs::clear();
    openRecipe("FRead.view", "R03", [](FRead* f) { click(f, "FBClose"); });
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    // R02: rated 2 but not tried; its picture is found whatever the letter case of its name.
    ASSERT_EQ(Konfigurace(2), "1");
    openRecipe("FRead.view", "R02", [](FRead* f) {
        EXPECT_TRUE(child<QRadioButton>(f, "FHv2")->isChecked());
        EXPECT_EQ(fullStars(f), 2);
        EXPECT_FALSE(child<QCheckBox>(f, "FVyzkouseno")->isChecked()); // the stored value wins
        EXPECT_FALSE(child<QCheckBox>(f, "FPrepocitavani")->isChecked());
        EXPECT_FALSE(child<QLabel>(f, "FLPrepocetPorci")->isVisible()); // not recalculated
        // obrazek() holds the picture in its own size, while the label shows a pixmap made for
        // display.
        EXPECT_EQ(f->obrazek().size(), QSize(800, 600));
        EXPECT_FALSE(child<QLabel>(f, "FObrazek")->pixmap().isNull());
        // The name is shown as it is stored, although the file on the disk is r02.jpg.
        EXPECT_EQ(line(f, "FTObrazek")->text(), "R02.JPG");
        shoot(f, "fread-view-picture");
        click(f, "FBClose");
    });
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    // An ID that is not stored fills nothing, and delete, print and the favourite do nothing.
    openRecipe("FRead.view", "NIC", [](FRead* f) {
        // The window is the same instance as before, so the fields still show R02. The empty FID
        // is what tells that no recipe is loaded.
        EXPECT_EQ(line(f, "FID")->text(), "");
        EXPECT_EQ(line(f, "FTNazev")->text(), "Svíčková na smetaně"); // what it showed before
        // No answer is queued because no question may come: without an ID there is nothing to
        // delete.
        click(f, "FBDel");
        EXPECT_TRUE(f->isVisible());
        child<QToolButton>(f, "FBOblibeny")->click();
        click(f, "FBClose");
    });
    // R02 was still on the screen when the favourite button was clicked, so a write going by the
    // visible recipe would show up here.
    EXPECT_EQ(column("R02", "Oblibeny"), QVariant(false));
}

TEST_F(FReadTest, EditSaveAndReadBack)
{
    // Remembered so that the same grid row can be checked after saving.
    const int row = gridRow("R01");
    w->selectRow(row);
    const auto outcome = whenShown("FRead", [this](QWidget* window) {
        auto* f = static_cast<FRead*>(window);
        click(f, "FBEdit");
        EXPECT_TRUE(f->RezimEdit());
        EXPECT_TRUE(button(f, "FBSave")->isVisible());
        EXPECT_FALSE(button(f, "FBEdit")->isVisible());
        EXPECT_FALSE(button(f, "FBClose")->isDefault());
        EXPECT_EQ(QApplication::focusWidget(), line(f, "FTNazev"));
        // The window's own edit button turns the recipe into an own one. Opening a recipe directly
        // for editing keeps its origin, as another test shows.
        EXPECT_EQ(line(f, "FTPuvod")->text(), TextLokalizace("L1000")); // edited here: own recipe
        EXPECT_FALSE(line(f, "FTPuvod")->isEnabled());
        EXPECT_FALSE(box(f, "FTSuroviny")->isReadOnly());
        // The focused field takes the main window's colour for it.
        EXPECT_EQ(line(f, "FTNazev")->palette().color(QPalette::Base), w->colours().FCFToolTip);
        EXPECT_EQ(line(f, "FTAutor")->palette().color(QPalette::Base), QColor(0xF3, 0xF3, 0xF3));
        shoot(f, "fread-edit");

        // The typed text must replace the old name, not be added to it.
        line(f, "FTNazev")->selectAll();
        typeText(line(f, "FTNazev"), "Kulajda");
        EXPECT_EQ(f->windowTitle(), TextLokalizace("11324") + " - Kulajda");
        auto* category = child<QComboBox>(f, "FTKategorie");
        // Chosen by its text because the list also holds heading rows, so a position in it is not
        // the category's number. This category is stored as 6.
        category->setCurrentIndex(category->findText("Omáčky"));
        line(f, "FTPocetOsob")->setFocus();
        line(f, "FTPocetOsob")->selectAll();
        typeText(line(f, "FTPocetOsob"), "6x"); // digits only from the keyboard
        EXPECT_EQ(line(f, "FTPocetOsob")->text(), "6");
        // The time is optional. Left empty it is stored as 0, and a stored 0 is shown as an empty
        // field again.
        line(f, "FTCasovaNarocnost")->clear();
        QTest::mouseClick(child<QLabel>(f, "FHvezda1"), Qt::LeftButton); // a star picks its rating
        EXPECT_TRUE(child<QRadioButton>(f, "FHv1")->isChecked());
        EXPECT_EQ(fullStars(f), 1);
        // The column Neprepocitavat holds the opposite of this box: unchecked here means true in
        // the table.
        click(f, "FPrepocitavani");
        EXPECT_EQ(child<QLabel>(f, "FPPrepocitavani")->property("Ikona").toString(), "N");
        line(f, "FTDatum")->setText("5.3.2024");
        // The blanks around the name are cut off, while the quotes inside must survive the SQL
        // statement unharmed.
        line(f, "FTAutor")->setText(" Eva 'Evička' ");
        line(f, "FTPoznamka")->clear();
        // The box works with \n, the table with \r\n, and the empty line at the end is not stored.
        box(f, "FTSuroviny")->setPlainText("500 g hub\n1 l mléka\n");
        // A successful save closes the window by itself, so no click on FBClose follows.
        click(f, "FBSave");
        EXPECT_FALSE(f->isVisible());
    });
    w->OtevreniReceptu();
    EXPECT_TRUE(outcome->ran);
    EXPECT_FALSE(outcome->leftOpen);
    EXPECT_TRUE(ZmenaReceptu());
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << lastMessage().toStdString();

    EXPECT_EQ(VariantText(column("R01", "Nazev")), "Kulajda");
    EXPECT_EQ(column("R01", "Kategorie").toInt(), 6);
    EXPECT_EQ(column("R01", "PocetOsob").toInt(), 6);
    EXPECT_EQ(column("R01", "CasovaNarocnost").toInt(), 0);
    EXPECT_EQ(column("R01", "Hodnoceni").toInt(), 1);
    EXPECT_EQ(column("R01", "Narocnost").toInt(), 1);
    EXPECT_EQ(column("R01", "Puvod").toInt(), 0);
    EXPECT_EQ(column("R01", "Neprepocitavat"), QVariant(true));
    EXPECT_EQ(column("R01", "Vyzkouseno"), QVariant(true));
    // Dates are stored as days since 30.12.1899. 1.1.2024 is day 45292, and 5.3.2024 comes 31 + 29
    // + 4 = 64 days later, which gives 45356.
    EXPECT_EQ(column("R01", "Datum").toInt(), 45356);
    EXPECT_EQ(VariantText(column("R01", "Autor")), "Eva 'Evička'");
    EXPECT_TRUE(column("R01", "Poznamka").toString().isEmpty());
    EXPECT_EQ(VariantText(column("R01", "Suroviny")), "500 g hub\r\n1 l mléka");
    EXPECT_EQ(column("R01", "Oblibeny"), QVariant(true)); // not part of the update
    EXPECT_EQ(column("R01", "Odeslano"), QVariant(true));
    // The main window reloaded the row.
    EXPECT_EQ(w->grid()->text(row, w->grid()->columnOfKey("Nazev")), "Kulajda");
    // The time saved as 0 was not given: the window shows it empty again.
    openRecipe("FRead.view", "R01", [](FRead* f) {
        EXPECT_EQ(line(f, "FTCasovaNarocnost")->text(), "");
        click(f, "FBClose");
    });
}

TEST_F(FReadTest, OpenedForEditingKeepsTheStoredOrigin)
{
    w->selectRow(gridRow("R03"));
    // Saving needs a valid date, and R03 has none. The test therefore fills it in below, apart
    // from queuing this answer.
    Dialogs::setNextAnswer(Msg::No); // keep the missing picture's reference
    const auto outcome = whenShown("FRead", [](QWidget* f) {
        EXPECT_TRUE(static_cast<FRead*>(f)->RezimEdit());
        EXPECT_EQ(QApplication::focusWidget(), line(f, "FTNazev"));
        EXPECT_FALSE(line(f, "FTObrazek")->isEnabled()); // no picture: its name is greyed
        line(f, "FTDatum")->setText("24.12.2023");       // R03 had no date
        click(f, "FBSave");
    });
    w->OpravaReceptu();
    EXPECT_TRUE(outcome->ran);
    // Origin 2 survives because the window was opened in edit mode and FBEdit was never clicked.
    EXPECT_EQ(column("R03", "Puvod").toInt(), 2);
    // The stored rating was 5. It was shown as no stars, and saving writes what the window showed,
    // so it becomes 0.
    EXPECT_EQ(column("R03", "Hodnoceni").toInt(), 0);
    EXPECT_EQ(VariantText(column("R03", "Obrazek")), "chybi.jpg");
}

TEST_F(FReadTest, NewRecipeWithOptionsAndAPastedPicture)
{
    // A precondition: the tidied name and texts expected below assume that these four settings are
    // on.
    for (int slot = 11; slot <= 14; ++slot)
        ASSERT_EQ(Konfigurace(slot), "True") << slot;
    // The grid shows one category; the new recipe stands first all the same.
    w->NacteniReceptuDoGridu("Kategorie = 21", RazeniSloupec());
    // One row before and two afterwards: the new recipe is saved in category 14 and would not pass
    // this filter, yet it must appear.
    ASSERT_EQ(w->grid()->rows(), 1);

    QImage photo(1024, 768, QImage::Format_RGB32);
    photo.fill(QColor(200, 150, 60));
    // The clipboard is filled before the window opens, and FBPastePicture takes the image from
    // there.
    QApplication::clipboard()->setImage(photo);

    const auto outcome = whenShown("FRead", [](QWidget* window) {
        auto* f = static_cast<FRead*>(window);
        EXPECT_TRUE(f->RRezimNew());
        EXPECT_EQ(f->windowTitle(), TextLokalizace("11324"));
        EXPECT_EQ(QApplication::focusWidget(), line(f, "FTNazev"));
        EXPECT_EQ(line(f, "FTDatum")->text(), today());
        EXPECT_EQ(line(f, "FTPuvod")->text(), TextLokalizace("L1000"));
        EXPECT_TRUE(child<QRadioButton>(f, "FHv0")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(f, "FPrepocitavani")->isChecked());
        EXPECT_EQ(child<QComboBox>(f, "FTKategorie")->currentIndex(), -1);
        EXPECT_EQ(child<QComboBox>(f, "FTNarocnost")->currentIndex(), 0);
        EXPECT_FALSE(child<QToolButton>(f, "FBOblibeny")->isChecked());

        // A name typed in capitals is put into lower case on saving, except for its first letter.
        typeText(line(f, "FTNazev"), "SMAŽENÝ SÝR S HRANOLKY");
        auto* category = child<QComboBox>(f, "FTKategorie");
        category->setCurrentIndex(category->findText("Jídla z vajec"));
        line(f, "FTPocetOsob")->setText("2");
        line(f, "FTCasovaNarocnost")->setText("25");
        box(f, "FTSuroviny")->setFocus();
        // Saving tidies these lines: 1/2 becomes 0,5 and 3.5 becomes 3,5, blanks at both ends go,
        // and empty lines are dropped. In the procedure 1 1/2 becomes 1,5 in the same way.
        typeText(box(f, "FTSuroviny"), "  1/2 kg eidamu\n\n2 vejce  \n3.5 lžíce mouky\n");
        box(f, "FTPostup")->setPlainText("Sýr obalte a smažte 1 1/2 minuty z každé strany.");
        // The recipe has no row yet that could be updated, so here the favourite mark has to be
        // stored together with the rest on saving.
        child<QToolButton>(f, "FBOblibeny")->click();
        EXPECT_EQ(child<QToolButton>(f, "FBOblibeny")->property("Ikona").toString(), "Oblibeny1");
        click(f, "FBPastePicture");
        EXPECT_EQ(f->obrazek().size(), QSize(1024, 768));
        EXPECT_TRUE(f->ZmenaObrazku());
        // A pasted picture has no file name. The field shows a text in its place until saving
        // names the file by the recipe's new ID.
        EXPECT_EQ(line(f, "FTObrazek")->text(), TextLokalizace("RW008"));
        shoot(f, "fread-new");
        click(f, "FBSave");
        // The window is hidden by now, but it still exists and shows the name as it was saved.
        EXPECT_EQ(line(f, "FTNazev")->text(), "Smažený sýr s hranolky");
    });
    w->NovyRecept();
    EXPECT_TRUE(outcome->ran);
    EXPECT_FALSE(outcome->leftOpen);
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << lastMessage().toStdString();

    // Row 1 of the grid, selected, filled from the database.
    ASSERT_EQ(w->grid()->rows(), 2);
    // The test cannot know the new ID beforehand. Column 2 of the grid holds it, and the checks of
    // the table and the picture file build on it.
    const QString id = w->grid()->text(1, 2);
    EXPECT_EQ(w->selectedRow(), 1);
    EXPECT_EQ(w->grid()->text(1, w->grid()->columnOfKey("Nazev")), "Smažený sýr s hranolky");
    EXPECT_EQ(VariantText(column(id, "Nazev")), "Smažený sýr s hranolky");
    EXPECT_EQ(column(id, "Kategorie").toInt(), 14);
    EXPECT_EQ(VariantText(column(id, "Suroviny")), "0,5 kg eidamu\r\n2 vejce\r\n3,5 lžíce mouky");
    EXPECT_EQ(VariantText(column(id, "Postup")), "Sýr obalte a smažte 1,5 minuty z každé strany.");
    EXPECT_EQ(column(id, "Oblibeny"), QVariant(true));
    EXPECT_EQ(column(id, "Puvod").toInt(), 0);
    EXPECT_EQ(column(id, "Datum").toInt(), static_cast<int>(QDate(1899, 12, 30).daysTo(QDate::currentDate())));
    EXPECT_EQ(VariantText(column(id, "Obrazek")), id + ".jpg");
    // Reading the file itself shows that it really is a JPEG and that the picture was not scaled
    // down.
    QImageReader reader(path("Pictures/" + id + ".jpg"));
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(1024, 768));

    // Opened again, the picture shows.
    const auto again = whenShown("FRead", [](QWidget* f) {
        EXPECT_EQ(static_cast<FRead*>(f)->obrazek().size(), QSize(1024, 768));
        EXPECT_FALSE(child<QLabel>(f, "FObrazek")->pixmap().isNull());
        click(f, "FBClose");
    });
    // The new recipe is still the selected row, so this opens it without selecting anything.
    w->OtevreniReceptu();
    EXPECT_TRUE(again->ran);
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

// Saving stops at the first failing check, so one wrong field after another is put right and the
// next complaint must come up. The order is date, servings, procedure, difficulty, category, time
// and name.
TEST_F(FReadTest, ValidationMessagesInTheOrderOfTheWindow)
{
    openRecipe("FRead.new", QString(), [](FRead* f) {
        // A step changes the window, tries to save, and expects one message and the focus in the
        // named field. What it changed stays for the steps after it.
        struct Step {
            std::function<void()> change;
            const char* field;
            QString message;
        };
        // The two helpers build the messages from the language texts, so the test does not depend
        // on the wording. One is for a missing value, the other for a value of the wrong kind.
        auto required = [](const char* key) { return TextLokalizace("11401") + ": " + TextLokalizace(key) + "."; };
        auto format = [](const char* key, const char* kind) {
            return TextLokalizace("11402") + " '" + TextLokalizace(key) + "' " + TextLokalizace(kind).toLower() + ".";
        };
        auto* category = child<QComboBox>(f, "FTKategorie");
        auto* difficulty = child<QComboBox>(f, "FTNarocnost");
        // A wrong value and a missing one are told apart: an empty date is required, while
        // 31.2.2024 is a date that does not exist. Servings must be a whole number, so 2,5 is
        // refused like a word. A category heading set by code counts as no category, and a name of
        // blanks counts as no name.
        const Step steps[] = {
            {[&] { line(f, "FTDatum")->clear(); }, "FTDatum", required("91449")},
            {[&] { line(f, "FTDatum")->setText("31.2.2024"); }, "FTDatum", format("91449", "11423")},
            {[&] { line(f, "FTDatum")->setText("1.2.2024"); }, "FTPocetOsob", required("91428")},
            {[&] { line(f, "FTPocetOsob")->setText("čtyři"); }, "FTPocetOsob", format("91428", "11403")},
            {[&] { line(f, "FTPocetOsob")->setText("2,5"); }, "FTPocetOsob", format("91428", "11403")},
            {[&] { line(f, "FTPocetOsob")->setText("4"); }, "FTPostup", required("91407")},
            {[&] {
                 box(f, "FTPostup")->setPlainText("Uvařte.");
                 difficulty->setCurrentIndex(-1);
             },
             "FTNarocnost", required("91405")},
            {[&] { difficulty->setCurrentIndex(2); }, "FTKategorie", required("91402")},
            {[&] { category->setCurrentIndex(category->findText("===" + TextLokalizace("S1003").toUpper() + "===")); },
             "FTKategorie", required("91402")},
            {[&] {
                 category->setCurrentIndex(category->findText("Polévky"));
                 line(f, "FTCasovaNarocnost")->setText("12a");
             },
             "FTCasovaNarocnost", format("91403", "11403")},
            {[&] { line(f, "FTCasovaNarocnost")->setText("12"); }, "FTNazev", required("91401")},
            {[&] { line(f, "FTNazev")->setText("   "); }, "FTNazev", required("91401")},
        };
        for (const Step& s : steps) {
            // The old message must go first, or the count of exactly one would fail from the
            // second step on.
            Dialogs::clear();
            line(f, "FTNazev")->setFocus(); // the date field's own check waits for the user leaving it
            s.change();
            click(f, "FBSave");
            ASSERT_EQ(Dialogs::messages().size(), 1) << s.field;
            EXPECT_EQ(Dialogs::messages().first().text, s.message) << s.field;
            EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace("11400"));
            EXPECT_EQ(Dialogs::messages().first().style, Msg::Critical);
            // The user is taken straight to the field the message speaks of.
            EXPECT_EQ(QApplication::focusWidget()->objectName(), s.field);
            EXPECT_TRUE(f->isVisible());
        }
        // A procedure hidden by the ingredients tab comes back into view when it is missing.
        child<QTabBar>(f, "FZalozka")->setCurrentIndex(1);
        EXPECT_FALSE(box(f, "FTPostup")->isVisible());
        box(f, "FTPostup")->clear();
        Dialogs::clear();
        click(f, "FBSave");
        EXPECT_EQ(lastMessage(), required("91407"));
        EXPECT_EQ(child<QTabBar>(f, "FZalozka")->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), box(f, "FTPostup"));
        box(f, "FTPostup")->setPlainText("Uvařte.");
        line(f, "FTNazev")->setText("Zeleninová polévka");
        Dialogs::clear();
        click(f, "FBSave");
        EXPECT_TRUE(Dialogs::messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_FALSE(f->isVisible());
    });
    // The wrong attempts before must have stored nothing, so exactly one row may carry the name.
    EXPECT_EQ(ProvedeniSQL("SELECT COUNT(*) FROM Recepty WHERE Nazev = 'Zeleninová polévka'").toInt(), 1);
}

TEST_F(FReadTest, DuplicateQuestionAndNoWritesNothing)
{
    // Saving a stored recipe unchanged never warns: its own row does not count.
    openRecipe("FRead.edit", "R01", [](FRead* f) { click(f, "FBSave"); });
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << lastMessage().toStdString();

    // A new recipe with a stored name and procedure (in other letter case) is asked about.
    const int before = ProvedeniSQL("SELECT COUNT(*) FROM Recepty").toInt();
    openRecipe("FRead.new", QString(), [](FRead* f) {
        // The name gets its capital letter before the stored recipes are searched, as the message
        // below quotes it. Name and procedure both match R01 apart from the letter case.
        line(f, "FTNazev")->setText("bramborová polévka");
        auto* category = child<QComboBox>(f, "FTKategorie");
        category->setCurrentIndex(category->findText("Polévky"));
        line(f, "FTPocetOsob")->setText("4");
        box(f, "FTPostup")->setPlainText("BRAMBORY OLOUPEJTE A NAKRÁJEJTE NA KOSTKY.\nVAŘTE DOMĚKKA, ZAHUSTĚTE JÍŠKOU.");
        Dialogs::setNextAnswer(Msg::No);
        click(f, "FBSave");
        EXPECT_EQ(lastMessage(), TextLokalizace("11405") + " 'Bramborová polévka' " + TextLokalizace("11406").toLower()
                                     + ".\n" + TextLokalizace("11409") + "?");
        EXPECT_TRUE(f->isVisible()); // still in new-recipe mode
        EXPECT_TRUE(f->RRezimNew());
        EXPECT_EQ(line(f, "FTNazev")->text(), "Bramborová polévka");
        // No answer is queued this time, so the question takes its default, No, and the window
        // stays open with everything typed.
        click(f, "FBClose");
        EXPECT_TRUE(f->isVisible()); // the question's default answer is No
        Dialogs::setNextAnswer(Msg::Yes);
        click(f, "FBClose");
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(ProvedeniSQL("SELECT COUNT(*) FROM Recepty").toInt(), before);
    // One question about the duplicate and two about closing. The one at index 1 is the closing
    // question that got the default answer.
    ASSERT_EQ(Dialogs::messages().size(), 3);
    EXPECT_EQ(Dialogs::messages().at(1).text, TextLokalizace("11306") + "?\n" + TextLokalizace("11307") + ".");
    EXPECT_EQ(Dialogs::messages().at(1).style, Msg::Exclamation | Msg::YesNo | Msg::DefaultButton2);
}

TEST_F(FReadTest, DeleteThroughTheWindow)
{
    w->selectRow(gridRow("R02"));
    const int rows = w->grid()->rows();
    auto outcome = whenShown("FRead", [](QWidget* f) {
        // After No the window stays open and the recipe selected, so the second click asks about
        // the same recipe again.
        Dialogs::setNextAnswer(Msg::No);
        click(f, "FBDel");
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(VybraneID(), "R02");
        Dialogs::setNextAnswer(Msg::Yes);
        click(f, "FBDel");
        EXPECT_FALSE(f->isVisible());
    });
    w->OtevreniReceptu();
    EXPECT_TRUE(outcome->ran);
    EXPECT_EQ(ProvedeniSQL("SELECT COUNT(*) FROM Recepty WHERE ID = 'R02'").toInt(), 0);
    EXPECT_EQ(w->grid()->rows(), rows - 1);
    // gridRow gives 0 for a recipe that is not in the grid, since the recipes start at row 1.
    EXPECT_EQ(gridRow("R02"), 0);
    EXPECT_TRUE(QFileInfo::exists(path("Pictures/r02.jpg"))); // pictures stay
}

TEST_F(FReadTest, FavouriteIsWrittenAtOnceAndCloseAsksOnlyWhileEditing)
{
    openRecipe("FRead.view", "R02", [this](FRead* f) {
        // Read back while the window is still open, which proves that the write does not wait for
        // a save.
        child<QToolButton>(f, "FBOblibeny")->click();
        EXPECT_EQ(column("R02", "Oblibeny"), QVariant(true));
        click(f, "FBEdit");
        // The mark is written at once in edit mode as well. Discarding the other edits below
        // therefore does not bring the old state back.
        child<QToolButton>(f, "FBOblibeny")->click();
        EXPECT_EQ(column("R02", "Oblibeny"), QVariant(false));
        line(f, "FTNazev")->setText("Něco jiného");
        // The changed name makes the window ask. Yes gives the edits up, and the name in the table
        // must stay as it was.
        Dialogs::setNextAnswer(Msg::Yes);
        click(f, "FBClose");
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_FALSE(ZmenaReceptu()); // the favourite's write does not count as a change
    EXPECT_EQ(VariantText(column("R02", "Nazev")), "Svíčková na smetaně");
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace("11308"));
    // View mode: no question.
    Dialogs::clear();
    openRecipe("FRead.view", "R02", [](FRead* f) {
        click(f, "FBClose");
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(FReadTest, FunctionKeysAndRatingMarksTried)
{
    openRecipe("FRead.view", "R02", [](FRead* f) {
        // Function keys go to the control that has the focus, as they would from a real keyboard.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2, Qt::ShiftModifier); // not plain F2
        EXPECT_FALSE(f->RezimEdit());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        // Lets events that the key has put in the queue run before the mode is checked.
        QApplication::processEvents();
        EXPECT_TRUE(f->RezimEdit());
        EXPECT_FALSE(f->RRezimNew());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); // hidden in edit mode: nothing
        QApplication::processEvents();
        EXPECT_FALSE(f->RRezimNew());

        // AutomatVyzkouseno "1": a rating marks the recipe tried; 0 never unmarks it.
        auto* tried = child<QCheckBox>(f, "FVyzkouseno");
        EXPECT_FALSE(tried->isChecked());
        // R02 is not marked tried, so the mark seen after this click can only come from the
        // rating.
        click(f, "FHv3");
        EXPECT_TRUE(tried->isChecked());
        EXPECT_EQ(fullStars(f), 3);
        click(f, "FHv0");
        EXPECT_TRUE(tried->isChecked());
        EXPECT_EQ(fullStars(f), 0);
        Konfigurace(2) = "0";
        // Takes the mark off by hand. With the setting at 0, the rating that follows must not put
        // it back.
        click(f, "FVyzkouseno");
        click(f, "FHv2");
        EXPECT_FALSE(tried->isChecked());
        // The setting lives outside the window, so it is put back for whatever follows.
        Konfigurace(2) = "1";

        // The date field: T puts today in, leaving it with no date is refused.
        auto* date = line(f, "FTDatum");
        date->setFocus();
        QTest::keyClick(date, Qt::Key_T);
        EXPECT_EQ(date->text(), today());
        // Leaving the field brings a valid date into the usual form, here without the blanks.
        date->setText("1. 2. 2024");
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_EQ(date->text(), "1.2.2024");
        date->setFocus();
        date->setText("zítra");
        // Leaving the field with no date in it must bring exactly one message and put the focus
        // back, so earlier messages are cleared first.
        Dialogs::clear();
        QTest::keyClick(date, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace("11410"));
        EXPECT_TRUE(Dialogs::messages().first().text.endsWith("!"));
        EXPECT_EQ(QApplication::focusWidget(), date);
        // Clicking a button with no date in the field: the field says so, the button does nothing.
        Dialogs::clear();
        // The click takes the focus from the field, whose own check speaks up first. One message
        // in all shows that saving did not start its checks as well.
        click(f, "FBSave");
        QApplication::processEvents();
        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace("11410"));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), date);
        // With a valid date the field lets the focus go, so that Close can be clicked.
        date->setText("1.2.2024");
        Dialogs::setNextAnswer(Msg::Yes);
        click(f, "FBClose");
    });

    // View mode: F2 starts a new recipe, keeping the favourite state of the recipe shown.
    openRecipe("FRead.view", "R01", [](FRead* f) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QApplication::processEvents();
        EXPECT_TRUE(f->RRezimNew());
        EXPECT_EQ(line(f, "FTNazev")->text(), "");
        EXPECT_EQ(line(f, "FID")->text(), "");
        EXPECT_EQ(line(f, "FTDatum")->text(), today());
        EXPECT_TRUE(child<QToolButton>(f, "FBOblibeny")->isChecked());
        Dialogs::setNextAnswer(Msg::Yes);
        click(f, "FBClose");
    });
}

TEST_F(FReadTest, UnitConverterTakesTheSelectionAndKeepsTheEdits)
{
    openRecipe("FRead.edit", "R01", [this](FRead* f) {
        // An edit that is not saved. It serves as a marker: had the converter made the window load
        // the recipe again, the old name would be back.
        line(f, "FTNazev")->setText("Upraveno");
        QPlainTextEdit* ingredients = box(f, "FTSuroviny");
        ingredients->setFocus();
        QApplication::processEvents();
        QuorixButton* unitButton = button(f, "FBJednotky");
        EXPECT_TRUE(unitButton->isVisible());
        // The window remembers which text box had the focus last, because the converter's button
        // takes the focus away before it is clicked.
        EXPECT_EQ(f->TextObjekt(), ingredients);
        // Near the top-right corner of the box.
        const QRect g = ingredients->geometry();
        EXPECT_GT(unitButton->x(), g.center().x());
        EXPECT_LT(unitButton->geometry().right(), g.right());
        EXPECT_LT(unitButton->y() - g.top(), 12);
        // Select "500 g" of the first line.
        QTextCursor c = ingredients->textCursor();
        // The cursor moves from 0 to 5 with the anchor held, which selects the five characters of
        // "500 g".
        c.setPosition(0);
        c.setPosition(5, QTextCursor::KeepAnchor);
        ingredients->setTextCursor(c);
        // The mouse takes the button over: it keeps the focus and stays visible.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), unitButton->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(unitButton, &move);
        QApplication::processEvents();
        // The box has lost the focus to the button here. Normally that hides the button, so the
        // window has to know that the button itself was the cause.
        EXPECT_TRUE(f->ButPrepnutiJednotky());
        EXPECT_EQ(QApplication::focusWidget(), unitButton);
        EXPECT_TRUE(unitButton->isVisible());

        // The converter opens modally above a window that is modal itself. Its callback must be
        // registered before the click, which returns only when the converter is closed again.
        const auto converter = whenShown("FJednotky", [](QWidget* window) {
            auto* j = static_cast<FJednotky*>(window);
            EXPECT_EQ(j->FTMnozstvi1()->text(), "500");
            EXPECT_EQ(j->FCJednotka1()->currentText(), "gram (g)");
            EXPECT_EQ(j->FTMonzstvi2()->text(), "500");
            j->FCJednotka2()->setCurrentIndex(j->FCJednotka2()->findText("kilogram (kg)"));
            // The selection arrived as 500 and gram, and 500 / 1000 = 0,5.
            EXPECT_EQ(j->FTMonzstvi2()->text(), "0,5");
            shoot(j, "fjednotky");
            QTest::mouseClick(j->FBClose(), Qt::LeftButton);
        });
        QTest::mouseClick(unitButton, Qt::LeftButton);
        EXPECT_TRUE(converter->ran);
        EXPECT_FALSE(converter->leftOpen);
        // Back in the recipe window nothing was reloaded.
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(line(f, "FTNazev")->text(), "Upraveno");
        EXPECT_EQ(line(f, "FID")->text(), "R01");
        EXPECT_TRUE(f->RezimEdit());

        // The procedure box serves the converter as well, in view mode too.
        MakeActiveWindow(f); // no window manager gives the focus back here
        f->RezimRead(false);
        QPlainTextEdit* procedure = box(f, "FTPostup");
        procedure->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f->TextObjekt(), procedure);
        EXPECT_TRUE(unitButton->isVisible());
        // View mode locks the name field. It is unlocked by hand so that the focus has somewhere
        // to go outside the two text boxes.
        line(f, "FTNazev")->setEnabled(true);
        line(f, "FTNazev")->setFocus(); // leaving the box hides the button
        QApplication::processEvents();
        EXPECT_FALSE(unitButton->isVisible());
        click(f, "FBClose");
    });
}

TEST_F(FReadTest, ChosenRemovedAndKeptPictures)
{
    // A picture chosen outside Pictures whose name is taken there shows a free name; the file
    // written on save is named by the recipe's ID.
    QDir().mkpath(path("elsewhere"));
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    // The same file name in both places is what forces the free name obed1.jpg.
    ASSERT_TRUE(photo.save(path("elsewhere/obed.jpg"), "JPG"));
    ASSERT_TRUE(photo.save(path("Pictures/obed.jpg"), "JPG"));
    QFile text(path("elsewhere/not-a-picture.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just text");
    text.close();
    // R02.jpg is the very name a save would give to a new picture of R02. If the unchanged picture
    // were written again, the time and size compared below would show it.
    QFile::rename(path("Pictures/r02.jpg"), path("Pictures/R02.jpg"));

    openRecipe("FRead.edit", "R01", [this](FRead* f) {
        Dialogs::setNextFileName(QString()); // cancelled: nothing changes
        click(f, "FBInsertPicture");
        EXPECT_TRUE(f->obrazek().isNull());
        Dialogs::setNextFileName(path("elsewhere/obed.jpg"));
        click(f, "FBInsertPicture");
        EXPECT_EQ(f->obrazek().size(), QSize(300, 200));
        EXPECT_EQ(line(f, "FTObrazek")->text(), "obed1.jpg");
        // A file that is no picture is reported and changes nothing.
        for (const char* bad : {"elsewhere/not-a-picture.jpg", "elsewhere/nothing-here.jpg"}) {
            Dialogs::setNextFileName(path(bad));
            click(f, "FBInsertPicture");
            EXPECT_EQ(lastMessage(), TextLokalizace("RW009"));
            EXPECT_EQ(f->obrazek().size(), QSize(300, 200));
            EXPECT_EQ(line(f, "FTObrazek")->text(), "obed1.jpg");
        }
        // One from the Pictures folder keeps its name.
        Dialogs::setNextFileName(path("Pictures/obed.jpg"));
        click(f, "FBInsertPicture");
        EXPECT_EQ(line(f, "FTObrazek")->text(), "obed.jpg");
        click(f, "FBSave");
    });
    // The field showed obed.jpg until the save. The stored name and the file follow the ID, also
    // for a picture taken from the Pictures folder.
    EXPECT_EQ(VariantText(column("R01", "Obrazek")), "R01.jpg");
    EXPECT_EQ(QImageReader(path("Pictures/R01.jpg")).size(), QSize(300, 200));

    // An unchanged picture keeps its stored name and its file.
    const QDateTime stamp = QFileInfo(path("Pictures/R02.jpg")).lastModified();
    const qint64 size = QFileInfo(path("Pictures/R02.jpg")).size();
    openRecipe("FRead.edit", "R02", [](FRead* f) { click(f, "FBSave"); });
    // Writing the name anew would turn .JPG into .jpg, so the old spelling proves that the
    // reference was left alone.
    EXPECT_EQ(VariantText(column("R02", "Obrazek")), "R02.JPG");
    EXPECT_EQ(QFileInfo(path("Pictures/R02.jpg")).lastModified(), stamp);
    EXPECT_EQ(QFileInfo(path("Pictures/R02.jpg")).size(), size);

    // Removing the picture stores no name and leaves the file.
    openRecipe("FRead.edit", "R02", [](FRead* f) {
        click(f, "FBVymazat");
        EXPECT_EQ(line(f, "FTObrazek")->text(), "");
        EXPECT_TRUE(child<QLabel>(f, "FObrazek")->pixmap().isNull());
        click(f, "FBSave");
    });
    EXPECT_TRUE(column("R02", "Obrazek").toString().isEmpty());
    // Deleting a recipe leaves its picture file in the same way.
    EXPECT_TRUE(QFileInfo::exists(path("Pictures/R02.jpg")));
    EXPECT_EQ(Dialogs::messages().size(), 2) << lastMessage().toStdString(); // only the two files that were no pictures
}

TEST_F(FReadTest, LongStoredTextsAreShownWholeButTypingStopsAtTheLimit)
{
    // 1 + 119 = 120 characters, above the 100 that typing allows. A capital followed by small
    // letters is already the tidy form, so saving has no reason to change it.
    const QString longName = QChar(0x0160) + QString(119, QChar(0x0161)); // Ššš...: an imported name, 120 long
    // Written straight into the table, because the window would not let such a long name be typed.
    ExecOrFail("UPDATE Recepty SET Nazev = " + HodnotaSQL(longName) + " WHERE ID = 'R02'");
    openRecipe("FRead.edit", "R02", [&](FRead* f) {
        EXPECT_EQ(line(f, "FTNazev")->text(), longName);
        // Puts the cursor at the end without a selection. With text selected, the typed letter
        // would replace it and there would be room again.
        line(f, "FTNazev")->end(false);
        typeText(line(f, "FTNazev"), "x");
        EXPECT_EQ(line(f, "FTNazev")->text(), longName); // no room for more
        click(f, "FBSave");
    });
    EXPECT_EQ(VariantText(column("R02", "Nazev")), longName);
    openRecipe("FRead.new", QString(), [](FRead* f) {
        typeText(line(f, "FTNazev"), QString(150, QLatin1Char('a')));
        EXPECT_EQ(line(f, "FTNazev")->text().size(), 100);
        box(f, "FTSuroviny")->setFocus();
        typeText(box(f, "FTSuroviny"), QString(1300, QLatin1Char('b')));
        // The ingredients have a limit of their own: of 1300 typed characters 1275 stay.
        EXPECT_EQ(box(f, "FTSuroviny")->toPlainText().size(), 1275);
        Dialogs::setNextAnswer(Msg::Yes);
        click(f, "FBClose");
    });
}

TEST_F(FReadTest, FailedSaveKeepsTheWindowOpen)
{
    // The trigger makes every update of Recepty fail while reading still works. The window opens
    // as usual, and it is the save that fails.
    ASSERT_TRUE(Spojeni()->exec("CREATE TRIGGER NoEdit BEFORE UPDATE ON Recepty BEGIN SELECT RAISE(ABORT, 'no'); END"));
    openRecipe("FRead.edit", "R01", [](FRead* f) {
        line(f, "FTNazev")->setText("  Nový název ");
        click(f, "FBSave");
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->RezimEdit());
        EXPECT_EQ(line(f, "FTNazev")->text(), "Nový název"); // the cleaned name stays
        EXPECT_EQ(lastMessage(), TextLokalizace("11340") + ": 40002");
        // The window is still in edit mode and the new name is not stored, so closing asks and
        // needs a Yes.
        Dialogs::setNextAnswer(Msg::Yes);
        click(f, "FBClose");
    });
    EXPECT_FALSE(ZmenaReceptu());
    EXPECT_EQ(VariantText(column("R01", "Nazev")), "Bramborová polévka");
}

TEST_F(FReadTest, TabsLayOutTheTextsAndStay)
{
    openRecipe("FRead.view", "R01", [](FRead* f) {
        auto* tabs = child<QTabBar>(f, "FZalozka");
        EXPECT_EQ(tabs->count(), 3);
        EXPECT_EQ(tabs->tabText(1), TextLokalizace("91423"));
        // Measured on the first tab, where both boxes share the width. Alone on its tab the box
        // must be more than half as wide again: from 300, for example, to over 450.
        const int half = box(f, "FTSuroviny")->width();
        tabs->setCurrentIndex(1);
        QApplication::processEvents();
        EXPECT_FALSE(box(f, "FTPostup")->isVisible());
        EXPECT_GT(box(f, "FTSuroviny")->width(), half * 3 / 2);
        click(f, "FBClose");
    });
    openRecipe("FRead.view", "R02", [](FRead* f) {
        EXPECT_EQ(child<QTabBar>(f, "FZalozka")->currentIndex(), 1); // the chosen tab stays
        EXPECT_FALSE(box(f, "FTPostup")->isVisible());
        child<QTabBar>(f, "FZalozka")->setCurrentIndex(2);
        EXPECT_FALSE(box(f, "FTSuroviny")->isVisible());
        EXPECT_TRUE(box(f, "FTPostup")->isVisible());
        // FBClose above merely hid the window, which is why the tab was kept. This way of closing
        // removes the window together with its state.
        f->close(); // the close box unloads the window
    });
    EXPECT_FALSE(FRead::exists());
    openRecipe("FRead.view", "R02", [](FRead* f) {
        EXPECT_EQ(child<QTabBar>(f, "FZalozka")->currentIndex(), 0); // built anew
        click(f, "FBClose");
    });
    // The window was closed by its own button and so still exists, hidden. Here it must be
    // unloaded all the same.
    Okna::zavritVse({"FRead", "FJednotky"});
    EXPECT_FALSE(FRead::exists());
}

TEST_F(FReadTest, ClosingAsksOnlyWhenSomethingChanged)
{
    // A way to open the window, a change to make and whether closing may ask about it. With
    // throughEdit the edit button is clicked first.
    struct Case {
        const char* entry;
        const char* id;
        bool throughEdit; // view first, then the window's own edit button (which sets the origin)
        std::function<void(FRead*)> change;
        bool asks;
    };
    // In the second case the edit button changes the origin of R02 by itself. The user has done
    // nothing, so closing must not ask.
    const Case cases[] = {
        {"FRead.edit", "R01", false, [](FRead*) {}, false},
        {"FRead.view", "R02", true, [](FRead*) {}, false},
        {"FRead.new", "", false, [](FRead*) {}, false},
        {"FRead.edit", "R01", false, [](FRead* f) { typeText(box(f, "FTPostup"), "x"); }, true},
        {"FRead.edit", "R01", false, [](FRead* f) { line(f, "FTAutor")->setText("Jana"); }, true},
        {"FRead.new", "", false, [](FRead* f) { typeText(line(f, "FTNazev"), "Guláš"); }, true},
        // Changed and changed back: nothing to lose.
        {"FRead.edit", "R01", false,
         [](FRead* f) {
             // The name is read from the window, so the case works with whatever the recipe is
             // called.
             const QString before = line(f, "FTNazev")->text();
             line(f, "FTNazev")->setText("Jiný");
             line(f, "FTNazev")->setText(before);
         },
         false},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, as the cases share the same lines of code.
        SCOPED_TRACE(std::string(c.entry) + " " + c.id);
        Dialogs::clear();
        openRecipe(c.entry, c.id, [&](FRead* f) {
            if (c.throughEdit)
                click(f, "FBEdit");
            ASSERT_TRUE(f->RezimEdit());
            c.change(f);
            // Queued in every case so that the window closes even when it asks. Whether it did is
            // told by the number of messages afterwards.
            Dialogs::setNextAnswer(Msg::Yes);
            click(f, "FBClose");
            EXPECT_FALSE(f->isVisible());
        });
        ASSERT_EQ(Dialogs::messages().size(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(Dialogs::messages().at(0).text, TextLokalizace("11306") + "?\n" + TextLokalizace("11307") + ".");
        }
    }
}

TEST_F(FReadTest, CategoryHeadingsCannotBeChosenAndAreNeverStored)
{
    w->NacteniReceptuDoGridu("Kategorie = 21", RazeniSloupec());
    // Counted under the filter, so that the one new row can be recognised after saving.
    const int rows = w->grid()->rows();
    const auto outcome = whenShown("FRead", [](QWidget* f) {
        auto* category = child<QComboBox>(f, "FTKategorie");
        EXPECT_EQ(ExpectHeadingsCannotBeChosen(category), 4);
        typeText(line(f, "FTNazev"), "Guláš");
        line(f, "FTPocetOsob")->setText("4");
        box(f, "FTSuroviny")->setPlainText("1 kg hovězího");
        box(f, "FTPostup")->setPlainText("Duste dvě hodiny.");
        // From the last main category the down key passes the heading of the main dishes.
        category->setCurrentIndex(category->findText(TextLokalizace("S1018")));
        // The next row in the list is a heading. The key must step over it to the first category
        // behind it and not stop there.
        QTest::keyClick(category, Qt::Key_Down);
        EXPECT_EQ(category->currentText(), TextLokalizace("S1101"));
        click(f, "FBSave");
    });
    w->NovyRecept();
    EXPECT_TRUE(outcome->ran);
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(w->grid()->rows(), rows + 1);
    // S1101 is stored under its own number, 21. The heading rows in front of it in the list must
    // not shift it.
    EXPECT_EQ(column(w->grid()->text(1, 2), "Kategorie").toInt(), 21);
}
