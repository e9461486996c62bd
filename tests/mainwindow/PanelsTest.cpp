/*
 * Drives the update notice and the assistant, the two panels that slide over the main window, and
 * compares their texts, settings and positions. The update tests put a version file and a package
 * list on a test HTTP server, point the configuration at it, run the check and read the notice.
 * The slide tests replace a panel's clock with one ticked by hand, so that positions can be
 * checked to the twip. The clock factories and the online test are static hooks shared by the
 * whole process: they are set in SetUp and cleared in TearDown, or a later test would inherit
 * them.
 */
#include "MainWindowFixture.h"
#include "support/HandTicks.h"
#include "support/HttpServer.h"

#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "mainwindow/SlidingPanels.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>
#include <QtMath>

// Starts each test with a running server, a program that believes it is online, and one package,
// stary.mvf, already recorded in NetRecept. A list line naming stary.mvf is therefore no news.
class UpdateCheckTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(m_server.start());
        // The server has to be running first, because its address is what goes into the
        // configuration. The sync writes the value out at once.
        QSettings conf(AppConfig::configPath(), QSettings::IniFormat);
        conf.setValue("Web/BaseUrl", m_server.baseUrl());
        conf.sync();
        FMain::setOnlineTest([] { return true; });
        ExecOrFail("INSERT INTO NetRecept (NameR, DatumR) VALUES ('stary.mvf', '1.1.2026')");
    }
    void TearDown() override
    {
        FMain::setOnlineTest(nullptr);
        MainWindowFixture::TearDown();
    }
    // An empty version or list leaves that file off the server, so a test can offer one without
    // the other.
    void publish(const QString& version, const QByteArray& list)
    {
        if (!version.isEmpty()) {
            ASSERT_TRUE(m_server.put("aktualizace/novaverze.dat", ("NovaVerze: " + version + "\r\n").toUtf8()));
        }
        if (!list.isEmpty()) {
            ASSERT_TRUE(m_server.put("aktrecepty/recepty.dat", list));
        }
    }
    // Starts the check and runs the event loop until the window reports it done. A timeout here
    // ends this helper alone; the calling test goes on to its own expectations.
    void check()
    {
        w->KontrolaAktualizace();
        ASSERT_TRUE(QTest::qWaitFor([this] { return w->updateCheckDone(); }, 20000));
    }
    // The text carries its own line end: with "1.8" it finishes in " 1.8." and CRLF. Expectations
    // add a further CRLF before or after it for the blank line.
    QString versionLine(const QString& v) const
    {
        return TextLokalizace("AK034") + " " + m_server.baseUrl() + " " + TextLokalizace("AK035").toLower() + " " + v
               + ".\r\n";
    }
    // The keys a and b choose the words before and after the number, which change with the count:
    // 1 takes AK037 and AK041, 3 takes AK036 and AK039, 5 takes AK037 and AK040.
    QString packages(int n, const char* a, const char* b) const
    {
        return TextLokalizace(a) + " " + TextLokalizace("AK038").toLower() + " " + QString::number(n) + " "
               + TextLokalizace(b).toLower() + " " + TextLokalizace("AK042").toLower() + ".";
    }
    HttpServer m_server;
};

TEST_F(UpdateCheckTest, NewerVersionOnly)
{
    // The one listed package is the recorded one, so the version is the whole news and no package
    // sentence follows.
    publish("1.8", "Balíček;1000;stary.mvf\r\n[END]\r\n");
    check();
    EXPECT_TRUE(w->notice()->isVisible());
    // Twips are counted 15 to the pixel here, so 900 is 60 pixels, the height for a single piece
    // of news; version and packages together take 1200.
    EXPECT_EQ(w->notice()->heightTwips(), 900);
    EXPECT_EQ(w->notice()->text(), "\r\n" + versionLine("1.8"));
    EXPECT_TRUE(w->notice()->slideTimer()->isActive());
    EXPECT_TRUE(QFile::exists(path("TmpUpdate/novaverze.dat")));
}

TEST_F(UpdateCheckTest, SameVersionAndThreeNewPackages)
{
    // Version 1.7 counts as nothing newer. Of the packages, A, C and D are new, B is recorded and
    // E stands after [END], which leaves 3.
    publish("1.7",
            "A;10;novy1.mvf\r\nB;10;stary.mvf\r\nC;10;novy2.mvf\r\nD;10;novy-3.mvf\r\n[END]\r\nE;10;po-konci.mvf\r\n");
    check();
    EXPECT_EQ(w->notice()->heightTwips(), 900);
    EXPECT_EQ(w->notice()->text(), "\r\n" + packages(3, "AK036", "AK039"));
}

