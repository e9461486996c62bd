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
TiskovyDialog& dialogHolder()
{
    static TiskovyDialog dialog;
    return dialog;
}

void titledMessage(const QString& text)
{
    Dialogs::message(text, Msg::Critical,
                     TextLokalizace(QStringLiteral("CN002")) + QStringLiteral(" - ")
                         + TextLokalizace(QStringLiteral("11317")));
}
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
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
        printer->setOutputFileName(QDir(folder).filePath(QFileInfo(pdf).fileName()));
    }
    printer->setFullPage(true);
    printer->setDocName(QFileInfo(pdf).completeBaseName());
    return printer;
}

int TiskStran(const StrankovaniDokumentu& strany, QPrinter& printer, int od, int doStrany)
{
    const int first = std::max(od, 1);
    const int last = std::min(doStrany, strany.pocetStran());
    if (strany.prazdny() || first > last)
        return 0;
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
        if (page > first && !printer.newPage())
            break;
        painter.save();
        painter.scale(scale, scale);
        strany.kresliStranu(painter, page);
        painter.restore();
        ++printed;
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
        const StrankovaniDokumentu pages(*dokument.document(), GeometrieTiskarny(*printer), printer.get());
        dotaz.maxStrana = pages.pocetStran();
    }
    dotaz.vyber = hasSelection;
    VolbaTisku volba;
    volba.od = 1;
    volba.doStrany = dotaz.maxStrana;
    if (!dialogHolder() || !dialogHolder()(*printer, dotaz, volba))
        return 0;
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
    if (volba.rozsah == VolbaTisku::Vyber) {
        const std::unique_ptr<QTextDocument> selection = dokument.selectionDocument();
        const StrankovaniDokumentu pages(*selection, geometry, printer.get());
        return TiskStran(pages, *printer, 1, pages.pocetStran());
    }
    const StrankovaniDokumentu pages(*dokument.document(), geometry, printer.get());
    if (volba.rozsah == VolbaTisku::Strany)
        return TiskStran(pages, *printer, volba.od, volba.doStrany);
    return TiskStran(pages, *printer, 1, pages.pocetStran());
}
