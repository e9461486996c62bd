// Pictures of the printing windows for looking at them: run with --gtest_also_run_disabled_tests
// and MORVELINA_SCREENSHOTS=<folder> under a real X server (xvfb-run).
#include "PrintWindowFixture.h"

#include "core/PickedRecipes.h"
#include "core/WindowRegistry.h"
#include "printing/FPreview.h"
#include "printing/FPrint.h"
#include "printing/RichDocument.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTest>

class PrintScreenshots : public PrintWindowFixture {
protected:
    QString folder() const { return qEnvironmentVariable("MORVELINA_SCREENSHOTS"); }
    void shoot(QWidget* window, const QString& name)
    {
        QApplication::processEvents();
        QTest::qWait(300);
        const QPixmap p = window->grab();
        ASSERT_FALSE(p.isNull());
        EXPECT_TRUE(p.save(QDir(folder()).filePath(name)));
    }
};

TEST_F(PrintScreenshots, DISABLED_PrintQueueAndPreview)
{
    ASSERT_FALSE(folder().isEmpty());
    QDir().mkpath(folder());
    VybraneID() = "A1,B2";
    ASSERT_TRUE(Okna::otevrit("TiskReceptu"));
    shoot(w, "main-after-print.png");
    whenShown("FPreview", [&](QWidget* window) {
        auto* v = static_cast<FPreview*>(window);
        shoot(v, "fpreview-100.png");
        v->cboScale()->setCurrentIndex(3);
        shoot(v, "fpreview-50.png");
        v->DalsiStrana();
        shoot(v, "fpreview-50-page2.png");
        v->cboScale()->setCurrentIndex(0);
        v->PrvniStrana();
        v->obraz(1)->pixmap().save(QDir(folder()).filePath("page1-150.png"));
        v->done(0);
    });
    whenShown("FPrint", [&](QWidget* window) {
        auto* p = static_cast<FPrint*>(window);
        shoot(p, "fprint.png");
        // Enough text for a second page.
        RichDocument* d = p->FText();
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
