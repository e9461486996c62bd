// The test mail of the settings dialog, sent to a real SMTP server on 127.0.0.1.
#include "SettingsWindowFixture.h"

#include "core/Dialogs.h"
#include "online/SmtpMail.h"
#include "settings/FSetings.h"
#include "support/SmtpServer.h"
#include "toolkit/QuorixButton.h"

#include <QCheckBox>
#include <QLineEdit>

// Presses the test button on the mail page of the settings dialog against an SmtpServer started
// inside each test, then compares the message box shown with what the server received. fill()
// types the values into the page and hands the server's CA file to SmtpMail, so the tests start
// the server first. The timeout and CA file are static settings of SmtpMail that outlive one test,
// which is why TearDown() sets both again. Dialogs records the message boxes, so it is cleared
// right before the click that is judged.
class FSetingsMailTest : public SettingsWindowFixture {
protected:
    void SetUp() override
    {
        SettingsWindowFixture::SetUp();
        SmtpMail::setTimeout(20);
    }
    void TearDown() override
    {
        // The server that fill() took the CA file from is a local of the test body and is already
        // destroyed here, so SmtpMail must not go on pointing at its file.
        SmtpMail::setCaFile(QString());
        SmtpMail::setTimeout(60);
        SettingsWindowFixture::TearDown();
    }
    // Fills the mail page for `server` without saving it.
    void fill(const SmtpServer& server, const QString& password)
    {
        FSetings* s = showSettings();
        s->zobrazitStranku(8);
        child<QLineEdit>(s, "FTEmail")->setText("jana@kucharka.example");
        child<QLineEdit>(s, "FTSMTP")->setText("127.0.0.1");
        child<QLineEdit>(s, "FTSmtpPort")->setText(QString::number(server.port()));
        QCheckBox* login = child<QCheckBox>(s, "FTSmtpAutentifikace");
        // click() toggles, so clicking a box that is already ticked would switch the login off.
        if (!login->isChecked())
            login->click();
        child<QLineEdit>(s, "FTSmtpJmeno")->setText("kuchar");
        child<QLineEdit>(s, "FTSmtpHeslo")->setText(password);
        SmtpMail::setCaFile(server.caFile());
    }
};

TEST_F(FSetingsMailTest, TestMailGoesToTheUsersOwnAddress)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    fill(server, "Tajne-Heslo-42");
    // Taken after fill() and before the click, so the comparison at the end covers exactly what
    // the click does.
    const QStringList before = snapshot();
    Dialogs::clear();
    child<QuorixButton>(FSetings::instance(), "FBTest")->click();

    // An ASSERT, because first() on an empty list is not allowed.
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text,
              "Zpráva byla úspěšně odeslána.\r\nNastavení odchozí pošty v programu Morvelina je v pořádku.");
    EXPECT_EQ(Dialogs::messages().first().title, "Nastavení");
    EXPECT_EQ(Dialogs::messages().first().style, Msg::Information);
    const QList<ReceivedMail> mails = server.messages(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.first().mailFrom, "jana@kucharka.example");
    EXPECT_EQ(mails.first().rcptTos, QStringList{"jana@kucharka.example"});
    EXPECT_EQ(mails.first().login, "kuchar");
    EXPECT_TRUE(mails.first().tls);
    EXPECT_EQ(mails.first().headers.value("subject").value(0), "Zkusebni e-mail z programu Morvelina");
    EXPECT_TRUE(mails.first().body.contains("Nastaveni odchozi posty v programu Morvelina je v poradku."));
    // The test sends what the page holds; it saves nothing.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(FSetings::instance()->isVisible());
}

TEST_F(FSetingsMailTest, FailedTestMailExplainsWithoutThePassword)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // A different password from the one the first test logs in with; the server refuses it, so no
    // message arrives.
    fill(server, "Spatne-Heslo-7");
    FSetings* s = FSetings::instance();
    Dialogs::clear();
    child<QuorixButton>(s, "FBTest")->click();
    ASSERT_EQ(Dialogs::messages().size(), 1);
    const Dialogs::Shown shown = Dialogs::messages().first();
    EXPECT_TRUE(shown.text.startsWith("Zprávu se nepodařilo odeslat:\r\n")) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.endsWith("\r\nZkontrolujte prosím nastavení e-mailu a připojení k internetu a zkuste to znovu."));
    EXPECT_FALSE(shown.text.contains("Spatne-Heslo-7"));
    EXPECT_EQ(shown.style, Msg::Critical);
    EXPECT_EQ(server.messageCount(), 0);

    // An empty port box is set to 25 first; a server that is not there fails, and again at the
    // next click (each test mail is a message of its own).
    child<QLineEdit>(s, "FTSmtpPort")->clear();
    child<QLineEdit>(s, "FTSMTP")->setText("");
    for (int attempt = 0; attempt < 2; ++attempt) {
        Dialogs::clear();
        child<QuorixButton>(s, "FBTest")->click();
        // In the first round the click itself must fill the cleared box; in the second it already
        // holds 25 and must keep it.
        EXPECT_EQ(child<QLineEdit>(s, "FTSmtpPort")->text(), "25");
        ASSERT_EQ(Dialogs::messages().size(), 1) << attempt;
        EXPECT_EQ(Dialogs::messages().first().style, Msg::Critical);
    }
}
