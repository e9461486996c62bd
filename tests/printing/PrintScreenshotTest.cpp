// Pictures of the printing windows for looking at them: run with --gtest_also_run_disabled_tests
// and MORVELINA_SCREENSHOTS=<folder> under a real X server (xvfb-run).
#include "support/Screenshots.h"
#include "PrintWindowFixture.h"

#include "core/PickedRecipes.h"
#include "core/WindowRegistry.h"
#include "printing/FEditorSestav.h"
#include "printing/FPolozky.h"
#include "printing/FPreview.h"
#include "printing/FShopping.h"
#include "printing/FPrint.h"
#include "printing/RichDocument.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

class PrintScreenshots : public PrintWindowFixture {
protected:
    void shoot(QWidget* window, const QString& name) { SaveScreenshot(window, name); }
};

TEST_F(PrintScreenshots, DISABLED_PrintQueueAndPreview)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    // Two picked recipes, so that the queue and the preview have more than one to show.
    VybraneID() = "A1,B2";
    ASSERT_TRUE(Okna::otevrit("TiskReceptu"));
    shoot(w, "main-after-print.png");
    // The step is set up before anything opens the preview: the window appears only when FBNahled
    // is clicked inside the FPrint step below.
    WhenModalShown("FPreview", [&](QWidget* window) {
        auto* v = static_cast<FPreview*>(window);
        shoot(v, "fpreview-100.png");
        // The picture names tell the scale: entry 3 is taken for 50 and entry 0 for 150.
        v->cboScale()->setCurrentIndex(3);
        shoot(v, "fpreview-50.png");
        v->DalsiStrana();
        shoot(v, "fpreview-50-page2.png");
        v->cboScale()->setCurrentIndex(0);
        v->PrvniStrana();
        // Saves the page's own pixmap instead of the window around it.
        v->obraz(1)->pixmap().save(ScreenshotPath("page1-150.png"));
        // Closing the preview lets the click on FBNahled return, after which the FPrint step can
        // go on to its close button.
        v->done(0);
    });
    WhenModalShown("FPrint", [&](QWidget* window) {
        auto* p = static_cast<FPrint*>(window);
        shoot(p, "fprint.png");
        // Enough text for a second page.
        RichDocument* d = p->FText();
        // An empty selection at the very end of the text, so that setSelText() below appends
        // instead of replacing what is there.
        d->select(d->text().size(), 0);
        QStringList more;
        for (int i = 1; i <= 40; ++i)
            more << QStringLiteral("Poznámka %1: podáváme teplé, se zakysanou smetanou.").arg(i);
        d->setSelText(QStringLiteral("\r\n") + more.join(QStringLiteral("\r\n")));
        p->findChild<QuorixButton*>("FBNahled")->click();
        p->findChild<QuorixButton*>("FBClose")->click();
    });
    Okna::otevrit("FPrint");
}

TEST_F(PrintScreenshots, DISABLED_ShoppingListAndLayoutEditor)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    // Flour and eggs come twice, flour once with a capital letter, and salt has no amount, so the
    // list shows more than plain lines.
    w->FNakupniListekPrint()->setText(QString::fromUtf8(
        "1,5 kg mouky\r\n2 kg Mouky\r\n3 vejce\r\n500 g cukru\r\n1 l mléka\r\n2 vejce\r\n1 balíček droždí\r\nsůl\r\n"
        "200 g másla\r\n1 citron\r\n100 g rozinek\r\n1 lžíce rumu"));
    WhenModalShown("FShopping", [&](QWidget* window) {
        auto* f = static_cast<FShopping*>(window);
        shoot(f, "fshopping.png");
        // Starts from the first entry and moves three; the second list needs at least two before
        // its item 1 is read below.
        f->FSeznam1()->setCurrentRow(0);
        f->Pridat();
        f->Pridat();
        f->Pridat();
        f->FSeznam2()->setFocus();
        f->FSeznam2()->setCurrentRow(1);
        f->FEditText()->setText(f->FSeznam2()->item(1)->text());
        shoot(f, "fshopping-moved.png");
        f->Zavrit();
    });
    Okna::otevrit("FShopping");

    WhenModalShown("FEditorSestav", [&](QWidget* window) {
        auto* e = static_cast<FEditorSestav*>(window);
        shoot(e, "feditorsestav.png");
        // Row 9 is the tenth entry, the heading of the ingredients in the shipped order.
        e->FSeznam()->setCurrentRow(9);
        shoot(e, "feditorsestav-suroviny.png");
        // Set up inside the editor's step and before Pridat(), which opens this second window and
        // comes back only once done(0) has closed it.
        WhenModalShown("FPolozky", [&](QWidget* w2) {
            auto* p = static_cast<FPolozky*>(w2);
            p->FSeznam()->item(1)->setCheckState(Qt::Checked);
            shoot(p, "fpolozky.png");
            p->done(0);
        });
        e->Pridat();
        // Without this the editor would stay open and the call that opened it would not return.
        e->close();
    });
    Okna::otevrit("FEditorSestav");
}
