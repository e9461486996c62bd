// The pages in a real browser at a phone's size (Debian's chromium, headless): Czech texts, the
// servings as the desktop scales them, ticks that survive a reload, a countdown that counts, and
// no request that leaves 127.0.0.1.
#include "HeadlessChromium.h"
#include "PhoneFixture.h"

#include "core/Language.h"
#include "phone/PhonePages.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QSet>
#include <QThread>

namespace {
// Each test calls open() once, which serves its files and starts the browser on the first page.
// The other helpers then read that page through JavaScript expressions. m_base is empty until the
// server has given an address, and TearDown uses that to tell whether there are requests to check.
class PhoneBrowserTest : public PhoneFixture {
protected:
    void SetUp() override
    {
        // The skip returns from here before the database and the photo are made. googletest still
        // calls TearDown after a skip, so TearDown has to cope with a fixture that was never set
        // up.
        if (HeadlessChromium::binary().isEmpty())
            GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
        PhoneFixture::SetUp();
    }
    void TearDown() override
    {
        // This has to run before the base TearDown, which destroys m_server and with it the port
        // that is asked for here.
        if (!m_base.isEmpty()) {
            // The slash after the port is part of the check: without it, port 843 would also let
            // through requests to port 8431.
            const QString origin = QStringLiteral("http://127.0.0.1:%1/").arg(m_server->port());
            for (const QString& url : m_browser.requests())
                EXPECT_TRUE(url.startsWith(origin) || url == QLatin1String("about:blank")) << url.toStdString();
        }
        PhoneFixture::TearDown();
    }
    // The order matters: navigate() needs both the address from serve() and a started browser. The
    // ASSERT macros return without a value, so this function must stay void.
    void open(const QHash<QString, SouborNaMobil>& soubory)
    {
        m_base = serve(soubory);
        ASSERT_FALSE(m_base.isEmpty());
        const QString error = m_browser.start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_TRUE(m_browser.navigate(m_base));
    }
    // toString() gives "" for a value that is not a string, so numbers and booleans have to be
    // read from eval() directly, as the picture's width is below.
    QString text(const QString& expression) { return m_browser.eval(expression).toString(); }
    // The expression's text once it is `expected`, or as it stands after five seconds.
    QString waitForText(const QString& expression, const QString& expected)
    {
        QString now;
        // The count is tested before the page is read, so there are at most 50 readings with 100
        // ms after each that does not match. The value returned is the last one read.
        for (int i = 0; i < 50 && (now = text(expression)) != expected; ++i)
            QThread::msleep(100);
        return now;
    }
    QStringList texts(const QString& selector)
    {
        QStringList out;
        // The selector lands between single quotes in the script, so it may hold double quotes but
        // no single ones. The texts come in document order, which the comparisons with whole lists
        // rely on.
        for (const QJsonValue& v :
             m_browser
                 .eval(QStringLiteral("Array.from(document.querySelectorAll('%1')).map(e => e.textContent)").arg(selector))
                 .toArray())
            out << v.toString();
        return out;
    }
    // The phone's screen as a picture: the size of a phone, and not empty.
    void shot(const QString& name)
    {
        const QByteArray png = m_browser.screenshot();
        const QImage picture = QImage::fromData(png, "PNG");
        // 1170 x 2532 device pixels, from the defaults of start(): 390 x 844 at scale 3. A change
        // of those defaults has to be made here too.
        ASSERT_EQ(picture.size(), QSize(390 * 3, 844 * 3));
        // A sample is enough: every 13th pixel of every 17th row gives 90 x 149 = 13410 points. A
        // blank page would show only a colour or so, far from the more than 20 asked for.
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); y += 17)
            for (int x = 0; x < picture.width(); x += 13)
                colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 20) << name.toStdString();
        // The checks above run everywhere; only the writing of the file depends on the folder.
        if (ScreenshotFolderReady()) {
            QFile f(ScreenshotPath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(png);
        }
    }

    // googletest makes a new fixture object for each test, so each has its own browser with an
    // empty profile. Ticks kept by one test can't appear in another.
    HeadlessChromium m_browser;
    QString m_base;
};

