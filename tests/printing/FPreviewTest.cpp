// The print preview: scales, scroll bars and keys, and the window opened from the print queue
// window on a document of several pages.
#include "PdfText.h"
#include "PrintWindowFixture.h"

#include "core/FileUtils.h"
#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "printing/FPreview.h"
#include "printing/FPrint.h"
#include "printing/PreviewScale.h"
#include "printing/RichDocument.h"
#include "toolkit/QuorixButton.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

// The lines are numbered from 1, so the first and the last can be recognised in the printed text.
// The break is "\r\n" between lines, with none after the last.
QString longText(int lines)
{
    QStringList all;
    for (int i = 1; i <= lines; ++i)
        all << QStringLiteral("Řádek %1: krájíme cibuli nadrobno a zvolna ji osmahneme na másle.").arg(i);
    return all.join(QStringLiteral("\r\n"));
}

// The images are numbered from 1, not 0, up to and including kPocetMeritek.
int visibleImages(FPreview* v)
{
    int n = 0;
    for (int i = 1; i <= kPocetMeritek; ++i)
        n += v->obraz(i)->isVisible() ? 1 : 0;
    return n;
}

bool enabled(FPreview* v, const char* key)
{
    return v->akce(QLatin1String(key))->isEnabled();
}
}

// The sizes run from the largest scale to the smallest. 150% multiplies each side by the square
// root of 1.5, so it is the area that grows by half; the smaller scales multiply the side itself.
// A letter sheet at 96 dpi is 8.5 * 96 = 816 wide, which gives 612 at 75% and 204 at 25%.
TEST(PreviewScale, FiveSizesOfALetterSheet)
{
    struct Case {
        QSizeF inches;
        double dpi;
        QSize s150, s100, s75, s50, s25;
    };
    const Case cases[] = {
        // 816 * sqrt(1.5) = 999.4, 1056 * sqrt(1.5) = 1293.3
        {{8.5, 11}, 96, {999, 1293}, {816, 1056}, {612, 792}, {408, 528}, {204, 264}},
        // A4 at 72 dpi: 595.3 x 841.9; halves go to the even neighbour (297.64 -> 298, 148.8 -> 149)
        {{210 / 25.4, 297 / 25.4}, 72, {729, 1031}, {595, 842}, {446, 631}, {298, 421}, {149, 210}},
    };
    for (const Case& c : cases) {
        const auto sizes = VelikostiMeritek(c.inches, c.dpi, c.dpi);
        EXPECT_EQ(sizes[0], c.s150);
        EXPECT_EQ(sizes[1], c.s100);
        EXPECT_EQ(sizes[2], c.s75);
        EXPECT_EQ(sizes[3], c.s50);
        EXPECT_EQ(sizes[4], c.s25);
    }
    EXPECT_EQ(PopiskyMeritek(), QStringList({"150%", "100%", "75%", "50%", "25%"}));
}

// The maximum is the part of the image that does not fit, or 0. The small step is the window
// divided by the maximum, rounded and at least 1; the large step is a twentieth of the maximum,
// but not below the small one. For 539 in 500 that is 39, then 500 / 39 = 12.8, so 13, and 39 / 20
// is less, so 13 again. For 1500 in 100 it is 1400, 1 and 70.
TEST(PreviewScale, ScrollBarSteps)
{
    struct Case {
        int image, window;
        int maximum, small, large;
    };
    const Case cases[] = {
        {500, 500, 0, 1, 1},                               // not larger than the window
        {400, 500, 0, 1, 1},       {539, 500, 39, 13, 13}, // below 40 the large step is the small one
        {540, 500, 40, 12, 12},                            // 500 / 40 = 12.5 goes to 12; 40 / 20 = 2 is smaller
        {1500, 100, 1400, 1, 70},                          // a small window: small step at least 1
        {2000, 1000, 1000, 1, 50},
    };
    for (const Case& c : cases) {
        const Posuvnik p = NastavitPosuvnik(c.image, c.window);
        EXPECT_EQ(p.maximum, c.maximum) << c.image << " in " << c.window;
        // With a maximum of 0 the bar has no range, so the steps are not compared.
        if (p.maximum > 0) {
            EXPECT_EQ(p.maly, c.small) << c.image << " in " << c.window;
            EXPECT_EQ(p.velky, c.large) << c.image << " in " << c.window;
        }
    }
}

