// Sending the user's own unsent recipes to the maker, from the main window's export menu (with
// messages) and silently as the internet exchange runs it, to a real SMTP server.
#include "OnlineWindowFixture.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/TextEncoding.h"
#include "formats/ExchangeDataFile.h"
#include "core/WindowRegistry.h"
#include "mainwindow/FMain.h"
#include "online/FExportMail.h"
#include "online/MailSending.h"
#include "online/OwnRecipesMail.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

// Starts the send in two ways and looks at what it leaves behind. fromMenu() goes through the menu
// action and its outcome is read from Dialogs, while silently() opens the window with an argument
// and its outcome is read from VysledekExportMail(). sentIds() and workFiles() then show the state
// of the database and the work folder. R3 starts out as sent and R4 is not taken, so R1 and R2 are
// the two recipes that can go.
class FExportMailTest : public OnlineWindowFixture {
protected:
    // Asks for one recipe at a time in a fixed order, so a test can compare the result with a
    // plain list without sorting it. The flag is compared as the text True.
    QStringList sentIds() const
    {
        QStringList ids;
        for (const char* id : {"R1", "R2", "R3", "R4"})
            if (VariantText(
                    ProvedeniSQL(QStringLiteral("SELECT Odeslano FROM Recepty WHERE ID = '%1'").arg(QLatin1String(id))))
                == QLatin1String("True"))
                ids << QLatin1String(id);
        return ids;
    }
    // The work folder holds nothing afterwards.
    QStringList workFiles() const { return QDir(path(QStringLiteral("TmpZip"))).entryList(QDir::Files); }
    // ASSERT_TRUE leaves this helper, not the test that called it: a missing or disabled action
    // fails the test, but the checks after the call still run.
    void fromMenu()
    {
        QAction* action = w->menuAction(QStringLiteral("MExport10"));
        ASSERT_TRUE(action && action->isEnabled());
        action->trigger();
    }
    static void silently() { Okna::otevrit(QStringLiteral("FExportMail"), QStringLiteral("tise")); }
};

