// The main window as the other subsystems' windows see it: through MainWindowServices.
#include "MainWindowFixture.h"

#include "core/MainWindowServices.h"
#include "core/PickedRecipes.h"
#include "printing/RichDocument.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

TEST_F(MainWindowFixture, RegistersItsServicesWhileItExists)
{
    ASSERT_EQ(MainWindow(), static_cast<MainWindowServices*>(w));
    EXPECT_EQ(MainWindow()->ownerWidget(), w);
    FMain::destroy();
    w = nullptr;
    EXPECT_EQ(MainWindow(), nullptr);
    openWindow();
    EXPECT_EQ(MainWindow(), static_cast<MainWindowServices*>(w));
}

TEST_F(MainWindowFixture, ServicesActOnTheGridAndTheSharedDocuments)
{
    MainWindowServices* main = MainWindow();
    ASSERT_TRUE(main);

    // A recipe saved as new stands in row 1 above the list, whatever its order, and is selected.
    main->NacteniReceptuDoGridu(QStringLiteral("Kategorie=2"), QStringLiteral("Nazev"));
    ASSERT_EQ(listedIds(), QStringList({"R01", "R02"}));
    main->insertRecipeFirst(QStringLiteral("R09"));
    EXPECT_EQ(listedIds(), QStringList({"R09", "R01", "R02"}));
    EXPECT_EQ(w->grid()->text(1, 4), QStringLiteral("Zelný salát"));
    EXPECT_EQ(main->selectedRow(), 1);
    EXPECT_EQ(main->selectedId(), QStringLiteral("R09"));

    // The queue of picked recipes comes from the marked rows.
    w->OznacitRadek(2);
    w->OznacitRadek(3);
    main->OznaceneRecepty();
    EXPECT_EQ(VybraneID(), QStringLiteral("R01,R02"));

    main->setHeading(QStringLiteral(" Nalezené"));
    EXPECT_EQ(w->FNadpis()->text(), QStringLiteral(" Nalezené"));
    main->setStatusText(4, QStringLiteral("hotovo"));
    EXPECT_EQ(main->statusText(4), QStringLiteral("hotovo"));

    using Doc = MainWindowServices::SharedDocument;
    EXPECT_EQ(main->sharedDocument(Doc::ReceptPrint), w->FReceptPrint()->document());
    EXPECT_EQ(main->sharedDocument(Doc::NakupniListekPrint), w->FNakupniListekPrint()->document());
    EXPECT_EQ(main->sharedDocument(Doc::ReceptExport), w->FReceptExport()->document());
    EXPECT_EQ(&main->colours(), &w->colours());
}

// Long work on the window's thread: its text in the status line and a wait cursor while it runs,
// no timer of the window in between, and the line as it was afterwards.
TEST_F(MainWindowFixture, LongWorkIsToldInTheStatusLineAndTheLineComesBack)
{
    MainWindowServices* main = MainWindow();
    ASSERT_TRUE(main);
    main->setStatusText(4, QStringLiteral("Nalezeno 4 recepty"));
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    bool ran = false;
    RunWithStatusText(QStringLiteral("Připravuji..."), [&] {
        ran = true;
        EXPECT_EQ(main->statusText(4), QStringLiteral("Připravuji..."));
        ASSERT_TRUE(QGuiApplication::overrideCursor());
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_FALSE(timerRan);
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(main->statusText(4), QStringLiteral("Nalezeno 4 recepty"));
}
