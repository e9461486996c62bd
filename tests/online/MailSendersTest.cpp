// The mails of the program built from the settings and sent to a real SMTP server: the error and
// idea report with sysinfo.txt, the user's own recipes to the maker, recipes to any addresses.
#include "OnlineTestSupport.h"

#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/Language.h"
#include "core/SecretStore.h"
#include "core/Settings.h"
#include "core/TextUtils.h"
#include "online/MailSending.h"
#include "online/OwnRecipesMail.h"
#include "online/RecipesMail.h"
#include "online/ReportMail.h"
#include "online/SystemInfoText.h"
#include "support/Seed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPair>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// A fixed day makes the texts and file names predictable. Its one-digit day and month also show
// that the program writes 5.3.2004 without zeros.
const QDate kFifthOfMarch(2004, 3, 5);

// Adds the two values that the mails take from the configuration file: the maker's mailbox as the
// recipient of reports and own recipes, and the web address that closes a recipe mail.
class MailSendersTest : public OnlineFixture {
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        // The values reach the file at the latest when conf is destroyed at the end of SetUp,
        // before the test body runs.
        QSettings conf(AppConfig::configPath(), QSettings::IniFormat);
        conf.setValue(QStringLiteral("Mail/MakerMailbox"), QStringLiteral("redakce@morvelina.example"));
        // The slash at the end is deliberate: the recipe mail has to print the address without it.
        conf.setValue(QStringLiteral("Web/BaseUrl"), QStringLiteral("https://recepty.morvelina.example/"));
    }
};

TEST_F(MailSendersTest, SettingsFillTheMailAndTheLoginFlagDecides)
{
    for (const bool login : {true, false}) {
        SCOPED_TRACE(login ? "login" : "no login");
        // Each round gets its own server, one that demands a login and one that has none, so the
        // login attempts counted below belong to that round alone.
        SmtpServer server;
        ASSERT_TRUE(server.start({SmtpServer::Tls::StartTls, login ? SmtpServer::Login::Required : SmtpServer::Login::None}))
            << server.error().toStdString();
        SetMailSettings(server, login);
        SmtpMail mail;
        Events events(mail);
        MailMessage message;
        message.to = QStringLiteral("eva@example.org");
        message.subject = QStringLiteral("Zkouška");
        message.body = QStringLiteral("Text");
        EXPECT_TRUE(OdeslaniPosty(mail, message)) << events.log.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(events.outcomes(), 1);
        EXPECT_EQ(mail.useAuthentication(), login);
        const QList<ReceivedMail> mails = server.messages(1);
        ASSERT_EQ(mails.size(), 1);
        EXPECT_EQ(mails.first().mailFrom, QStringLiteral("jana@kucharka.example"));
        EXPECT_EQ(mails.first().headers.value(QStringLiteral("from")),
                  QStringList{QStringLiteral("Jana Nováková <jana@kucharka.example>")});
        EXPECT_EQ(mails.first().login, login ? QStringLiteral("kuchar") : QString());
        // Without the flag the stored password is not even handed to the component.
        EXPECT_EQ(server.loginAttempts().size(), login ? 1 : 0);
        // The password must not be readable in what the server recorded, whether the round logged
        // in or not.
        EXPECT_FALSE(server.received().contains("Tajne-Heslo-42"));
    }
}

