// Pictures of the import wizard's steps and of an export's progress window, for looking at
// them: run with --gtest_also_run_disabled_tests and MORVELINA_SCREENSHOTS=<folder> under a
// real X server (xvfb-run, QT_QPA_PLATFORM=xcb).
#include "support/Screenshots.h"
#include "ExchangeWindowFixture.h"

#include "core/Categories.h"
#include "core/Dialogs.h"
#include "core/ProgressWindow.h"
#include "exchange/PanelKonverzeImportu.h"
#include "imports/ImportOptions.h"

#include <QApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>

// Drives the import wizard through its steps with a small semicolon-separated file and saves a
// picture at each stop, then does the same for the progress window. The pictures depend on each
// other: each step builds on the file, separator, fields and categories set before it, so the
// calls cannot be reordered freely. Apart from the folder check nothing is asserted here; the
// result is for the eye.
class ExchangeScreenshotTest : public ExchangeWindowFixture {
protected:
    void shoot(QWidget* window, const QString& name) { SaveScreenshot(window, name); }
};

TEST_F(ExchangeScreenshotTest, DISABLED_WizardSteps)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    const QString file = writeText("recepty.csv",
                                   QStringLiteral(
                                       "\"Název\";\"Suroviny\";\"Postup\";\"Kategorie\";\"Autor\"\r\n"
                                       "\"Kulajda\";\"brambory, houby, smetana, kopr\";\"Uvařit.\";\"Polévky\";\"Jana\"\r\n"
                                       "\"Perník\";\"mouka, med, vejce\";\"Upéct.\";\"Moje sladkosti\";\"\"\r\n"
                                       "\"Limonáda\";\"citron, voda\";\"Smíchat.\";\"nápoje léto\";\"Petr\"\r\n"));
    open("");
    shoot(f, "import-0-typ.png");
    c<QWidget>("FOT_CSV")->setFocus();
    QTest::keyClick(c<QWidget>("FOT_CSV"), Qt::Key_Space);
    next();
    shoot(f, "import-1-soubor-prazdny.png");
    chooseFile(file);
    shoot(f, "import-1-soubor.png");
    next();
    shoot(f, "import-2-oddelovac.png");
    // The file is separated by semicolons, so the comma is the wrong choice and gives the error
    // picture. The semicolon has to be set again before the wizard can go on with proper columns.
    click("FOOCarka");
    shoot(f, "import-2-chyba.png");
    click("FOOStrednik");
    pick(c<QComboBox>("FSStartRadek"), "2");
    next();
    assign({"Nazev", "Suroviny", "Postup", "Kategorie"});
    shoot(f, "import-3-pole.png");
    // Step 4 is shown directly for its picture, then step 3 again, because next() below has to
    // start from the assigned fields.
    f->ZobrazeniKrokuImportu(4);
    shoot(f, "import-4-nacteni.png");
    f->ZobrazeniKrokuImportu(3);
    next();
    shoot(f, "import-5-kategorie.png");
    click("FZobrazitPrazdne");
    shoot(f, "import-5-vse-radky.png");
    click("FCVse");
    pick(c<QComboBox>("FTVseKategorie"), NazvyKategorii(10));
    shoot(f, "import-5-jedna.png");
    click("FCVse");
    pickCategory(1, NazvyKategorii(52));
    pickCategory(2, NazvyKategorii(14));
    next();
    shoot(f, "import-6-ulozeni.png");
    f->hide();

    // A package of a newer version: the cross and the advice.
    NastaveniImportu()[SlotImportu::Typ] = "MVF";
    open("");
    f->resize(f->minimumSize());
    shoot(f, "import-0-nejmensi.png");
    f->hide();

    // The export's progress window, as it shows over the main window.
    FProgress& p = FProgress::instance();
    p.setMaximum(10);
    p.setCaption("Export CSV");
    p.setInfo("Export CSV ...");
    p.setPicture("Export");
    p.showModeless(w);
    // Four of ten leaves the bar partly filled, so the picture shows progress under way.
    p.setValue(4);
    // The cast reaches the widget behind the progress object, as shoot() takes a QWidget.
    shoot(dynamic_cast<QWidget*>(&p), "export-prubeh.png");
    p.hideProgress();
}
