// The error and idea report window, opened from the main window's Help menu, sending to a real
// SMTP server: the report with sysinfo.txt arrives whole; failures are told and leave nothing behind.
#include "OnlineWindowFixture.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "mainwindow/FMain.h"
#include "online/FChybyNamety.h"
#include "online/MailSending.h"
#include "online/ReportMail.h"
#include "toolkit/QuorixButton.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The placeholder is real text in the box, shown in grey. The tests therefore tell it from typed
// text by colour as well as by content.
class FChybyNametyTest : public OnlineWindowFixture {
protected:
    static QColor textColour(const QPlainTextEdit* box) { return box->palette().color(QPalette::Active, QPalette::Text); }
    static QColor greyText() { return QApplication::palette().color(QPalette::PlaceholderText); }
    // The system information is written to this file for the attachment; the tests check that it
    // is gone after a success and after a failure.
    QString sysinfo() const { return path(QStringLiteral("sysinfo.txt")); }
};

TEST_F(FChybyNametyTest, TheWindowIsLocalisedAndTheTypeDrivesLabelAndPlaceholder)
{
    // A server and a sender address are filled in so that the window opens for writing. With the
    // address empty it would offer the mail settings and hide again.
    Konfigurace(16) = QStringLiteral("smtp.example.org");
    Konfigurace(17) = QStringLiteral("jana@kucharka.example");
    const bool ran = runMenu(QStringLiteral("MChybyNamety"), QStringLiteral("FChybyNamety"), [&](QWidget* window) {
        auto* f = static_cast<FChybyNamety*>(window);
        EXPECT_EQ(f->windowTitle(), TextLokalizace(QStringLiteral("CN000")));
        EXPECT_EQ(f->FTChyba()->text(), TextLokalizace(QStringLiteral("CN008")));
        EXPECT_EQ(f->FTNamet()->text(), TextLokalizace(QStringLiteral("CN003")));
        EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("Label1"))->text(), TextLokalizace(QStringLiteral("CN001")) + ":");
        EXPECT_EQ(f->FBOdeslat()->Caption(), TextLokalizace(QStringLiteral("91441")));
        EXPECT_EQ(f->FBClose()->Caption(), TextLokalizace(QStringLiteral("91412")));
        EXPECT_TRUE(f->FTChyba()->isChecked());
        EXPECT_FALSE(f->FProgres()->isVisible());
        EXPECT_TRUE(f->FInfo()->text().isEmpty());
        EXPECT_EQ(f->label2()->text(), TextLokalizace(QStringLiteral("CN004")) + ":");
        EXPECT_EQ(f->FTText()->toPlainText(), TextLokalizace(QStringLiteral("CN006")));
        EXPECT_EQ(textColour(f->FTText()), greyText());
        EXPECT_NE(QApplication::focusWidget(), f->FTText()) << "the placeholder stays until the user goes to the text";

        // A placeholder swaps with the type and stays grey.
        QTest::mouseClick(f->FTNamet(), Qt::LeftButton);
        EXPECT_EQ(f->label2()->text(), TextLokalizace(QStringLiteral("CN005")) + ":");
        EXPECT_EQ(f->FTText()->toPlainText(), TextLokalizace(QStringLiteral("CN007")));
        EXPECT_EQ(textColour(f->FTText()), greyText());

        // Going to the box clears the placeholder; typed text stays when the type changes.
        f->FTText()->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(f->FTText()->toPlainText().isEmpty());
        EXPECT_NE(textColour(f->FTText()), greyText());
        TypeText(f->FTText(), QStringLiteral("Chtělo by to tmavý vzhled."));
        // Changing the type swaps the label, but it may replace the text just while that is still
        // the placeholder.
        QTest::mouseClick(f->FTChyba(), Qt::LeftButton);
        EXPECT_EQ(f->label2()->text(), TextLokalizace(QStringLiteral("CN004")) + ":");
        EXPECT_EQ(f->FTText()->toPlainText(), QStringLiteral("Chtělo by to tmavý vzhled."));

        // The close button hides: the window stays loaded with its type and text.
        QTest::mouseClick(f->FBClose(), Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    });
    // Without this stop, a window that failed to open would lead to confusing failures in the
    // second half.
    ASSERT_TRUE(ran);
    ASSERT_TRUE(FChybyNamety::exists());
    // The second opening shows the window that the close button hid, so type and text must be as
    // they were left.
    EXPECT_TRUE(runMenu(QStringLiteral("MChybyNamety"), QStringLiteral("FChybyNamety"), [](QWidget* window) {
        auto* f = static_cast<FChybyNamety*>(window);
        EXPECT_TRUE(f->FTChyba()->isChecked());
        EXPECT_EQ(f->FTText()->toPlainText(), QStringLiteral("Chtělo by to tmavý vzhled."));
        // The title-bar close box unloads the window.
        f->close();
    }));
    EXPECT_FALSE(FChybyNamety::exists());
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << shown().join('\n').toStdString();
}

