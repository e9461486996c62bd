// The "Na mobil" window: its QR code reads back as the address it serves, it serves while it is
// open (or with the tick until the program ends), says when this machine has no home network,
// and the recipe, shopping list and planner windows open it with what they show.
#include "PhoneFixture.h"
#include "RawHttp.h"

#include "core/Language.h"
#include "core/PhoneRequest.h"
#include "core/PickedRecipes.h"
#include "core/WindowRegistry.h"
#include "menuplanner/MenuOutputPanels.h"
#include "phone/FNaMobil.h"
#include "phone/PhoneWindowSetup.h"
#include "printing/FShopping.h"
#include "recipes/FShowRecept.h"
#include "support/Screenshots.h"
#include "toolkit/QuorixButton.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QUrl>
#include <atomic>

namespace {
// Gives each test a freshly registered window, the loopback address in place of a home network,
// and a clock that moves only when the test moves it.
class FNaMobilTest : public PhoneFixture {
protected:
    // The registry is emptied before the window is registered, so nothing from an earlier test is
    // left in it. The address and the server settings are in place before any test opens the
    // window.
    void SetUp() override
    {
        PhoneFixture::SetUp();
        Okna::zapomenout();
        RegistraceOknaNaMobil();
        FNaMobil::setZdrojAdres([] { return QStringList{QStringLiteral("127.0.0.1")}; });
        const quint16 from = TestPortFrom();
        // The clock function holds a pointer to this fixture, so it must not stay set after the
        // test; TearDown() replaces it.
        FNaMobil::setServerParametry(
            {}, [this] { return m_cas.load(); }, from, TestPortTo(from));
    }
    // The windows go first, while the address source and the clock they were opened with are still
    // set. Only then are those two replaced by empty ones, and the base fixture is taken down
    // last.
    void TearDown() override
    {
        FShowRecept::unload();
        FShopping::unload();
        FNaMobil::unload();
        FNaMobil::setZdrojAdres({});
        FNaMobil::setServerParametry({}, {});
        Okna::zapomenout();
        PhoneFixture::TearDown();
    }
    // Encodes the picture in memory, since DecodeQr() is given the bytes of a PNG and not an
    // image.
    static QByteArray png(const QImage& image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    // The page the window serves now.
    static RawReply firstPage()
    {
        // The link is read anew at each call because opening the window again changes the token in
        // its path.
        const QUrl url(FNaMobil::instance()->odkaz());
        return RawGet(static_cast<quint16>(url.port()), url.path().toLatin1());
    }

    // In milliseconds. It stands still between additions, so a test can hit the limit of one hour
    // exactly.
    std::atomic<qint64> m_cas{5'000'000};
};

TEST_F(FNaMobilTest, TheCodeReadsBackAsTheAddressItServes)
{
    // Opened by name through the registry, which works because SetUp() registered the window; the
    // other tests call otevrit() directly.
    ASSERT_TRUE(Okna::otevrit(QStringLiteral("FNaMobil"), ZadaniReceptu(QStringLiteral("P01"))));
    FNaMobil* w = FNaMobil::instance();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), TextLokalizace(QStringLiteral("NM000")));
    const QString address = w->odkaz();
    EXPECT_TRUE(address.startsWith(QStringLiteral("http://127.0.0.1:"))) << address.toStdString();
    EXPECT_EQ(QUrl(address).path().size(), 24) << "a token of 22 characters between slashes";
    EXPECT_EQ(w->FAdresa()->text(), address);
    // Runs the event loop for a moment so that the window is laid out and painted before it is
    // grabbed.
    QTest::qWait(50);
    const QImage window = w->grab().toImage();
    // The code is decoded from a picture of the whole window, so it has to be readable as drawn,
    // among the other controls.
    EXPECT_EQ(DecodeQr(png(window)), address);
    if (ScreenshotFolderReady())
        window.save(ScreenshotPath(QStringLiteral("na-mobil-window.png")));

    const RawReply page = firstPage();
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains(QString::fromUtf8("Bramboráky").toUtf8()));
    // The page fetched above counts as one device; the refresh brings that number into the label.
    w->obnoveni();
    EXPECT_EQ(w->FZarizeni()->text(), TextLokalizace(QStringLiteral("NM003")) + QStringLiteral(" 1"));

    // Opened again: a new token, the old address is gone.
    const QString before = address;
    FNaMobil::otevrit(ZadaniNakupu(shoppingLines()));
    EXPECT_NE(w->odkaz(), before);
    EXPECT_TRUE(firstPage().body.contains("Zelenina:"));
}

