// Paging the print document and printing it to PDF, read back with poppler's tools.
#include "PdfText.h"
#include "PrintFixture.h"

#include "support/Seed.h"

#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/Language.h"
#include "core/Nutrition.h"
#include "core/NutritionStore.h"
#include "core/NutritionUpkeep.h"
#include "core/Settings.h"
#include "core/PickedRecipes.h"
#include "core/Startup.h"
#include "printing/PrintDocument.h"
#include "printing/PrintPages.h"
#include "printing/PrintRun.h"
#include "printing/RichDocument.h"

#include <QClipboard>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

// A PDF printer on A4 paper writing `file`.
std::unique_ptr<QPrinter> pdfPrinter(const QString& file)
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(file);
    p->setPageSize(QPageSize(QPageSize::A4));
    p->setPageOrientation(QPageLayout::Portrait);
    // With the full page in use the origin lies at the paper's corner, so the PDF printer has no
    // hardware margins to add.
    p->setFullPage(true);
    return p;
}

// Adds enough recipes to the three of the base fixture to fill several pages, and tells the
// program that no printer is installed, whatever the machine has. The output goes to a temporary
// folder of the fixture, gone with it after the test.
class Printing : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        ASSERT_TRUE(m_out.isValid());
        // Eight more recipes with long procedures: the document runs over several pages.
        QVector<SeedRecipe> more;
        for (int r = 1; r <= 8; ++r) {
            SeedRecipe x = Recipe(QStringLiteral("L%1").arg(r), QStringLiteral("Dlouhý recept %1").arg(r), 21, 60, 2, 2,
                                  false, false, false, 0, QStringLiteral("Autor %1").arg(r));
            x.suroviny = QStringLiteral("500 g mouky\r\n2 vejce\r\n1 l mléka");
            QStringList steps;
            // Thirty numbered steps per recipe: a text such as "Krok 3.30:" occurs once in the
            // whole document and shows which recipe a page came from, and how far that recipe got.
            for (int i = 1; i <= 30; ++i)
                steps << QStringLiteral("Krok %1.%2: promícháme, necháme odpočinout a pokračujeme dál.").arg(r).arg(i);
            x.postup = steps.join(QStringLiteral("\r\n"));
            more << x;
        }
        SeedRecipes(more);
        NastaveniTestuTiskarny([] { return false; });
    }
    void TearDown() override
    {
        // Empty functions take the test's own out. A dialog function may refer to local variables
        // of a finished test, so it must not stay behind for a later print.
        NastaveniTiskovehoDialogu({});
        NastaveniTestuTiskarny({});
        PrintFixture::TearDown();
    }
    QString file(const QString& name) const { return m_out.filePath(name); }
    // The document of recipes A1 and L1 to L8, as the print commands build it.
    void build(RichDocument& d)
    {
        VybraneID() = QStringLiteral("A1,L1,L2,L3,L4,L5,L6,L7,L8");
        TiskReceptu(d, nullptr);
    }
    QTemporaryDir m_out;
};
}

TEST(PrintPages, GeometryKeepsOneInchInsideThePrintableArea)
{
    // Sizes come in inches and leave in dots. At 1200 dpi the paper is 8.25 * 1200 = 9900 by
    // 14100, and one inch off at each side leaves the text from 1200 to 8700 across and from 1200
    // to 12900 down.
    const GeometrieStrany a4 = GeometrieListu(QSizeF(8.25, 11.75), QRectF(0, 0, 8.25, 11.75), 1200);
    EXPECT_EQ(a4.papir, QSizeF(9900, 14100));
    EXPECT_EQ(a4.text, QRectF(QPointF(1200, 1200), QPointF(8700, 12900)));
    // Hardware margins come on top of the page margins.
    const GeometrieStrany printer = GeometrieListu(QSizeF(8.5, 11), QRectF(0.25, 0.5, 8, 10), 600);
    // At 600 dpi the left edge is (0.25 + 1) * 600 = 750 and the top (0.5 + 1) * 600 = 900; the
    // right edge is (0.25 + 8 - 1) * 600 = 4350 and the bottom (0.5 + 10 - 1) * 600 = 5700. All
    // are measured from the paper's corner, not from the printable area's.
    EXPECT_EQ(printer.text, QRectF(QPointF(750, 900), QPointF(4350, 5700)));
    // A card too small for the margins prints on its whole printable area.
    const GeometrieStrany card = GeometrieListu(QSizeF(2, 2), QRectF(0, 0, 2, 2), 100);
    // Two inches less an inch at each side would leave a width of 0.
    EXPECT_EQ(card.text, QRectF(0, 0, 200, 200));
    // A4 from the PDF printer: no hardware margins.
    QTemporaryDir dir;
    const GeometrieStrany pdf = GeometrieTiskarny(*pdfPrinter(dir.filePath("a.pdf")));
    // One dot of tolerance for rounding; the margin itself is one inch, which is dpi dots.
    EXPECT_NEAR(pdf.text.left(), pdf.dpi, 1);
    EXPECT_NEAR(pdf.papir.width() - pdf.text.right(), pdf.dpi, 1);
    // The height of A4, 297 mm, in inches.
    EXPECT_NEAR(pdf.papir.height() / pdf.dpi, 297 / 25.4, 0.01);
}

