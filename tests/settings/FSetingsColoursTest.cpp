// The colour page of the settings dialog, alone and with the real main window.
#include "SettingsWindowFixture.h"

#include "core/Colours.h"
#include "core/Dialogs.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "mainwindow/FMain.h"
#include "settings/FSetings.h"
#include "settings/NastaveniBarev.h"
#include "support/Seed.h"
#include "toolkit/QuorixButton.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

namespace {
const char* const kSwatches[8] = {"FBONadpis", "FBOGridAktivRadek", "FBOGOznRadek", "FBOGOddelRadek",
                                  "FBOPruh",   "FBOPolozka",        "FBOAktText",   "FBOOznacText"};

QColor back(const QWidget* w)
{
    return w->palette().color(QPalette::Window);
}
}

class FSetingsColoursTest : public SettingsWindowFixture {
protected:
    QColor swatch(int i) { return back(child<QFrame>(FSetings::instance(), kSwatches[i])); }
    QColor shape(const char* name) { return back(child<QWidget>(FSetings::instance(), name)); }
    QuorixButton* picker(int i)
    {
        return child<QuorixButton>(FSetings::instance(), QString("QuorixButton%1").arg(i + 1).toLatin1());
    }
};

TEST_F(FSetingsColoursTest, OwnColoursDefaultsPickersAndThePreview)
{
    ExecOrFail("UPDATE Nastaveni SET ValueN = NULL WHERE NameN = 'BarvaOznacText'");
    NacteniKonfigurace();
    FSetings* s = showSettings();
    s->zobrazitStranku(1);
    auto* own = child<QRadioButton>(s, "FBUser");
    auto* system = child<QRadioButton>(s, "FBSystem");
    ASSERT_TRUE(own->isChecked());
    // Own colours come from the settings; an empty one shows the default colour.
    EXPECT_EQ(swatch(0), BarvaZBGR("15788257"));
    EXPECT_EQ(swatch(7), QColor(191, 191, 255));
    EXPECT_EQ(shape("FBGZahlavi"), swatch(0));
    EXPECT_EQ(shape("Shape2"), swatch(1));
    EXPECT_EQ(shape("Shape5"), swatch(2));
    EXPECT_EQ(shape("Shape3"), swatch(3));
    EXPECT_EQ(shape("Shape4"), swatch(3));
    EXPECT_EQ(shape("Shape6"), swatch(4));
    EXPECT_EQ(shape("Shape8"), swatch(5));

    // A picked colour goes into the swatch and the preview; the text colours have no preview.
    Dialogs::setNextColour(QColor(200, 10, 20));
    picker(0)->click();
    EXPECT_EQ(swatch(0), QColor(200, 10, 20));
    EXPECT_EQ(shape("FBGZahlavi"), QColor(200, 10, 20));
    const QColor previewBefore = shape("Shape2");
    Dialogs::setNextColour(QColor(1, 2, 3));
    picker(6)->click();
    EXPECT_EQ(swatch(6), QColor(1, 2, 3));
    EXPECT_EQ(shape("Shape2"), previewBefore);
    // A cancelled colour dialog keeps the swatch.
    Dialogs::setNextColour(QColor());
    picker(0)->click();
    EXPECT_EQ(swatch(0), QColor(200, 10, 20));

    // The default own colours: five system colours, a light grey and two whites.
    child<QuorixButton>(s, "FBDefaultColor")->click();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(swatch(i), BarvaZCisla(kVychoziVlastniBarvy[static_cast<size_t>(i)])) << i;
    EXPECT_EQ(swatch(3), QColor(0xEF, 0xEF, 0xEF));
    EXPECT_EQ(swatch(6), QColor(Qt::white));
    EXPECT_EQ(swatch(1), QApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(shape("Shape4"), QColor(0xEF, 0xEF, 0xEF));
    EXPECT_TRUE(own->isChecked());

    // The system's colours: the swatches show them, and nothing can be picked.
    system->click();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(swatch(i), BarvaZCisla(kBarvySystemu[static_cast<size_t>(i)])) << i;
        EXPECT_FALSE(picker(i)->isEnabled()) << i;
    }
    EXPECT_FALSE(child<QuorixButton>(s, "FBDefaultColor")->isEnabled());
    EXPECT_FALSE(child<QLabel>(s, "Label2")->isEnabled());
    // Switching back refills the own colours from the settings: the picks are gone.
    own->click();
    EXPECT_TRUE(picker(0)->isEnabled());
    EXPECT_EQ(swatch(0), BarvaZBGR("15788257"));

    // Saving with the system's colours writes them as the negative system numbers.
    system->click();
    child<QuorixButton>(s, "FBUlozit")->click();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(stored("BarvaZeSystemu"), "1");
    EXPECT_EQ(stored("BarvaZahlaviSloupce"), QString::number(SystemovaBarva(16)));
    EXPECT_EQ(stored("BarvaOznacText"), QString::number(SystemovaBarva(9)));
    EXPECT_EQ(Konfigurace(33), "True");
    showSettings();
    EXPECT_TRUE(child<QRadioButton>(s, "FBSystem")->isChecked());
    child<QRadioButton>(s, "FBUser")->click();
    EXPECT_EQ(swatch(0), BarvaZCisla(SystemovaBarva(16)));
}