TEST_F(FChybyNametyTest, MissingMailSettingsOfferTheMailPageOfTheSettings)
{
    QStringList opened;
    // Stands in for the settings window and records the page it was asked to open.
    Okna::registrovat(QStringLiteral("FSetings"), [&](const QString& page) { opened << page; });
    Konfigurace(16) = QStringLiteral("smtp.example.org");
    // The server address is present, so the empty sender address alone must be enough to bring up
    // the offer.
    Konfigurace(17).clear();
    for (const int answer : {Msg::No, Msg::Yes}) {
        SCOPED_TRACE(answer);
        Dialogs::clear();
        opened.clear();
        // The question comes up inside trigger(), so its answer has to be waiting beforehand.
        Dialogs::setNextAnswer(answer);
        // The window shows, asks and hides again by itself: the modal showing ends without the test.
        ASSERT_TRUE(w->menuAction(QStringLiteral("MChybyNamety"))->isEnabled());
        w->menuAction(QStringLiteral("MChybyNamety"))->trigger();
        // Stops before first() is called on an empty list.
        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(Dialogs::messages().first().text, TextNabidkyNastaveniPosty());
        EXPECT_TRUE(Dialogs::messages().first().text.startsWith(TextLokalizace(QStringLiteral("11411"))));
        EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace(QStringLiteral("CN000")));
        EXPECT_EQ(Dialogs::messages().first().style, int(Msg::YesNo | Msg::Question));
        ASSERT_TRUE(FChybyNamety::exists());
        // The window has hidden itself without being unloaded; the second round starts from it.
        EXPECT_FALSE(FChybyNamety::instance()->isVisible());
        // Yes opens the settings at their mail page; No only closes.
        EXPECT_EQ(opened, answer == Msg::Yes ? QStringList{QStringLiteral("8")} : QStringList());
    }
    // The registered opener refers to the local list, so it must be gone before the list is.
    Okna::odregistrovat(QStringLiteral("FSetings"));
}

