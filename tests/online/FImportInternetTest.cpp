// Recipes from the internet, run from the real main window against a local web site and a
// local mail server: the user's own recipes go out first, the published packages are listed,
// the chosen ones downloaded and stored; bad lists and packages change nothing.
#include "NetTestSupport.h"
#include "OnlineWindowFixture.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "mainwindow/FMain.h"
#include "mainwindow/SlidingPanels.h"
#include "online/FImportInternet.h"
#include "online/NetExchange.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// The same bytes are packed into a package and later compared with the stored file, which shows
// that a picture comes through download and unpacking unchanged.
const QByteArray kObrazek = ObrazekJpeg(2000, 'q');

// Sets up a local site, three packages and a database that already knows one of them, then lets
// the tests walk the wizard by its real buttons. wizard() opens it from the menu and hands it to
// the steps; click() moves it on; offered(), checked(), buttons() and ticks() turn what it shows
// into values that compare in one line. snapshot() is taken before and after a run that must
// change nothing.
class FImportInternetTest : public OnlineWindowFixture {
protected:
    // The base fixture comes first, as the statements below need its database. The server must be
    // running before its address is handed on.
    void SetUp() override
    {
        OnlineWindowFixture::SetUp();
        ASSERT_TRUE(m_web.start());
        pointWebAt(m_web.baseUrl());
        // The test machine may have no default route.
        FImportInternet::setOnlineTest([] { return true; });
        VypnoutVolbyUlozeni();
        // This package counts as stored before, so the list step must leave it out even when the
        // site offers it.
        ExecOrFail(QStringLiteral("INSERT INTO NetRecept (NameR,DatumR) VALUES ('20040101_stary.mvf','1.1.2004')"));
        // The recipe from the internet came with the download before.
        ExecOrFail(QStringLiteral("UPDATE Recepty SET AktualNet = 1 WHERE ID = 'R4'"));

        // Field 11 of a record is the picture's file name. Only P1 gets one, so that recipes with
        // and without a picture go through the same package.
        QStringList p1 = ZaznamBalicku(QStringLiteral("P1"), QStringLiteral("Česnečka"));
        p1[11] = QStringLiteral("P1.jpg");
        m_polevky = BalicekMVF(QStringLiteral("20040315_polevky"),
                               {p1, ZaznamBalicku(QStringLiteral("P2"), QStringLiteral("Kulajda"))},
                               {{QStringLiteral("P1.jpg"), kObrazek}});
        m_moucniky = BalicekMVF(QStringLiteral("20040320_moucniky"),
                                {ZaznamBalicku(QStringLiteral("M1"), QStringLiteral("Bábovka"), QStringLiteral("51"))});
        m_stary = BalicekMVF(QStringLiteral("20040101_stary"),
                             {ZaznamBalicku(QStringLiteral("S1"), QStringLiteral("Starý"))});
        // An empty package would make later tests fail, or refuse it, for the wrong reason, so the
        // builder's results are checked here.
        ASSERT_FALSE(m_polevky.isEmpty());
        ASSERT_FALSE(m_moucniky.isEmpty());
        ASSERT_FALSE(m_stary.isEmpty());
        Dialogs::clear();
    }
    // The online hook is static, and one test installs one that refers to its own local variable,
    // so it must not stay behind for the next test.
    void TearDown() override
    {
        FImportInternet::unload();
        FImportInternet::setOnlineTest(nullptr);
        OnlineWindowFixture::TearDown();
    }

