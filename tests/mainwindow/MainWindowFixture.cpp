#include "MainWindowFixture.h"

#include "core/Categories.h"
#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "core/Startup.h"

#include <QApplication>
#include <QTest>

void MainWindowFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    startCore();
    const int today = TodayDayNumber();
    QVector<SeedRecipe> recipes = {
        Recipe("R01", "Bramborová polévka", 2, 40, 1, 3, true, true, false, today - 2, "Babička", "R01.jpg", 0),
        Recipe("R02", "Česnečka", 2, 15, 1, 2, false, true, false, today - 40),
        Recipe("R03", "Svíčková na smetaně", 21, 180, 3, 3, true, true, false, today - 100, "Jana", "", 1),
        Recipe("R04", "Vepřo knedlo zelo", 22, 121, 2, 2, false, false, false, today - 10, "", "", 2),
        Recipe("R05", "Kuřecí řízek", 26, 30, 1, 0, false, false, true, today),
        Recipe("R06", "Štrúdl", 52, 90, 2, 1, false, false, true, today - 30),
        Recipe("R07", "Čaj s citronem", 73, 5, 1, 0, false, false, false, 0),
        Recipe("R08", "Ovocné knedlíky", 3, 60, 2, 1, false, false, false, today - 31),
        Recipe("R09", "Zelný salát", 5, 10, 1, 0, false, false, false, today - 500),
        Recipe("R10", "O'Brienův koláč", 52, 61, 2, 2, false, false, false, today - 1),
    };
    SeedRecipes(recipes);
    Okna::zapomenout();
    VybraneID().clear();
    TiskFrontaID().clear();
    KosikFrontaID().clear();
    Dialogs::clear();
    openWindow();
}

void MainWindowFixture::openWindow()
{
    FMain::destroy();
    w = FMain::instance();
    w->show();
    QApplication::processEvents();
}

void MainWindowFixture::TearDown()
{
    FMain::destroy();
    w = nullptr;
    Okna::zapomenout();
    ProgramFolderFixture::TearDown();
}

QStringList MainWindowFixture::listedIds() const
{
    QStringList ids;
    for (int r = 1; r <= w->grid()->rows(); ++r)
        ids << w->grid()->text(r, 2);
    return ids;
}

QSet<QString> MainWindowFixture::listedSet() const
{
    const QStringList ids = listedIds();
    return QSet<QString>(ids.begin(), ids.end());
}