TEST_F(FChybyNametyTest, AnIdeaArrivesWholeWithSysinfoAndTheWindowStartsAfreshAfterwards)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SetMailSettings(server);
    // Accented letters and a line break are used because both are changed on the way into the
    // mail.
    const QString typed = QStringLiteral("Při tisku by se hodilo\nvolit velikost písma.");
    // Stays false if the callback stops before the window's state was read, which the check after
    // the showing then reports.
    bool sendingState = false;
    EXPECT_TRUE(runMenu(QStringLiteral("MChybyNamety"), QStringLiteral("FChybyNamety"), [&](QWidget* window) {
        auto* f = static_cast<FChybyNamety*>(window);
        QTest::mouseClick(f->FTNamet(), Qt::LeftButton);
        f->FTText()->setFocus(Qt::MouseFocusReason);
        TypeText(f->FTText(), typed);
        QTest::mouseClick(f->FBOdeslat(), Qt::LeftButton);
        // The outcome came before the click returned; the window unloads once its showing ends.
        ASSERT_TRUE(f->poSendMail());
        // The controls stay locked after a success because the window is about to unload.
        // isVisibleTo() asks relative to the window, so the answer does not depend on the window
        // itself being on screen.
        sendingState = f->FProgres()->isVisibleTo(f) && !f->FBOdeslat()->isEnabled() && !f->FBClose()->isEnabled()
                       && !f->FTText()->isEnabled() && !f->FTChyba()->isEnabled();
        EXPECT_EQ(f->FProgres()->value(), 100);
        EXPECT_EQ(f->FInfo()->text(), TextLokalizace(QStringLiteral("SM003")));
        EXPECT_TRUE(f->unloadRequested());
    }));
    EXPECT_TRUE(sendingState);
    EXPECT_FALSE(FChybyNamety::exists());
    // The attached file is temporary and must not remain beside the user's data after sending.
    EXPECT_FALSE(QFile::exists(sysinfo()));
    ASSERT_EQ(Dialogs::messages().size(), 1) << shown().join('\n').toStdString();
    EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace(QStringLiteral("11414")) + ".");
    EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace(QStringLiteral("CN000")));
    EXPECT_EQ(Dialogs::messages().first().style, int(Msg::Information));

    const QList<ReceivedMail> mails = server.messages(1);
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail& m = mails.first();
    EXPECT_TRUE(m.tls);
    EXPECT_EQ(m.login, QStringLiteral("kuchar"));
    // The envelope holds the bare address, while the From header further down also carries the
    // display name.
    EXPECT_EQ(m.mailFrom, QStringLiteral("jana@kucharka.example"));
    EXPECT_EQ(m.rcptTos, QStringList{QStringLiteral("redakce@morvelina.example")});
    EXPECT_EQ(m.headers.value("subject"), QStringList{QStringLiteral("Namet k programu Morvelina")});
    EXPECT_EQ(m.headers.value("to"), QStringList{QStringLiteral("redakce@morvelina.example")});
    EXPECT_EQ(m.headers.value("from"), QStringList{QStringLiteral("Jana Nováková <jana@kucharka.example>")});
    // The body starts with the day without leading zeros, the program version and a dashed line.
    // The user's text follows with its diacritics removed, so "Při" becomes "Pri", and its line
    // break becomes CRLF.
    EXPECT_EQ(m.body, QStringLiteral("5.3.2004\r\nverze: 1.7.0\r\n--------------------\r\n"
                                     "Pri tisku by se hodilo\r\nvolit velikost pisma."));
    EXPECT_TRUE(m.defects.isEmpty()) << m.defects.join(',').toStdString();
    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.attachments.first().fileName, QStringLiteral("sysinfo.txt"));
    const QByteArray info = m.attachments.first().data;
    EXPECT_TRUE(info.startsWith("Operating System: ")) << info.left(60).constData();
    EXPECT_TRUE(info.contains("\r\nRegional Locale\r\n"));
    EXPECT_TRUE(info.endsWith("\r\n"));
    // The mail password must appear neither in the system information nor anywhere in the message.
    // The attachment is searched by itself because an encoded one would hide the text in the raw
    // mail.
    EXPECT_FALSE(info.contains("Tajne-Heslo-42"));
    EXPECT_FALSE(m.raw.contains("Tajne-Heslo-42"));

    // The next report starts from an empty window of type error.
    EXPECT_TRUE(runMenu(QStringLiteral("MChybyNamety"), QStringLiteral("FChybyNamety"), [](QWidget* window) {
        auto* f = static_cast<FChybyNamety*>(window);
        EXPECT_TRUE(f->FTChyba()->isChecked());
        EXPECT_EQ(f->FTText()->toPlainText(), ZastupnyText(true));
        EXPECT_TRUE(f->FBOdeslat()->isEnabled());
        EXPECT_FALSE(f->FProgres()->isVisible());
        // Hiding ends the showing, so runMenu() can return.
        f->hide();
    }));
}

// The box never had the focus: the placeholder of the type goes as the user's text.
TEST_F(FChybyNametyTest, APlaceholderSentAsItStands)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SetMailSettings(server);
    EXPECT_TRUE(runMenu(QStringLiteral("MChybyNamety"), QStringLiteral("FChybyNamety"), [](QWidget* window) {
        // The click goes straight to the send button; focusing the text box first would clear the
        // placeholder.
        QTest::mouseClick(static_cast<FChybyNamety*>(window)->FBOdeslat(), Qt::LeftButton);
    }));
    const QList<ReceivedMail> mails = server.messages(1);
    ASSERT_EQ(mails.size(), 1);
    // Type error is the default choice, and it gives another subject than an idea does.
    EXPECT_EQ(mails.first().headers.value("subject"), QStringList{QStringLiteral("Chyba v programu Morvelina")});
    // The expected body is built by the program's own function from the error placeholder and the
    // tests' fixed day, so this checks which text was taken and not the layout.
    EXPECT_EQ(mails.first().body, TextZpravyChybyNamety(ZastupnyText(true), kToday));
}