    // The wizard looks for packages in this folder of the site, beside the list that publishList()
    // puts there.
    void publish(const QString& soubor, const QByteArray& bajty)
    {
        ASSERT_TRUE(m_web.put(QStringLiteral("aktrecepty/") + soubor, bajty));
    }
    void publishList(const QList<QByteArray>& radky)
    {
        ASSERT_TRUE(m_web.put(QStringLiteral("aktrecepty/recepty.dat"), TextSeznamu(radky)));
    }
    // Nothing of the user's own is left to send, and the mail settings are filled.
    void nothingToSend()
    {
        // R4 is marked as well, so the send step finds nothing and needs no mail server.
        ExecOrFail(QStringLiteral("UPDATE Recepty SET Odeslano = 1"));
        // Both settings must still be filled, because the wizard refuses to start when either is
        // empty. The address is not contacted, as nothing is sent.
        Konfigurace(16) = QStringLiteral("127.0.0.1");
        Konfigurace(17) = QStringLiteral("jana@kucharka.example");
    }
    // Runs the wizard from the main window's menu.
    bool wizard(const std::function<void(FImportInternet*)>& steps)
    {
        // The steps run while the modal window is open and have to end by closing it, otherwise
        // the menu call cannot come back. The cast relies on the class name asked for here.
        return runMenu(QStringLiteral("MImport11"), QStringLiteral("FImportInternet"),
                       [&](QWidget* window) { steps(static_cast<FImportInternet*>(window)); });
    }
    // A click on a disabled button has no effect and gives no error, so the test would carry on at
    // the wrong step; hence the check first. The object name in the message tells which button it
    // was.
    static void click(QuorixButton* b)
    {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static QStringList offered(FImportInternet* f)
    {
        QStringList l;
        for (int i = 0; i < f->FF2Recepty()->count(); ++i)
            l << f->FF2Recepty()->item(i)->text();
        return l;
    }
    static QList<bool> checked(FImportInternet* f)
    {
        QList<bool> l;
        for (int i = 0; i < f->FF2Recepty()->count(); ++i)
            l << (f->FF2Recepty()->item(i)->checkState() == Qt::Checked);
        return l;
    }
    // Gives one character for each of Back, Next and Close, with a dash for a disabled one: -DC is
    // the introduction, where there is no way back, and --C is the end, where closing is all that
    // is left.
    static QString buttons(FImportInternet* f)
    {
        QString s;
        s += f->FBZpet()->isEnabled() ? QLatin1Char('Z') : QLatin1Char('-');
        s += f->FBDalsi()->isEnabled() ? QLatin1Char('D') : QLatin1Char('-');
        s += f->FBClose()->isEnabled() ? QLatin1Char('C') : QLatin1Char('-');
        return s;
    }
    // isVisible() is also false when a parent is hidden, so this gives a true picture only while
    // the wizard is on screen.
    static QList<bool> ticks(FImportInternet* f)
    {
        QList<bool> l;
        for (int i = 0; i < 4; ++i)
            l << f->findChild<QLabel*>(QStringLiteral("Fajfka%1").arg(i))->isVisible();
        return l;
    }
    // Recipes, records of imported packages and pictures: what a bad package must leave alone.
    QStringList snapshot() const
    {
        // The queries are ordered and QDir lists by name, so two snapshots differ only when the
        // content does.
        QStringList s = RadkyDotazu(QStringLiteral("SELECT ID,Nazev,AktualNet,Puvod,Odeslano FROM Recepty ORDER BY ID"));
        s << RadkyDotazu(QStringLiteral("SELECT NameR,DatumR FROM NetRecept ORDER BY NameR"));
        s << QDir(path(QStringLiteral("Pictures"))).entryList(QDir::Files);
        return s;
    }

    HttpServer m_web;
    QByteArray m_polevky, m_moucniky, m_stary;
};
}

