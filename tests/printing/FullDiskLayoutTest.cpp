// Saving the print layout where the disk is full: one message with the reason, the old layout
// whole, the editor open with the user's changes.
#include "support/SmallDisk.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "printing/FEditorSestav.h"

#include <QApplication>
#include <QListWidget>

namespace {
// Reads the stored layout straight from the database, one line per row in the order of Lng and the
// fields parted by bars, so that two states can be compared as plain text.
QString layout()
{
    QString all;
    SqlQuery q(*Spojeni(),
               "SELECT Lng, Zobrazovat, Poradi, FBold, FItalic, FSize, FFont, NovyRadek FROM Sestava ORDER BY Lng");
    while (q.next())
        for (int i = 0; i < 8; ++i)
            all += q.text(i) + (i == 7 ? "\n" : "|");
    return all;
}
}

class LayoutOnAFullDisk : public SmallDiskFixture { };

TEST_F(LayoutOnAFullDisk, OneMessageTheOldLayoutAndTheEditorStaysOpen)
{
    startCore();
    FEditorSestav* e = FEditorSestav::instance();
    e->show();
    QApplication::processEvents();
    // Row 2 is moved up to row 1 below, which needs at least three rows.
    ASSERT_GE(e->FSeznam()->count(), 3);
    const QString before = layout();
    e->FSeznam()->setCurrentRow(2);
    e->Nahoru();
    const QString moved = e->FSeznam()->item(1)->text();
    ASSERT_TRUE(disk->fill());
    Dialogs::clear();

    EXPECT_FALSE(e->Ulozit());
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text,
              "Žádnou ze změn se nepodařilo uložit. Důvod: na disku není dost místa. "
              "Uvolněte místo na disku, například smažte nepotřebné soubory nebo vysypte koš, a zkuste to znovu.");
    EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace("11313"));
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->FSeznam()->item(1)->text(), moved);
    // The failed save must have ended its transaction; the layout read below goes over the same
    // connection and could otherwise show half-written rows.
    EXPECT_FALSE(Spojeni()->inTransaction());
    disk->freeUp();
    EXPECT_EQ(layout(), before);

    // With room again the same layout is written.
    Dialogs::clear();
    EXPECT_TRUE(e->Ulozit());
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    // The successful save proves the move was a real change, so the equality above was not there
    // by chance.
    EXPECT_NE(layout(), before);
    FEditorSestav::unload();
}