TEST_F(FSetingsColoursTest, SavedOwnColoursShowInTheMainWindowAtOnce)
{
    SeedRecipes({Recipe("R01", "Bramborová polévka", 2, 40, 1, 3, true, true, false, 0),
                 Recipe("R02", "Česnečka", 2, 15, 1, 2, false, true, false, 0),
                 Recipe("R03", "Svíčková na smetaně", 21, 180, 3, 3, true, true, false, 0)});
    FMain* main = FMain::instance();
    main->show();
    main->ZobrazitVsechnyRecepty();
    main->selectRow(2);
    main->OznacitRadek(3);
    QApplication::processEvents();
    main->updateCommandStates();
    ASSERT_TRUE(main->menuAction("MNastaveni")->isEnabled());

    const QColor heading(0xC0, 0x30, 0x30), current(0x20, 0x60, 0xA0), marked(0x30, 0xA0, 0x50), separator(0xF0, 0xE0, 0xC0),
        strips(0x80, 0x40, 0x90), active(0xFF, 0xF0, 0x80), currentText(0xFF, 0xFF, 0x00), markedText(0x10, 0x10, 0x10);
    bool drove = false;
    QTimer::singleShot(0, [&] {
        FSetings* s = FSetings::instance();
        s->zobrazitStranku(1);
        int i = 0;
        for (const QColor& c : {heading, current, marked, separator, strips, active, currentText, markedText}) {
            Dialogs::setNextColour(c);
            child<QuorixButton>(s, QString("QuorixButton%1").arg(++i).toLatin1())->click();
        }
        child<QuorixButton>(s, "FBUlozit")->click();
        drove = true;
    });
    ASSERT_TRUE(main->runMenuCommand("MNastaveni"));
    ASSERT_TRUE(drove);
    EXPECT_FALSE(FSetings::instance()->isVisible());

    // Stored, reloaded, and in the main window without a restart.
    EXPECT_EQ(stored("BarvaAktivniRadek"), BGRZBarvy(current));
    EXPECT_EQ(VlastniBarvy().hodnoty[0], BGRZBarvy(heading));
    EXPECT_EQ(main->FNadpis()->palette().color(QPalette::Window), heading);
    const QPalette grid = main->gridView()->palette();
    EXPECT_EQ(grid.color(QPalette::Highlight), current);
    EXPECT_EQ(grid.color(QPalette::HighlightedText), currentText);
    EXPECT_EQ(grid.color(QPalette::AlternateBase), separator);
    const ColourHolders& holders = main->colours();
    EXPECT_EQ(holders.FCButtonShadow, marked);
    EXPECT_EQ(holders.FCAplicationWorkspace, strips);
    EXPECT_EQ(holders.FCFToolTip, active);
    EXPECT_EQ(holders.FCOznacText, markedText);

    // The grid draws its current row and its marked row in the new colours.
    QApplication::processEvents();
    QTableView* view = main->gridView();
    const QImage picture = view->viewport()->grab().toImage();
    // The right end of the name cells, past the short names: only the row's colour there.
    const int nameColumn = 3;
    const QRect currentRow = view->visualRect(view->model()->index(1, nameColumn));
    const QRect markedRow = view->visualRect(view->model()->index(2, nameColumn));
    ASSERT_GT(currentRow.width(), 100);
    const int x = std::min(currentRow.right(), view->viewport()->width() - 1) - 6;
    EXPECT_EQ(picture.pixelColor(x * picture.devicePixelRatio(), currentRow.center().y() * picture.devicePixelRatio()),
              current);
    EXPECT_EQ(picture.pixelColor(x * picture.devicePixelRatio(), markedRow.center().y() * picture.devicePixelRatio()),
              marked);
    FMain::destroy();
}