// The mail settings as the settings dialog stores them, the password protected, reach the server
// after the settings are loaded.
TEST_F(MailSendersTest, StoredSettingsWithTheProtectedPasswordReachTheServer)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // This test fills the settings by hand instead of calling SetMailSettings, so it also has to
    // name the CA file that vouches for the test server's certificate. The call is static and
    // needs no SmtpMail object.
    SmtpMail::setCaFile(server.caFile());
    const QString protectedPassword = SecretStore::protect(QStringLiteral("Tajne-Heslo-42"));
    // An empty result would make the next check pass without proving anything.
    ASSERT_FALSE(protectedPassword.isEmpty());
    ASSERT_FALSE(protectedPassword.contains(QStringLiteral("Tajne-Heslo-42")));
    // The sender name is left empty on purpose, to see what replaces it in the From header. The
    // password goes in only in its protected form.
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("SMTP"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("Email"), QStringLiteral("jana@kucharka.example")},
        {QStringLiteral("NazevUzivatele"), QString()},
        {QStringLiteral("SMTPPort"), QString::number(server.port())},
        {QStringLiteral("SMTPAutentification"), QStringLiteral("1")},
        {QStringLiteral("SMTPUserName"), QStringLiteral("kuchar")},
        {QStringLiteral("SMTPPassword"), protectedPassword},
    };
    for (const auto& [key, value] : rows)
        ASSERT_TRUE(UlozeniNastaveni(key, value)) << key.toStdString();
    // The stored rows become the values behind Konfigurace() here, and OdeslaniPosty without a
    // MailServer argument sends with those.
    NacteniKonfigurace();

    SmtpMail mail;
    Events events(mail);
    MailMessage message;
    message.to = AppConfig::makerMailbox();
    message.subject = QStringLiteral("Ze settings");
    EXPECT_TRUE(OdeslaniPosty(mail, message)) << events.log.join(QLatin1Char('|')).toStdString();
    const QList<ReceivedMail> mails = server.messages(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.first().login, QStringLiteral("kuchar"));
    EXPECT_EQ(mails.first().rcptTos, QStringList{QStringLiteral("redakce@morvelina.example")});
    // An empty sender name reads as the program's user.
    EXPECT_EQ(mails.first().headers.value(QStringLiteral("from")),
              QStringList{TextLokalizace(QStringLiteral("11326")) + QStringLiteral(" <jana@kucharka.example>")});
    // The attempt holds the password as the server got it, so the protected form must have been
    // undone somewhere between loading and login.
    const QList<QJsonObject> logins = server.loginAttempts();
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins.first().value(QStringLiteral("password")).toString(), QStringLiteral("Tajne-Heslo-42"));
}

TEST_F(MailSendersTest, MissingMailSettingsAreTold)
{
    // Index 16 is the server and 17 the sender's address. Each is emptied while the other is
    // filled, so either one missing is enough to count as incomplete.
    Konfigurace(16) = QStringLiteral("smtp.example.org");
    Konfigurace(17) = QString();
    EXPECT_TRUE(ChybiNastaveniPosty());
    Konfigurace(17) = QStringLiteral("jana@kucharka.example");
    EXPECT_FALSE(ChybiNastaveniPosty());
    Konfigurace(16) = QString();
    EXPECT_TRUE(ChybiNastaveniPosty());
    EXPECT_EQ(TextChybejicihoNastaveni(), TextLokalizace(QStringLiteral("11411")) + QStringLiteral(".\r\n")
                                              + TextLokalizace(QStringLiteral("11412")) + QStringLiteral("."));
    // The reason handed in stands on a line of its own between the two fixed texts.
    EXPECT_EQ(TextSelhaniOdeslani(QStringLiteral("Proč")),
              TextLokalizace(QStringLiteral("11413")) + QStringLiteral(":\r\nProč\r\n")
                  + TextLokalizace(QStringLiteral("11415")) + QStringLiteral("."));
    EXPECT_EQ(VerzeProgramu(), QStringLiteral("1.7.0"));

    struct Port {
        const char* text;
        qint32 port;
    };
    // Text that is no number falls back to 25, and blanks around a number are ignored. A comma is
    // the decimal sign and the value is rounded, so "465,5" gives 466. A number too large for 32
    // bits gives 0, while -1 passes through unchanged, so a caller can still meet a port outside
    // the valid range.
    for (const Port& p : {Port{"", 25}, Port{"25a", 25}, Port{"587", 587}, Port{" 2525 ", 2525}, Port{"465,5", 466},
                          Port{"99999999999", 0}, Port{"-1", -1}})
        EXPECT_EQ(PortPosty(QString::fromLatin1(p.text)), p.port) << p.text;
}