TEST_F(FNaMobilTest, ServesWhileOpenOrWithTheTickUntilTheProgramEnds)
{
    FNaMobil::otevrit(ZadaniReceptu(QStringLiteral("P01")));
    FNaMobil* w = FNaMobil::instance();
    // Noted before closing, because the port is tried once more when the server is gone.
    const quint16 port = static_cast<quint16>(QUrl(w->odkaz()).port());
    w->close();
    EXPECT_EQ(FNaMobil::server(), nullptr);
    EXPECT_FALSE(Connects(QStringLiteral("127.0.0.1"), port));

    // Deleted with the window that opened it, it stops serving as when it is closed.
    FNaMobil::otevrit(ZadaniReceptu(QStringLiteral("P01")));
    ASSERT_NE(FNaMobil::server(), nullptr);
    // Closing did not destroy the window: w still points to the one opened again. After this line
    // the pointer is dead, so the next part fetches the instance anew.
    delete w;
    EXPECT_EQ(FNaMobil::server(), nullptr);

    FNaMobil::otevrit(ZadaniReceptu(QStringLiteral("P01")));
    w = FNaMobil::instance();
    w->FAzDoKonce()->setChecked(true);
    w->close();
    ASSERT_NE(FNaMobil::server(), nullptr);
    // The window is closed, yet the page is still served. This visit is also the last one before
    // the clock moves.
    EXPECT_EQ(firstPage().status, 200);
    // An hour later with nobody looking, it stops by itself.
    m_cas += 61 * 60 * 1000;
    // The clock is now 3,660,000 ms past the last visit, a minute over the hour. The check is
    // called directly, so the test need not wait for it.
    EXPECT_TRUE(FNaMobil::server()->kontrolaNecinnosti());
    FNaMobil::unload();
    EXPECT_EQ(FNaMobil::server(), nullptr);
}

TEST_F(FNaMobilTest, AnHourWithoutAVisitEndsTheSharingAndTheWindowSaysSo)
{
    FNaMobil::otevrit(ZadaniReceptu(QStringLiteral("P01")));
    FNaMobil* w = FNaMobil::instance();
    m_cas += 60 * 60 * 1000;
    // Exactly 3,600,000 ms have passed since the opening, with no page fetched, and that already
    // counts as the full hour. The refresh ends the sharing as well as changing the text.
    w->obnoveni();
    EXPECT_EQ(FNaMobil::server(), nullptr);
    EXPECT_EQ(w->FStav()->text(), TextLokalizace(QStringLiteral("NM008")));
    EXPECT_FALSE(w->FQR()->isVisible());
}

TEST_F(FNaMobilTest, WithoutAHomeNetworkTheWindowSaysSoInCzech)
{
    // Replaces the loopback address from SetUp() and has to come before the opening, which then
    // finds no address to serve on.
    FNaMobil::setZdrojAdres([] { return QStringList{}; });
    FNaMobil::otevrit(ZadaniReceptu(QStringLiteral("P01")));
    FNaMobil* w = FNaMobil::instance();
    EXPECT_EQ(FNaMobil::server(), nullptr);
    EXPECT_FALSE(w->FQR()->isVisible());
    EXPECT_FALSE(w->FAzDoKonce()->isVisible());
    EXPECT_EQ(w->FAdresa()->text(), TextLokalizace(QStringLiteral("NM006")));
    EXPECT_TRUE(w->FStav()->text().contains(QStringLiteral("8431–8439")));
    if (ScreenshotFolderReady()) {
        QTest::qWait(50);
        w->grab().save(ScreenshotPath(QStringLiteral("na-mobil-no-network.png")));
    }
}

TEST_F(FNaMobilTest, TheRecipeShoppingAndPlannerWindowsOpenItWithWhatTheyShow)
{
    // The full-screen view's toolbar: the recipe it shows.
    VybraneID() = QStringLiteral("P01");
    // The recipe is chosen before the window is first asked for, so that it comes up with P01.
    QAction* action = FShowRecept::instance()->findChild<QAction*>(QStringLiteral("NaMobil"));
    ASSERT_NE(action, nullptr);
    // Triggering a disabled action does nothing, and the check of the page would then fail without
    // showing why.
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_TRUE(firstPage().body.contains(QString::fromUtf8("<h1>Bramboráky</h1>").toUtf8()));

    // The shopping list window: its list.
    FShopping* shopping = FShopping::instance();
    // Whatever the window loaded by itself is removed, so the page can only come from the lines
    // added here.
    shopping->FSeznam2()->clear();
    shopping->FSeznam2()->addItems(shoppingLines());
    auto* button = shopping->findChild<QuorixButton*>(QStringLiteral("FBNaMobil"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_TRUE(firstPage().body.contains(QString::fromUtf8("<h2>Mléčné výrobky:</h2>").toUtf8()));

    // The planner's proposal: its courses with the recipes selected.
    PanelNavrhuMenu panel(nullptr);
    NavrhMenu navrh;
    // Index 0 is off and 1 to 3 are on; course 3 gets no candidate below.
    navrh.aktivni = {false, true, true, true};
    navrh.kandidati[1] = {{QStringLiteral("P02"), QString::fromUtf8("Česnečka")}};
    navrh.kandidati[2] = {{QStringLiteral("P01"), QString::fromUtf8("Bramboráky")}};
    panel.zobrazeniNavrhu(navrh);
    // The ampersand marks the keyboard shortcut in a group box title; the page has to show the
    // name without it.
    panel.ramecChodu(1)->setTitle(QStringLiteral("&Polévka"));
    auto* menuButton = panel.findChild<QuorixButton*>(QStringLiteral("FBNaMobil"));
    ASSERT_NE(menuButton, nullptr);
    menuButton->click();
    // Recipe pages are numbered in the order of the courses and not by recipe ID: P02 in course 1
    // becomes recept-1.html, P01 in course 2 recept-2.html.
    const QByteArray menu = firstPage().body;
    EXPECT_TRUE(menu.contains(
        QString::fromUtf8("<span class=\"chod\">Polévka</span><a href=\"recept-1.html\">Česnečka</a>").toUtf8()))
        << menu.constData();
    EXPECT_TRUE(menu.contains("recept-2.html"));
    // One item for each of the three active courses, though only two of them have a recipe.
    EXPECT_EQ(menu.count("<li>"), 3);
}
}