TEST_F(PhoneBrowserTest, TheRecipeScalesAsTheDesktopAndKeepsItsTicks)
{
    open(ObsahReceptu(NacteniReceptuNaMobil(QStringLiteral("P01"))));
    const QString body = text(QStringLiteral("document.body.innerText"));
    for (const char* czech :
         {"Bramboráky", "Suroviny", "Postup", "4 porce", "3 stroužky česneku", "spustíte kuchyňské minutky"})
        EXPECT_TRUE(body.contains(QString::fromUtf8(czech))) << czech;
    // naturalWidth is 0 for a picture that failed to load, so 720 shows that it was fetched and
    // decoded, and made smaller than the fixture's 3000 pixels.
    EXPECT_EQ(m_browser.eval(QStringLiteral("document.querySelector('img.obrazek').naturalWidth")).toInt(), 720);
    EXPECT_EQ(texts(QStringLiteral("[data-radek]")), desktopLines(QStringLiteral("P01"), 4));
    shot(QStringLiteral("phone-recipe.png"));

    // + and − through the servings, each time as the desktop has it.
    struct Step {
        // The steps build on each other, starting from the 4 servings set by the fixture: 4+1=5,
        // 5+2=7, 7-6=1, then one more press of minus stays at 1, and 1+11=12. Changing one step
        // moves all that follow.
        const char* button;
        int times;
        int servings;
    } steps[] = {{"pridat", 1, 5}, {"pridat", 2, 7}, {"ubrat", 6, 1}, {"ubrat", 1, 1}, {"pridat", 11, 12}};
    for (const Step& s : steps) {
        for (int i = 0; i < s.times; ++i)
            m_browser.eval(QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(s.button)));
        EXPECT_EQ(text(QStringLiteral("document.getElementById('pocet').textContent")), QString::number(s.servings));
        // The Czech word for servings changes its form at five: 1 takes NM022, while 5, 7 and 12
        // take NM029.
        EXPECT_EQ(text(QStringLiteral("document.getElementById('slovo').textContent")),
                  TextLokalizace(QLatin1String(s.servings < 5 ? "NM022" : "NM029")));
        EXPECT_EQ(texts(QStringLiteral("[data-radek]")), desktopLines(QStringLiteral("P01"), s.servings)) << s.servings;
    }

    // Ticks and servings stay after a reload.
    m_browser.eval(QStringLiteral("document.querySelectorAll('#suroviny input')[1].click()"));
    m_browser.eval(QStringLiteral("document.querySelectorAll('#suroviny input')[4].click()"));
    ASSERT_TRUE(m_browser.reload());
    // Ten boxes stand for eleven ingredient lines, because the heading "Na posypání:" has none.
    // The two clicked boxes are numbers 1 and 4, counted from zero.
    EXPECT_EQ(m_browser.eval(QStringLiteral("Array.from(document.querySelectorAll('#suroviny input')).map(b => b.checked)"))
                  .toArray()
                  .toVariantList(),
              (QVariantList{false, true, false, false, true, false, false, false, false, false}));
    // The last step left 12 servings, so finding 12 and not the 4 the page was made with proves
    // that the choice was kept in the browser.
    EXPECT_EQ(text(QStringLiteral("document.getElementById('pocet').textContent")), QStringLiteral("12"));
    EXPECT_EQ(texts(QStringLiteral("[data-radek]")), desktopLines(QStringLiteral("P01"), 12));
    // The look of a ticked line is a class on its list item, apart from the state of the box, so
    // the reload has to bring back both.
    EXPECT_TRUE(
        text(QStringLiteral("document.querySelectorAll('#suroviny li')[1].className")).contains(QStringLiteral("hotovo")));
}

TEST_F(PhoneBrowserTest, ATimeInAStepCountsDownAndRings)
{
    open(ObsahReceptu(NacteniReceptuNaMobil(QStringLiteral("P01"))));
    EXPECT_EQ(texts(QStringLiteral("button.minutka")),
              (QStringList{QString::fromUtf8("10–15 min"), QStringLiteral("3 minuty"), QStringLiteral("2 sekundy")}));
    // The buttons are found by their seconds, 180 and 2. Both are started before the wait so that
    // one sleep serves the two checks.
    m_browser.eval(QStringLiteral("document.querySelector('button.minutka[data-s=\"180\"]').click()"));
    m_browser.eval(QStringLiteral("document.querySelector('button.minutka[data-s=\"2\"]').click()"));
    EXPECT_EQ(text(QStringLiteral("document.querySelector('button.minutka[data-s=\"180\"]').textContent")),
              QStringLiteral("3:00"));
    // Long enough for the two-second countdown to end. The long one then stands at 180-3=177
    // seconds, "2:57", or a second lower when the browser's answers take a while.
    QThread::msleep(3200);
    const QString left = text(QStringLiteral("document.querySelector('button.minutka[data-s=\"180\"]').textContent"));
    EXPECT_TRUE(left == QLatin1String("2:57") || left == QLatin1String("2:56")) << left.toStdString();
    // The whole class attribute is compared, so another class on the button would fail this even
    // if the countdown still ran.
    EXPECT_EQ(text(QStringLiteral("document.querySelector('button.minutka[data-s=\"180\"]').className")),
              QStringLiteral("minutka bezi"));
    // The short one has rung.
    EXPECT_EQ(text(QStringLiteral("document.querySelector('button.minutka[data-s=\"2\"]').className")),
              QStringLiteral("minutka dobehla"));
    EXPECT_EQ(text(QStringLiteral("document.querySelector('button.minutka[data-s=\"2\"]').textContent")),
              QStringLiteral("2 sekundy – ") + TextLokalizace(QStringLiteral("NM027")));
    // The screenshot holds only what is on the screen, so the running countdown has to be scrolled
    // into view first.
    m_browser.eval(
        QStringLiteral("document.querySelector('button.minutka[data-s=\"180\"]').scrollIntoView({block: 'center'})"));
    shot(QStringLiteral("phone-recipe-timer.png"));
    // A second tap stops it.
    m_browser.eval(QStringLiteral("document.querySelector('button.minutka[data-s=\"180\"]').click()"));
    // Stopping brings back the button's original words and not the time that was left.
    EXPECT_EQ(text(QStringLiteral("document.querySelector('button.minutka[data-s=\"180\"]').textContent")),
              QStringLiteral("3 minuty"));
}

