// "Synchronizovat" in the main window: the run goes on in the background while the user works,
// and closing the window stops it between whole recipes.
#include "SyncFixture.h"
#include "support/Screenshots.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "mainwindow/FMain.h"
#include "mainwindow/SyncCommand.h"
#include "sync/SyncSettings.h"
#include "toolkit/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {
constexpr int kMany = 300;
constexpr int kStatusPanel = 4;

class BackgroundSync : public TwoMachines {
protected:
    void TearDown() override
    {
        StopSync();
        Sync::Testing::SetRequestDelay(0);
        FMain::destroy();
        Okna::zapomenout();
        UkonceniProgramu() = false;
        TwoMachines::TearDown();
    }

    void configure(int m)
    {
        use(m);
        Sync::Settings s;
        s.on = true;
        s.address = m_dav.url();
        s.user = QString::fromLatin1(DavServer::kUser);
        s.password = QString::fromLatin1(DavServer::kPassword);
        s.device = device(m);
        ASSERT_TRUE(Sync::SaveSettings(s));
    }

    // Machine A has "Guláš" (changed since B got it) and kMany more recipes on the server; B
    // has only "Guláš" as it was.
    void manyOnTheServer()
    {
        add(A, "Guláš", "hovězí");
        ASSERT_TRUE(sync(A).ok());
        ASSERT_TRUE(sync(B).ok());
        edit(A, "Guláš", [](RecipeRecord& r) { r.suroviny = QStringLiteral("hovězí kližka"); });
        RecipeStore::Writer writer;
        for (int i = 0; i < kMany; ++i) {
            RecipeRecord r;
            r.nazev = QStringLiteral("Polévka č. %1").arg(i + 1);
            r.suroviny = QStringLiteral("voda\r\nsůl\r\nzelenina %1").arg(i);
            r.postup = QStringLiteral("Uvařit.");
            ASSERT_EQ(writer.insert(r), RecipeStore::Result::Stored);
        }
        ASSERT_TRUE(writer.commit());
        ASSERT_TRUE(sync(A).ok());
        // A slow server: the run takes a while.
        Sync::Testing::SetRequestDelay(15);
    }

    // The main window of machine B, as start-up opens it (before the sync is turned on, so that
    // its start-up run does not come in between).
    void openWindow()
    {
        use(B);
        Okna::zapomenout();
        FMain::destroy();
        w = FMain::instance();
        w->show();
        QApplication::processEvents();
    }

    QString statusText() const { return MainWindow() ? MainWindow()->statusText(kStatusPanel) : QString(); }

    FMain* w = nullptr;
};

qint64 count(const QString& sql)
{
    return ProvedeniSQL(sql).toLongLong();
}
}

TEST_F(BackgroundSync, TheWindowAnswersAndSavesWhileASyncRunsAndTheSaveTravelsOnTheNextRun)
{
    manyOnTheServer();
    openWindow();
    configure(B);

    int ticks = 0;
    QTimer beat;
    beat.setInterval(50);
    QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
    beat.start();

    ASSERT_TRUE(SynchronizaceReceptu(w, false));
    ASSERT_TRUE(SyncRunning());
    // The command again while it runs: no second run, and the status line says why.
    EXPECT_FALSE(SynchronizaceReceptu(w, false));
    EXPECT_EQ(statusText(), TextLokalizace(QStringLiteral("SY024")));

    // The user saves while the run goes on: an edit of the recipe the run is about to bring
    // changed from there, and a new one.
    QTest::qWait(300);
    ASSERT_TRUE(SyncRunning());
    edit(B, "Guláš", [](RecipeRecord& r) { r.suroviny = QStringLiteral("hovězí plec\r\ncibule"); });
    add(B, "Bramborák", "brambory");
    w->RefresGridu(); // the list is read meanwhile too
    ASSERT_TRUE(SyncRunning()) << "the saves came after the run";
    const int ticksBefore = ticks;
    bool progressShown = false;
    const QRegularExpression progress(QStringLiteral("^Synchronizace: [1-9][0-9]* z [0-9]+ receptů"));
    while (SyncRunning()) {
        QTest::qWait(20);
        progressShown = progressShown || progress.match(statusText()).hasMatch();
    }
    EXPECT_TRUE(WaitForSync());
    beat.stop();
    // The loop was never held for the run: the timer kept firing while it went on.
    EXPECT_GE(ticks - ticksBefore, 10);
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << S(Dialogs::messages().first().text);
    EXPECT_TRUE(statusText().contains(QStringLiteral("přijato %1").arg(kMany))) << S(statusText());

    // Both the saves and the received recipes are here, and the list shows them; the user's
    // edit was not written over.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Recepty")), kMany + 2);
    EXPECT_EQ(w->grid()->rows(), kMany + 2);
    EXPECT_TRUE(collection(B).value(QStringLiteral("Guláš")).contains(QStringLiteral("hovězí plec")));

    // The next run takes the user's saves there; the recipe changed on both sides is kept twice
    // and told once; the other machine gets it all.
    Sync::Testing::SetRequestDelay(0);
    ASSERT_TRUE(SynchronizaceReceptu(w, false));
    ASSERT_TRUE(WaitForSync());
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_TRUE(Dialogs::messages().first().text.contains(QStringLiteral("Guláš (z pracovna)")));
    FMain::destroy();
    w = nullptr;
    ASSERT_TRUE(sync(A).ok());
    const QMap<QString, QString> b = collection(B);
    EXPECT_EQ(Dump(collection(A)), Dump(b));
    EXPECT_EQ(b.size(), kMany + 3);
    EXPECT_TRUE(b.value(QStringLiteral("Guláš")).contains(QStringLiteral("hovězí plec")));
    EXPECT_TRUE(b.value(QStringLiteral("Guláš (z pracovna)")).contains(QStringLiteral("hovězí kližka")));
    EXPECT_TRUE(b.contains(QStringLiteral("Bramborák")));
}

