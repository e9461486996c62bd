// The exports as the main window's export menu runs them: the marked recipes, the save
// dialog of the format, the progress window, the status bar text and the closing message.
#include "ExchangeWindowFixture.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "core/ProgressWindow.h"
#include "core/WindowRegistry.h"
#include "formats/MealMasterReader.h"
#include "exports/RecipeExports.h"
#include "support/ModalSteps.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

struct Vystup {
    const char* menu;
    const char* okno;
    FormatExportu format;
    const char* pripona;
};
const Vystup kExporty[] = {{"MExport12", "ExportTXT", FormatExportu::TXT, "txt"},
                           {"MExport13", "ExportRTF", FormatExportu::RTF, "rtf"},
                           {"MExport14", "ExportCSV", FormatExportu::CSV, "csv"},
                           {"MExport15", "ExportMVF", FormatExportu::MVF, "mvf"},
                           {"MExport16", "ExportTGX", FormatExportu::TGX, "tgx"},
                           {"MExportJSON", "ExportJSON", FormatExportu::JSON, "zip"},
                           {"MExport17", "ExportMMF", FormatExportu::MMF, "mmf"}};

class ExportFrameTest : public ExchangeWindowFixture {
protected:
    void SetUp() override
    {
        ExchangeWindowFixture::SetUp();
        QDir().mkpath(path("out"));
        w->setStatusText(4, QStringLiteral("Před exportem"));
        // The set a MealMaster export starts with, whatever an earlier test left.
        ZnakovaSadaExportuMM() = QStringLiteral("UTF-8");
    }
};
}

TEST_F(ExportFrameTest, EachExportOfTheMenuWritesTheMarkedRecipes)
{
    w->updateCommandStates();
    for (const Vystup& e : kExporty) {
        SCOPED_TRACE(e.menu);
        QAction* item = w->menuAction(QLatin1String(e.menu));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_TRUE(item->isVisible());

        // Two marked rows: the queue holds them, not the selected row.
        w->OznacitRadek(1);
        w->OznacitRadek(3);
        w->selectRow(2);
        const QString status = w->statusText(4);
        Dialogs::clear();
        const QString target = path(QStringLiteral("out/recepty-") + QLatin1String(e.pripona));
        Dialogs::setNextFileName(target); // the dialog gives the format's extension
        ASSERT_TRUE(w->runMenuCommand(QLatin1String(e.menu)));

        const QString title = TitulekExportu(e.format);
        ASSERT_EQ(Dialogs::fileDialogs().size(), 1);
        EXPECT_EQ(s(Dialogs::fileDialogs()[0].title), s(title));
        EXPECT_TRUE(Dialogs::fileDialogs()[0].save);
        EXPECT_TRUE(Dialogs::fileDialogs()[0].filter.contains(VzorExportu(e.format)));
        EXPECT_EQ(SeznamID(VybraneID()).size(), 2);
        EXPECT_FALSE(SeznamID(VybraneID()).contains(w->selectedId()));

        const QString file = target + QLatin1Char('.') + QLatin1String(e.pripona);
        ASSERT_TRUE(QFileInfo::exists(file));
        // The same bytes as the export of that queue writes by itself (a package differs only
        // in the time stamps of its entries).
        QDir().mkpath(path("ref"));
        const QString reference = path(QStringLiteral("ref/") + QFileInfo(file).fileName());
        ASSERT_EQ(Export(e.format, VybraneID(), reference, nullptr).stav, VysledekExportu::Zapsano);
        if (e.format == FormatExportu::MVF || e.format == FormatExportu::JSON) {
            EXPECT_EQ(QFileInfo(file).size(), QFileInfo(reference).size());
        } else {
            EXPECT_EQ(ReadAll(file), ReadAll(reference));
        }

        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(s(Dialogs::messages()[0].text), "Byly exportovány 2 recepty."); // the two marked ones
        EXPECT_EQ(s(Dialogs::messages()[0].title), s(title));
        EXPECT_EQ(Dialogs::messages()[0].style & 0x70, int(Msg::Information));
        // The progress window went with the export; the status bar has its text back.
        if (ProgressWindow::canShow()) {
            ASSERT_TRUE(FProgress::isLoaded());
            FProgress& p = FProgress::instance();
            EXPECT_EQ(p.maximum(), 2);
            EXPECT_EQ(p.value(), 2);
            EXPECT_EQ(s(p.info()), s(title + QStringLiteral(" ...")));
            EXPECT_EQ(s(p.pictureKey()), kObrazekExportu);
            auto* window = dynamic_cast<QWidget*>(&p);
            ASSERT_NE(window, nullptr);
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(s(window->windowTitle()), s(title));
        }
        EXPECT_EQ(s(w->statusText(4)), s(status));
        if (e.format == FormatExportu::MVF) {
            EXPECT_TRUE(tmpZipFiles().isEmpty());
        }
    }
}

