// Sending picked recipes by e-mail, from the main window's export menu and the grid's context
// menu, to a real SMTP server: as a package and as RTF to To, Cc and Bcc; the input checks; the
// remembered format; failures.
#include "OnlineWindowFixture.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "core/TextEncoding.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "formats/ExchangeDataFile.h"
#include "mainwindow/FMain.h"
#include "mainwindow/RecipeGridModel.h"
#include "online/FSendRecept.h"
#include "online/RecipesMail.h"
#include "toolkit/QuorixButton.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Adds the steps the tests share: open marks recipes in the grid and triggers a menu command, fill
// sets the inputs, and send clicks and lets the outcome play out. The window is a single shared
// instance, so its state carries over between calls until it is unloaded.
class FSendReceptTest : public OnlineWindowFixture {
protected:
    // Grid rows count from 1 and column 2 is compared with the id, so 0 is free to mean that the
    // recipe is not in the grid.
    int rowOf(const QString& id) const
    {
        for (int r = 1; r <= w->grid()->rows(); ++r)
            if (w->grid()->text(r, 2) == id)
                return r;
        return 0;
    }
    // Marks the recipes in the grid and runs a menu command that opens the window.
    FSendRecept* open(const QStringList& marked, const QString& command = QStringLiteral("MExport11"))
    {
        // Marks left by an earlier call would otherwise be added to the new choice. With an empty
        // list nothing stays marked, and the command works from the selected row.
        w->OdznacitVse();
        for (const QString& id : marked)
            w->OznacitRadek(rowOf(id));
        QAction* action = w->menuAction(command);
        // Triggering a disabled QAction does nothing, which would only show up later as a missing
        // window. ADD_FAILURE is used because the ASSERT macros need a function that returns void.
        if (!action || !action->isEnabled()) {
            ADD_FAILURE() << command.toStdString() << " is missing or disabled";
            return nullptr;
        }
        action->trigger();
        QApplication::processEvents();
        // A window that unloaded itself while opening is reported as null, so callers check the
        // pointer before using it.
        return FSendRecept::exists() ? FSendRecept::instance() : nullptr;
    }
    // The format is the index in the combo box; -1 leaves nothing chosen.
    static void fill(FSendRecept* f, const QString& komu, const QString& kopie, const QString& skryty, int format)
    {
        f->FTKomu()->setText(komu);
        f->FTKopie()->setText(kopie);
        f->FTSkryty()->setText(skryty);
        f->FTFormat()->setCurrentIndex(format);
    }
    // Clicks send and lets the window's unload after the outcome happen.
    static void send(FSendRecept* f)
    {
        // A finished or failed send unloads the window, so after that the tests ask
        // FSendRecept::exists() and leave f alone. After a rejected input the window stays and f
        // can be used again.
        QTest::mouseClick(f->FBOdeslat(), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Counts plain files only. The list is also empty when TmpSend does not exist or is itself a
    // file, as in the pass where the export fails.
    QStringList sendFiles() const { return QDir(path(QStringLiteral("TmpSend"))).entryList(QDir::Files); }
};

TEST_F(FSendReceptTest, TheMenuOpensTheWindowWithTheCountAndTheRememberedFormat)
{
    // The stored value has to be in place before the window opens, because it decides the initial
    // choice: '1' must come out as index 1, the second of the two formats.
    ExecOrFail(QStringLiteral("UPDATE Nastaveni SET ValueN = '1' WHERE NameN = 'FormatSendRec'"));
    // Both settings are filled so that the window stays open; with 16 empty it reports an error
    // and unloads.
    Konfigurace(16) = QStringLiteral("smtp.example.org");
    Konfigurace(17) = QStringLiteral("jana@kucharka.example");
    FSendRecept* f = open({QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R4")});
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(f->windowTitle(), TextLokalizace(QStringLiteral("OR000")));
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("Label1"))->text(), TextLokalizace(QStringLiteral("OR001")) + ":");
    EXPECT_EQ(f->findChild<QGroupBox*>(QStringLiteral("Frame1"))->title(), TextLokalizace(QStringLiteral("OR006")));
    EXPECT_EQ(f->FBOdeslat()->Caption(), TextLokalizace(QStringLiteral("91441")));
    ASSERT_EQ(f->FTFormat()->count(), 2);
    EXPECT_EQ(f->FTFormat()->itemText(0), TextLokalizace(QStringLiteral("OR009")));
    EXPECT_EQ(f->FTFormat()->itemText(1), TextLokalizace(QStringLiteral("OR010")));
    EXPECT_EQ(f->FTFormat()->currentIndex(), 1);
    EXPECT_EQ(f->FTPocet()->text(), QStringLiteral("3"));
    EXPECT_FALSE(f->FProgres()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->FTKomu());

    // The close button hides; typed values and format stay for the next showing, which counts anew.
    f->FTKomu()->setText(QStringLiteral("eva@example.org"));
    f->FTFormat()->setCurrentIndex(0);
    QTest::mouseClick(f->FBClose(), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    // No recipe is marked for the next opening, so the selected row alone forms the queue: the
    // count drops from 3 to 1 and VybraneID() holds just R3.
    w->selectRow(rowOf(QStringLiteral("R3")));
    f = open({}, QStringLiteral("MPopEmail"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FTKomu()->text(), QStringLiteral("eva@example.org"));
    EXPECT_EQ(f->FTPocet()->text(), QStringLiteral("1"));
    EXPECT_EQ(VybraneID(), QStringLiteral("R3"));

    // Unloading stores the chosen format; the next window offers it.
    FSendRecept::unload();
    // The index 0 chosen before the window was hidden is what gets stored, replacing the '1' set
    // at the start.
    EXPECT_EQ(NacteniNastaveni(QStringLiteral("FormatSendRec")), QStringLiteral("0"));
    f = open({QStringLiteral("R1")});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FTFormat()->currentIndex(), 0);
    // Unlike hiding, unloading drops the typed address; only the format survives, through the
    // settings.
    EXPECT_TRUE(f->FTKomu()->text().isEmpty());
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << shown().join('\n').toStdString();
}

TEST_F(FSendReceptTest, MissingMailSettingsUnloadTheWindow)
{
    // One missing setting is enough: 17 stays filled and the window must still refuse to open.
    Konfigurace(16).clear();
    Konfigurace(17) = QStringLiteral("jana@kucharka.example");
    // The returned pointer is ignored because null is the expected result; the message box and
    // exists() are checked instead.
    open({QStringLiteral("R1")});
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace(QStringLiteral("11411")) + QStringLiteral(".\r\n")
                                                    + TextLokalizace(QStringLiteral("11412")) + QStringLiteral("."));
    EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace(QStringLiteral("OR000")));
    EXPECT_EQ(Dialogs::messages().first().style, int(Msg::Critical));
    EXPECT_FALSE(FSendRecept::exists());
}

TEST_F(FSendReceptTest, TheAddressesAreCheckedBeforeAnythingIsWritten)
{
    Konfigurace(16) = QStringLiteral("smtp.example.org");
    Konfigurace(17) = QStringLiteral("jana@kucharka.example");
    FSendRecept* f = open({QStringLiteral("R1")});
    ASSERT_TRUE(f);
    struct Case {
        const char* komu;
        const char* kopie;
        const char* skryty;
        int format;
        const char* key; // the failing input's label
        const char* control;
    };
    // The second row has a valid copy address, yet the main one without an @ is reported. In the
    // last row petr has no @ either, but the single complaint expected is about the format, where
    // -1 means nothing is chosen.
    const Case cases[] = {
        {"", "", "", 0, "OR001", "FTKomu"},
        {"eva", "teta@example.com", "", 0, "OR001", "FTKomu"},
        {"eva@example.org", "teta", "", 0, "OR002", "FTKopie"},
        {"eva@example.org", "", "skryty", 0, "OR003", "FTSkryty"},
        {"eva@example.org;petr", "", "", -1, "OR007", "FTFormat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.komu);
        // The shown messages accumulate, so they are cleared to let the check for exactly one hold
        // in this pass. The window itself is reused, and fill overwrites all four inputs.
        Dialogs::clear();
        fill(f, QString::fromLatin1(c.komu), QString::fromLatin1(c.kopie), QString::fromLatin1(c.skryty), c.format);
        send(f);
        ASSERT_EQ(Dialogs::messages().size(), 1);
        // The text quotes the label of the failing input, so the third row must name the label
        // OR002 and put the focus in FTKopie.
        EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace(QStringLiteral("11410")) + QStringLiteral(" '")
                                                        + TextLokalizace(QLatin1String(c.key)) + QStringLiteral("'."));
        EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace(QStringLiteral("OR001")));
        EXPECT_EQ(QApplication::focusWidget(), f->findChild<QWidget*>(QLatin1String(c.control)));
        EXPECT_TRUE(f->isVisible());
        // The user must be able to correct the input and send again from the same window.
        EXPECT_TRUE(f->FBOdeslat()->isEnabled());
    }
    EXPECT_TRUE(sendFiles().isEmpty()) << "nothing was written";
}

