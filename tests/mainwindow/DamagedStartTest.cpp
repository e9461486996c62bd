// Messages over the start-up splash with the real windows on the offscreen platform: a box shown
// while the splash is the active window stays for the user to read when the splash closes on its
// timer, and a start on a damaged file tells the damage, offers the last backup and goes on,
// leaving no working file of the restore behind. With MORVELINA_SCREENSHOTS set, a picture of the
// offer over the main window.
#include "MainWindowFixture.h"
#include "support/ActiveWindow.h"

#include "core/Backup.h"
#include "core/Database.h"
#include "core/DatabaseCheck.h"
#include "core/DatabaseDamage.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "mainwindow/FSplash.h"
#include "mainwindow/MainWindowSetup.h"
#include "support/DamagedDatabase.h"
#include "support/Screenshots.h"
#include "toolkit/AppWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {
// The message boxes on the screen for one test.
struct RealBoxes {
    RealBoxes() { Dialogs::setTestMode(false); }
    ~RealBoxes() { Dialogs::setTestMode(true); }
};

// Answers the first message box that shows while the splash is open: lets the splash close on its
// timer first (within `closeIn` ms of the box), then notes the box's text and presses `answer`.
class AnswerAfterTheSplash : public QObject {
public:
    AnswerAfterTheSplash(QPointer<FSplash> splash, QMessageBox::StandardButton answer, int closeIn, QString shot = {})
        : m_splash(std::move(splash)), m_answer(answer), m_closeIn(closeIn), m_shot(std::move(shot))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }
    bool underTheSplash = false; // the box showed while the splash was the active window
    bool answered = false;
    QString text;

private:
    void look()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (answered || !box || !box->isVisible())
            return;
        if (m_splash) {
            if (!underTheSplash) {
                underTheSplash = m_splash->isVisible();
                m_splash->timer()->start(m_closeIn);
            }
            return;
        }
        answered = true;
        text = box->text();
        if (!m_shot.isEmpty() && ScreenshotFolderReady()) {
            QWidget* main = FMain::instance();
            QImage image = main->grab().toImage();
            QPainter p(&image);
            const QPixmap picture = box->grab();
            p.drawPixmap((image.width() - picture.width()) / 2, (image.height() - picture.height()) / 3, picture);
            p.end();
            EXPECT_TRUE(image.save(ScreenshotPath(m_shot)));
        }
        QAbstractButton* button = box->button(m_answer);
        EXPECT_NE(button, nullptr);
        if (button)
            button->click();
    }

    QPointer<FSplash> m_splash;
    QMessageBox::StandardButton m_answer;
    int m_closeIn;
    QString m_shot;
    QTimer m_timer;
};

// The restore's private copies of the chosen backup in `folder`.
QStringList restoreCopies(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".obnova.dnk*")}, QDir::Files | QDir::Hidden);
}
}

TEST_F(MainWindowFixture, AMessageShownOverTheSplashStaysWhenTheSplashCloses)
{
    RealBoxes real;
    QPointer<FSplash> splash = FSplash::showSplash(w);
    ASSERT_TRUE(splash);
    splash->timer()->stop();
    // As on a desktop, the window shown last is the active one.
    MakeActiveWindow(splash);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == splash.data(); }));

    AnswerAfterTheSplash answers(splash, QMessageBox::Yes, 100);
    const int answer = Dialogs::message("Soubor je poškozený. Obnovit recepty ze zálohy?", Msg::YesNo | Msg::Question,
                                        "Obnova receptů ze zálohy");
    EXPECT_TRUE(answers.underTheSplash);
    EXPECT_TRUE(splash.isNull());
    EXPECT_TRUE(answers.answered);
    EXPECT_EQ(answers.text, "Soubor je poškozený. Obnovit recepty ze zálohy?");
    EXPECT_EQ(answer, Msg::Yes);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ProgramFolderFixture, ADamagedFileAtStartIsToldOverTheSplashWithTheLastBackupOffered)
{
    startCore();
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('polévky', 2), ('moučníky', 52)");
    for (int i = 0; i < 20; ++i)
        ExecOrFail(QString("INSERT INTO Recepty (ID, Nazev) VALUES ('R%1', 'Recept %1')").arg(i));
    ASSERT_TRUE(QDir().mkpath(path("zalohy")));
    ExecOrFail("UPDATE Nastaveni SET ValueN = " + HodnotaSQL(path("zalohy")) + " WHERE NameN = 'AdresarZalohyDat'");
    QString folder = path("zalohy");
    ASSERT_TRUE(ZalohaDat(folder, false));
    UzavreniDatabaze();
    ZapomenutiLokalizace();
    Dialogs::clear();
    ASSERT_GT(DamagePageOf(path("data.dnk"), "Konverze"), 0);
    const QByteArray damaged = FileDigest(path("data.dnk"));

    RegistraceHlavnihoOknaProgramu();
    RealBoxes real;
    std::unique_ptr<QLockFile> lock;
    ASSERT_EQ(Main(path("morvelina"), ZobrazeniHlavnihoOkna, &lock), StartResult::Started);
    ASSERT_TRUE(FMain::exists());
    QPointer<FSplash> splash = FMain::instance()->findChild<FSplash*>();
    ASSERT_TRUE(splash);
    // The splash stays until the offer shows, as over a check that finds the damage at once, and
    // is the active window, as the window shown last is on a desktop.
    splash->timer()->stop();
    MakeActiveWindow(splash);
    AnswerAfterTheSplash answers(splash, QMessageBox::No, 300, "poskozeny-soubor-obnova.png");
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers.answered; }, 30000));
    EXPECT_TRUE(answers.underTheSplash);
    EXPECT_TRUE(answers.text.startsWith(DatabaseDamage::What("data.dnk"))) << answers.text.toStdString();
    EXPECT_TRUE(answers.text.contains(QDir::toNativeSeparators(QDir(path("zalohy")).filePath("databackup.dnk"))))
        << answers.text.toStdString();
    QTest::qWait(100);

    // The program goes on with the file as it was, and the restore took its copy of the backup away.
    ASSERT_TRUE(FMain::exists());
    FMain* w = FMain::instance();
    EXPECT_TRUE(w->isVisible());
    if (ScreenshotFolderReady())
        SaveScreenshot(w, "poskozeny-soubor-po-odpovedi.png");
    EXPECT_EQ(DatabaseCheck::Result(), 2);
    EXPECT_TRUE(restoreCopies(path(".")).isEmpty()) << restoreCopies(path(".")).join(", ").toStdString();
    EXPECT_EQ(FileDigest(path("data.dnk")), damaged);
    w->close();
    UkonceniAplikace();
    EXPECT_FALSE(FMain::exists());
    Okna::zapomenout();
}