TEST_F(FChybyNametyTest, FailuresAreExplainedAndLeaveNothingBehind)
{
    struct Case {
        const char* name;
        SmtpServer::Tls tls;
        const char* password; // what the settings hold
        bool up;
        bool silent;
        // Key of the reason expected at the start of the error box; each failure has its own.
        const char* key;
    };
    // The cases cover four stages: no connection, a refused login, a server without encryption
    // although a login is set, and a connection that gets no answer.
    const Case cases[] = {
        {"server down", SmtpServer::Tls::StartTls, "Tajne-Heslo-42", false, false, "SM021"},
        {"wrong password", SmtpServer::Tls::StartTls, "Spatne-Heslo-9", true, false, "SM023"},
        {"no STARTTLS while login is on", SmtpServer::Tls::None, "Tajne-Heslo-42", true, false, "SM024"},
        {"timeout", SmtpServer::Tls::StartTls, "Tajne-Heslo-42", true, true, "SM022"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs::clear();
        SmtpServer server;
        // The server runs in every case, even when the settings lead elsewhere, so that its
        // message count can be checked at the end.
        ASSERT_TRUE(server.start({c.tls, SmtpServer::Login::Required})) << server.error().toStdString();
        // Declared outside the condition so that the silent server lives until the sending has
        // given up.
        SilentServer hanging;
        SetMailSettings(server, true, QString::fromLatin1(c.password));
        // The down case is made by pointing the port setting at a free port, where nothing is
        // expected to listen.
        if (!c.up)
            Konfigurace(27) = QString::number(FreeLocalPort());
        if (c.silent) {
            ASSERT_TRUE(hanging.start());
            Konfigurace(27) = QString::number(hanging.port());
            // Two seconds instead of the usual limit keep the timeout case short.
            SmtpMail::setTimeout(2);
        }
        EXPECT_TRUE(runMenu(QStringLiteral("MChybyNamety"), QStringLiteral("FChybyNamety"), [](QWidget* window) {
            auto* f = static_cast<FChybyNamety*>(window);
            f->FTText()->setFocus(Qt::MouseFocusReason);
            TypeText(f->FTText(), QStringLiteral("Program spadl."));
            QTest::mouseClick(f->FBOdeslat(), Qt::LeftButton);
        }));
        // The timeout is a setting shared by the whole program, so it is put back before the
        // checks, where an assertion could end the test early.
        SmtpMail::setTimeout(20);
        // A failed sending unloads the window just as a successful one does.
        EXPECT_FALSE(FChybyNamety::exists());
        EXPECT_FALSE(QFile::exists(sysinfo()));
        ASSERT_EQ(Dialogs::messages().size(), 1) << shown().join('\n').toStdString();
        const Dialogs::Shown box = Dialogs::messages().first();
        EXPECT_EQ(box.style, int(Msg::Critical));
        EXPECT_EQ(box.title, TextLokalizace(QStringLiteral("CN000")));
        const QString head = TextLokalizace(QStringLiteral("11413")) + QStringLiteral(":\r\n");
        const QString tail = QStringLiteral("\r\n") + TextLokalizace(QStringLiteral("11415")) + QStringLiteral(".");
        // Beginning and end are compared separately, which leaves room for further details between
        // the reason and the closing sentence.
        EXPECT_TRUE(box.text.startsWith(head + TextLokalizace(QLatin1String(c.key)))) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(tail)) << box.text.toStdString();
        // The error text may carry details of the failure, but not the password used.
        EXPECT_FALSE(box.text.contains(QLatin1String(c.password)));
        EXPECT_EQ(server.messageCount(), 0);
        if (c.tls == SmtpServer::Tls::None) {
            // The password never left the program.
            EXPECT_TRUE(server.loginAttempts().isEmpty());
            EXPECT_FALSE(server.received().contains(c.password));
        }
    }
}

}