TEST_F(FExportMailTest, OwnRecipesGoAsAPackageAndAreMarkedSentAfterwards)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SetMailSettings(server);
    // The answer is laid ready beforehand, because the question comes up and is answered inside
    // fromMenu().
    Dialogs::setNextAnswer(Msg::Yes);
    fromMenu();

    // Asked first, naming how many recipes go and where; then told they went.
    ASSERT_EQ(Dialogs::messages().size(), 2) << shown().join('\n').toStdString();
    const Dialogs::Shown question = Dialogs::messages().first();
    EXPECT_EQ(question.style, int(Msg::YesNo | Msg::Question));
    EXPECT_EQ(question.title, TextLokalizace(QStringLiteral("PE000")));
    EXPECT_TRUE(question.text.contains(QStringLiteral("redakce@morvelina.example"))) << question.text.toStdString();
    // Of the four recipes R3 was sent before and R4 came from the internet, which leaves R1 and
    // R2, so the count is 2.
    EXPECT_TRUE(question.text.contains(QStringLiteral(": 2)"))) << question.text.toStdString();
    EXPECT_EQ(Dialogs::messages().last().text, TextLokalizace(QStringLiteral("11417")) + QStringLiteral("."));
    EXPECT_EQ(Dialogs::messages().last().title, TextLokalizace(QStringLiteral("PE000")));
    EXPECT_EQ(Dialogs::messages().last().style, int(Msg::Information));
    // This run marks R1 and R2, and R3 was marked already. R4 did not travel, so it must not be
    // marked.
    EXPECT_EQ(sentIds(), (QStringList{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")}));
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(',').toStdString();
    // The window object outlives the run, hidden, so its title and last label can still be read
    // from the instance.
    ASSERT_TRUE(FExportMail::exists());
    EXPECT_FALSE(FExportMail::instance()->isVisible());
    EXPECT_EQ(FExportMail::instance()->windowTitle(), TextLokalizace(QStringLiteral("PE000")));
    EXPECT_EQ(FExportMail::instance()->FInfo()->text(), TextLokalizace(QStringLiteral("SM003")));

    const QList<ReceivedMail> mails = server.messages(1);
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail& m = mails.first();
    EXPECT_EQ(m.rcptTos, QStringList{QStringLiteral("redakce@morvelina.example")});
    EXPECT_EQ(m.headers.value("subject"), QStringList{QStringLiteral("Zaslany recept MVF")});
    // The date is a set day and not the clock's, or this exact comparison would fail on another
    // day.
    EXPECT_EQ(m.body, QStringLiteral("Datum odeslani: 5.3.2004\r\nVerze: 1.7.0"));
    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.attachments.first().fileName, QStringLiteral("ReceptMail.mvf"));
    const QByteArray package = m.attachments.first().data;
    EXPECT_TRUE(package.startsWith("PK")) << "mail to the maker keeps the zip signature";

    const QMap<QString, QByteArray> entries = ZipEntries(package);
    // QMap hands out its keys sorted: the digit in R1.jpg comes before the letter e in
    // ReceptMail.mvd, whatever their order inside the zip.
    EXPECT_EQ(entries.keys(), (QStringList{QStringLiteral("R1.jpg"), QStringLiteral("ReceptMail.mvd")}));
    EXPECT_EQ(entries.value(QStringLiteral("R1.jpg")), m_picture);
    // The raw bytes are checked before decoding, since the decoded text no longer shows which
    // encoding was used. The expected literal below is split after \xe1 because the following b is
    // a hex digit and would be read as part of the escape.
    const QByteArray data = entries.value(QStringLiteral("ReceptMail.mvd"));
    EXPECT_TRUE(data.endsWith("\r\n"));
    // The first line: the first recipe's ID with the data version, in Windows-1250.
    EXPECT_TRUE(data.startsWith("\"R1;1\"|\"52\"|\"Moje b\xe1"
                                "bovka\"|\"250 g hladk\xe9 mouky\r\n3 vejce\"|"))
        << data.left(60).constData();
    // Parsing the text back shows that an import could read it: R1;1 in the first field comes
    // apart into the ID R1 and the version 1.
    const DatovySoubor file = RozborMVD(TextEncoding::decode(data));
    ASSERT_EQ(file.stav, DatovySoubor::Nacten);
    EXPECT_EQ(file.verze, 1);
    ASSERT_EQ(file.pocetZaznamu(), 2);
    EXPECT_EQ(file.hodnota(0, QStringLiteral("ID")), QStringLiteral("R1"));
    EXPECT_EQ(file.hodnota(0, QStringLiteral("Obrazek")), QStringLiteral("R1.jpg"));
    EXPECT_EQ(file.hodnota(0, QStringLiteral("Postup")), QStringLiteral("Vše smícháme a pečeme."));
    EXPECT_EQ(file.hodnota(1, QStringLiteral("ID")), QStringLiteral("R2"));
    EXPECT_EQ(file.hodnota(1, QStringLiteral("Nazev")), QStringLiteral("Můj guláš"));
    // The missing picture is left out, as the package export leaves it out.
    EXPECT_EQ(file.hodnota(1, QStringLiteral("Obrazek")), QString());
}

TEST_F(FExportMailTest, AnsweringNoSendsNothing)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SetMailSettings(server);
    Dialogs::setNextAnswer(Msg::No);
    fromMenu();
    // One message means that the run stopped at the question; a report of success or failure would
    // be the second.
    ASSERT_EQ(Dialogs::messages().size(), 1) << shown().join('\n').toStdString();
    EXPECT_EQ(Dialogs::messages().first().text, TextOtazkyVlastnichReceptu(2));
    EXPECT_EQ(sentIds(), QStringList{QStringLiteral("R3")}); // sent before; the other two stay unsent
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(',').toStdString();
    EXPECT_EQ(server.messageCount(), 0);
    ASSERT_TRUE(FExportMail::exists());
    EXPECT_FALSE(FExportMail::instance()->isVisible());
}

TEST_F(FExportMailTest, NothingToSend)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SetMailSettings(server);
    // This marks R4 too, so no recipe is left that could raise the question.
    ExecOrFail(QStringLiteral("UPDATE Recepty SET Odeslano = 1"));
    fromMenu();
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace(QStringLiteral("II011")) + QStringLiteral("."));
    EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace(QStringLiteral("PE000")));
    EXPECT_EQ(VysledekExportMail(), QStringLiteral("NO"));

    Dialogs::clear();
    // The menu run above has just left NO here. Overwriting it makes sure that the NO checked
    // below comes from the silent run.
    VysledekExportMail() = QStringLiteral("OK");
    silently();
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    EXPECT_EQ(VysledekExportMail(), QStringLiteral("NO"));
    EXPECT_EQ(server.messageCount(), 0);
    EXPECT_TRUE(workFiles().isEmpty());
}