TEST_F(FSendReceptTest, RecipesGoAsAPackageAndAsRtfToEveryRecipient)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SetMailSettings(server);
    // The attachment and the .mvd entry inside the package share this base name; only the
    // extension differs.
    const QString attachmentBase = TextLokalizace(QStringLiteral("OR011")) + QStringLiteral("_5.3.2004");
    struct Case {
        int format;
        const char* extension;
    };
    // The server keeps its mails across both passes, so n is the running total: 1 after the
    // package, 2 after the RTF. The newest mail is the last one.
    int n = 0;
    for (const Case& c : {Case{kFormatBalicek, ".mvf"}, Case{kFormatRtf, ".rtf"}}) {
        SCOPED_TRACE(c.extension);
        Dialogs::clear();
        // Marked as R2 then R1 on purpose: the queue must still come out as R1,R2.
        FSendRecept* f = open({QStringLiteral("R2"), QStringLiteral("R1")});
        ASSERT_TRUE(f);
        // Mixed case and the space after the semicolon test the clean-up: the addresses must
        // arrive in lower case, and the two main ones joined by a comma and a space.
        fill(f, QStringLiteral("Eva@Example.ORG; petr@example.net"), QStringLiteral("TETA@example.com"),
             QStringLiteral("Skryty@Example.com"), c.format);
        f->FTPredmet()->setText(QStringLiteral("Recepty na víkend"));
        f->FTText()->setFocus();
        TypeText(f->FTText(), QStringLiteral("Ahoj,\nposílám slíbené recepty."));
        send(f);
        EXPECT_FALSE(FSendRecept::exists()) << "the outcome unloads the window";
        // The format is stored as part of the outcome, so it must equal the one used in this pass.
        EXPECT_EQ(NacteniNastaveni(QStringLiteral("FormatSendRec")), QString::number(c.format));
        ASSERT_EQ(Dialogs::messages().size(), 1) << shown().join('\n').toStdString();
        EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace(QStringLiteral("11419")) + QStringLiteral("."));
        EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace(QStringLiteral("OR000")));
        EXPECT_EQ(Dialogs::messages().first().style, int(Msg::Information));
        EXPECT_TRUE(sendFiles().isEmpty()) << "the attachment is deleted";

        const QList<ReceivedMail> mails = server.messages(++n);
        ASSERT_EQ(mails.size(), n);
        const ReceivedMail& m = mails.last();
        // These are the envelope recipients, in the order To, Cc, Bcc. The hidden one may appear
        // here but nowhere in the message itself.
        EXPECT_EQ(m.rcptTos, (QStringList{QStringLiteral("eva@example.org"), QStringLiteral("petr@example.net"),
                                          QStringLiteral("teta@example.com"), QStringLiteral("skryty@example.com")}));
        EXPECT_EQ(m.headers.value("to"), QStringList{QStringLiteral("eva@example.org, petr@example.net")});
        EXPECT_EQ(m.headers.value("cc"), QStringList{QStringLiteral("teta@example.com")});
        EXPECT_FALSE(m.headers.contains("bcc"));
        // The raw mail is lowered first so that the address would also be found in the spelling
        // typed above.
        EXPECT_FALSE(m.raw.toLower().contains("skryty@example.com"));
        // Diacritics are removed before sending, so víkend becomes vikend; the body is treated the
        // same way.
        EXPECT_EQ(m.headers.value("subject"), QStringList{QStringLiteral("Recepty na vikend")});
        // The typed line break arrives as CRLF, then come a blank line, 43 hyphens and the
        // signature line.
        EXPECT_EQ(m.body, QStringLiteral("Ahoj,\r\nposilam slibene recepty.\r\n\r\n") + QString(43, QLatin1Char('-'))
                              + QStringLiteral("\r\n") + OdstraneniDiakritiky(TextLokalizace(QStringLiteral("OR012")))
                              + QStringLiteral(" - https://recepty.morvelina.example"));
        ASSERT_EQ(m.attachments.size(), 1);
        EXPECT_EQ(m.attachments.first().fileName, attachmentBase + QLatin1String(c.extension));
        const QByteArray data = m.attachments.first().data;
        if (c.format == kFormatBalicek) {
            EXPECT_TRUE(data.startsWith("MV")) << "an exchange package carries its mark";
            const QMap<QString, QByteArray> entries = ZipEntries(data);
            // QMap returns its keys sorted, so this says nothing about the order inside the
            // archive. Only R1 contributes a picture.
            EXPECT_EQ(entries.keys(), (QStringList{QStringLiteral("R1.jpg"), attachmentBase + QStringLiteral(".mvd")}));
            EXPECT_EQ(entries.value(QStringLiteral("R1.jpg")), m_picture);
            const DatovySoubor file = RozborMVD(
                TextEncoding::decode(entries.value(attachmentBase + QStringLiteral(".mvd"))));
            // Stops the test here if the count is wrong, before records 0 and 1 are read.
            ASSERT_EQ(file.pocetZaznamu(), 2);
            // In the order of the queue, which follows the grid.
            EXPECT_EQ(VybraneID(), QStringLiteral("R1,R2"));
            EXPECT_EQ(file.hodnota(0, QStringLiteral("Nazev")), QStringLiteral("Moje bábovka"));
            EXPECT_EQ(file.hodnota(1, QStringLiteral("Nazev")), QStringLiteral("Můj guláš"));
        } else {
            EXPECT_TRUE(data.startsWith("{\\rtf1")) << data.left(20).constData();
            // RTF writes the accented letters as hexadecimal Windows-1250 bytes: f9 is ů, e1 is á
            // and 9a is š, which gives "Můj guláš", the name of R2.
            EXPECT_TRUE(data.contains("M\\'f9j gul\\'e1\\'9a")) << data.constData();
        }
    }
}

