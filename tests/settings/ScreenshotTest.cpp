// Pictures of the settings dialog's pages and of the three tools, for looking at them: run with
// --gtest_also_run_disabled_tests and MORVELINA_SCREENSHOTS=<folder> under a real X server
// (xvfb-run).
#include "support/Screenshots.h"
#include "SettingsWindowFixture.h"

#include "core/Database.h"
#include "core/Settings.h"
#include "settings/FAlkoholTest.h"
#include "settings/FBMI.h"
#include "settings/FEcka.h"
#include "settings/FSetings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

class ScreenshotTest : public SettingsWindowFixture {
protected:
    void shoot(QWidget* window, const QString& name) { SaveScreenshot(window, name); }
    static void enter(QLineEdit* box, const QString& text)
    {
        // The Tab takes the focus away again, so the window does whatever it does when the user
        // leaves the box. setText() alone would not leave it.
        box->setFocus();
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
};

TEST_F(ScreenshotTest, DISABLED_SettingsAndTools)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    for (const char* name : {"polévky", "hlavní jídla - maso", "moučníky", "saláty", "nápoje", "přílohy"})
        ExecOrFail(
            QString("INSERT INTO Konverze (Nazev, Kategorie) VALUES (%1, 0)").arg(LiteralSQL(QString::fromUtf8(name))));
    // One category is assigned and the others stay at 0, so the conversion page shows both kinds.
    ExecOrFail("UPDATE Konverze SET Kategorie = 2 WHERE Nazev = 'polévky'");
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'jana.novakova@example.cz' WHERE NameN = 'Email'");
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'smtp.example.cz' WHERE NameN = 'SMTP'");
    ExecOrFail("UPDATE Nastaveni SET ValueN = '/home/jana/Zálohy receptů' WHERE NameN = 'AdresarZalohyDat'");
    // The rows were changed by SQL behind the program's back, so the slots are loaded again before
    // a window reads them.
    NacteniKonfigurace();

    // Set before otevrit(), which runs the event loop until the window is hidden: the steps fire
    // inside that call, and the hide() at their end lets the test go on to the next window.
    QTimer::singleShot(300, [&] {
        FSetings* s = FSetings::instance();
        for (int n = 0; n < 10; ++n) {
            s->zobrazitStranku(n);
            shoot(s, QString("fsetings-%1.png").arg(n));
        }
        // The loop ended on page 9. The open list is a top-level window of its own and missing
        // from a picture of the dialog, so it is taken through the window of its view.
        s->zobrazitStranku(6);
        s->findChild<QComboBox*>("FGKategorie")->showPopup();
        QTest::qWait(200);
        shoot(s->findChild<QComboBox*>("FGKategorie")->view()->window(), "fsetings-6-list.png");
        s->findChild<QComboBox*>("FGKategorie")->hidePopup();
        s->hide();
    });
    FSetings::otevrit();

    QTimer::singleShot(300, [&] {
        FBMI* w = FBMI::instance();
        w->FTMuz()->click();
        enter(w->FTVyska(), "178");
        enter(w->FTHmotnost(), "82");
        shoot(w, "fbmi.png");
        w->hide();
    });
    FBMI::otevrit();

    QTimer::singleShot(300, [&] {
        FAlkoholTest* w = FAlkoholTest::instance();
        w->FTMuz()->click();
        enter(w->FTMnozstvi(), "5");
        enter(w->FTProcento(), "12");
        enter(w->FTHmotnost(), "80");
        shoot(w, "falkoholtest.png");
        w->hide();
    });
    FAlkoholTest::otevrit();

    const char* const numbers[] = {"330", "102", "220", "123", "128", "998"};
    // The array is captured by reference, which holds because otevrit() below does not return
    // before the steps have hidden the window.
    QTimer::singleShot(300, [&] {
        FEcka* w = FEcka::instance();
        for (const char* n : numbers) {
            w->FTEcko()->setText(QString::fromLatin1(n));
            shoot(w, QString("fecka-%1.png").arg(QString::fromLatin1(n)));
        }
        w->hide();
    });
    FEcka::otevrit();
}