// Follows one full run through window, mail server, site and database, then a second run to show
// that what was sent and stored is not sent or offered again.
TEST_F(FImportInternetTest, OwnRecipesGoOutThenTwoChosenPackagesAreStoredAndListedInTheTree)
{
    SmtpServer smtp;
    ASSERT_TRUE(smtp.start()) << smtp.error().toStdString();
    SetMailSettings(smtp);
    publish(QStringLiteral("20040315_polevky.mvf"), m_polevky);
    publish(QStringLiteral("20040320_moucniky.mvf"), m_moucniky);
    publish(QStringLiteral("20040101_stary.mvf"), m_stary);
    // Four lines go out and two should be offered: the one with ../ in its name is dropped, the
    // one recorded in NetRecept is dropped, and the one without a title stays.
    publishList({RadekSeznamu(QStringLiteral("Polévky"), m_polevky, QStringLiteral("20040315_polevky.mvf")),
                 RadekSeznamu(QStringLiteral("Zlý"), m_stary, QStringLiteral("../20040101_stary.mvf")),
                 RadekSeznamu(QStringLiteral("Staré"), m_stary, QStringLiteral("20040101_stary.mvf")),
                 RadekSeznamu(QString(), m_moucniky, QStringLiteral("20040320_moucniky.mvf"))});

    const bool ran = wizard([&](FImportInternet* f) {
        // The introduction says first that the own recipes go to the maker.
        EXPECT_EQ(f->krok(), 0);
        EXPECT_EQ(f->windowTitle(), T("II000"));
        EXPECT_EQ(f->FNadpis()->text(), T("II001"));
        // QPlainTextEdit gives its text back with bare line feeds, so the expected text goes
        // through Lf() before the comparison.
        EXPECT_EQ(f->FTUvodInfo()->toPlainText(), Lf(UvodniTextNet()));
        EXPECT_TRUE(f->FTUvodInfo()->toPlainText().contains(T("II006")));
        EXPECT_TRUE(f->FTUvodInfo()->isReadOnly());
        EXPECT_TRUE(f->ramec(0)->isVisible());
        EXPECT_EQ(buttons(f), QStringLiteral("-DC"));
        EXPECT_EQ(ticks(f), (QList<bool>{false, false, false, false}));

        click(f->FBDalsi());
        EXPECT_EQ(f->krok(), 1);
        EXPECT_EQ(f->FNadpis()->text(), T("II002"));
        EXPECT_TRUE(f->ramec(1)->isVisible());
        EXPECT_EQ(f->FF1Info()->text(), T("II009") + QLatin1Char('.'));
        EXPECT_EQ(f->obrazekOdeslani(), QStringLiteral("Fajfka"));
        EXPECT_EQ(buttons(f), QStringLiteral("ZDC"));
        // The first tick appears when step 0 is left behind; step 1 gets its own when the list is
        // reached.
        EXPECT_EQ(ticks(f), (QList<bool>{true, false, false, false}));

        click(f->FBDalsi());
        EXPECT_EQ(f->krok(), 2);
        EXPECT_EQ(f->FNadpis()->text(), T("II003"));
        // The date comes from the front of the file name, 20040315 giving 15.03.2004. The title
        // follows after a dash, and with an empty title the date stands alone.
        EXPECT_EQ(offered(f), (QStringList{QStringLiteral("15.03.2004 - Polévky"), QStringLiteral("20.03.2004")}));
        EXPECT_EQ(checked(f), (QList<bool>{true, true}));
        EXPECT_EQ(f->FF2Info()->text(), QString());
        EXPECT_FALSE(f->findChild<QFrame*>(QStringLiteral("FFF2Progres"))->isVisible());
        EXPECT_EQ(buttons(f), QStringLiteral("ZDC"));
        for (const char* name : {"FF2BOznacVse", "FF2BOdznacVse"})
            EXPECT_TRUE(f->findChild<QPushButton*>(QLatin1String(name))->isEnabled()) << name;
        // None, all, and one by the keyboard off and on again.
        f->findChild<QPushButton*>(QStringLiteral("FF2BOdznacVse"))->click();
        EXPECT_EQ(checked(f), (QList<bool>{false, false}));
        f->findChild<QPushButton*>(QStringLiteral("FF2BOznacVse"))->click();
        EXPECT_EQ(checked(f), (QList<bool>{true, true}));
        // The space key acts on the current row, so row 1 has to be made current first.
        f->FF2Recepty()->setCurrentRow(1);
        QTest::keyClick(f->FF2Recepty(), Qt::Key_Space);
        EXPECT_EQ(checked(f), (QList<bool>{true, false}));
        QTest::keyClick(f->FF2Recepty(), Qt::Key_Space);
        EXPECT_EQ(checked(f), (QList<bool>{true, true}));

        // What the labels and bars say while the step works.
        QStringList prubeh;
        const std::pair<const char*, const char*> pruhy[] = {{"FF3Progres2", "FF3Info2"}, {"FF3Progres", "FF3Info"}};
        for (const auto& [pruh, popisek] : pruhy) {
            auto* bar = f->findChild<QProgressBar*>(QLatin1String(pruh));
            auto* label = f->findChild<QLabel*>(QLatin1String(popisek));
            ASSERT_TRUE(bar && label);
            // The label is read at the moment the bar moves, so an entry is right only if the
            // wizard sets the label before the value. Values of 0 are passed over, as they mean a
            // reset and no progress. With f as the context the connection ends together with the
            // window.
            QObject::connect(bar, &QProgressBar::valueChanged, f, [&prubeh, bar, label](int value) {
                if (value > 0)
                    prubeh << QStringLiteral("%1 %2 %3/%4")
                                  .arg(bar->objectName(), label->text())
                                  .arg(value)
                                  .arg(bar->maximum());
            });
        }
        click(f->FBDalsi());
        // FF3Progres2 counts packages, so the second of two reads 2/2. FF3Progres counts the
        // recipes within one package: 2/2 for the two in polevky, 1/1 for the single one in
        // moucniky.
        EXPECT_TRUE(prubeh.contains(QStringLiteral("FF3Progres2 20040320_moucniky.mvf 2/2")))
            << prubeh.join('\n').toStdString();
        EXPECT_TRUE(prubeh.contains(QStringLiteral("FF3Progres 20040315_polevky.mvd 2/2")))
            << prubeh.join('\n').toStdString();
        EXPECT_TRUE(prubeh.contains(QStringLiteral("FF3Progres 20040320_moucniky.mvd 1/1")))
            << prubeh.join('\n').toStdString();
        for (const char* popisek : {"FF3Info2", "FF3Info"})
            EXPECT_EQ(f->findChild<QLabel*>(QLatin1String(popisek))->text(), QString()) << popisek;
        EXPECT_EQ(f->krok(), 3);
        EXPECT_EQ(f->FNadpis()->text(), T("II004"));
        // The last step has two frames: 3 is shown during the download and 4 takes its place with
        // the result, so the frame number here is not the step number.
        EXPECT_TRUE(f->ramec(4)->isVisible());
        EXPECT_FALSE(f->ramec(3)->isVisible());
        // The total of 3 is P1 and P2 from the first package and M1 from the second.
        EXPECT_EQ(f->FEndInfo()->text(), Lf(T("IM025") + QStringLiteral(".\r\n") + T("IM026") + QStringLiteral(": 3.")));
        EXPECT_EQ(f->obrazekKonce(), QStringLiteral("Fajfka"));
        EXPECT_EQ(ticks(f), (QList<bool>{true, true, true, true}));
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(f->findChild<QFrame*>(QStringLiteral("Shape%1").arg(i))->autoFillBackground()) << i;
        EXPECT_EQ(buttons(f), QStringLiteral("--C"));
        click(f->FBClose());
    });
    ASSERT_TRUE(ran);
    // Closing destroys the window, so the next opening starts again from the introduction with
    // nothing carried over.
    EXPECT_FALSE(FImportInternet::exists());
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << shown().join('\n').toStdString();

    // The own recipes went to the maker and count as sent.
    const QList<ReceivedMail> mails = smtp.messages(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.first().headers.value("subject"), QStringList{QStringLiteral("Zaslany recept MVF")});
    // The recipe that came from the internet never goes back.
    EXPECT_EQ(RadkyDotazu(QStringLiteral("SELECT ID FROM Recepty WHERE Odeslano=0 ORDER BY ID")),
              QStringList{QStringLiteral("R4")});

    // The recipe's date is stored as a day number. Casting it to a whole number gives text that
    // matches the column, without a decimal part.
    const QString den = QString::number(static_cast<qint64>(Region::dayNumber(kToday)));
    // AktualNet marks the last download only. R4 carried the mark from SetUp() and must have lost
    // it, or it would be a fourth row here.
    EXPECT_EQ(RadkyDotazu(QStringLiteral("SELECT ID,Nazev,Kategorie,Puvod,Odeslano,Datum,Obrazek FROM Recepty "
                                         "WHERE AktualNet=1 ORDER BY ID")),
              (QStringList{QStringLiteral("M1|Bábovka|51|1|1|%1|NULL").arg(den),
                           QStringLiteral("P1|Česnečka|2|1|1|%1|P1.jpg").arg(den),
                           QStringLiteral("P2|Kulajda|2|1|1|%1|NULL").arg(den)}));
    // The old record keeps its date, and the two new ones carry the day of this run.
    EXPECT_EQ(RadkyDotazu(QStringLiteral("SELECT NameR,DatumR FROM NetRecept ORDER BY NameR")),
              (QStringList{QStringLiteral("20040101_stary.mvf|1.1.2004"), QStringLiteral("20040315_polevky.mvf|5.3.2004"),
                           QStringLiteral("20040320_moucniky.mvf|5.3.2004")}));
    EXPECT_EQ(ReadBytes(path(QStringLiteral("Pictures/P1.jpg"))), kObrazek);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("20040101_stary.mvf"))));
    // Neither line that named this package led to a request, the one with ../ no more than the one
    // already recorded.
    EXPECT_EQ(m_web.requests(QStringLiteral("aktrecepty/20040101_stary.mvf"), 0), 0);

    // The tree's node of the last download lists them, and only them.
    w->KlikUzlu(7);
    QStringList ids;
    // Grid rows count from 1 and column 2 holds the ID. The IDs are sorted afterwards, so the
    // order of the rows does not matter to this check.
    for (int r = 1; r <= w->grid()->rows(); ++r)
        ids << w->grid()->text(r, 2);
    ids.sort();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("M1"), QStringLiteral("P1"), QStringLiteral("P2")}));

    // A second run has nothing to send and offers nothing new; Back returns to the introduction.
    EXPECT_TRUE(wizard([&](FImportInternet* f) {
        EXPECT_EQ(f->krok(), 0);
        click(f->FBDalsi());
        EXPECT_EQ(f->FF1Info()->text(), T("II011") + QLatin1Char('.'));
        EXPECT_EQ(f->obrazekOdeslani(), QStringLiteral("Fajfka"));
        click(f->FBDalsi());
        EXPECT_EQ(f->krok(), 2);
        // Both packages are now in NetRecept, so the same list yields no rows, and Next is
        // disabled.
        EXPECT_EQ(f->FF2Recepty()->count(), 0);
        EXPECT_EQ(buttons(f), QStringLiteral("Z-C"));
        for (const char* name : {"FF2BOznacVse", "FF2BOdznacVse"})
            EXPECT_FALSE(f->findChild<QPushButton*>(QLatin1String(name))->isEnabled()) << name;
        click(f->FBZpet());
        // Back leads from the list straight to the introduction, past the send step, so going on
        // again runs the send step once more.
        EXPECT_EQ(f->krok(), 0);
        EXPECT_TRUE(f->ramec(0)->isVisible());
        EXPECT_EQ(buttons(f), QStringLiteral("-DC"));
        click(f->FBClose());
    }));
    // The count is still that of the first run, so the second sent no mail.
    EXPECT_EQ(smtp.messageCount(), 1);
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << shown().join('\n').toStdString();
}