// The settings dialog's test mail goes with the values in its boxes, not the stored ones.
TEST_F(MailSendersTest, AMailCanGoWithServerValuesOtherThanTheSettings)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SmtpMail::setCaFile(server.caFile());
    // The stored host is one the test server does not answer to. If the send fell back to the
    // settings, no mail would arrive below.
    Konfigurace(16) = QStringLiteral("smtp.jinde.example");
    MailServer boxes;
    boxes.host = QStringLiteral("127.0.0.1");
    boxes.from = QStringLiteral("jana@kucharka.example");
    boxes.fromName = QStringLiteral("Zkouška");
    // The port goes through PortPosty because a box holds text, and so follows the same rules for
    // blanks and bad numbers as the stored one.
    boxes.port = PortPosty(QString::number(server.port()));
    boxes.login = true;
    boxes.user = QStringLiteral("kuchar");
    boxes.password = QStringLiteral("Tajne-Heslo-42");
    MailMessage message;
    message.to = boxes.from;
    message.subject = QStringLiteral("Zkusebni zprava");
    SmtpMail mail;
    Events events(mail);
    EXPECT_TRUE(OdeslaniPosty(mail, boxes, message)) << events.log.join(QLatin1Char('|')).toStdString();
    const QList<ReceivedMail> mails = server.messages(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.first().rcptTos, QStringList{QStringLiteral("jana@kucharka.example")});
    EXPECT_TRUE(mails.first().attachments.isEmpty());
}

TEST_F(MailSendersTest, ReportTextsAndPlaceholders)
{
    // Date, version and a rule come first, then the user's text without its accents: "Při tisku"
    // arrives as "Pri tisku".
    EXPECT_EQ(TextZpravyChybyNamety(QStringLiteral("Při tisku se objevilo okénko s chybou."), kFifthOfMarch),
              QStringLiteral("5.3.2004\r\nverze: 1.7.0\r\n--------------------\r\nPri tisku se objevilo okenko s chybou."));
    EXPECT_EQ(PopisekTypu(true), TextLokalizace(QStringLiteral("CN004")) + QLatin1Char(':'));
    EXPECT_EQ(PopisekTypu(false), TextLokalizace(QStringLiteral("CN005")) + QLatin1Char(':'));
    EXPECT_NE(ZastupnyText(true), ZastupnyText(false));
    // An empty box counts as a placeholder too, and so does the placeholder of either type,
    // whichever is chosen at the moment. The comparison is exact: one added blank makes it the
    // user's own text.
    EXPECT_TRUE(JeZastupnyText(QString()));
    EXPECT_TRUE(JeZastupnyText(ZastupnyText(true)));
    EXPECT_TRUE(JeZastupnyText(ZastupnyText(false)));
    EXPECT_FALSE(JeZastupnyText(ZastupnyText(true) + QLatin1Char(' ')));

    // True stands for an error report and false for an idea. Only the subject is compared for the
    // second, since that is where the type has to show.
    const MailMessage error = ZpravaChybyNamety(true, QStringLiteral("x"), kFifthOfMarch);
    EXPECT_EQ(error.to, QStringLiteral("redakce@morvelina.example"));
    EXPECT_EQ(error.subject, QStringLiteral("Chyba v programu Morvelina"));
    EXPECT_EQ(error.attachment, path(QStringLiteral("sysinfo.txt")));
    EXPECT_EQ(ZpravaChybyNamety(false, QStringLiteral("x"), kFifthOfMarch).subject,
              QStringLiteral("Namet k programu Morvelina"));
}

TEST_F(MailSendersTest, ReportGoesToTheMakerWithSysinfoAndLeavesNoFileBehind)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SetMailSettings(server);
    SmtpMail mail;
    Events events(mail);
    // What the window sends when the box still shows the placeholder.
    EXPECT_TRUE(OdeslaniChybyNamety(mail, false, ZastupnyText(false), kFifthOfMarch))
        << events.log.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(events.outcomes(), 1);
    // The system information is needed only as an attachment, so the file has to be gone once the
    // send has returned.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("sysinfo.txt"))));

    const QList<ReceivedMail> mails = server.messages(1);
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail& m = mails.first();
    EXPECT_EQ(m.rcptTos, QStringList{QStringLiteral("redakce@morvelina.example")});
    EXPECT_EQ(m.headers.value(QStringLiteral("subject")), QStringList{QStringLiteral("Namet k programu Morvelina")});
    // The body is compared with the same function that builds it, so this checks the way through
    // the mail and back. The wording itself is pinned in ReportTextsAndPlaceholders.
    EXPECT_EQ(m.body, TextZpravyChybyNamety(ZastupnyText(false), kFifthOfMarch));
    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.attachments.first().fileName, QStringLiteral("sysinfo.txt"));
    EXPECT_TRUE(m.attachments.first().data.startsWith("Operating System: "))
        << m.attachments.first().data.left(80).constData();
    EXPECT_TRUE(m.attachments.first().data.endsWith("\r\n"));
    // The attachment describes the user's system and goes to someone else, so the mail password
    // from the settings must not be in it.
    EXPECT_FALSE(m.attachments.first().data.contains("Tajne-Heslo-42"));
}