TEST_F(Printing, LongDocumentPagesWithoutLosingACharacter)
{
    RichDocument d;
    build(d);
    // Paging uses this printer's geometry and the same printer then prints, so the page count and
    // the sheets must agree.
    auto printer = pdfPrinter(file("all.pdf"));
    const StrankovaniDokumentu pages(*d.document(), GeometrieTiskarny(*printer), printer.get());
    ASSERT_GE(pages.pocetStran(), 4);
    QString joined;
    // Pages count from 1. Their texts joined must give the document's text exactly, so a character
    // lost or repeated at a page break shows up here.
    for (int p = 1; p <= pages.pocetStran(); ++p) {
        const QString page = pages.textStrany(p);
        EXPECT_FALSE(page.isEmpty()) << p;
        joined += page;
    }
    EXPECT_EQ(s(joined), s(d.text()));
    EXPECT_TRUE(pages.textStrany(pages.pocetStran() + 1).isEmpty());

    // The return value is the number of pages printed, checked against the file itself on the next
    // line.
    EXPECT_EQ(TiskStran(pages, *printer, 1, pages.pocetStran()), pages.pocetStran());
    EXPECT_EQ(PdfPages(file("all.pdf")), pages.pocetStran());
    // The recipes' text, in order.
    const QString text = Collapsed(PdfText(file("all.pdf")));
    // The ingredients below expect "2 kg brambor" where the recipe stores 1 kg for 2 servings:
    // what goes to paper is the recalculated amount.
    int at = text.indexOf(QStringLiteral("Bramboráky"));
    ASSERT_GE(at, 0) << s(text.left(300));
    for (const QString& next :
         {QStringLiteral("Kategorie: Předkrmy"), QStringLiteral("2 kg brambor"), QStringLiteral("Smažíme dozlatova."),
          QStringLiteral("Dlouhý recept 1"), QStringLiteral("Krok 1.30:"), QStringLiteral("Dlouhý recept 8"),
          QStringLiteral("Krok 8.30: promícháme, necháme odpočinout a pokračujeme dál."),
          QStringLiteral("Autor: Autor 8")}) {
        // The search goes on from the last hit, so a text that is present but out of order counts
        // as missing.
        const int found = text.indexOf(next, at);
        EXPECT_GT(found, at) << s(next);
        // A miss gives -1; keeping the larger position lets the remaining texts be searched from
        // the last good place, and one missing text is reported as one failure.
        at = std::max(at, found);
    }
}

