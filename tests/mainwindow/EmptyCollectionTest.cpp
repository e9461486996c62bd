// The first start shows an empty collection: the list's empty area says so and how the first
// recipe comes in, instead of the words of a search that found nothing. (scripts/screenshot sets
// MORVELINA_SCREENSHOT for a picture of it.)
#include "support/ProgramFolderFixture.h"

#include "core/WindowRegistry.h"
#include "mainwindow/FMain.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>

namespace {
class EmptyCollection : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore(); // the shipped database, no recipe in it
        Okna::zapomenout();
        FMain::destroy();
        w = FMain::instance();
        w->resize(1000, 640);
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        FMain::destroy();
        Okna::zapomenout();
        ProgramFolderFixture::TearDown();
    }
    FMain* w = nullptr;
};
}

TEST_F(EmptyCollection, TheEmptyListSaysHowToAddTheFirstRecipe)
{
    w->ZobrazitVsechnyRecepty();
    QApplication::processEvents();
    ASSERT_EQ(w->grid()->rows(), 0);
    auto* note = w->gridView()->viewport()->findChild<QLabel*>("FPrazdnySeznam");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "Kuchařka je zatím prázdná. První recept přidáte příkazem Nový recept v nabídce Úpravy nebo "
                            "prvním tlačítkem panelu nástrojů.");
    const QString shot = qEnvironmentVariable("MORVELINA_SCREENSHOT");
    if (!shot.isEmpty())
        w->grab().save(shot);
}