// Each bad list or package through the window: the message or result line that tells it, and
// the recipes, the records and the pictures as they were.
TEST_F(FImportInternetTest, BadListsAndPackagesStoreNothing)
{
    nothingToSend();
    // The last argument raises the data version to 2. The package is sound otherwise, so the
    // version alone can be the reason for refusing it.
    const QByteArray novejsi = BalicekMVF(QStringLiteral("20040401_novejsi"),
                                          {ZaznamBalicku(QStringLiteral("V1"), QStringLiteral("Z budoucnosti"))}, {}, 2);
    // Its list line states the shortened size, so the size check passes and the damage has to be
    // found in the archive itself.
    const QByteArray zkraceny = m_moucniky.left(m_moucniky.size() / 2);
    const QString spatny = QStringLiteral("20040402_spatny.mvf");
    // listInfo decides the path: a null pointer means that the list is accepted and the download
    // is tried, an empty string means an empty list without a message, and a key means an empty
    // list with that message.
    struct Case {
        const char* name;
        QByteArray list;      // recepty.dat as the site serves it
        QByteArray published; // the package the site serves
        const char* listInfo; // what the list step says, when it stops there
        const char* endLine;  // the key of the result line that names the package
    };
    // Writes the raw title;size;file line by hand, so that the size and the name can be made to
    // disagree with the package.
    const auto line = [&](qint64 size, const QString& file) {
        return TextSeznamu({QStringLiteral("Špatný;%1;%2\r\n").arg(size).arg(file).toUtf8()});
    };
    const Case cases[] = {
        {"web page instead of the list",
         "<!DOCTYPE html>\r\n<html><body>Nenalezeno</body></html>\r\n",
         {},
         "AK030",
         nullptr},
        {"wrong size", line(m_moucniky.size() + 5, spatny), m_moucniky, nullptr, "NX002"},
        {"truncated package", line(zkraceny.size(), spatny), zkraceny, nullptr, "NX003"},
        {"hostile file name", line(m_moucniky.size(), QStringLiteral("../") + spatny), m_moucniky, "", nullptr},
        {"newer version", line(novejsi.size(), spatny), novejsi, nullptr, "IM035"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs::clear();
        ASSERT_TRUE(m_web.put(QStringLiteral("aktrecepty/recepty.dat"), c.list));
        if (!c.published.isEmpty()) {
            publish(spatny, c.published);
            ASSERT_TRUE(m_web.put(spatny, c.published)); // beside the folder, where "../" leads
        }
        const QStringList pred = snapshot();
        EXPECT_TRUE(wizard([&](FImportInternet* f) {
            click(f->FBDalsi());
            click(f->FBDalsi());
            // A failed ASSERT here leaves the lambda and not the test, so the checks after the
            // wizard still run.
            ASSERT_EQ(f->krok(), 2);
            if (c.listInfo) {
                EXPECT_EQ(f->FF2Recepty()->count(), 0);
                EXPECT_EQ(buttons(f), QStringLiteral("Z-C"));
                if (*c.listInfo) {
                    EXPECT_EQ(f->FF2Info()->text(), T(c.listInfo));
                    EXPECT_EQ(shown(), QStringList{T("II000") + QStringLiteral("|16|") + T(c.listInfo) + QLatin1Char('.')});
                } else {
                    EXPECT_EQ(f->FF2Info()->text(), QString());
                    EXPECT_TRUE(Dialogs::messages().isEmpty()) << shown().join('\n').toStdString();
                }
                click(f->FBClose());
                return;
            }
            ASSERT_EQ(offered(f), QStringList{QStringLiteral("02.04.2004 - Špatný")});
            click(f->FBDalsi());
            const QString text = f->FEndInfo()->text();
            EXPECT_TRUE(text.startsWith(T("IM027") + QStringLiteral(".\n"))) << text.toStdString();
            // The reason stands on a line of its own after the heading and is followed by a colon,
            // which is why a line feed is expected before the key's text.
            EXPECT_TRUE(text.contains(QStringLiteral("\n") + T(c.endLine) + QStringLiteral(": "))) << text.toStdString();
            EXPECT_EQ(f->obrazekKonce(), QStringLiteral("Krizek"));
            // The first three steps count as done even so; the missing fourth tick is what shows
            // the failure.
            EXPECT_EQ(ticks(f), (QList<bool>{true, true, true, false}));
            click(f->FBClose());
        }));
        EXPECT_EQ(snapshot(), pred);
        EXPECT_FALSE(QFile::exists(path(spatny)));
        // A file of the wrong size must not stay in the work folder either. The check is made for
        // this case alone.
        if (QByteArray(c.name) == "wrong size") {
            EXPECT_FALSE(QFile::exists(CestaTmpNetMVF() + QLatin1Char('/') + spatny));
        }
    }
    // The hostile name was never asked for.
    EXPECT_EQ(m_web.requests(spatny, 0), 0);
}

// The site is asked only over https; plain http only on the loopback address (127.x.x.x, ::1,
// localhost), which is what the tests above use. The IPv4-mapped form of 127.0.0.1 leads to the
// same local server, yet is none of those names, so plain http to it must never go out.
TEST_F(FImportInternetTest, APlainHttpSiteIsNeverAsked)
{
    nothingToSend();
    // A valid list is published, so if the site were asked, a row would appear; the empty list
    // below therefore proves the refusal.
    publishList({RadekSeznamu(QStringLiteral("Polévky"), m_polevky, QStringLiteral("20040315_polevky.mvf"))});
    QString base = m_web.baseUrl();
    base.replace(QStringLiteral("//127.0.0.1:"), QStringLiteral("//[::ffff:127.0.0.1]:"));
    // If the replacement found nothing, the address would still be the permitted loopback one and
    // the test would check the wrong thing.
    ASSERT_NE(base, m_web.baseUrl());
    pointWebAt(base);
    EXPECT_TRUE(wizard([&](FImportInternet* f) {
        click(f->FBDalsi());
        click(f->FBDalsi());
        EXPECT_EQ(f->FF2Recepty()->count(), 0);
        EXPECT_EQ(f->FF2Info()->text(), T("AK001"));
        EXPECT_EQ(buttons(f), QStringLiteral("Z-C"));
        click(f->FBClose());
    }));
    EXPECT_EQ(shown(), QStringList{T("II000") + QStringLiteral("|16|") + T("AK001") + QLatin1Char('.')});
    EXPECT_EQ(m_web.requests(QStringLiteral("aktrecepty/recepty.dat"), 0), 0);
}

TEST_F(FImportInternetTest, WithoutMailSettingsTheWizardRefusesToStart)
{
    publishList({RadekSeznamu(QStringLiteral("Polévky"), m_polevky, QStringLiteral("20040315_polevky.mvf"))});
    // Clears one setting at a time to show that either alone is enough to refuse. nothingToSend()
    // fills both again at the start of each round, or the second round would run with both empty.
    for (int slot : {17, 16}) {
        SCOPED_TRACE(slot);
        nothingToSend();
        Konfigurace(slot).clear();
        Dialogs::clear();
        // The action is triggered directly instead of through wizard(), because no window is
        // expected to open.
        QAction* action = w->menuAction(QStringLiteral("MImport11"));
        ASSERT_TRUE(action && action->isEnabled());
        action->trigger();
        EXPECT_EQ(shown(), QStringList{T("II000") + QStringLiteral("|16|") + T("11411") + QStringLiteral(".\r\n")
                                       + T("11412") + QLatin1Char('.')});
        EXPECT_FALSE(FImportInternet::exists());
    }
    EXPECT_EQ(m_web.requests(QStringLiteral("aktrecepty/recepty.dat"), 0), 0);
}

// Offline at the list or at the download, and with nothing chosen: nothing is stored, not even
// a package an earlier run left in the work folder.
TEST_F(FImportInternetTest, OfflineOrNothingChosenStoresNothing)
{
    nothingToSend();
    publish(QStringLiteral("20040315_polevky.mvf"), m_polevky);
    publishList({RadekSeznamu(QStringLiteral("Polévky"), m_polevky, QStringLiteral("20040315_polevky.mvf"))});
    // Taken once and compared after both runs, so a change made by either of them shows up.
    const QStringList pred = snapshot();
    const QString offline = T("AK000") + QStringLiteral("|48|") + T("AK001") + QLatin1Char('!');
    bool online = false;
    // Holds the variable by reference, so the steps below can switch the connection off and on
    // while the wizard is open.
    FImportInternet::setOnlineTest([&online] { return online; });
    EXPECT_TRUE(wizard([&](FImportInternet* f) {
        click(f->FBDalsi());
        click(f->FBDalsi());
        EXPECT_EQ(f->FF2Info()->text(), T("AK001") + QLatin1Char('!'));
        EXPECT_EQ(f->FF2Recepty()->count(), 0);
        EXPECT_EQ(buttons(f), QStringLiteral("Z-C"));
        EXPECT_EQ(shown(), QStringList{offline});

        // Back and on again, now online: nothing chosen, nothing stored.
        online = true;
        Dialogs::clear();
        // Back goes to the introduction, so two clicks on Next are needed to reach the list again.
        // This time it is loaded, which shows that the earlier failure was not kept.
        click(f->FBZpet());
        click(f->FBDalsi());
        click(f->FBDalsi());
        ASSERT_EQ(f->FF2Recepty()->count(), 1);
        EXPECT_FALSE(f->findChild<QFrame*>(QStringLiteral("FFF2Progres"))->isVisible());
        f->findChild<QPushButton*>(QStringLiteral("FF2BOdznacVse"))->click();
        click(f->FBDalsi());
        // Choosing nothing ends like a failed download, with the cross, but without a message or a
        // reason line.
        EXPECT_EQ(f->FEndInfo()->text(), T("IM027") + QLatin1Char('.'));
        EXPECT_EQ(f->obrazekKonce(), QStringLiteral("Krizek"));
        click(f->FBClose());
    }));
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << shown().join('\n').toStdString();
    EXPECT_EQ(snapshot(), pred);

    // Offline at the download, with the package of an earlier run still in the work folder.
    EXPECT_TRUE(wizard([&](FImportInternet* f) {
        click(f->FBDalsi());
        click(f->FBDalsi());
        ASSERT_EQ(f->FF2Recepty()->count(), 1);
        // Switched off only after the list has loaded, so it is the download step that finds no
        // connection.
        online = false;
        // This is a complete package under the name on offer, so a step that simply stored what
        // lies in the work folder would succeed and change the snapshot.
        ASSERT_TRUE(WriteBytes(CestaTmpNetMVF() + QStringLiteral("/20040315_polevky.mvf"), m_polevky));
        click(f->FBDalsi());
        EXPECT_EQ(f->FEndInfo()->text(), T("IM027") + QLatin1Char('.'));
        EXPECT_EQ(shown(), QStringList{offline});
        click(f->FBClose());
    }));
    EXPECT_EQ(snapshot(), pred);
}

// A wrong password makes the send step fail. The reason must appear in the window without the
// password and without a message box, and the list must still be reachable.
TEST_F(FImportInternetTest, AFailedSendIsShownAndTheWizardGoesOn)
{
    SmtpServer smtp;
    ASSERT_TRUE(smtp.start()) << smtp.error().toStdString();
    SetMailSettings(smtp, true, QStringLiteral("Spatne-Heslo-3"));
    publishList({RadekSeznamu(QStringLiteral("Polévky"), m_polevky, QStringLiteral("20040315_polevky.mvf"))});
    EXPECT_TRUE(wizard([&](FImportInternet* f) {
        click(f->FBDalsi());
        const QString text = f->FF1Info()->text();
        EXPECT_TRUE(text.startsWith(T("11413") + QStringLiteral(":\n") + T("SM023"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Spatne-Heslo-3")));
        EXPECT_EQ(f->obrazekOdeslani(), QStringLiteral("Krizek"));
        // Next stays enabled after the failure, as the download does not depend on the mail.
        EXPECT_EQ(buttons(f), QStringLiteral("ZDC"));
        click(f->FBDalsi());
        EXPECT_EQ(offered(f), QStringList{QStringLiteral("15.03.2004 - Polévky")});
        click(f->FBClose());
    }));
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << shown().join('\n').toStdString();
    // R1 and R2 keep waiting, so a later run can send them; R4 is unsent too, but it came from the
    // internet.
    EXPECT_EQ(RadkyDotazu(QStringLiteral("SELECT ID FROM Recepty WHERE Odeslano=0 ORDER BY ID")),
              (QStringList{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R4")}));
}

TEST_F(FImportInternetTest, TheAssistantsRunLinkOpensIt)
{
    nothingToSend();
    AssistantPanel* a = w->assistant();
    // Choosing the option is what brings up the run link, so it comes before the link is checked
    // and clicked.
    a->option(QStringLiteral("FFPOImport"))->click();
    ASSERT_FALSE(a->runLink()->isHidden());
    EXPECT_EQ(a->runLink()->text(), T("PR025"));
    // Has to be set up before the click below, which does not return until the modal window is
    // closed. The outcome is filled in meanwhile and read afterwards.
    const auto outcome = WhenModalShown(QStringLiteral("FImportInternet"), [](QWidget* window) {
        EXPECT_EQ(static_cast<FImportInternet*>(window)->krok(), 0);
        static_cast<FImportInternet*>(window)->FBClose()->click();
    });
    a->runLink()->click();
    EXPECT_TRUE(outcome->ran);
    EXPECT_FALSE(outcome->leftOpen);
    EXPECT_FALSE(FImportInternet::exists());
}

// The keyboard alone: access keys through the steps and the list, F1 and the help picture.
TEST_F(FImportInternetTest, AccessKeysAndHelp)
{
    nothingToSend();
    publishList({RadekSeznamu(QStringLiteral("Polévky"), m_polevky, QStringLiteral("20040315_polevky.mvf")),
                 RadekSeznamu(QStringLiteral("Moučníky"), m_moucniky, QStringLiteral("20040320_moucniky.mvf"))});
    EXPECT_TRUE(wizard([&](FImportInternet* f) {
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        // Opens the help by the picture in the first round and by F1 in the second, expecting the
        // same page both times.
        for (const bool byKey : {false, true}) {
            if (byKey)
                QTest::keyClick(f, Qt::Key_F1);
            else
                QTest::mouseClick(f->findChild<QuorixButton*>(QStringLiteral("HelpImage")), Qt::LeftButton);
            HelpViewer* viewer = HelpViewer::existing();
            ASSERT_NE(viewer, nullptr) << byKey;
            EXPECT_EQ(viewer->currentPage(), QStringLiteral("importinternet.htm")) << byKey;
            // The viewer is deleted so that existing() in the next round cannot find the one left
            // from this round. The wizard then needs the activation back, or key presses would not
            // reach it.
            delete viewer;
            f->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        }
        // The key goes to the widget that has the focus, as real typing would, and to the window
        // itself when none has it.
        const auto alt = [f](Qt::Key key) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, key, Qt::AltModifier);
            // A push button's access key clicks it with a short animation.
            QTest::qWait(200);
        };
        alt(Qt::Key_D);
        EXPECT_EQ(f->krok(), 1);
        alt(Qt::Key_D);
        ASSERT_EQ(f->krok(), 2);
        ASSERT_EQ(f->FF2Recepty()->count(), 2);
        // The send window of step 1 took the activation with it.
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        alt(Qt::Key_U);
        EXPECT_EQ(checked(f), (QList<bool>{false, false}));
        alt(Qt::Key_V);
        EXPECT_EQ(checked(f), (QList<bool>{true, true}));
        // The focus is first moved away from the list, so that finding it there afterwards can
        // only be the work of the access key.
        f->FBDalsi()->setFocus();
        alt(Qt::Key_N);
        EXPECT_EQ(QApplication::focusWidget(), f->FF2Recepty());
        alt(Qt::Key_T);
        EXPECT_EQ(f->krok(), 0);
        // Esc closes like the Close button.
        QTest::keyClick(f, Qt::Key_Escape);
    }));
    EXPECT_FALSE(FImportInternet::exists());
    // The wizard was closed before any download, so the record from SetUp() is still the only one.
    EXPECT_EQ(RadkyDotazu(QStringLiteral("SELECT NameR FROM NetRecept ORDER BY NameR")),
              QStringList{QStringLiteral("20040101_stary.mvf")});
}