TEST(PreviewScale, KeysActOnlyWithAltAlone)
{
    struct Case {
        int code, shift;
        PrikazNahledu command;
    };
    // A shift value of 4 is Alt by itself. The same key 39 with 0, 5 or 6 gives Zadny, so the
    // value must match exactly and not merely contain Alt. Code 81 shows that an unlisted key does
    // nothing even with Alt.
    const Case cases[] = {
        {35, 4, PrikazNahledu::Posledni}, {40, 4, PrikazNahledu::Posledni},  {36, 4, PrikazNahledu::Prvni},
        {38, 4, PrikazNahledu::Prvni},    {37, 4, PrikazNahledu::Predchozi}, {39, 4, PrikazNahledu::Dalsi},
        {49, 4, PrikazNahledu::Zvetsit},  {107, 4, PrikazNahledu::Zvetsit},  {191, 4, PrikazNahledu::Zvetsit},
        {109, 4, PrikazNahledu::Zmensit}, {187, 4, PrikazNahledu::Zmensit},  {189, 4, PrikazNahledu::Zmensit},
        {80, 4, PrikazNahledu::Tisk},     {39, 0, PrikazNahledu::Zadny},     {39, 5, PrikazNahledu::Zadny},
        {39, 6, PrikazNahledu::Zadny},    {81, 4, PrikazNahledu::Zadny},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KlavesoveZkratky(c.code, c.shift), c.command) << c.code << " shift " << c.shift;
    // Links Qt's keys to the codes in the table above. The keypad modifier matters: minus on the
    // keypad has the code 109, which the table maps to Zmensit.
    EXPECT_EQ(KodKlavesy(Qt::Key_Right, Qt::NoModifier), 39);
    EXPECT_EQ(KodKlavesy(Qt::Key_Minus, Qt::KeypadModifier), 109);
    EXPECT_EQ(KodKlavesy(Qt::Key_P, Qt::NoModifier), 80);
}

class FPreviewTest : public PrintWindowFixture { };