TEST_F(PhoneBrowserTest, TheShoppingListKeepsItsTicksAndCopiesAsText)
{
    open(ObsahNakupu(shoppingLines()));
    EXPECT_EQ(texts(QStringLiteral("h2")), (QStringList{QStringLiteral("Zelenina:"), QString::fromUtf8("Mléčné výrobky:")}));
    // Neither the empty line between the groups nor the "@" before "2 vejce" in shoppingLines()
    // reaches the page.
    EXPECT_EQ(texts(QStringLiteral("li span")),
              (QStringList{QStringLiteral("1 kg brambor"), QString::fromUtf8("3 stroužky česneku"),
                           QString::fromUtf8("0,5 l mléka"), QStringLiteral("2 vejce")}));
    // The boxes are counted through both groups, so 0 is the first line of the first group and 2
    // the first line of the second.
    m_browser.eval(QStringLiteral("document.querySelectorAll('li input')[0].click()"));
    m_browser.eval(QStringLiteral("document.querySelectorAll('li input')[2].click()"));
    ASSERT_TRUE(m_browser.reload());
    EXPECT_EQ(m_browser.eval(QStringLiteral("Array.from(document.querySelectorAll('li input')).map(b => b.checked)"))
                  .toArray()
                  .toVariantList(),
              (QVariantList{true, false, true, false}));
    // The permission comes before the tap because the text is also read back below, and reading
    // the clipboard needs it.
    m_browser.grantClipboard(m_base);
    ASSERT_TRUE(m_browser.tap(QStringLiteral("#kopirovat")));
    // Writing to the clipboard finishes after the tap has returned. Waiting for the message first
    // keeps the read below from coming too early.
    EXPECT_EQ(waitForText(QStringLiteral("document.getElementById('hlaseni').textContent"),
                          TextLokalizace(QStringLiteral("NM025"))),
              TextLokalizace(QStringLiteral("NM025")));
    EXPECT_EQ(text(QStringLiteral("navigator.clipboard.readText()")),
              QString::fromUtf8("Zelenina:\n1 kg brambor\n3 stroužky česneku\nMléčné výrobky:\n0,5 l mléka\n2 vejce\n"));
    EXPECT_TRUE(text(QStringLiteral("document.body.innerText")).contains(TextLokalizace(QStringLiteral("NM024"))));
    shot(QStringLiteral("phone-shopping-list.png"));
}

TEST_F(PhoneBrowserTest, TheMenuLinksEachCourseToItsRecipe)
{
    open(ObsahMenu({{QStringLiteral("Polévka"), QString::fromUtf8("Česnečka"), QStringLiteral("P02")},
                    {QString::fromUtf8("Hlavní jídlo"), QString::fromUtf8("Bramboráky"), QStringLiteral("P01")},
                    {QString::fromUtf8("Moučník"), QString(), QString()}}));
    EXPECT_EQ(texts(QStringLiteral(".chod")),
              (QStringList{QStringLiteral("Polévka"), QString::fromUtf8("Hlavní jídlo"), QString::fromUtf8("Moučník")}));
    // Three courses but two links: the dessert has no recipe, so only its heading is shown.
    EXPECT_EQ(texts(QStringLiteral("ul.chody a")),
              (QStringList{QString::fromUtf8("Česnečka"), QString::fromUtf8("Bramboráky")}));
    shot(QStringLiteral("phone-menu.png"));
    m_browser.eval(QStringLiteral("document.querySelectorAll('ul.chody a')[1].click()"));
    // The click returns before the recipe is loaded; without this wait the checks below could
    // still read the menu.
    ASSERT_TRUE(m_browser.waitEvent(QStringLiteral("Page.loadEventFired")));
    EXPECT_EQ(text(QStringLiteral("location.href")), m_base + QStringLiteral("recept-2.html"));
    EXPECT_EQ(text(QStringLiteral("document.querySelector('h1').textContent")), QString::fromUtf8("Bramboráky"));
    EXPECT_EQ(text(QStringLiteral("document.querySelector('.zpet').textContent")),
              QStringLiteral("← ") + TextLokalizace(QStringLiteral("NM028")));
    // A recipe opened from the menu starts at the program's 4 servings, just as one served alone
    // does.
    EXPECT_EQ(texts(QStringLiteral("[data-radek]")), desktopLines(QStringLiteral("P01"), 4));
    shot(QStringLiteral("phone-menu-recipe.png"));
}
}