TEST_F(Printing, PageRangesPrintOnlyTheirPages)
{
    RichDocument d;
    build(d);
    // This printer only provides the geometry for paging. The cases below each get a printer of
    // their own with the same paper, for which the pages fit as well.
    auto layoutPrinter = pdfPrinter(file("layout.pdf"));
    const StrankovaniDokumentu pages(*d.document(), GeometrieTiskarny(*layoutPrinter), layoutPrinter.get());
    const int n = pages.pocetStran();
    ASSERT_GE(n, 3);

    // The last column is what TiskStran() must return. With n pages, the range n - 1 to n + 50 is
    // cut to n - 1 to n and prints 2; a range whose start lies after its end prints none.
    const struct {
        const char* name;
        int from, to;
        int printed;
    } cases[] = {
        {"two.pdf", 2, 2, 1},
        {"tail.pdf", n - 1, n + 50, 2}, // a range past the end ends with the last page
        {"past.pdf", n + 1, n + 3, 0},  // starts past the end: no job at all
        {"none.pdf", 3, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto printer = pdfPrinter(file(c.name));
        EXPECT_EQ(TiskStran(pages, *printer, c.from, c.to), c.printed);
        if (c.printed == 0) {
            // No file at all, not an empty one: the job must not even be begun when the range
            // holds no page.
            EXPECT_FALSE(QFileInfo::exists(file(c.name)));
            continue;
        }
        EXPECT_EQ(PdfPages(file(c.name)), c.printed);
    }
    // The sheet holds exactly the second page's text.
    EXPECT_EQ(s(Collapsed(PdfText(file("two.pdf")))), s(Collapsed(pages.textStrany(2))));
}

TEST_F(Printing, NothingToPrintOpensNoJob)
{
    RichDocument empty;
    auto printer = pdfPrinter(file("empty.pdf"));
    const StrankovaniDokumentu pages(*empty.document(), GeometrieTiskarny(*printer), printer.get());
    // An empty document still has one page, so the page count can't tell that there is nothing to
    // print; prazdny() does, and TiskStran() returns 0 even for the existing page 1.
    EXPECT_EQ(pages.pocetStran(), 1);
    EXPECT_TRUE(pages.prazdny());
    EXPECT_EQ(TiskStran(pages, *printer, 1, 1), 0);
    EXPECT_FALSE(QFileInfo::exists(file("empty.pdf")));
}

TEST_F(Printing, AFinalLineBreakAddsNoPage)
{
    // Wherever the page ends, the empty paragraph after a final line break places no character.
    auto printer = pdfPrinter(file("x.pdf"));
    // Taken once, since all the documents below are laid out for the same paper.
    const GeometrieStrany g = GeometrieTiskarny(*printer);
    int pagesSeen = 0;
    // The lengths grow line by line so that some of them fill a page exactly, the case in which a
    // trailing empty paragraph would slip to a new page.
    for (int lines = 40; lines <= 130; ++lines) {
        QStringList l;
        for (int i = 0; i < lines; ++i)
            l << QStringLiteral("Řádek %1").arg(i);
        RichDocument plain, broken;
        plain.setText(l.join(QStringLiteral("\r\n")));
        broken.setText(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        const StrankovaniDokumentu a(*plain.document(), g, printer.get());
        const StrankovaniDokumentu b(*broken.document(), g, printer.get());
        // Stops at the first difference and names the number of lines at which it came up.
        ASSERT_EQ(a.pocetStran(), b.pocetStran()) << lines;
        pagesSeen = std::max(pagesSeen, a.pocetStran());
    }
    EXPECT_GE(pagesSeen, 2); // the table crossed a page end
}

TEST_F(Printing, PrintCommandAsksForTheCurrentPagesAndPrintsTheChoice)
{
    RichDocument d;
    build(d);
    // The dialog function below refers to these three variables. The test steers later prints by
    // changing target and answer, without setting the function again, and asked collects what was
    // offered.
    QList<DotazTisku> asked;
    VolbaTisku answer;
    QString target;
    NastaveniTiskovehoDialogu([&](QPrinter& printer, const DotazTisku& dotaz, VolbaTisku& volba) {
        asked << dotaz;
        // The dialog starts out with the whole document as its range, from 1 to the last page.
        EXPECT_EQ(volba.od, 1);
        EXPECT_EQ(volba.doStrany, dotaz.maxStrana);
        // An empty target stands for Cancel; the request has already been recorded by then.
        if (target.isEmpty())
            return false;
        // No printer here: the dialog offers the PDF printer.
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        printer.setPageSize(QPageSize(QPageSize::A4));
        volba = answer;
        return true;
    });

    // Cancelled: nothing.
    EXPECT_EQ(TiskDokumentu(d, false, QStringLiteral("Recepty.pdf")), 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(asked[0].vyber);
    // The count offered by the cancelled dialog, against which the complete print is checked next.
    const int n = asked[0].maxStrana;
    EXPECT_GE(n, 4);

    target = file("all.pdf");
    EXPECT_EQ(TiskDokumentu(d, false, QStringLiteral("Recepty.pdf")), n);
    EXPECT_EQ(PdfPages(target), n);

    // The document grew since: the count is taken again, not kept from before.
    VybraneID() = QStringLiteral("B2");
    TiskReceptu(d, nullptr);
    target = file("grown.pdf");
    // TiskReceptu() adds to the document that is already there, so there are at least as many
    // pages as before and the new recipe is among them.
    EXPECT_GE(TiskDokumentu(d, false, QStringLiteral("Recepty.pdf")), n);
    EXPECT_TRUE(Collapsed(PdfText(target)).contains(QStringLiteral("Cukrová poleva")));

    // A range.
    answer = {VolbaTisku::Strany, 2, 3};
    target = file("range.pdf");
    // Both ends belong to the range: pages 2 and 3 make 2.
    EXPECT_EQ(TiskDokumentu(d, false, QStringLiteral("Recepty.pdf")), 2);
    EXPECT_EQ(PdfPages(target), 2);

    // The selection: only its text, and the clipboard keeps what it held.
    QGuiApplication::clipboard()->setText(QStringLiteral("nákup na sobotu"));
    const int from = d.text().indexOf(QStringLiteral("Dlouhý recept 3"));
    const int to = d.text().indexOf(QStringLiteral("Dlouhý recept 4"));
    // The second argument is a length, so the selection ends just before the heading of recipe 4.
    d.select(from, to - from);
    answer = {VolbaTisku::Vyber, 1, 1};
    target = file("selection.pdf");
    EXPECT_EQ(TiskDokumentu(d, false, QStringLiteral("Recepty.pdf")), 1);
    // With text selected the dialog offers the selection; in the first request, without one, it
    // did not.
    EXPECT_TRUE(asked.last().vyber);
    const QString selection = Collapsed(PdfText(target));
    // Recipe 3 from its heading to its last step, and nothing of the recipes on either side.
    EXPECT_TRUE(selection.startsWith(QStringLiteral("Dlouhý recept 3"))) << s(selection.left(100));
    EXPECT_TRUE(selection.contains(QStringLiteral("Krok 3.30:")));
    EXPECT_FALSE(selection.contains(QStringLiteral("Dlouhý recept 4")));
    EXPECT_FALSE(selection.contains(QStringLiteral("Bramboráky")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("nákup na sobotu"));
    // Each print into a file said which file it wrote, and nothing else was said.
    QStringList told;
    // The messages have piled up since the start of the test: four finished prints, four notices,
    // and none for the cancelled one.
    for (const Dialogs::Shown& m : Dialogs::messages()) {
        EXPECT_EQ(m.style, Msg::Information);
        EXPECT_EQ(m.title, TextLokalizace(QStringLiteral("CN002")));
        told << m.text;
    }
    QStringList written;
    for (const char* name : {"all.pdf", "grown.pdf", "range.pdf", "selection.pdf"})
        written << TextLokalizace(QStringLiteral("UV107")).arg(QDir::toNativeSeparators(file(QLatin1String(name))));
    EXPECT_EQ(told, written);
    // Emptied so that the two refusals below can be counted from zero.
    Dialogs::clear();

    // The selection asked for with nothing selected, and a minimized window: a message each.
    d.setSelStart(0);
    target = file("refused.pdf");
    // The answer is still the selection from above, but moving the start to 0 has left nothing
    // selected.
    EXPECT_EQ(TiskDokumentu(d, false, QStringLiteral("Recepty.pdf")), 0);
    // Back to all pages, so that the minimized window, the second argument, is the only ground for
    // refusing.
    answer = {VolbaTisku::VsechnyStrany, 1, 1};
    EXPECT_EQ(TiskDokumentu(d, true, QStringLiteral("Recepty.pdf")), 0);
    EXPECT_FALSE(QFileInfo::exists(target));
    ASSERT_EQ(Dialogs::messages().size(), 2);
    EXPECT_EQ(Dialogs::messages()[0].text, QStringLiteral("No selected text yet"));
    EXPECT_EQ(Dialogs::messages()[1].text, QStringLiteral("Cannot proceed with minimized screen"));
}

TEST_F(Printing, APrinterThatRefusesTheJobIsReported)
{
    RichDocument d;
    d.setText(QStringLiteral("Knedlíky"));
    // The folder does not exist, so the PDF file can't be created and the job fails to start.
    auto printer = pdfPrinter(file("no/such/folder/x.pdf"));
    const StrankovaniDokumentu pages(*d.document(), GeometrieTiskarny(*printer), printer.get());
    // -1 means that the job was refused; 0 is kept for having nothing to print.
    EXPECT_EQ(TiskStran(pages, *printer, 1, 1), -1);
    ASSERT_EQ(Dialogs::messages().size(), 1);
    // The message ends with the path, which tells the user which file could not be written.
    EXPECT_TRUE(Dialogs::messages()[0].text.endsWith(file("no/such/folder/x.pdf")));
    EXPECT_EQ(Dialogs::messages()[0].style, Msg::Critical);
    EXPECT_EQ(Dialogs::messages()[0].title, TextLokalizace(QStringLiteral("CN002"))); // no window's name
}

TEST_F(Printing, WithoutAPrinterThePdfPrinterWritesIntoTheDocumentsFolder)
{
    // SetUp() reports no printer, so this gives a PDF printer. Of the suggested name only the file
    // name is kept: "../" must not lead out of the chosen folder.
    const auto printer = NovaTiskarna(QStringLiteral("../Nákupní seznam.pdf"));
    EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(QFileInfo(printer->outputFileName()).fileName(), QStringLiteral("Nákupní seznam.pdf"));
    EXPECT_TRUE(QFileInfo(QFileInfo(printer->outputFileName()).absolutePath()).isDir());
    // Full page, as in pdfPrinter(), so that the margins come from the paging alone.
    EXPECT_TRUE(printer->fullPage());
}

TEST_F(Printing, APrintIntoAFileNeverReplacesAnEarlierOne)
{
    // A folder of its own, since the loop below deletes the files it finds there.
    QDir folder(file(QStringLiteral("pdf")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    struct Case {
        QStringList existing;
        QString asked;
        QString given;
    };
    // The first free name wins: the plain one, then (2), then (3). The last case has a path in
    // front, which has to be dropped before looking for existing files; otherwise the name would
    // seem to be free.
    const Case cases[] = {
        {{}, QStringLiteral("Recepty.pdf"), QStringLiteral("Recepty.pdf")},
        {{QStringLiteral("Recepty.pdf")}, QStringLiteral("Recepty.pdf"), QStringLiteral("Recepty (2).pdf")},
        {{QStringLiteral("Recepty.pdf"), QStringLiteral("Recepty (2).pdf")},
         QStringLiteral("Recepty.pdf"),
         QStringLiteral("Recepty (3).pdf")},
        {{QStringLiteral("Nákupní seznam.pdf")},
         QStringLiteral("../Nákupní seznam.pdf"),
         QStringLiteral("Nákupní seznam (2).pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(s(c.asked + " after " + c.existing.join(',')));
        // The cases share the folder, so the files of the previous one have to go first.
        for (const QString& name : folder.entryList(QDir::Files))
            folder.remove(name);
        for (const QString& name : c.existing) {
            QFile f(folder.filePath(name));
            // Opening for writing is enough to create an empty file; it closes at the end of the
            // loop body.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(VolnyNazevPdf(folder.path(), c.asked), folder.filePath(c.given));
    }
}

TEST_F(Printing, WithoutAPrinterTheFolderIsSaidOnceInARun)
{
    // The flag outlasts a single test, so it is cleared here for a known start and once more at
    // the end, where the message has set it.
    ZpravaBezTiskarnyUkazana() = false;
    NastaveniTestuTiskarny([] { return true; });
    ZpravaBezTiskarny(nullptr); // a printer: nothing to say
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    NastaveniTestuTiskarny([] { return false; });
    // The earlier call with a printer must not have used up the one message: the first of these
    // two shows it and the second stays silent.
    ZpravaBezTiskarny(nullptr);
    ZpravaBezTiskarny(nullptr);
    ASSERT_EQ(Dialogs::messages().size(), 1);
    const Dialogs::Shown m = Dialogs::messages().first();
    EXPECT_EQ(m.title, TextLokalizace(QStringLiteral("CN002")));
    EXPECT_EQ(m.style, Msg::Information);
    EXPECT_TRUE(m.text.contains(QStringLiteral("PDF"))) << s(m.text);
    EXPECT_TRUE(m.text.contains(QDir::toNativeSeparators(SlozkaPdf()))) << s(m.text);
    EXPECT_FALSE(SlozkaPdf().isEmpty());
    // The folder named in the message has to exist already, not only after a first print.
    EXPECT_TRUE(QFileInfo(SlozkaPdf()).isDir());
    ZpravaBezTiskarnyUkazana() = false;
}

// The layout's nutrition item, switched on in the layout, prints the values per serving under
// its heading: the same whatever servings the ingredients are recalculated for, and said to be
// a lower bound for a recipe with an ingredient the foods do not know.
TEST_F(Printing, TheNutritionItemPrintsTheValuesPerServingAndALowerBoundAsSuch)
{
    ExecOrFail(QStringLiteral("UPDATE Sestava SET Zobrazovat=1 WHERE Polozka IN ('NameNutricniHodnoty','NutricniHodnoty')"));
    SeedRecipe d4 = Recipe(QStringLiteral("D4"), QStringLiteral("Placky"), 21, 20, 1, 0, false, false, false, 0);
    // The second line matches no known food, so it is left out of the sum and the result becomes a
    // lower bound.
    d4.suroviny = QStringLiteral("500 g hladké mouky\r\n2 hrsti xyzzy");
    SeedRecipes({d4});
    ExecOrFail(QStringLiteral("UPDATE Recepty SET PocetOsob = 4 WHERE ID = 'D4'"));
    const Vyziva::Tabulka& table = Vyziva::TabulkaHlavnihoSpojeni();
    // Bramboráky for the 2 servings stored; Placky: the flour alone over 4 servings.
    const Vyziva::Vysledek a1 = Vyziva::Spocitat(table, QStringLiteral("1 kg brambor\r\n2 vejce\r\n1 dl oleje"), 2);
    // Everything in A1 is counted, so its print must not say "nejméně". The ingredients passed
    // here leave out the heading line "Na smažení:" that the stored recipe has; the printed values
    // must be the same with it.
    ASSERT_EQ(a1.nezapocteno, 0);
    const QString a1Energy = Vyziva::TextKjKcal(a1.naPorci(Vyziva::Energie));
    // Worked out by hand instead of through Spocitat(): 500 g over 4 servings is 1.25 times the
    // value for 100 g.
    const QString d4Energy = Vyziva::TextKjKcal(500 * table.potravina(20081)->na100g[Vyziva::Energie] / 100 / 4);

    // The same expected values for 4 servings and for 1. They belong to the servings stored with
    // the recipe, 2 for A1 and 4 for D4, not to the number the ingredients are recalculated for.
    for (const int servings : {4, 1}) {
        SCOPED_TRACE(servings);
        // Both settings are put back by PrintFixture::TearDown().
        Konfigurace(5) = QStringLiteral("True");
        PocetPorci() = servings;
        // The queue and the document start empty in both rounds, so the second PDF can't contain
        // recipes of the first.
        TiskFrontaID().clear();
        VybraneID() = QStringLiteral("A1,C3,D4");
        RichDocument d;
        TiskReceptu(d, nullptr);
        const QString target = file(QStringLiteral("nutrition%1.pdf").arg(servings));
        NastaveniTiskovehoDialogu([&](QPrinter& printer, const DotazTisku&, VolbaTisku&) {
            printer.setOutputFileName(target);
            printer.setPageSize(QPageSize(QPageSize::A4));
            return true;
        });
        ASSERT_GE(TiskDokumentu(d, false, QStringLiteral("Recepty.pdf")), 1);
        const QString text = Collapsed(PdfText(target));
        // The text is cut at the recipe names, which works because the recipes print in the order
        // A1, C3, D4: before "Voda", from there to "Placky", and the rest. A name that also
        // occurred in an earlier recipe's text would shift the cuts.
        const QString potatoes = text.section(QStringLiteral("Voda"), 0, 0);
        const QString water = text.section(QStringLiteral("Voda"), 1).section(QStringLiteral("Placky"), 0, 0);
        const QString flatbread = text.section(QStringLiteral("Placky"), 1);
        EXPECT_TRUE(potatoes.contains(QStringLiteral("Nutriční hodnoty: Na 1 porci: energie ") + a1Energy
                                      + QStringLiteral(", bílkoviny ")))
            << s(potatoes);
        EXPECT_TRUE(potatoes.contains(QStringLiteral("(z toho nasycené ")));
        EXPECT_TRUE(potatoes.contains(QStringLiteral(", sůl ")));
        EXPECT_FALSE(potatoes.contains(QStringLiteral("nejméně")));
        // No ingredients: the heading and nothing under it.
        EXPECT_FALSE(water.contains(QStringLiteral("Na 1 porci"))) << s(water);
        EXPECT_TRUE(flatbread.contains(QStringLiteral("Nutriční hodnoty: Na 1 porci, nejméně: energie ") + d4Energy))
            << s(flatbread);
        // One ingredient not counted: the line with xyzzy.
        EXPECT_TRUE(flatbread.contains(QStringLiteral("(1 surovina nezapočtena)"))) << s(flatbread);
    }
}
