/*
 * Takes a print command from a document to a finished job. TiskDokumentu makes a printer, lays the
 * document out once to count pages for the dialog, lets the dialog change the printer and fill in
 * the choice, then lays out again and hands the pages to TiskStran, which paints them. The dialog
 * is a replaceable function held in one static; NastaveniTiskovehoDialogu has to set it first, or
 * TiskDokumentu ends without printing.
 */
#include "printing/PrintRun.h"

#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/Language.h"
#include "printing/PrintPages.h"
#include "printing/RichDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <QTextDocument>
#include <algorithm>

namespace {
// Holds an empty function until NastaveniTiskovehoDialogu fills it, which TiskDokumentu checks
// before calling it.
TiskovyDialog& dialogHolder()
{
    static TiskovyDialog dialog;
    return dialog;
}

void titledMessage(const QString& text)
{
    Dialogs::message(text, Msg::Critical, TextLokalizace(QStringLiteral("CN002")));
}
}

QString SlozkaPdf()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name no documents folder, or one that does not exist on disk.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return folder;
}

QString VolnyNazevPdf(const QString& slozka, const QString& nazev)
{
    const QDir folder(slozka);
    // Directories in `nazev` are dropped; only its last part is joined to `slozka`.
    const QString name = QFileInfo(nazev).fileName();
    QString path = folder.filePath(name);
    const QFileInfo parts(name);
    const QString suffix = parts.suffix().isEmpty() ? QString() : QLatin1Char('.') + parts.suffix();
    // With "list.pdf" and "list (2).pdf" taken, the result is "list (3).pdf". The number goes
    // before the last dot only: "a.b.pdf" becomes "a.b (2).pdf".
    for (int n = 2; QFileInfo::exists(path) && n < 10000; ++n)
        path = folder.filePath(parts.completeBaseName() + QStringLiteral(" (%1)").arg(n) + suffix);
    return path;
}

bool& ZpravaBezTiskarnyUkazana()
{
    static bool shown = false;
    return shown;
}

void ZpravaBezTiskarny(QWidget* parent)
{
    if (ExistujeTiskarna() || ZpravaBezTiskarnyUkazana())
        return;
    // Set before the box opens, so a call arriving while it is shown returns at the check above.
    ZpravaBezTiskarnyUkazana() = true;
    Dialogs::message(TextLokalizace(QStringLiteral("11341")) + QStringLiteral(".\n")
                         + TextLokalizace(QStringLiteral("UV106")).arg(QDir::toNativeSeparators(SlozkaPdf())),
                     Msg::Information, TextLokalizace(QStringLiteral("CN002")), parent);
}

void NastaveniTiskovehoDialogu(TiskovyDialog dialog)
{
    dialogHolder() = std::move(dialog);
}

std::unique_ptr<QPrinter> NovaTiskarna(const QString& pdf)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!ExistujeTiskarna()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(VolnyNazevPdf(SlozkaPdf(), pdf));
    }
    // Puts the origin at the sheet's corner instead of the printable area's, the same origin
    // GeometrieStrany measures from.
    printer->setFullPage(true);
    printer->setDocName(QFileInfo(pdf).completeBaseName());
    return printer;
}

int TiskStran(const StrankovaniDokumentu& strany, QPrinter& printer, int od, int doStrany)
{
    // For five pages, 0 to 99 becomes 1 to 5, while 7 to 9 becomes 7 to 5 and returns 0 before the
    // painter opens a job.
    const int first = std::max(od, 1);
    const int last = std::min(doStrany, strany.pocetStran());
    if (strany.prazdny() || first > last)
        return 0;
    // Repeated here because the dialog may have changed the printer since NovaTiskarna, and
    // kresliStranu draws from the sheet's corner.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString where = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                            : printer.printerName();
        titledMessage(TextLokalizace(QStringLiteral("TK001")) + QStringLiteral(": ") + where);
        return -1;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The painter works in the printer's pixels; the layout was measured on the same printer
    // or on one of the same resolution.
    const double scale = printer.resolution() / strany.geometrie().dpi;
    int printed = 0;
    for (int page = first; page <= last; ++page) {
        // The painter starts on the first sheet, so a new one is asked for only between pages. If
        // that fails, the pages already drawn are still counted.
        if (page > first && !printer.newPage())
            break;
        painter.save();
        // A layout measured at 600 dpi is doubled on a 1200 dpi printer. The save and restore
        // around it keep the factor from multiplying from page to page.
        painter.scale(scale, scale);
        strany.kresliStranu(painter, page);
        painter.restore();
        ++printed;
        // Keeps the windows responding during a long job. Handlers run inside this loop, so
        // `strany` and `printer` must stay alive and unchanged until it ends.
        QCoreApplication::processEvents();
    }
    painter.end();
    return printed;
}

int TiskDokumentu(const RichDocument& dokument, bool oknoMinimalizovane, const QString& pdf)
{
    QCoreApplication::processEvents();
    std::unique_ptr<QPrinter> printer = NovaTiskarna(pdf);
    const bool hasSelection = dokument.selLength() > 0;
    DotazTisku dotaz;
    {
        // Needed only for the page count, and dropped before the dialog, which may change the
        // printer this layout was measured on.
        const StrankovaniDokumentu pages(*dokument.document(), GeometrieTiskarny(*printer), printer.get());
        dotaz.maxStrana = pages.pocetStran();
    }
    dotaz.vyber = hasSelection;
    VolbaTisku volba;
    volba.od = 1;
    volba.doStrany = dotaz.maxStrana;
    if (!dialogHolder() || !dialogHolder()(*printer, dotaz, volba))
        return 0;
    // The dialog is a plugged-in function and may answer with the selection even when `vyber` was
    // false.
    if (volba.rozsah == VolbaTisku::Vyber && !hasSelection) {
        Dialogs::message(QStringLiteral("No selected text yet"));
        return 0;
    }
    if (oknoMinimalizovane) {
        Dialogs::message(QStringLiteral("Cannot proceed with minimized screen"));
        return 0;
    }
    // Laid out again on the printer the dialog left: its paper may be another.
    const GeometrieStrany geometry = GeometrieTiskarny(*printer);
    int printed = 0;
    if (volba.rozsah == VolbaTisku::Vyber) {
        // The selection's pages are numbered from 1 in their own document, so the page range in
        // `volba` does not apply to it.
        const std::unique_ptr<QTextDocument> selection = dokument.selectionDocument();
        const StrankovaniDokumentu pages(*selection, geometry, printer.get());
        printed = TiskStran(pages, *printer, 1, pages.pocetStran());
    } else {
        const StrankovaniDokumentu pages(*dokument.document(), geometry, printer.get());
        printed = volba.rozsah == VolbaTisku::Strany ? TiskStran(pages, *printer, volba.od, volba.doStrany)
                                                     : TiskStran(pages, *printer, 1, pages.pocetStran());
    }
    // A file is no sheet in a tray: the user learns where it went.
    if (printed > 0 && printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        Dialogs::message(TextLokalizace(QStringLiteral("UV107")).arg(QDir::toNativeSeparators(printer->outputFileName())),
                         Msg::Information, TextLokalizace(QStringLiteral("CN002")));
    return printed;
}
