// The restore from the main window's menu with the real message boxes on the offscreen platform:
// the question with the backup's date and both counts, the list of the restored recipes and the
// count told afterwards. With MORVELINA_SCREENSHOTS set, pictures of both boxes over the window.
#include "MainWindowFixture.h"

#include "core/Backup.h"
#include "core/Restore.h"
#include "core/Settings.h"
#include "mainwindow/MainWindowSetup.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>

namespace {
struct SeenBox {
    QString text;
    int listedRows = 0; // rows of the main window's list while the box shows
};

// Answers the message boxes as they show, in order, with `answers`; notes what each said and what
// the list showed meanwhile, and saves a picture of the window with the box when `shots` names one.
class BoxAnswers : public QObject {
public:
    BoxAnswers(FMain* window, QList<QMessageBox::StandardButton> answers, QStringList shots)
        : m_window(window), m_answers(std::move(answers)), m_shots(std::move(shots))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }
    QList<SeenBox> seen;

private:
    void look()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A new box may take the address of the one before: each is marked once answered.
        if (!box || !box->isVisible() || box->property("answered").toBool() || m_answers.isEmpty())
            return;
        box->setProperty("answered", true);
        seen.append({box->text(), m_window->grid()->rows()});
        const QString shot = m_shots.isEmpty() ? QString() : m_shots.takeFirst();
        if (!shot.isEmpty() && ScreenshotFolderReady()) {
            QImage image = m_window->grab().toImage();
            QPainter p(&image);
            const QPixmap picture = box->grab();
            p.drawPixmap((image.width() - picture.width()) / 2, (image.height() - picture.height()) / 3, picture);
            p.end();
            EXPECT_TRUE(image.save(ScreenshotPath(shot)));
        }
        QAbstractButton* button = box->button(m_answers.takeFirst());
        EXPECT_NE(button, nullptr);
        if (button)
            button->click();
    }

    FMain* m_window;
    QList<QMessageBox::StandardButton> m_answers;
    QStringList m_shots;
    QTimer m_timer;
};

// The message boxes on the screen for one test.
struct RealBoxes {
    RealBoxes() { Dialogs::setTestMode(false); }
    ~RealBoxes() { Dialogs::setTestMode(true); }
};
}

TEST_F(MainWindowFixture, RestoreAsksListsTheRestoredRecipesAndTellsHowManyThereAre)
{
    w->resize(1000, 640);
    const QString folder = path("zalohy");
    ASSERT_TRUE(QDir().mkpath(folder));
    Konfigurace(22) = folder;
    QString f = folder;
    ASSERT_TRUE(ZalohaDat(f, false));
    const QString backup = QDir(folder).filePath("databackup.dnk");
    {
        QFile file(backup);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 11, 30), QTime(19, 45)), QFileDevice::FileModificationTime));
    }
    ExecOrFail("DELETE FROM Recepty WHERE ID IN ('R01', 'R02', 'R03', 'R04')");
    w->ZobrazitVsechnyRecepty();
    ASSERT_EQ(w->grid()->rows(), 6);
    RegistraceHlavnihoOknaProgramu();
    RealBoxes real;

    // No: nothing changes, the list included.
    {
        BoxAnswers answers(w, {QMessageBox::No}, {});
        Dialogs::setNextFileName(backup);
        ASSERT_TRUE(w->runMenuCommand("MObnova"));
        ASSERT_EQ(answers.seen.size(), 1);
        EXPECT_TRUE(answers.seen[0].text.contains("ze dne 30.11.2026 (19:45)?")) << answers.seen[0].text.toStdString();
        EXPECT_TRUE(answers.seen[0].text.contains("Záloha obsahuje 10 receptů, kuchařka nyní obsahuje 6 receptů"))
            << answers.seen[0].text.toStdString();
        EXPECT_EQ(w->grid()->rows(), 6);
        EXPECT_FALSE(QFileInfo::exists(path("~data.dnk")));
    }

    // Yes: the list shows the restored recipes before the user hears how many there are.
    {
        BoxAnswers answers(w, {QMessageBox::Yes, QMessageBox::Ok}, {"obnova-otazka.png", "obnova-hotovo.png"});
        Dialogs::setNextFileName(backup);
        ASSERT_TRUE(w->runMenuCommand("MObnova"));
        ASSERT_EQ(answers.seen.size(), 2);
        EXPECT_EQ(answers.seen[1].text, "Obnova receptů ze zálohy je hotová. Kuchařka nyní obsahuje 10 receptů.");
        EXPECT_EQ(answers.seen[1].listedRows, 10);
        EXPECT_EQ(w->grid()->rows(), 10);
        EXPECT_TRUE(listedSet().contains("R01"));
        EXPECT_TRUE(QFileInfo::exists(path("~data.dnk")));
    }
}