TEST_F(FExportMailTest, SilentRunsTellOnlyTheirOutcome)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();

    // A run the component refuses (no server set) never reads as the success before it.
    SetMailSettings(server);
    silently();
    EXPECT_EQ(VysledekExportMail(), QStringLiteral("OK"));
    EXPECT_EQ(server.messages(1).size(), 1);
    // One recipe has to be waiting again, or the second run would end as NO before it came to the
    // mail settings.
    ExecOrFail(QStringLiteral("UPDATE Recepty SET Odeslano = 0 WHERE ID = 'R2'"));
    Konfigurace(16).clear();
    silently();
    EXPECT_TRUE(VysledekExportMail().startsWith(TextLokalizace(QStringLiteral("11413")) + QStringLiteral(":\r\n")
                                                + TextLokalizace(QStringLiteral("SM010"))))
        << VysledekExportMail().toStdString();
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << shown().join('\n').toStdString();
    // R2 stays unsent after the refused run, while R1 keeps the mark from the successful one.
    EXPECT_EQ(sentIds(), (QStringList{QStringLiteral("R1"), QStringLiteral("R3")}));
    // The messages are on again for the menu.
    ASSERT_TRUE(FExportMail::exists());
    // The instance stays alive between runs, so a flag left off by a silent run could mute a later
    // one from the menu.
    EXPECT_TRUE(FExportMail::instance()->ZobrHlasky());
}

// The cases share one database without resetting it. That works because a failed send leaves R1
// and R2 waiting, so the next case again has something to send.
TEST_F(FExportMailTest, FailuresLeaveEveryRecipeUnsent)
{
    // silent picks the way in, tls is what the server offers, up tells whether the settings lead
    // to it, and key names the reason expected in the failure text.
    struct Case {
        const char* name;
        bool silent;
        SmtpServer::Tls tls;
        const char* password;
        bool up;
        const char* key;
    };
    const Case cases[] = {
        {"server down", false, SmtpServer::Tls::StartTls, "Tajne-Heslo-42", false, "SM021"},
        {"wrong password", false, SmtpServer::Tls::StartTls, "Spatne-Heslo-3", true, "SM023"},
        {"no STARTTLS, silent", true, SmtpServer::Tls::None, "Tajne-Heslo-42", true, "SM024"},
        {"wrong password, silent", true, SmtpServer::Tls::StartTls, "Spatne-Heslo-3", true, "SM023"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs::clear();
        SmtpServer server;
        ASSERT_TRUE(server.start({c.tls, SmtpServer::Login::Required})) << server.error().toStdString();
        SetMailSettings(server, true, QString::fromLatin1(c.password));
        // The test server keeps running and the settings are turned to a free port instead, so the
        // connection fails while the server can still be asked for its message count. This has to
        // follow SetMailSettings(), so that it has the last word on the port.
        if (!c.up)
            Konfigurace(27) = QString::number(FreeLocalPort());
        if (c.silent)
            silently();
        else
            fromMenu();
        const QString text = TextLokalizace(QStringLiteral("11413")) + QStringLiteral(":\r\n");
        QString told;
        if (c.silent) {
            EXPECT_TRUE(Dialogs::messages().isEmpty());
            told = VysledekExportMail();
        } else {
            ASSERT_EQ(Dialogs::messages().size(), 2); // the question, then the failure
            EXPECT_EQ(Dialogs::messages().last().style, int(Msg::Critical));
            EXPECT_EQ(Dialogs::messages().last().title, TextLokalizace(QStringLiteral("PE000")));
            told = Dialogs::messages().last().text;
        }
        // The text is checked at both ends only: the heading and the reason first, 11415 with a
        // full stop last. What stands between them is left open.
        EXPECT_TRUE(told.startsWith(text + TextLokalizace(QLatin1String(c.key)))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(TextLokalizace(QStringLiteral("11415")) + QStringLiteral(".")));
        EXPECT_FALSE(told.contains(QLatin1String(c.password)));
        EXPECT_EQ(sentIds(), QStringList{QStringLiteral("R3")});
        EXPECT_TRUE(workFiles().isEmpty());
        EXPECT_EQ(server.messageCount(), 0);
        // Without STARTTLS the client has to give up before logging in, so the server must have
        // seen neither a login attempt nor the password.
        if (c.tls == SmtpServer::Tls::None) {
            EXPECT_TRUE(server.loginAttempts().isEmpty());
            EXPECT_FALSE(server.received().contains(c.password));
        }
    }
}

}
