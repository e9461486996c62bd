// The page "Synchronizace": off by default; the connection is tried with what the page holds and
// what is wrong is said in Czech on the page; the app password is stored only protected.
#include "SettingsWindowFixture.h"
#include "support/DavServer.h"
#include "support/Screenshots.h"

#include "core/Database.h"
#include "core/Settings.h"
#include "settings/FSetings.h"
#include "sync/SyncSettings.h"
#include "toolkit/QuorixButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

// Fills in the synchronisation page, tries the connection against a DavServer started by the test
// and reads the answer from a label on the page. After that it saves and compares the raw stored
// password with what Sync::LoadSettings() returns. page() must come first, since it shows the
// window and switches to the page that fill() then writes to.
class FSetingsSyncTest : public SettingsWindowFixture {
protected:
    FSetings* page()
    {
        FSetings* s = showSettings();
        s->zobrazitStranku(kStrankaSynchronizace);
        return s;
    }
    void fill(FSetings* s, const QString& address, const QString& password)
    {
        // setChecked() leaves a ticked box ticked, where click() would toggle it, so fill() can
        // run again for each case on the same open page.
        child<QCheckBox>(s, "FCSyncZapnuto")->setChecked(true);
        child<QRadioButton>(s, "FOSyncWebDav")->setChecked(true);
        child<QLineEdit>(s, "FTSyncAdresa")->setText(address);
        child<QLineEdit>(s, "FTSyncUzivatel")->setText(QString::fromLatin1(DavServer::kUser));
        child<QLineEdit>(s, "FTSyncHeslo")->setText(password);
        child<QLineEdit>(s, "FTSyncZarizeni")->setText("kuchyne");
    }
};

TEST_F(FSetingsSyncTest, TheConnectionIsTriedAndWhatIsWrongIsSaidInCzech)
{
    DavServer dav;
    ASSERT_TRUE(dav.start()) << dav.log().toStdString();
    FSetings* s = page();
    // Has to be looked at before the first fill(), which switches synchronisation on and so
    // enables the address box.
    EXPECT_FALSE(child<QCheckBox>(s, "FCSyncZapnuto")->isChecked());
    EXPECT_FALSE(child<QLineEdit>(s, "FTSyncAdresa")->isEnabled());
    struct Case {
        QString address;
        QString password;
        // Only a fragment of the expected text, in UTF-8; the label may say more around it.
        const char* said;
    };
    // The first case is right throughout; each later one has a single thing wrong: the password,
    // the folder, then the scheme of the address.
    const Case cases[] = {
        {dav.url(), QString::fromLatin1(DavServer::kPassword), "Spojení funguje."},
        {dav.url(), "spatne", "nepřijal přihlašovací jméno nebo heslo"},
        {dav.baseUrl() + "/Jinde/", QString::fromLatin1(DavServer::kPassword), "neexistuje"},
        {"http://example.org/Recipes/", QString::fromLatin1(DavServer::kPassword), "musí začínat https://"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        fill(s, c.address, c.password);
        EXPECT_TRUE(child<QLineEdit>(s, "FTSyncAdresa")->isEnabled());
        child<QuorixButton>(s, "FBSyncVyzkouset")->click();
        const QString said = child<QLabel>(s, "FLSyncVysledek")->text();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
        EXPECT_FALSE(said.contains(c.password)) << said.toStdString();
    }

    fill(s, dav.url(), QString::fromLatin1(DavServer::kPassword));
    child<QuorixButton>(s, "FBUlozit")->click();
    EXPECT_TRUE(NacteniPriznaku(Setting::SyncZapnuto));
    // The row is read raw here, while LoadSettings() below has to give the plain password back:
    // the two together show that it is protected and still recoverable.
    const QString kept = stored("SyncHeslo");
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_FALSE(kept.contains(QString::fromLatin1(DavServer::kPassword)));
    const Sync::Settings loaded = Sync::LoadSettings();
    EXPECT_EQ(loaded.password, QString::fromLatin1(DavServer::kPassword));
    EXPECT_EQ(loaded.address, dav.url());
    EXPECT_EQ(loaded.device, "kuchyne");
}

// A picture of the page, for looking at it (see support/Screenshots.h).
TEST_F(FSetingsSyncTest, DISABLED_Screenshot)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    DavServer dav;
    ASSERT_TRUE(dav.start());
    // Queued before otevrit() so that the steps run while the window is open. The lambda holds dav
    // by reference, so it has to run before this function returns; hide() ends the showing.
    QTimer::singleShot(300, [&] {
        FSetings* s = FSetings::instance();
        s->zobrazitStranku(kStrankaSynchronizace);
        fill(s, dav.url(), "heslo-aplikace-x");
        child<QuorixButton>(s, "FBSyncVyzkouset")->click();
        SaveScreenshot(s, "fsetings-synchronizace.png");
        s->hide();
    });
    FSetings::otevrit();
}
