// Pictures of the mail and update windows for looking at them: run with
// --gtest_also_run_disabled_tests and MORVELINA_SCREENSHOTS=<folder> under a real X server
// (xvfb-run, QT_QPA_PLATFORM=xcb).
#include "support/Screenshots.h"
#include "OnlineWindowFixture.h"

#include "core/Language.h"
#include "core/Settings.h"
#include "online/FAktualizace.h"
#include "online/FChybyNamety.h"
#include "online/FExportMail.h"
#include "online/FSendRecept.h"
#include "online/RecipesMail.h"
#include "mainwindow/FMain.h"
#include "toolkit/QuorixButton.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The pictures are judged by eye. The checks only make sure that the windows opened and that the
// images could be taken.
class ScreenshotTest : public OnlineWindowFixture {
protected:
    void shoot(QWidget* window, const QString& name) { SaveScreenshot(window, name); }
};

TEST_F(ScreenshotTest, DISABLED_ReportAndUpdate)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    // No mail server runs in this test, so the look of a running send is set by hand on the
    // widgets further down.
    Konfigurace(16) = QStringLiteral("smtp.example.org");
    Konfigurace(17) = QStringLiteral("jana@kucharka.example");
    EXPECT_TRUE(runMenu(QStringLiteral("MChybyNamety"), QStringLiteral("FChybyNamety"), [&](QWidget* window) {
        // The cast relies on runMenu() having matched the object name; with another window under
        // that name it would be undefined.
        auto* f = static_cast<FChybyNamety*>(window);
        shoot(f, QStringLiteral("fchybynamety.png"));
        // A real click runs the same handlers as the user's, so the window changes to its
        // suggestion form by itself before it is pictured.
        QTest::mouseClick(f->FTNamet(), Qt::LeftButton);
        f->FTText()->setFocus(Qt::MouseFocusReason);
        f->FTText()->setPlainText(QStringLiteral("Při tisku by se hodilo volit velikost písma.\n\nDěkuji, Jana"));
        shoot(f, QStringLiteral("fchybynamety-namet.png"));
        // The look while a send runs.
        f->FProgres()->setVisible(true);
        f->FProgres()->setValue(40);
        f->FInfo()->setText(TextLokalizace(QStringLiteral("SM002")) + QStringLiteral("..."));
        // The element type is spelled out because the widgets have different classes, and a plain
        // braced list could not deduce a common one.
        for (QWidget* c :
             std::initializer_list<QWidget*>{f->FTText(), f->FTChyba(), f->FTNamet(), f->FBClose(), f->FBOdeslat()})
            c->setEnabled(false);
        shoot(f, QStringLiteral("fchybynamety-odesilani.png"));
        // Closing ends the modal loop; without it the menu command, and with it runMenu(), would
        // not return.
        f->close();
    }));

    EXPECT_TRUE(runMenu(QStringLiteral("MAktualizace"), QStringLiteral("FAktualizace"), [&](QWidget* window) {
        auto* f = static_cast<FAktualizace*>(window);
        shoot(f, QStringLiteral("faktualizace.png"));
        f->lblTask()->setText(TextLokalizace(QStringLiteral("AK003")) + QStringLiteral("..."));
        // The full bar belongs to the picture of a finished download and is set back to 0 before
        // the failure is shown.
        f->ProgressBar1()->setValue(100);
        shoot(f, QStringLiteral("faktualizace-stazeno.png"));
        f->ProgressBar1()->setValue(0);
        // The failure line joins two language texts into two sentences: AK024 with "! " after it,
        // then AK014 with a full stop.
        f->lblTask()->setText(TextLokalizace(QStringLiteral("AK024")) + QStringLiteral("! ")
                              + TextLokalizace(QStringLiteral("AK014")) + QStringLiteral("."));
        shoot(f, QStringLiteral("faktualizace-chyba.png"));
        f->close();
    }));
}

TEST_F(ScreenshotTest, DISABLED_OwnRecipesAndSendRecipes)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    SmtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // This test sends for real, so the progress in the picture comes from the component and not
    // from values set by hand.
    SetMailSettings(server);
    // The own-recipes window is grabbed while its mail goes out.
    FExportMail* e = FExportMail::instance();
    bool grabbed = false;
    // Connected before the menu command, because the send runs inside trigger() and its progress
    // would be over afterwards.
    QObject::connect(e->FProgres(), &QProgressBar::valueChanged, e, [&](int value) {
        // Takes the first value above 0 that arrives while the SM002 status is showing. With the
        // values 0, 12 and 30 under that status, the picture is taken at 12, and 30 is ignored.
        if (grabbed || value <= 0 || !e->FInfo()->text().startsWith(TextLokalizace(QStringLiteral("SM002"))))
            return;
        grabbed = true;
        // The window is grabbed inside the signal handler, while the send is halfway; later the
        // same widgets would show its result.
        EXPECT_TRUE(e->grab().save(ScreenshotPath(QStringLiteral("fexportmail.png"))));
    });
    w->menuAction(QStringLiteral("MExport10"))->trigger();
    // Still false if no progress value met the conditions, in which case no picture was written.
    EXPECT_TRUE(grabbed);

    // The next command works on the marked recipes, so they are marked before it is triggered.
    w->OznacitVse();
    w->menuAction(QStringLiteral("MExport11"))->trigger();
    QApplication::processEvents();
    // This window is not handled through runMenu(): trigger() returns while it stays open, so the
    // steps simply follow.
    FSendRecept* f = FSendRecept::instance();
    shoot(f, QStringLiteral("fsendrecept.png"));
    f->FTKomu()->setText(QStringLiteral("eva@example.org; petr@example.net"));
    f->FTKopie()->setText(QStringLiteral("teta@example.com"));
    f->FTPredmet()->setText(QStringLiteral("Recepty na víkend"));
    f->FTText()->setPlainText(QStringLiteral("Ahoj Evo,\n\nposílám slíbené recepty na bábovku a guláš.\n\nJana"));
    f->FTFormat()->setCurrentIndex(kFormatRtf);
    shoot(f, QStringLiteral("fsendrecept-vyplneno.png"));
    // Enlarged after filling in, so that the third picture shows how the layout spreads the same
    // content over 760 by 600.
    f->resize(760, 600);
    shoot(f, QStringLiteral("fsendrecept-velke.png"));
    FSendRecept::unload();
}

}