TEST_F(BackgroundSync, ClosingTheWindowStopsTheRunAndTheNextRunCompletesIt)
{
    manyOnTheServer();
    openWindow();
    configure(B);
    ASSERT_TRUE(SynchronizaceReceptu(w, false));
    QTest::qWait(500);
    ASSERT_TRUE(SyncRunning());

    w->close();
    // The window's close waited for the run to stop.
    EXPECT_FALSE(SyncRunning());
    FMain::destroy();
    w = nullptr;
    closeMachine(); // the program ends
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << S(Dialogs::messages().first().text);

    // Whole recipes only, each with what it holds.
    use(B);
    UkonceniProgramu() = false;
    EXPECT_LT(count(QStringLiteral("SELECT COUNT(*) FROM Recepty")), kMany + 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Recepty WHERE Suroviny IS NULL OR Postup IS NULL")), 0);

    // The next start's run goes on and completes it; nothing is lost on either side.
    Sync::Testing::SetRequestDelay(0);
    ASSERT_TRUE(SynchronizaceReceptu(nullptr, true));
    ASSERT_TRUE(WaitForSync());
    EXPECT_EQ(Dump(collection(A)), Dump(collection(B)));
    EXPECT_EQ(collection(B).size(), kMany + 1);
    for (int m : {A, B}) {
        const Sync::Report r = sync(m);
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.sent + r.received + r.deletedHere + r.deletedThere, 0);
    }
}

// The question before a run deletes more than a fifth comes as a message box of the window (on
// its thread), and the run waits for the answer.
TEST_F(BackgroundSync, TheQuestionBeforeLargeDeletionsComesInTheWindowAndTheRunWaitsForIt)
{
    for (int i = 1; i <= 5; ++i)
        add(A, QStringLiteral("Recept %1").arg(i), QStringLiteral("sůl"));
    ASSERT_TRUE(sync(A).ok());
    ASSERT_TRUE(sync(B).ok());
    for (int i = 1; i <= 3; ++i)
        remove(A, QStringLiteral("Recept %1").arg(i));
    ASSERT_TRUE(sync(A, [](int, int) { return true; }).ok());
    openWindow();
    configure(B);

    QtDialogs screen;
    Dialogs::setWindows(&screen);
    Dialogs::setTestMode(false);
    QString asked;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->button(QMessageBox::Yes))
            return;
        asked = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    poll.start();
    ASSERT_TRUE(SynchronizaceReceptu(w, false));
    const bool ok = WaitForSync();
    poll.stop();
    Dialogs::setTestMode(true);
    Dialogs::setWindows(nullptr);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(asked.contains(QStringLiteral("v tomto počítači 3"))) << S(asked);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Recepty")), 2);
    EXPECT_EQ(w->grid()->rows(), 2);
}

// A picture of the main window with the run's progress in its status line (see
// support/Screenshots.h).
TEST_F(BackgroundSync, DISABLED_ProgressInTheStatusLineScreenshot)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    manyOnTheServer();
    openWindow();
    configure(B);
    w->resize(1000, 640);
    ASSERT_TRUE(SynchronizaceReceptu(w, false));
    const QRegularExpression progress(QStringLiteral("^Synchronizace: [1-9][0-9]* z [0-9]+ receptů"));
    while (SyncRunning() && !progress.match(statusText()).hasMatch())
        QTest::qWait(20);
    ASSERT_TRUE(SyncRunning());
    SaveScreenshot(w, "synchronizace-stavovy-radek.png");
    WaitForSync();
}