TEST_F(ExportFrameTest, ACancelledDialogWritesNothingAndSaysNothing)
{
    for (const Vystup& e : kExporty) {
        SCOPED_TRACE(e.okno);
        Dialogs::clear();
        VybraneID() = QStringLiteral("R01,R02");
        Dialogs::setNextFileName(QString());
        Okna::otevrit(QLatin1String(e.okno));
        EXPECT_EQ(Dialogs::fileDialogs().size(), 1);
        EXPECT_TRUE(Dialogs::messages().isEmpty());
        EXPECT_TRUE(QDir(path("out")).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(s(w->statusText(4)), "Před exportem");
    }
}

TEST_F(ExportFrameTest, AnEarlierFileIsReplacedOnlyByAFinishedExport)
{
    const QString file = path("out/recepty.csv");
    WriteAll(file, "stará data");

    // Agreed to replace it: the new export takes its place.
    VybraneID() = QStringLiteral("R01");
    Dialogs::setNextFileName(file);
    Dialogs::setNextAnswer(Msg::Yes);
    Okna::otevrit(QStringLiteral("ExportCSV"));
    const QByteArray written = ReadAll(file);
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF\""));
    EXPECT_NE(written, QByteArray("stará data"));

    // A queue of recipes that no longer exist writes nothing: the earlier file stays as it was.
    Dialogs::clear();
    VybraneID() = QStringLiteral("R77");
    Dialogs::setNextFileName(file);
    Dialogs::setNextAnswer(Msg::Yes);
    Okna::otevrit(QStringLiteral("ExportCSV"));
    EXPECT_EQ(ReadAll(file), written);
    EXPECT_TRUE(Dialogs::messages().size() == 1); // only the question about replacing
}

TEST_F(ExportFrameTest, ATargetThatCannotBeWrittenIsToldNotReportedDone)
{
    // The folder was removed behind the dialog's back.
    const QString file = path("out/zmizela/recepty.txt");
    VybraneID() = QStringLiteral("R01,R02");
    Dialogs::setNextFileName(file);
    Okna::otevrit(QStringLiteral("ExportTXT"));
    EXPECT_FALSE(QFileInfo::exists(file));
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages()[0].style & 0x70, int(Msg::Critical));
    EXPECT_TRUE(Dialogs::messages()[0].text.startsWith(TextLokalizace(QStringLiteral("EX001"))));
    EXPECT_EQ(s(Dialogs::messages()[0].title), s(TitulekExportu(FormatExportu::TXT)));
    EXPECT_EQ(s(w->statusText(4)), "Před exportem");
}

TEST_F(ExportFrameTest, ACallersTargetNeedsNoDialogAndGetsNoDoneMessage)
{
    for (const char* name : {"ExportMVF", "ExportRTF"}) {
        SCOPED_TRACE(name);
        Dialogs::clear();
        VybraneID() = QStringLiteral("R03,R04");
        const bool mvf = QLatin1String(name) == QLatin1String("ExportMVF");
        const QString file = path(mvf ? "out/Recepty_1.2.2027.mvf" : "out/Recepty_1.2.2027.rtf");
        Okna::otevrit(QLatin1String(name), file);
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_TRUE(Dialogs::fileDialogs().isEmpty());
        EXPECT_TRUE(Dialogs::messages().isEmpty());
        if (ProgressWindow::canShow() && FProgress::isLoaded()) {
            EXPECT_FALSE(dynamic_cast<QWidget*>(&FProgress::instance())->isVisible());
        }
    }
}

TEST_F(ExportFrameTest, TheMealPlannersExportAsksAndSaysDone)
{
    // The planner's export: the queue of its courses, the dialog and the done message.
    VybraneID() = QStringLiteral("R02,R03,R04");
    Dialogs::setNextFileName(path("out/menu"));
    Okna::otevrit(QStringLiteral("ExportTGX"), QString());
    EXPECT_TRUE(QFileInfo::exists(path("out/menu.tgx")));
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(s(Dialogs::messages()[0].text), "Byly exportovány 3 recepty.");
}

