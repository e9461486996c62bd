// The program update window, opened from the main window's Help menu, asking a local web server
// for the version file: newer, same, older, malformed, offline and a site that does not answer.
#include "OnlineWindowFixture.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "online/FAktualizace.h"
#include "online/VersionCheck.h"
#include "support/HttpServer.h"
#include "toolkit/QuorixButton.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Replaces the two outside conditions of an update check: the online test answers yes, and the
// program's web address leads to a local server. Each test then decides what that server offers.
class FAktualizaceTest : public OnlineWindowFixture {
protected:
    void SetUp() override
    {
        OnlineWindowFixture::SetUp();
        // Keeps the result independent of the machine's own network. A test can set another answer
        // afterwards, as the offline one does.
        FAktualizace::setOnlineTest([] { return true; });
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs against
        // a server that did not start.
        ASSERT_TRUE(m_web.start());
        pointWebAt(m_web.baseUrl());
    }
    // Opens the window from the menu and clicks the check button; `after` looks at the window
    // right after the check, while it is still there.
    void check(std::function<void(FAktualizace*)> after = {})
    {
        // `after` is copied into the callback and may be empty, which the callback checks before
        // calling it.
        EXPECT_TRUE(runMenu(QStringLiteral("MAktualizace"), QStringLiteral("FAktualizace"), [after](QWidget* window) {
            auto* f = static_cast<FAktualizace*>(window);
            QTest::mouseClick(f->FBOK(), Qt::LeftButton);
            if (after)
                after(f);
        }));
    }
    HttpServer m_web;
};

TEST_F(FAktualizaceTest, TheWindowIsLocalisedAndItsCloseButtonHides)
{
    EXPECT_TRUE(runMenu(QStringLiteral("MAktualizace"), QStringLiteral("FAktualizace"), [](QWidget* window) {
        auto* f = static_cast<FAktualizace*>(window);
        EXPECT_EQ(f->windowTitle(), TextLokalizace(QStringLiteral("AK000")));
        EXPECT_EQ(f->FBOK()->Caption(), TextLokalizace(QStringLiteral("91442")));
        EXPECT_EQ(f->FBClose()->Caption(), TextLokalizace(QStringLiteral("91412")));
        EXPECT_TRUE(f->lblTask()->text().isEmpty());
        EXPECT_TRUE(f->lblState()->text().isEmpty());
        EXPECT_EQ(f->ProgressBar1()->value(), f->ProgressBar1()->minimum());
        // F4 is swallowed.
        QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier);
        EXPECT_TRUE(f->isVisible());
        QTest::mouseClick(f->FBClose(), Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    }));
    // Hiding is not unloading: the window object is still there after its close button.
    EXPECT_TRUE(FAktualizace::exists());
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    // Opening the window must not contact the site; the download belongs to the check button.
    EXPECT_EQ(m_web.requests(QStringLiteral("aktualizace/novaverze.dat"), 0), 0);
}

TEST_F(FAktualizaceTest, ThePublishedVersionDecidesTheAnswer)
{
    const QString title = TextLokalizace(QStringLiteral("AK000"));
    struct Case {
        const char* name;
        QByteArray file;
        const char* version; // "" when not newer
        int answer;          // to the question about opening the site
    };
    // The running version counts as 1.7. The parts are compared as whole numbers, so 1.10 is newer
    // than 1.7 although it would be smaller as a decimal number. The second case also has a
    // further line, which must not disturb the reading.
    const Case cases[] = {
        {"newer, site opened", "NovaVerze: 1.10\r\n", "1.10", Msg::Yes},
        {"newer major, not opened", "NovaVerze: 2.0\r\nDalsi radek\r\n", "2.0", Msg::No},
        {"same", "NovaVerze: 1.7\r\n", "", 0},
        {"older", "NovaVerze: 1.6\r\n", "", 0},
    };
    int downloads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs::clear();
        ASSERT_TRUE(m_web.put(QStringLiteral("aktualizace/novaverze.dat"), c.file));
        // The answer has to be set before the check, since the question is asked during the click.
        // Zero stands for the cases that ask nothing.
        if (c.answer)
            Dialogs::setNextAnswer(c.answer);
        check([](FAktualizace* f) {
            EXPECT_EQ(f->ProgressBar1()->value(), f->ProgressBar1()->maximum());
            EXPECT_EQ(f->lblTask()->text(), TextLokalizace(QStringLiteral("AK003")) + QStringLiteral("..."));
            // The window has just asked to be unloaded and still exists here; it is gone once its
            // showing ends, which is checked after check() returns.
            EXPECT_TRUE(f->unloadRequested());
        });
        // The server keeps counting through all cases, so each one must add exactly one request. A
        // result reused from the previous case would leave the count behind.
        EXPECT_EQ(m_web.requests(QStringLiteral("aktualizace/novaverze.dat"), ++downloads), downloads);
        EXPECT_FALSE(FAktualizace::exists()) << "every answer unloads the window";
        ASSERT_EQ(Dialogs::messages().size(), 1);
        const Dialogs::Shown box = Dialogs::messages().first();
        EXPECT_EQ(box.title, title);
        // A non-empty version marks the cases where a newer one is offered.
        if (*c.version) {
            EXPECT_EQ(box.text, TextNovaVerze(QString::fromLatin1(c.version)));
            EXPECT_TRUE(box.text.contains(m_web.baseUrl()));
            EXPECT_EQ(box.style, Msg::YesNo | Msg::Information);
            // The site's base address is opened, not the version file, and just after a Yes.
            EXPECT_EQ(Dialogs::openedUrls(), c.answer == Msg::Yes ? QStringList{m_web.baseUrl()} : QStringList{});
        } else {
            EXPECT_EQ(box.text, TextLokalizace(QStringLiteral("AK017")) + QStringLiteral(".\r\n")
                                    + TextLokalizace(QStringLiteral("AK018")) + QStringLiteral("."));
            EXPECT_EQ(box.style, int(Msg::Information));
            EXPECT_TRUE(Dialogs::openedUrls().isEmpty());
        }
    }
}

