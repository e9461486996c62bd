/*
 * Drives the import wizard as a user would, over a real main window and a small seeded database.
 * SetUp resets the shared import settings, loaded records, picked recipes and window registry,
 * then creates the main window. A test calls open() first, which fills the pointer the other
 * helpers search for controls, and then moves on by mouse clicks. TearDown removes the windows
 * before the folder and database beneath them.
 */
#include "ExchangeWindowFixture.h"

#include "support/Seed.h"

#include "core/Dialogs.h"
#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "core/TextEncoding.h"
#include "core/WindowRegistry.h"
#include "exchange/ExchangeWindowSetup.h"
#include "exchange/PanelKonverzeImportu.h"
#include "imports/ImportLoading.h"
#include "imports/ImportOptions.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

void ExchangeWindowFixture::SetUp()
{
    ExchangeFixture::SetUp();
    // The days are counted back from today, so the age of each recipe is the same whenever the
    // test runs.
    const int today = TodayDayNumber();
    SeedRecipes({
        Recipe("R01", "Bramborová polévka", 2, 40, 1, 3, true, true, false, today - 2, "Babička"),
        Recipe("R02", "Česnečka", 2, 15, 1, 2, false, true, false, today - 40),
        Recipe("R03", "Svíčková na smetaně", 21, 180, 3, 3, true, true, false, today - 100, "Jana"),
        Recipe("R04", "Štrúdl", 52, 90, 2, 1, false, false, true, today - 30),
    });
    ExecOrFail("DELETE FROM Konverze");
    // The registry is emptied before the exchange windows register, so entries of an earlier test
    // do not remain.
    Okna::zapomenout();
    RegistraceOkenVymeny();
    VybraneID().clear();
    Dialogs::clear();
    // These accessors return references to state that outlives a single test, so the defaults are
    // assigned here and again in TearDown.
    NastaveniImportu() = VolbyImportu();
    ZaznamyImportu() = DataImportu();
    Konfigurace(10) = QStringLiteral("False");
    // Drops a main window left from before, so that instance() builds a new one on the data and
    // settings prepared above.
    FMain::destroy();
    w = FMain::instance();
    w->show();
    QApplication::processEvents();
}

void ExchangeWindowFixture::TearDown()
{
    FImport::unload();
    FMain::destroy();
    // Both pointers refer to windows that are gone by now. With f null, c() reports a missing
    // control instead of searching a dead window.
    w = nullptr;
    f = nullptr;
    Okna::zapomenout();
    NastaveniImportu() = VolbyImportu();
    ZaznamyImportu() = DataImportu();
    ExchangeFixture::TearDown();
}

void ExchangeWindowFixture::open(const QString& typ)
{
    f = FImport::instance();
    ASSERT_NE(f, nullptr);
    // The type is set before the window is shown, so the wizard first appears in the state the
    // menu entry would give it.
    f->nastavitTyp(typ);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QApplication::processEvents();
}

void ExchangeWindowFixture::click(const char* name)
{
    // A missing control is reported by c() and then stops here at the null check, before anything
    // is clicked.
    QWidget* control = c<QWidget>(name);
    ASSERT_TRUE(control && control->isVisible() && control->isEnabled()) << name;
    QTest::mouseClick(control, Qt::LeftButton);
    QApplication::processEvents();
}

bool ExchangeWindowFixture::frameShown(int krok) const
{
    // The frames are pages named by their step, so step 3 is expected as FF3. It needs open() to
    // have run, as f is used without a check.
    const auto* pages = f->findChild<QStackedWidget*>();
    return pages && pages->currentWidget() && pages->currentWidget()->objectName() == QStringLiteral("FF%1").arg(krok)
           && pages->currentWidget()->isVisible();
}

void ExchangeWindowFixture::chooseFile(const QString& file)
{
    // The answer must be waiting before the click, because the click is what asks for a file name.
    Dialogs::setNextFileName(file);
    click("FBCesta");
}

void ExchangeWindowFixture::assign(const QStringList& fields)
{
    QTableWidget* grid = c<QTableWidget>("FGrid1");
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).isEmpty())
            continue;
        // A click on the column's header selects the column.
        QHeaderView* header = grid->horizontalHeader();
        // Aims 5 pixels inside the left edge of the column's header and at half its height, in the
        // coordinates of the header's viewport.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(i) + 5, header->height() / 2));
        // The button's name is built from the field: "Nazev" would click FBPNazev. It acts on the
        // column selected just before.
        click(("FBP" + fields.at(i)).toLatin1().constData());
    }
}

QStringList ExchangeWindowFixture::headers() const
{
    QStringList out;
    const QTableWidget* grid = f->findChild<QTableWidget*>(QStringLiteral("FGrid1"));
    // A column without a header item gives an empty caption, keeping list positions equal to
    // column numbers. A missing grid gives an empty list.
    for (int i = 0; grid && i < grid->columnCount(); ++i)
        out << (grid->horizontalHeaderItem(i) ? grid->horizontalHeaderItem(i)->text() : QString());
    return out;
}

PanelKonverzeImportu* ExchangeWindowFixture::categories() const
{
    return f->findChild<PanelKonverzeImportu*>();
}

void ExchangeWindowFixture::pick(QComboBox* list, const QString& item)
{
    ASSERT_NE(list, nullptr);
    const int i = list->findText(item, Qt::MatchExactly);
    ASSERT_GE(i, 0) << item.toStdString();
    list->setFocus(Qt::MouseFocusReason);
    list->setCurrentIndex(i);
    // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so it is
    // emitted by hand to reach the handlers that wait for it.
    emit list->activated(i);
    QApplication::processEvents();
}

void ExchangeWindowFixture::pickCategory(int row, const QString& item)
{
    PanelKonverzeImportu* panel = categories();
    ASSERT_NE(panel, nullptr);
    QTableWidget* grid = panel->grid();
    // A click on the row's value moves the list there.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
    QApplication::processEvents();
    // One list serves all rows of the grid, so it must have moved to the wanted row first, or the
    // choice would go to another category.
    ASSERT_EQ(panel->radekSeznamu(), row);
    pick(panel->seznam(), item);
}

QString ExchangeWindowFixture::resultText() const
{
    const QLabel* l = f->findChild<QLabel*>(QStringLiteral("FEndInfo"));
    // A hidden label counts as no result, so text set before its frame is shown is not returned.
    return l && l->isVisible() ? l->text() : QString();
}

QString ExchangeWindowFixture::writeText(const QString& name, const QString& text)
{
    const QString file = path(QStringLiteral("in/") + name);
    // WriteAll creates the "in" folder when needed. The returned path can go straight to
    // chooseFile().
    WriteAll(file, TextEncoding::encodeCp1250Exact(text));
    return file;
}