TEST_F(UpdateCheckTest, CountsOnlyThePackagesTheExchangeOffers)
{
    // Lines the internet exchange leaves out (a name that is no bare package name, a size that is
    // no number) are no news either.
    publish("1.7", "A;10;novy.mvf\r\nB;10;../../jinde.mvf\r\nC;hodně;novy2.mvf\r\nD;10;program.exe\r\n"
                   "E;10;novy'3.mvf\r\nF;10;stary.mvf\r\n[END]\r\n");
    check();
    // A alone is counted: B's name holds a path, C's size is a word, D does not end in .mvf, E's
    // name has an apostrophe and F is already recorded.
    EXPECT_EQ(w->notice()->text(), "\r\n" + packages(1, "AK037", "AK041"));
}

TEST_F(UpdateCheckTest, NewerVersionAndOnePackage)
{
    publish("2.0", "A;10;novy.mvf\r\n[END]\r\n");
    check();
    EXPECT_EQ(w->notice()->heightTwips(), 1200);
    // With both kinds of news the text starts at once with the version line, and the extra CRLF
    // makes an empty line between the two.
    EXPECT_EQ(w->notice()->text(), versionLine("2.0") + "\r\n" + packages(1, "AK037", "AK041"));
}

TEST_F(UpdateCheckTest, FivePackagesWithoutEndLine)
{
    // The last line has neither a line end nor an [END] after it and must still be counted, giving
    // 5. The older version 1.0 adds no version line.
    publish("1.0", "A;1;a.mvf\r\nB;1;b.mvf\r\nC;1;c.mvf\r\nD;1;d.mvf\r\nE;1;e.mvf");
    check();
    EXPECT_EQ(w->notice()->text(), "\r\n" + packages(5, "AK037", "AK040"));
}

TEST_F(UpdateCheckTest, WebPageInsteadOfTheList)
{
    // A page that is no package list must not spoil the version news. The text is then the bare
    // version line, without the leading CRLF it has when a proper list holds nothing new.
    publish("1.9", "<!DOCTYPE html>\r\n<html><body>Stránka nenalezena</body></html>\r\n");
    check();
    EXPECT_EQ(w->notice()->text(), versionLine("1.9"));
    EXPECT_EQ(w->notice()->heightTwips(), 900);
}

TEST_F(UpdateCheckTest, NothingNewShowsNothing)
{
    publish("1.7", "A;10;stary.mvf\r\n[END]\r\n");
    check();
    EXPECT_FALSE(w->notice()->isVisible());
}

TEST_F(UpdateCheckTest, ServerDownOrOffline)
{
    // Both files would be news if they were reached, so a hidden notice shows that the failed
    // connection was passed over in silence. The check must still report itself done.
    publish("9.9", "A;10;novy.mvf\r\n[END]\r\n");
    m_server.stop();
    check();
    EXPECT_FALSE(w->notice()->isVisible());
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    FMain::setOnlineTest([] { return false; });
    check();
    EXPECT_FALSE(w->notice()->isVisible());
}

TEST_F(UpdateCheckTest, WaitsWhileAModalWindowIsOpen)
{
    publish("1.8", "");
    QDialog modal(w);
    // A zero timer fires once exec() runs its event loop, so the check is asked for while the
    // dialog is really open.
    QTimer::singleShot(0, &modal, [&] {
        w->KontrolaAktualizace();
        EXPECT_FALSE(w->updateCheckDone());
        EXPECT_TRUE(w->updateCheckTimer()->isActive()); // tried again later
        modal.accept();
    });
    modal.exec();
    // Nobody calls the check again: it has to come from the window's own timer after the dialog
    // closes, so the limit must be longer than that timer's wait.
    ASSERT_TRUE(QTest::qWaitFor([this] { return w->updateCheckDone(); }, 20000));
    EXPECT_TRUE(w->notice()->isVisible());
}