TEST_F(FSendReceptTest, NothingGoesWithoutRecipesOrWhenTheSendFails)
{
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    struct Case {
        const char* name;
        bool emptyQueue;
        bool exportFails;
        bool serverUp;
        const char* key; // the explanation begins with it
    };
    // The three rows fail at successive stages: no recipes to send, no attachment file, no
    // connection. The key names the explanation expected for that stage.
    const Case cases[] = {
        {"empty queue", true, false, true, "OR013"},
        {"attachment not written", false, true, true, "OR014"},
        {"server down", false, false, false, "SM021"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs::clear();
        SetMailSettings(server);
        // Must follow SetMailSettings, which is called in every pass, or the port would be
        // overwritten. The test server keeps running; the program is merely pointed at a port
        // where nothing listens.
        if (!c.serverUp)
            Konfigurace(27) = QString::number(FreeLocalPort());
        // A file where the attachment's folder should be: the export cannot write.
        QDir().rmdir(path(QStringLiteral("TmpSend")));
        // The rmdir above removes an empty folder and this removes a plain file, so the blocking
        // file left by the second pass is gone before the third.
        QFile::remove(path(QStringLiteral("TmpSend")));
        if (c.exportFails) {
            ASSERT_TRUE(WriteBytes(path(QStringLiteral("TmpSend")), "x"));
        }
        // Opening fills the queue with R1, so the queue can only be emptied afterwards.
        FSendRecept* f = open({QStringLiteral("R1")});
        ASSERT_TRUE(f);
        if (c.emptyQueue)
            VybraneID().clear(); // the grid became empty after the window counted
        fill(f, QStringLiteral("eva@example.org"), QString(), QString(), kFormatBalicek);
        send(f);
        EXPECT_FALSE(FSendRecept::exists());
        ASSERT_EQ(Dialogs::messages().size(), 1) << shown().join('\n').toStdString();
        const Dialogs::Shown box = Dialogs::messages().first();
        EXPECT_EQ(box.style, int(Msg::Critical));
        EXPECT_EQ(box.title, TextLokalizace(QStringLiteral("OR000")));
        // Only the beginning is compared: the general sentence, a colon and line break, then the
        // explanation. Whatever follows is left open.
        EXPECT_TRUE(box.text.startsWith(TextLokalizace(QStringLiteral("11413")) + QStringLiteral(":\r\n")
                                        + TextLokalizace(QLatin1String(c.key))))
            << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(QStringLiteral("Tajne-Heslo-42")));
        EXPECT_TRUE(sendFiles().isEmpty());
        // The server is shared by all passes, so a mail that slipped out in an earlier one would
        // still be counted here.
        EXPECT_EQ(server.messageCount(), 0);
    }
}

}