TEST_F(FAktualizaceTest, AMalformedVersionFileIsAnErrorAndTheWindowStays)
{
    struct Case {
        const char* name;
        QByteArray file;
        const char* key; // of the reason in the error box
    };
    // The prefix "NovaVerze: " is eleven characters long. A first line of exactly that length
    // holds no number, and the 1.8 on the second line must not be taken instead, so it counts as a
    // bad number. "Verze 1.8" has nine characters and is reported as too short; an empty file has
    // its own reason.
    const Case cases[] = {
        {"not a number", "NovaVerze: 1.x\r\n", "VZ004"},
        {"no dot", "NovaVerze: 2\r\n", "VZ004"},
        {"exactly eleven characters", "NovaVerze: \r\n1.8\r\n", "VZ004"},
        {"short line", "Verze 1.8\r\n", "VZ003"},
        {"empty file", "", "VZ002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs::clear();
        ASSERT_TRUE(m_web.put(QStringLiteral("aktualizace/novaverze.dat"), c.file));
        // After an error the window stays and unlocks its buttons for another try, unlike after a
        // version answer, which unloads it.
        check([](FAktualizace* f) {
            EXPECT_EQ(f->lblTask()->text(), TextLokalizace(QStringLiteral("AK024")) + QStringLiteral("! ")
                                                + TextLokalizace(QStringLiteral("AK014")) + QStringLiteral("."));
            EXPECT_TRUE(f->lblState()->text().isEmpty());
            EXPECT_FALSE(f->unloadRequested());
            EXPECT_TRUE(f->isVisible());
            EXPECT_TRUE(f->isEnabled());
            EXPECT_TRUE(f->FBOK()->isEnabled());
            EXPECT_TRUE(f->FBClose()->isEnabled());
        });
        ASSERT_EQ(Dialogs::messages().size(), 1);
        const Dialogs::Shown box = Dialogs::messages().first();
        EXPECT_EQ(box.title, QStringLiteral("Chyba programu"));
        EXPECT_EQ(box.style, int(Msg::Critical));
        // The reason is one part of the message, so the text is searched and not compared whole.
        EXPECT_TRUE(box.text.contains(TextLokalizace(QLatin1String(c.key)))) << box.text.toStdString();
        EXPECT_TRUE(Dialogs::openedUrls().isEmpty());
        // The window stays loaded, so the following case opens it again in the state this one
        // left.
        EXPECT_TRUE(FAktualizace::exists());
    }
}

TEST_F(FAktualizaceTest, OfflineOnlyTheWarningAndNoDownload)
{
    FAktualizace::setOnlineTest([] { return false; });
    // A clearly newer version is on offer, so a download made in spite of being offline would show
    // up as a question about 9.0.
    ASSERT_TRUE(m_web.put(QStringLiteral("aktualizace/novaverze.dat"), "NovaVerze: 9.0\r\n"));
    check();
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace(QStringLiteral("AK001")) + QStringLiteral("!"));
    EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace(QStringLiteral("AK000")));
    EXPECT_EQ(Dialogs::messages().first().style, int(Msg::Exclamation));
    // Being offline unloads the window, whereas a site that fails to answer leaves it open.
    EXPECT_FALSE(FAktualizace::exists());
    EXPECT_EQ(m_web.requests(QStringLiteral("aktualizace/novaverze.dat"), 0), 0);
}

// A site that does not answer (or lacks the file) is told in the window, which stays for another try.
TEST_F(FAktualizaceTest, ASiteThatDoesNotAnswerIsTold)
{
    // The order matters: the first round needs the running server without a version file, and the
    // second stops that server for good.
    for (const bool serverUp : {true, false}) {
        SCOPED_TRACE(serverUp ? "no version file" : "server down");
        Dialogs::clear();
        if (!serverUp)
            m_web.stop();
        check([](FAktualizace* f) {
            // This failure is told in the window's label, with the progress bar set back, so no
            // message box may appear.
            EXPECT_EQ(f->lblTask()->text(), TextChybyAktualizace());
            EXPECT_EQ(f->ProgressBar1()->value(), f->ProgressBar1()->minimum());
            EXPECT_TRUE(f->isVisible());
            EXPECT_TRUE(f->FBOK()->isEnabled());
        });
        EXPECT_TRUE(Dialogs::messages().isEmpty());
        EXPECT_TRUE(FAktualizace::exists());
    }
}

}