// The notice's slide on a clock the test ticks: 10 twips a tick up to 705 twips above the bottom
// edge, a stay of 30 s, and out again on a click.
class NoticeSlide : public UpdateCheckTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp opens the window, so that the notice gets the hand clock and
        // not a real one.
        NoticePanel::setTickSourceFactory([this] {
            auto ticks = std::make_unique<HandTicks>();
            // The panel takes over the clock, and the fixture keeps a plain pointer that is good
            // for as long as the panel holds it.
            m_ticks = ticks.get();
            return ticks;
        });
        UpdateCheckTest::SetUp();
    }
    void TearDown() override
    {
        UpdateCheckTest::TearDown();
        // The factory captures this fixture, so it must not stay registered after the test.
        NoticePanel::setTickSourceFactory(nullptr);
    }
    HandTicks* m_ticks = nullptr;
};

TEST_F(NoticeSlide, SlidesUpStaysAndGoesOnClick)
{
    publish("1.8", "");
    check();
    NoticePanel* n = w->notice();
    ASSERT_NE(m_ticks, nullptr);
    const double bottom = w->height() * 15.0;
    // The resting place is the notice's height plus 705 twips above the bottom edge. For a height
    // of 900 the way is 1605 twips: 160 ticks make 1600, and the 161st ends 5 twips past it, hence
    // the range of one step below.
    const double top = bottom - (n->heightTwips() + 705);
    EXPECT_DOUBLE_EQ(n->topTwips(), bottom); // nothing moves until the clock ticks
    ASSERT_TRUE(m_ticks->isActive());
    m_ticks->tick();
    EXPECT_DOUBLE_EQ(n->topTwips(), bottom - 10);
    // A result under the limit means that the panel stopped the clock itself.
    EXPECT_LT(m_ticks->tickUntilStopped(1000), 1000);
    EXPECT_LE(n->topTwips(), top);
    EXPECT_GT(n->topTwips(), top - 10);
    EXPECT_FALSE(n->up());
    EXPECT_TRUE(n->stayTimer()->isActive());
    EXPECT_EQ(n->stayTimer()->interval(), 30000);
    // The click cuts the 30 s stay short: the stay timer stops and the slide clock starts again,
    // now downwards.
    QTest::mouseClick(n->findChild<QLabel*>("FAInfoText"), Qt::LeftButton);
    EXPECT_FALSE(n->stayTimer()->isActive());
    ASSERT_TRUE(m_ticks->isActive());
    EXPECT_LT(m_ticks->tickUntilStopped(1000), 1000);
    EXPECT_GE(n->topTwips(), bottom);
}

TEST_F(MainWindowFixture, UpdateCheckTimerFollowsTheSetting)
{
    EXPECT_TRUE(w->updateCheckTimer()->isActive());
    EXPECT_EQ(w->updateCheckTimer()->interval(), 9000);
    // The window is opened anew so that it starts up with the changed setting.
    Konfigurace(35) = "False";
    openWindow();
    EXPECT_FALSE(w->updateCheckTimer()->isActive());
}

// The assistant's slide on a clock the test ticks: 10 twips a tick over its width and gap (3495
// twips, more where the font needs a wider panel).
class AssistantSlide : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The assistant starts sliding as the window opens, so the factory must be in place before
        // the base SetUp.
        AssistantPanel::setTickSourceFactory([this] {
            auto ticks = std::make_unique<HandTicks>();
            m_ticks = ticks.get();
            return ticks;
        });
        MainWindowFixture::SetUp();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        AssistantPanel::setTickSourceFactory(nullptr);
    }
    HandTicks* m_ticks = nullptr;
};

