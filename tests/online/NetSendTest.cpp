// The first step of the internet exchange: the user's own recipes go to the maker without a
// message box, and the step tells what happened.
#include "NetTestSupport.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "online/NetExchange.h"
#include "online/OwnRecipesMail.h"
#include "support/Seed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
// Both tests that send share one pattern: SetUp() seeds the recipes, package() writes the file to
// send, and the step's answer is then compared with the server, the database and the recorded
// messages.
class NetSendTest : public OnlineFixture {
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        // Only R1 counts as waiting to be sent, since the failed send below leaves a count of 1.
        // R2 differs by the trailing 1 and is not counted.
        SeedRecipes({Recipe(QStringLiteral("R1"), QStringLiteral("Můj guláš"), 1, 90, 1, 2, false, false, false, 0),
                     Recipe(QStringLiteral("R2"), QStringLiteral("Z internetu"), 1, 10, 1, 2, false, false, false, 0,
                            QString(), QString(), 1)});
        // Starts from an empty record, so the closing isEmpty() checks speak only of what the
        // sending step showed.
        Dialogs::clear();
    }
    void package()
    {
        // QFile creates no folders, so the package's folder has to exist before WriteBytes() opens
        // the file.
        QDir().mkpath(QFileInfo(CestaBalickuVlastnichReceptu()).absolutePath());
        ASSERT_TRUE(WriteBytes(CestaBalickuVlastnichReceptu(), QByteArray("PK\x03\x04 balicek", 13)));
    }
    const QDate m_dnes{2004, 3, 5};
};
}

TEST_F(NetSendTest, OwnRecipesAreSentSilently)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SetMailSettings(server);
    package();
    SmtpMail mail;
    const OdeslaniNet o = OdeslaniVlastnichReceptuNet(mail, CestaBalickuVlastnichReceptu(), m_dnes);
    EXPECT_EQ(o.vysledek, QStringLiteral("OK"));
    EXPECT_EQ(o.text, TextLokalizace(QStringLiteral("II009")) + QLatin1Char('.'));
    EXPECT_TRUE(o.uspech);
    // The result also stays readable through VysledekExportMail() after the call, and has to agree
    // with the returned one.
    EXPECT_EQ(VysledekExportMail(), QStringLiteral("OK"));
    EXPECT_EQ(server.messages(1).size(), 1);
    EXPECT_EQ(PocetNeodeslanychReceptu(), 0);
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(NetSendTest, NothingToSendAndAFailedSendAreToldInTheStep)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // The server refuses this password, which leads to the SM023 explanation expected below.
    SetMailSettings(server, true, QStringLiteral("Spatne-Heslo-1"));
    package();
    SmtpMail mail;
    const OdeslaniNet chyba = OdeslaniVlastnichReceptuNet(mail, CestaBalickuVlastnichReceptu(), m_dnes);
    EXPECT_FALSE(chyba.uspech);
    // A failure is a heading line, a colon and CR LF, then the explanation. Here `text` repeats
    // the whole result, while a success or an empty send gives a separate sentence.
    EXPECT_TRUE(chyba.vysledek.startsWith(TextLokalizace(QStringLiteral("11413")) + QStringLiteral(":\r\n")))
        << chyba.vysledek.toStdString();
    EXPECT_TRUE(chyba.vysledek.contains(TextLokalizace(QStringLiteral("SM023"))));
    EXPECT_EQ(chyba.text, chyba.vysledek);
    EXPECT_EQ(VysledekExportMail(), chyba.vysledek);
    // After a failed send R1 must still count as unsent, or it would be left out of the next
    // attempt.
    EXPECT_EQ(PocetNeodeslanychReceptu(), 1);

    // With the recipes marked as sent, the second call has nothing to send. The package is written
    // again so that the file exists before the call and its absence afterwards is the call's
    // doing.
    ExecOrFail(QStringLiteral("UPDATE Recepty SET Odeslano = 1"));
    package();
    SmtpMail druhy;
    const OdeslaniNet nic = OdeslaniVlastnichReceptuNet(druhy, CestaBalickuVlastnichReceptu(), m_dnes);
    EXPECT_EQ(nic.vysledek, QStringLiteral("NO"));
    EXPECT_EQ(nic.text, TextLokalizace(QStringLiteral("II011")) + QLatin1Char('.'));
    EXPECT_TRUE(nic.uspech);
    EXPECT_FALSE(QFile::exists(CestaBalickuVlastnichReceptu()));
    EXPECT_EQ(server.messageCount(), 0);
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(NetSendTest, TheIntroductionJoinsItsTextsAroundARuleLine)
{
    // Comparing lists checks number and order at once: six lines, where the empty string is the
    // blank line after the first text and the rule is 60 hyphens.
    EXPECT_EQ(UvodniTextNet().split(QStringLiteral("\r\n")),
              (QStringList{TextLokalizace(QStringLiteral("II005")) + QLatin1Char('.'), QString(),
                           TextLokalizace(QStringLiteral("II006")) + QLatin1Char('.'),
                           TextLokalizace(QStringLiteral("II007")) + QLatin1Char('.'), QString(60, QLatin1Char('-')),
                           TextLokalizace(QStringLiteral("II008")) + QLatin1Char('.')}));
    // If the language texts were missing, both sides above could agree on bare full stops, so one
    // text is checked for content.
    EXPECT_FALSE(TextLokalizace(QStringLiteral("II005")).isEmpty());
}