TEST_F(MailSendersTest, FailedReportExplainsAndLeavesNoFileBehind)
{
    Konfigurace(16) = QStringLiteral("127.0.0.1");
    Konfigurace(17) = QStringLiteral("jana@kucharka.example");
    // Nothing listens on this port, so the connection itself fails and neither login nor message
    // is reached. Indexes 27 to 30 are the port, the login flag, the user and the password.
    Konfigurace(27) = QString::number(FreeLocalPort());
    Konfigurace(28) = QStringLiteral("True");
    Konfigurace(29) = QStringLiteral("kuchar");
    Konfigurace(30) = QStringLiteral("Tajne-Heslo-42");
    SmtpMail mail;
    Events events(mail);
    EXPECT_FALSE(OdeslaniChybyNamety(mail, true, QStringLiteral("Padá to."), kFifthOfMarch));
    events.expectFailure(TextLokalizace(QStringLiteral("SM021")), QStringLiteral("Tajne-Heslo-42"));
    // The file has to be removed on the failing path as well, or a report that never left would
    // leave the system information on the disk.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("sysinfo.txt"))));
}

// Sets up four recipes that differ in whether they are to be sent, and a package file that stands
// in for the exported recipes. A send should pick R1 and R2, skip R3 as already sent and R4 as not
// the user's own.
class OwnRecipesTest : public MailSendersTest {
protected:
    void SetUp() override
    {
        MailSendersTest::SetUp();
        // The counts below are exact, so recipes from elsewhere must not add to them.
        ExecOrFail(QStringLiteral("DELETE FROM Recepty"));
        SeedRecipes({Recipe(QStringLiteral("R1"), QStringLiteral("Moje bábovka"), 1, 60, 1, 2, false, false, false, 0),
                     Recipe(QStringLiteral("R2"), QStringLiteral("Můj guláš"), 1, 90, 1, 2, false, false, false, 0),
                     Recipe(QStringLiteral("R3"), QStringLiteral("Odeslaný"), 1, 10, 1, 2, false, false, false, 0),
                     Recipe(QStringLiteral("R4"), QStringLiteral("Z internetu"), 1, 10, 1, 2, false, false, false, 0,
                            QString(), QString(), 1)});
        ExecOrFail(QStringLiteral("UPDATE Recepty SET Odeslano = 1 WHERE ID = 'R3'"));
        // R4 is unsent like R1 and R2. When it is left out of the count, that is due to its origin
        // and not to this flag.
        ExecOrFail(QStringLiteral("UPDATE Recepty SET Odeslano = 0 WHERE ID <> 'R3'"));
        QDir().mkpath(path(QStringLiteral("TmpZip")));
        // The content starts like a ZIP file and ends with CR LF, dot, CR LF, the sequence that
        // closes a message in SMTP. The attachment arrives whole only if those bytes are encoded
        // on the way.
        m_package = QByteArray("PK\x03\x04", 4) + QByteArray(5000, '\x7f') + QByteArray("\r\n.\r\n", 5);
        ASSERT_TRUE(WriteBytes(CestaBalickuVlastnichReceptu(), m_package));
    }
    // Asks for each recipe in a fixed order, so the result can be compared as a list. The flag is
    // compared as the text "True", the form VariantText gives a set boolean.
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
    // Kept so that a test can compare the received attachment byte for byte, and write the file
    // again after a send has deleted it.
    QByteArray m_package;
};

