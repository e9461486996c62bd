/*
 * Puts the real main window on top of the recipe fixture and replaces the print dialog and the
 * printer check by functions of the test. SetUp() registers the windows anew and starts with a
 * dialog that cancels; a test then calls answerPrintDialog() to print into a PDF. TearDown()
 * closes the windows first and takes the replacements out before the base class ends the core.
 */
#include "PrintWindowFixture.h"

#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/PickedRecipes.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "printing/FPreview.h"
#include "printing/FPrint.h"
#include "printing/PrintRun.h"
#include "printing/PrintingWindowSetup.h"

#include <QApplication>
#include <QPageSize>
#include <QPrinter>

void PrintWindowFixture::SetUp()
{
    PrintFixture::SetUp();
    ASSERT_TRUE(m_pdfs.isValid());
    Okna::zapomenout();
    RegistraceOkenTisku();
    NastaveniTestuTiskarny([] { return false; });
    ZpravaBezTiskarnyUkazana() = false;
    answerPrintDialog(QString());
    TiskPoNahledu() = false;
    w = FMain::instance();
    w->show();
    w->KlikUzlu(1);
    QApplication::processEvents();
}

void PrintWindowFixture::TearDown()
{
    FPreview::unload();
    FPrint::unload();
    FMain::destroy();
    w = nullptr;
    Okna::zapomenout();
    NastaveniTiskovehoDialogu({});
    NastaveniTestuTiskarny({});
    PrintFixture::TearDown();
}

void PrintWindowFixture::answerPrintDialog(const QString& pdf, int from, int to, bool selection)
{
    // The answers are captured by value because the function runs long after this call; it also
    // holds this, so TearDown() has to remove it.
    NastaveniTiskovehoDialogu(
        [this, pdf, from, to, selection](QPrinter& printer, const DotazTisku& dotaz, VolbaTisku& volba) {
            ++m_dialogs;
            m_offeredPages = dotaz.maxStrana;
            m_offeredSelection = dotaz.vyber;
            // A cancelled dialog is still counted, and what it offered is still recorded.
            if (pdf.isEmpty())
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            // A selection wins over a page range; with from = 0 the choice stays as the caller
            // preset it.
            if (selection)
                volba.rozsah = VolbaTisku::Vyber;
            else if (from > 0)
                volba = {VolbaTisku::Strany, from, to};
            return true;
        });
}

int PrintWindowFixture::rowOf(const QString& id) const
{
    // Grid rows count from 1, which leaves 0 free to mean that the ID is not in the grid.
    for (int r = 1; r <= w->grid()->rows(); ++r)
        if (w->grid()->text(r, 2) == id)
            return r;
    return 0;
}

QString PrintWindowFixture::pdfPath(const QString& name) const
{
    return m_pdfs.filePath(name);
}
