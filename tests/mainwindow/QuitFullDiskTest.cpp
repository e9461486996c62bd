// Quitting where the disk is full: the main window's layout cannot be stored, and the user hears
// it once, in Czech, with what to do; the program still closes.
#include "support/SmallDisk.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/WindowRegistry.h"
#include "mainwindow/FMain.h"

#include <QApplication>

class QuitOnAFullDisk : public SmallDiskFixture { };

TEST_F(QuitOnAFullDisk, OneCzechMessage)
{
    startCore();
    Okna::zapomenout();
    FMain::destroy();
    FMain* w = FMain::instance();
    w->show();
    QApplication::processEvents();
    // The stored layout differs from the window's, so that closing must write. (An UPDATE to the
    // same values writes nothing on newer SQLite, and then nothing is lost.)
    ExecOrFail(QStringLiteral("UPDATE Nastaveni SET ValueN = '1' WHERE NameN = 'WidthStrom'"));
    ASSERT_TRUE(disk->fill());
    Dialogs::clear();

    w->close();
    disk->freeUp();
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text,
              TextLokalizace("CZ020").arg(TextLokalizace("CZ001")) + " " + TextLokalizace("CZ022"));
    EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace("CZ024"));
    FMain::destroy();
    Okna::zapomenout();
}