TEST_F(OwnRecipesTest, PackageGoesToTheMakerAndRecipesAreMarkedSentAfterwards)
{
    EXPECT_EQ(PocetNeodeslanychReceptu(), 2);
    EXPECT_EQ(CestaBalickuVlastnichReceptu(), path(QStringLiteral("TmpZip/ReceptMail.mvf")));
    EXPECT_EQ(TextZpravyVlastnichReceptu(kFifthOfMarch), QStringLiteral("Datum odeslani: 5.3.2004\r\nVerze: 1.7.0"));

    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SetMailSettings(server);
    SmtpMail mail;
    Events events(mail);
    QStringList sentWhenTold;
    // The lambda runs while the mail reports its success, inside the call to
    // OdeslaniVlastnichReceptu, and notes which recipes are marked at that moment. The list read
    // after the call shows what was marked later.
    QObject::connect(&mail, &SmtpMail::SendSuccesful, &mail, [&] { sentWhenTold = sentIds(); });
    EXPECT_TRUE(OdeslaniVlastnichReceptu(mail, CestaBalickuVlastnichReceptu(), kFifthOfMarch))
        << events.log.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sentWhenTold, QStringList{QStringLiteral("R3")}) << "nothing is marked before the outcome";
    // R1 and R2 have joined R3. R4 stays unmarked, although it was never sent either.
    EXPECT_EQ(sentIds(), (QStringList{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")}));
    EXPECT_EQ(PocetNeodeslanychReceptu(), 0);
    EXPECT_FALSE(QFile::exists(CestaBalickuVlastnichReceptu()));

    const QList<ReceivedMail> mails = server.messages(1);
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail& m = mails.first();
    EXPECT_EQ(m.rcptTos, QStringList{QStringLiteral("redakce@morvelina.example")});
    EXPECT_EQ(m.headers.value(QStringLiteral("subject")), QStringList{QStringLiteral("Zaslany recept MVF")});
    EXPECT_EQ(m.body, QStringLiteral("Datum odeslani: 5.3.2004\r\nVerze: 1.7.0"));
    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.attachments.first().fileName, QStringLiteral("ReceptMail.mvf"));
    EXPECT_EQ(m.attachments.first().data, m_package);
}

TEST_F(OwnRecipesTest, NothingIsMarkedSentWhenTheSendFails)
{
    struct Case {
        const char* name;
        bool serverUp;
        bool packageThere;
        const char* key;
    };
    // The wrong password is set in all three rounds but is reported only in the first. An
    // unreachable server ends the send before any login, and a missing package is reported ahead
    // of the password.
    for (const Case& c : {Case{"wrong password", true, true, "SM023"}, Case{"server down", false, true, "SM021"},
                          Case{"no package", true, false, "SM018"}}) {
        SCOPED_TRACE(c.name);
        SmtpServer server;
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        SetMailSettings(server, true, QStringLiteral("Spatne-Heslo-1"));
        // This has to come after SetMailSettings, which enters the port of the running server. The
        // server stays up, so its message count can still be checked.
        if (!c.serverUp)
            Konfigurace(27) = QString::number(FreeLocalPort());
        // Each failed send deletes the package, as checked below, so every round has to put it in
        // place or make sure it is gone.
        if (c.packageThere)
            ASSERT_TRUE(WriteBytes(CestaBalickuVlastnichReceptu(), m_package));
        else
            QFile::remove(CestaBalickuVlastnichReceptu());
        SmtpMail mail;
        Events events(mail);
        EXPECT_FALSE(OdeslaniVlastnichReceptu(mail, CestaBalickuVlastnichReceptu(), kFifthOfMarch));
        events.expectFailure(TextLokalizace(QLatin1String(c.key)), QStringLiteral("Spatne-Heslo-1"));
        // R3 was marked in SetUp. A failed send must add nothing, or R1 and R2 would drop out of
        // the unsent recipes without having reached the maker.
        EXPECT_EQ(sentIds(), QStringList{QStringLiteral("R3")});
        EXPECT_FALSE(QFile::exists(CestaBalickuVlastnichReceptu()));
        EXPECT_EQ(server.messageCount(), 0);
    }
}

TEST_F(MailSendersTest, RecipeInputsAreCheckedInOrder)
{
    struct Case {
        const char* komu;
        const char* kopie;
        const char* skryta;
        int format;
        PoleReceptu expected;
    };
    const Case cases[] = {
        {"eva@example.org", "", "", kFormatBalicek, PoleReceptu::Zadne},
        {"eva@example.org;petr", "", "", kFormatRtf, PoleReceptu::Zadne},
        {"", "", "", kFormatRtf, PoleReceptu::Komu},
        {"eva", "x@example.org", "", kFormatRtf, PoleReceptu::Komu},
        {"eva@example.org", "kopie", "", -1, PoleReceptu::Kopie},
        {"eva@example.org", "", "skryta", -1, PoleReceptu::Skryta},
        {"eva@example.org", "a@example.org", "b@example.org", -1, PoleReceptu::Format},
        {"eva@example.org", "", "", 2, PoleReceptu::Format},
    };
    for (const Case& c : cases) {
        const VstupReceptu v{QString::fromUtf8(c.komu), QString::fromUtf8(c.kopie), QString::fromUtf8(c.skryta), c.format};
        EXPECT_EQ(KontrolaAdresy(v), c.expected) << c.komu << "|" << c.kopie << "|" << c.skryta << "|" << c.format;
    }
    EXPECT_EQ(TextChybyAdresy(PoleReceptu::Kopie), TextLokalizace(QStringLiteral("11410")) + QStringLiteral(" '")
                                                       + TextLokalizace(QStringLiteral("OR002")) + QStringLiteral("'."));
    for (const PoleReceptu p : {PoleReceptu::Komu, PoleReceptu::Kopie, PoleReceptu::Skryta, PoleReceptu::Format})
        EXPECT_FALSE(TextChybyAdresy(p).contains(QLatin1String("''"))) << "every input has its name";
    EXPECT_EQ(TitulekChybyAdresy(), TextLokalizace(QStringLiteral("OR001")));
}

TEST_F(MailSendersTest, TheFormatIsRemembered)
{
    struct Case {
        const char* stored;
        int format;
    };
    // The stored text is read as a number with a decimal comma and rounded, a half going to the
    // even neighbour: "1,4" gives 1 and "0,5" gives 0. "1,6" becomes 2, which is no format, so it
    // gives -1 like words and an empty value do.
    for (const Case& c : {Case{"0", 0}, Case{"1", 1}, Case{"1,4", 1}, Case{"0,5", 0}, Case{"1,6", -1}, Case{"2", -1},
                          Case{"-1", -1}, Case{"RTF", -1}, Case{"", -1}}) {
        // The value is written straight into the table because UlozeniFormatu refuses a format
        // such as -1, and these cases need bad values in place.
        ExecOrFail(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + LiteralSQL(QString::fromUtf8(c.stored))
                   + QStringLiteral(" WHERE NameN = 'FormatSendRec'"));
        EXPECT_EQ(NacteniFormatu(), c.format) << c.stored;
    }
    EXPECT_TRUE(UlozeniFormatu(kFormatRtf));
    EXPECT_EQ(NacteniNastaveni(QStringLiteral("FormatSendRec")), QStringLiteral("1"));
    // A refused format must leave the remembered one untouched, hence the second look at the
    // stored 1.
    EXPECT_FALSE(UlozeniFormatu(-1));
    EXPECT_EQ(NacteniNastaveni(QStringLiteral("FormatSendRec")), QStringLiteral("1"));
    // The argument is a list of recipe numbers with commas between them. An empty list has to
    // count as 0, though splitting an empty text would give one piece.
    EXPECT_EQ(PocetReceptu(QString()), 0);
    EXPECT_EQ(PocetReceptu(QStringLiteral("17")), 1);
    EXPECT_EQ(PocetReceptu(QStringLiteral("17,4,9")), 3);
}

TEST_F(MailSendersTest, RecipesGoToEveryRecipientAndTheAttachmentIsDeleted)
{
    EXPECT_EQ(NazevPrilohyReceptu(kFormatBalicek, kFifthOfMarch),
              TextLokalizace(QStringLiteral("OR011")) + QStringLiteral("_5.3.2004.mvf"));
    const QString rtfPath = CestaPrilohyReceptu(kFormatRtf, kFifthOfMarch);
    EXPECT_EQ(rtfPath,
              path(QStringLiteral("TmpSend/")) + TextLokalizace(QStringLiteral("OR011")) + QStringLiteral("_5.3.2004.rtf"));
    // The folder has to exist once the path has been asked for, because the caller writes the
    // attachment there next.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("TmpSend"))).isDir());
    // The accented letters are RTF escapes for code page 1250, so the file itself is plain ASCII.
    // Its line break at the end must come back unchanged too.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250 {\\b Gul\\'e1\\'9a}\\par}\r\n";
    ASSERT_TRUE(WriteBytes(rtfPath, rtf));

    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SetMailSettings(server);
    // Mixed case and the blank after the semicolon are deliberate: the addresses are expected
    // trimmed and in lower case, both in the envelope and in the headers.
    const VstupReceptu vstup{QStringLiteral("Eva@Example.ORG; petr@example.net"), QStringLiteral("TETA@example.com"),
                             QStringLiteral("Skryty@Example.com"), kFormatRtf};
    ASSERT_EQ(KontrolaAdresy(vstup), PoleReceptu::Zadne);
    const MailMessage message = ZpravaReceptu(vstup, QStringLiteral("Recepty na víkend"),
                                              QStringLiteral("Ahoj,\r\nposílám slíbené recepty."), rtfPath);
    SmtpMail mail;
    Events events(mail);
    EXPECT_TRUE(OdeslaniReceptu(mail, message)) << events.log.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFile::exists(rtfPath));

    const QList<ReceivedMail> mails = server.messages(1);
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail& m = mails.first();
    // The envelope lists the recipients in the order To, Cc, Bcc, the hidden one included, since
    // the server delivers by this list and not by the headers.
    EXPECT_EQ(m.rcptTos, (QStringList{QStringLiteral("eva@example.org"), QStringLiteral("petr@example.net"),
                                      QStringLiteral("teta@example.com"), QStringLiteral("skryty@example.com")}));
    EXPECT_EQ(m.headers.value(QStringLiteral("to")), QStringList{QStringLiteral("eva@example.org, petr@example.net")});
    EXPECT_EQ(m.headers.value(QStringLiteral("cc")), QStringList{QStringLiteral("teta@example.com")});
    EXPECT_FALSE(m.headers.contains(QStringLiteral("bcc")));
    EXPECT_FALSE(m.raw.toLower().contains("skryty@example.com"));
    EXPECT_EQ(m.headers.value(QStringLiteral("subject")), QStringList{QStringLiteral("Recepty na vikend")});
    // Accents are removed from the user's text and from the closing line alike. A blank line and
    // 43 hyphens separate the two, and the web address has lost the slash it has in the
    // configuration.
    EXPECT_EQ(m.body, QStringLiteral("Ahoj,\r\nposilam slibene recepty.\r\n\r\n") + QString(43, QLatin1Char('-'))
                          + QStringLiteral("\r\n") + OdstraneniDiakritiky(TextLokalizace(QStringLiteral("OR012")))
                          + QStringLiteral(" - https://recepty.morvelina.example"));
    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.attachments.first().fileName, QFileInfo(rtfPath).fileName());
    EXPECT_EQ(m.attachments.first().data, rtf);
}

TEST_F(MailSendersTest, AnEmptyQueueSendsNothingAndSaysWhy)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SetMailSettings(server);
    // The export writes no file for an empty queue.
    const VstupReceptu vstup{QStringLiteral("eva@example.org"), QString(), QString(), kFormatBalicek};
    SmtpMail mail;
    Events events(mail);
    // CestaPrilohyReceptu gives a path but writes no file, so the message names an attachment that
    // does not exist. The send has to fail with the same text as a missing package, SM018.
    EXPECT_FALSE(OdeslaniReceptu(mail, ZpravaReceptu(vstup, QStringLiteral("x"), QStringLiteral("y"),
                                                     CestaPrilohyReceptu(kFormatBalicek, kFifthOfMarch))));
    events.expectFailure(TextLokalizace(QStringLiteral("SM018")), QStringLiteral("Tajne-Heslo-42"));
    // The last entry of the log has to name the missing file, so the user learns what could not be
    // attached.
    EXPECT_TRUE(events.log.last().contains(NazevPrilohyReceptu(kFormatBalicek, kFifthOfMarch)));
    // A missing attachment must stop the whole mail; sending the text without the recipes would
    // look like a success.
    EXPECT_EQ(server.messageCount(), 0);
}

}