// The handler for FPrint fills in the text and opens the preview, whose handler then runs inside
// that click. The preview ends by asking for a print, so the rest of the test can compare the
// pages previewed, offered and printed.
TEST_F(FPreviewTest, PagesScalesAndKeysOfALongDocument)
{
    const QString pdf = pdfPath("z-nahledu.pdf");
    // Set up first, because the print dialog comes up while the windows are still being handled.
    answerPrintDialog(pdf);
    // Kept outside the handler, since the preview is gone when the printed pages are compared with
    // it.
    int pages = 0;
    auto preview = WhenModalShown("FPreview", [&](QWidget* window) {
        auto* v = static_cast<FPreview*>(window);
        EXPECT_EQ(v->windowTitle(), TextLokalizace("11317"));
        pages = v->PocetStran();
        EXPECT_GE(pages, 3);
        EXPECT_EQ(v->cboPageNo()->count(), pages);
        // Indexes start at 0 and labels at 1, so the last entry, at pages - 1, reads as the page
        // count.
        EXPECT_EQ(v->cboPageNo()->itemText(pages - 1), QString::number(pages));
        EXPECT_EQ(v->lblTotalPages()->text(), "/ " + QString::number(pages));
        EXPECT_EQ(v->cboScale()->currentText(), "100%");
        EXPECT_EQ(v->cboPageNo()->currentText(), "1");
        EXPECT_FALSE(enabled(v, "Prvni"));
        EXPECT_FALSE(enabled(v, "Predchozi"));
        EXPECT_TRUE(enabled(v, "Dalsi"));
        EXPECT_TRUE(enabled(v, "Posledni"));
        // The images of the five scales, one shown at a time.
        EXPECT_EQ(visibleImages(v), 1);
        // Image 2 belongs to 100%, the scale the window starts with; image 1 is 150%.
        EXPECT_TRUE(v->obraz(2)->isVisible());
        for (int i = 1; i <= kPocetMeritek; ++i)
            EXPECT_EQ(v->obraz(i)->size(), v->velikostObrazu(i)) << i;
        const QSize full = v->velikostObrazu(2);
        // 1.2247 is the square root of 1.5. The tolerance of 1 is for rounding, as both sizes are
        // whole pixels.
        EXPECT_NEAR(v->velikostObrazu(1).width(), full.width() * 1.2247, 1);
        EXPECT_NEAR(v->velikostObrazu(4).height(), full.height() * 0.5, 1);
        // A sheet is taller than the viewport at 100 %: the vertical bar scrolls it.
        EXPECT_GT(v->VScroll1()->maximum(), 0);
        const QPoint top = v->obraz(2)->pos();
        v->VScroll1()->setValue(v->VScroll1()->maximum());
        // Scrolling moves the image itself, so going down gives it a smaller y.
        EXPECT_LT(v->obraz(2)->y(), top.y());

        // Pages: each shows another image.
        const QImage first = v->obraz(2)->pixmap().toImage();
        v->akce("Dalsi")->trigger();
        EXPECT_EQ(v->cboPageNo()->currentIndex(), 1);
        EXPECT_NE(v->obraz(2)->pixmap().toImage(), first);
        EXPECT_TRUE(enabled(v, "Prvni") && enabled(v, "Predchozi") && enabled(v, "Dalsi") && enabled(v, "Posledni"));
        v->akce("Posledni")->trigger();
        EXPECT_EQ(v->cboPageNo()->currentIndex(), pages - 1);
        EXPECT_FALSE(enabled(v, "Dalsi"));
        EXPECT_FALSE(enabled(v, "Posledni"));
        // Called directly, as triggering a disabled action does nothing and would not test the
        // method's own limit.
        v->DalsiStrana(); // nothing past the last page
        EXPECT_EQ(v->cboPageNo()->currentIndex(), pages - 1);

        // Keys in the page area: Alt alone only.
        QTest::keyRelease(v->PicZ(), Qt::Key_Home, Qt::AltModifier);
        EXPECT_EQ(v->cboPageNo()->currentIndex(), 0);
        // Neither Right alone nor Right with Alt and Shift may turn the page; the index stays at 0
        // until Alt is the only modifier.
        QTest::keyRelease(v->PicZ(), Qt::Key_Right, Qt::NoModifier);
        QTest::keyRelease(v->PicZ(), Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_EQ(v->cboPageNo()->currentIndex(), 0);
        QTest::keyRelease(v->PicZ(), Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(v->cboPageNo()->currentIndex(), 1);
        QTest::keyRelease(v->PicZ(), Qt::Key_End, Qt::AltModifier);
        EXPECT_EQ(v->cboPageNo()->currentIndex(), pages - 1);

        // Scales: the ends disable their button.
        v->akce("Priblizit")->trigger();
        EXPECT_EQ(v->cboScale()->currentText(), "150%");
        EXPECT_FALSE(enabled(v, "Priblizit"));
        EXPECT_TRUE(v->obraz(1)->isVisible());
        EXPECT_EQ(visibleImages(v), 1);
        // Past the largest scale the method itself must hold, whatever the state of the button.
        v->ZvetsitMeritko();
        EXPECT_EQ(v->cboScale()->currentText(), "150%");
        // Four steps lead from 150% through 100%, 75% and 50% to 25%.
        for (int i = 0; i < 4; ++i)
            QTest::keyRelease(v->PicZ(), Qt::Key_Minus, Qt::AltModifier | Qt::KeypadModifier);
        EXPECT_EQ(v->cboScale()->currentText(), "25%");
        EXPECT_FALSE(enabled(v, "Oddalit"));
        EXPECT_TRUE(enabled(v, "Priblizit"));
        // A quarter page fits the viewport: nothing to scroll.
        EXPECT_EQ(v->VScroll1()->maximum(), 0);
        EXPECT_EQ(v->HScroll1()->maximum(), 0);
        // Alt+P: print after the preview.
        QTest::keyRelease(v->PicZ(), Qt::Key_P, Qt::AltModifier);
        // Alt+P both sets this flag and closes the preview, so the handler has no close click and
        // `leftOpen` is checked later.
        EXPECT_TRUE(TiskPoNahledu());
    });
    auto print = WhenModalShown("FPrint", [&](QWidget* window) {
        auto* p = static_cast<FPrint*>(window);
        p->FText()->setText(longText(150));
        p->findChild<QuorixButton*>("FBNahled")->click();
        // Reached only after the preview has closed, since the click before it returns then.
        p->findChild<QuorixButton*>("FBClose")->click();
    });
    Okna::otevrit("FPrint");
    ASSERT_TRUE(print->ran);
    ASSERT_TRUE(preview->ran);
    EXPECT_FALSE(preview->leftOpen);
    // The preview closed with the print request: the whole document went to the printer.
    EXPECT_EQ(m_dialogs, 1);
    // The print dialog offers as many pages as the preview counted, and the PDF holds the same
    // number.
    EXPECT_EQ(m_offeredPages, pages);
    EXPECT_EQ(PdfPages(pdf), pages);
    const QString text = Collapsed(PdfText(pdf));
    EXPECT_TRUE(text.startsWith("Řádek 1:")) << s(text.left(40));
    EXPECT_TRUE(text.endsWith("Řádek 150: krájíme cibuli nadrobno a zvolna ji osmahneme na másle.")) << s(text.right(80));
}

// Empty text still makes one page, so the page box is never without an entry.
TEST_F(FPreviewTest, AnEmptyDocumentHasOnePageAndClosingPrintsNothing)
{
    auto preview = WhenModalShown("FPreview", [&](QWidget* window) {
        auto* v = static_cast<FPreview*>(window);
        EXPECT_EQ(v->PocetStran(), 1);
        EXPECT_EQ(v->cboPageNo()->count(), 1);
        EXPECT_EQ(v->lblTotalPages()->text(), "/ 1");
        EXPECT_FALSE(enabled(v, "Prvni"));
        EXPECT_FALSE(enabled(v, "Predchozi"));
        // With one page the forward buttons stay enabled, unlike on the last page of a long
        // document. Triggering one must leave the index at 0.
        EXPECT_TRUE(enabled(v, "Dalsi"));
        EXPECT_TRUE(enabled(v, "Posledni"));
        v->akce("Posledni")->trigger();
        EXPECT_EQ(v->cboPageNo()->currentIndex(), 0);
        v->findChild<QuorixButton*>("FBClose")->click();
    });
    auto print = WhenModalShown("FPrint", [&](QWidget* window) {
        auto* p = static_cast<FPrint*>(window);
        p->FText()->setText(QString());
        // Opens the preview from the menu, where the other test uses the button.
        p->menuAction("MNahled")->trigger();
        p->findChild<QuorixButton*>("FBClose")->click();
    });
    Okna::otevrit("FPrint");
    ASSERT_TRUE(print->ran);
    ASSERT_TRUE(preview->ran);
    // Closing with the button requests no print, so the flag is false and no print dialog was
    // counted.
    EXPECT_FALSE(TiskPoNahledu());
    EXPECT_EQ(m_dialogs, 0);
}
