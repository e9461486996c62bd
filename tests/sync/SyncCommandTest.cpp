// "Synchronizovat" with the settings of each machine: a conflict is told once, a failure in
// Czech, and a sync that is off says so.
#include "SyncFixture.h"
#include "support/Screenshots.h"

#include "core/Dialogs.h"
#include "mainwindow/SyncCommand.h"
#include "sync/SyncSettings.h"
#include "toolkit/QtDialogs.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {
void configure(const QString& address, const QString& password, const QString& device)
{
    Sync::Settings s;
    s.on = true;
    s.address = address;
    s.user = QString::fromLatin1(DavServer::kUser);
    s.password = password;
    s.device = device;
    ASSERT_TRUE(Sync::SaveSettings(s));
}

// The command, then its run in the background to the end: whether it succeeded.
bool syncNow(bool quiet)
{
    return SynchronizaceReceptu(nullptr, quiet) && WaitForSync();
}
}

TEST_F(TwoMachines, TheCommandTellsAConflictOnceAndAFailureInCzech)
{
    use(A);
    Dialogs::clear();
    EXPECT_FALSE(syncNow(false));
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_TRUE(Dialogs::messages().first().text.contains("vypnutá"));

    for (int m : {A, B}) {
        use(m);
        configure(m_dav.url(), QString::fromLatin1(DavServer::kPassword), device(m));
    }
    add(A, "Řízek", "maso");
    for (int m : {A, B, A}) {
        use(m);
        ASSERT_TRUE(syncNow(false));
    }
    edit(A, "Řízek", [](RecipeRecord& r) { r.suroviny = "vepřové"; });
    edit(B, "Řízek", [](RecipeRecord& r) { r.suroviny = "kuřecí"; });
    use(A);
    ASSERT_TRUE(syncNow(true));
    use(B);
    Dialogs::clear();
    ASSERT_TRUE(syncNow(true));
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_TRUE(Dialogs::messages().first().text.contains("Řízek (z pracovna)")) << S(Dialogs::messages().first().text);
    Dialogs::clear();
    for (int m : {A, B}) {
        use(m);
        ASSERT_TRUE(syncNow(true));
    }
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    EXPECT_EQ(Dump(collection(A)), Dump(collection(B)));

    configure(m_dav.url(), "spatne", device(B));
    Dialogs::clear();
    EXPECT_FALSE(syncNow(false));
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_TRUE(Dialogs::messages().first().text.contains("heslo")) << S(Dialogs::messages().first().text);
    // At start-up and on the timer it only goes to the status line.
    Dialogs::clear();
    EXPECT_FALSE(syncNow(true));
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

// A picture of the conflict as the user is told it (see support/Screenshots.h).
TEST_F(TwoMachines, DISABLED_ConflictScreenshot)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    for (int m : {A, B}) {
        use(m);
        configure(m_dav.url(), QString::fromLatin1(DavServer::kPassword), device(m));
    }
    add(A, "Svíčková na smetaně", "hovězí");
    for (int m : {A, B, A}) {
        use(m);
        ASSERT_TRUE(syncNow(true));
    }
    edit(A, "Svíčková na smetaně", [](RecipeRecord& r) { r.suroviny = "hovězí zadní"; });
    edit(B, "Svíčková na smetaně", [](RecipeRecord& r) { r.suroviny = "hovězí svíčková"; });
    use(A);
    ASSERT_TRUE(syncNow(true));
    use(B);
    QtDialogs screen;
    Dialogs::setWindows(&screen);
    Dialogs::setTestMode(false);
    // The conflict is told when the run in the background ends.
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            poll.stop();
            SaveScreenshot(box, "synchronizace-konflikt.png");
            box->close();
        }
    });
    poll.start();
    syncNow(true);
    Dialogs::setTestMode(true);
    Dialogs::setWindows(nullptr);
}