// The MealMaster export offers UTF-8 first and asks before writing when the set chosen lacks
// letters of the recipes: how many recipes lose some, then the user writes anyway or chooses
// another set. Nothing is written with "?" unasked.
TEST_F(ExportFrameTest, TheMealMasterExportAsksBeforeLettersAreLost)
{
    ExecOrFail("UPDATE Recepty SET Nazev='Hovězí guláš', Kategorie=NULL, Suroviny='1 kg masa', Postup='Dusit.' "
               "WHERE ID='R01'");
    ExecOrFail("UPDATE Recepty SET Nazev='Müsli s jogurtem', Kategorie=NULL, Suroviny='Jogurt', "
               "Postup='Zamíchat.' WHERE ID='R02'");
    VybraneID() = QStringLiteral("R01,R02");
    const QString file = path("out/recepty.mmf");
    const auto question = [](const char* set, int lost) {
        return TextLokalizace(QStringLiteral("RF043")).arg(QLatin1String(set)).arg(lost).arg(2) + QStringLiteral("\n\n")
               + TextLokalizace(QStringLiteral("RF044"));
    };

    // The dialog as the user sees it: UTF-8 first and chosen, the Czech sets next. CP437 lacks
    // letters of one recipe: "No" keeps the dialog open for another set, which holds them all.
    ZnakovaSadaExportuMM() = QStringLiteral("UTF-8");
    Dialogs::clear();
    Dialogs::setNextFileName(file);
    Dialogs::setTestMode(false);
    QStringList offered;
    QString chosen;
    const auto outcome = WhenModalShown(QStringLiteral("FZnakovaSada"), [&](QWidget* dialog) {
        if (ScreenshotFolderReady())
            SaveScreenshot(dialog, "export-mealmaster-sada.png");
        Dialogs::setTestMode(true);
        auto* sets = dialog->findChild<QComboBox*>(QStringLiteral("FCSada"));
        ASSERT_NE(sets, nullptr);
        for (int i = 0; i < sets->count(); ++i)
            offered << sets->itemText(i);
        chosen = sets->currentText();
        auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        sets->setCurrentText(QStringLiteral("CP437"));
        Dialogs::setNextAnswer(Msg::No);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        sets->setCurrentText(QStringLiteral("CP852"));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    Okna::otevrit(QStringLiteral("ExportMMF"));
    Dialogs::setTestMode(true);
    ASSERT_TRUE(outcome->ran);
    EXPECT_FALSE(outcome->leftOpen);
    EXPECT_EQ(offered.mid(0, 3), QStringList({"UTF-8", "CP852", "Windows-1250"}));
    EXPECT_EQ(s(chosen), "UTF-8");
    ASSERT_GE(Dialogs::messages().size(), 1);
    EXPECT_EQ(s(Dialogs::messages()[0].text), s(question("CP437", 1)));
    EXPECT_EQ(s(Dialogs::messages()[0].title), s(TextLokalizace(QStringLiteral("RF041"))));
    EXPECT_EQ(s(ZnakovaSadaExportuMM()), "CP852");
    EXPECT_EQ(Dialogs::fileDialogs().size(), 1);
    const QString cp852 = DekodovaniSadouMM(ReadAll(file), QStringLiteral("CP852"));
    EXPECT_TRUE(cp852.contains(QStringLiteral("Hovězí guláš"))) << s(cp852);
    EXPECT_TRUE(cp852.contains(QStringLiteral("Müsli s jogurtem"))) << s(cp852);

    // Asked before anything is written: "No" writes nothing, "Yes" writes the "?" agreed to.
    QFile::remove(file);
    ZnakovaSadaExportuMM() = QStringLiteral("WINDOWS-1252");
    for (const int answer : {int(Msg::No), int(Msg::Yes)}) {
        Dialogs::clear();
        Dialogs::setNextAnswer(answer);
        Dialogs::setNextFileName(file);
        Okna::otevrit(QStringLiteral("ExportMMF"));
        ASSERT_GE(Dialogs::messages().size(), 1);
        EXPECT_EQ(s(Dialogs::messages()[0].text), s(question("Windows-1252", 1)));
        EXPECT_EQ(Dialogs::messages()[0].style, Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2);
        EXPECT_EQ(Dialogs::fileDialogs().size(), answer == Msg::Yes ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(file), answer == Msg::Yes);
    }
    EXPECT_TRUE(DekodovaniSadouMM(ReadAll(file), QStringLiteral("WINDOWS-1252")).contains(QStringLiteral("Hov?zí guláš")));

    // A set that holds every letter asks nothing.
    QFile::remove(file);
    ZnakovaSadaExportuMM() = QStringLiteral("UTF-8");
    Dialogs::clear();
    Dialogs::setNextFileName(file);
    Okna::otevrit(QStringLiteral("ExportMMF"));
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(s(Dialogs::messages()[0].text), "Byly exportovány 2 recepty.");
    EXPECT_TRUE(QString::fromUtf8(ReadAll(file)).contains(QStringLiteral("Hovězí guláš")));
}