TEST_F(AssistantSlide, SlidesInAndOutTenTwipsATick)
{
    AssistantPanel* a = w->assistant();
    ASSERT_EQ(a->timer(), m_ticks);
    const double right = w->width() * 15.0;
    // ZobrazovatPruvodce is on in the shipped settings: it starts sliding in as the window opens,
    // from beyond the right edge, and only the clock moves it.
    EXPECT_TRUE(a->checkBox()->isChecked());
    ASSERT_TRUE(m_ticks->isActive());
    EXPECT_DOUBLE_EQ(a->leftTwips(), right);
    // Real time passes and events run, yet the panel stays put, which shows that no other timer
    // moves it.
    QTest::qWait(50);
    EXPECT_DOUBLE_EQ(a->leftTwips(), right);
    for (int i = 0; i < 100; ++i)
        m_ticks->tick();
    EXPECT_TRUE(a->isVisible());
    EXPECT_DOUBLE_EQ(a->leftTwips(), right - 1000);
    // The widget stands on whole pixels while the slide is reckoned in twips: 1000 twips are 66.67
    // pixels, so the position is rounded.
    EXPECT_EQ(a->x(), qRound((right - 1000) / 15.0));
    // The rest of the way in: it stops flush at its width and gap from the edge, the last tick
    // making up what is less than ten twips.
    const int in = m_ticks->tickUntilStopped(1000);
    // For 3495 twips that is 349.5 steps, rounded up to 350, and one more tick on which the clock
    // stops: 351, of which 100 are already spent.
    const int ticks = qCeil(a->odOkraje() / 10) + 1;
    EXPECT_GE(a->odOkraje(), 3495);
    EXPECT_EQ(100 + in, ticks);
    EXPECT_FALSE(m_ticks->isActive());
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(PomocnikSkryty());
    EXPECT_DOUBLE_EQ(a->leftTwips(), right - a->odOkraje());

    // The menu item toggles it: now it slides out the same way and hides.
    w->runMenuCommand("MPomocnik");
    ASSERT_TRUE(m_ticks->isActive());
    for (int i = 0; i < 200; ++i)
        m_ticks->tick();
    // 200 ticks have taken it 2000 twips back towards the edge. It must stay visible until the way
    // out is finished.
    EXPECT_DOUBLE_EQ(a->leftTwips(), right - a->odOkraje() + 2000);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(200 + m_ticks->tickUntilStopped(1000), ticks);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(PomocnikSkryty());
    EXPECT_DOUBLE_EQ(a->leftTwips(), right);

    // Its close button slides it in again when it is out of sight.
    w->runMenuCommand("MPomocnik");
    m_ticks->tickUntilStopped(1000);
    EXPECT_TRUE(a->isVisible());
    // Clicked while the panel is in sight, the button sends it out just as the menu item does.
    a->findChild<QToolButton*>("Command1")->click();
    m_ticks->tickUntilStopped(1000);
    EXPECT_FALSE(a->isVisible());
}

TEST_F(MainWindowFixture, AssistantCheckBoxWritesTheSetting)
{
    AssistantPanel* a = w->assistant();
    EXPECT_EQ(NacteniNastaveni("ZobrazovatPruvodce"), "1"); // setting the box at start wrote nothing new
    // The box changes two places together: the stored setting, written as 1 or 0, and
    // Konfigurace(4), written as True or False.
    a->checkBox()->setChecked(false);
    EXPECT_EQ(NacteniNastaveni("ZobrazovatPruvodce"), "0");
    EXPECT_EQ(Konfigurace(4), "False");
    a->checkBox()->setChecked(true);
    EXPECT_EQ(NacteniNastaveni("ZobrazovatPruvodce"), "1");
    EXPECT_EQ(Konfigurace(4), "True");
}

TEST_F(MainWindowFixture, AssistantTopicsAndRunLinks)
{
    AssistantPanel* a = w->assistant();
    // This topic is only read, so page 2 opens without a run link.
    a->option("FFPOProhlizeniRec")->click();
    EXPECT_TRUE(a->shownPage2());
    EXPECT_FALSE(a->help()->toPlainText().isEmpty());
    EXPECT_TRUE(a->runLink()->isHidden());
    EXPECT_EQ(a->heading()->text(), TextLokalizace("PR002"));

    a->backLink()->click();
    EXPECT_FALSE(a->shownPage2());
    EXPECT_EQ(a->heading()->text(), TextLokalizace("PR010"));

    bool opened = false;
    // The handler just sets a flag, so that the run link can be followed without opening a recipe
    // window.
    Okna::registrovat("FRead.new", [&](const QString&) { opened = true; });
    a->option("FFPONovyRecept")->click();
    EXPECT_TRUE(a->help()->toPlainText().contains("Nový recept"));
    EXPECT_FALSE(a->runLink()->isHidden());
    EXPECT_EQ(a->runLink()->text(), TextLokalizace("PR033"));
    a->runLink()->click();
    EXPECT_TRUE(opened);

    // A missing topic file: the error message, page 2 keeps its text, no run link.
    const QString before = a->help()->toPlainText();
    // The topic's file is removed before its option is clicked, so that the loading fails.
    QFile::remove(path("Wizard/Cestina/hledanirecep.rtf"));
    a->option("FFPONajit")->click();
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages()[0].title, TextLokalizace("ER006"));
    EXPECT_TRUE(Dialogs::messages()[0].text.startsWith(TextLokalizace("ER002")));
    EXPECT_EQ(a->help()->toPlainText(), before);
    EXPECT_TRUE(a->runLink()->isHidden());
}
