/*
 * Connects the printing windows to the rest of the program. RegistraceOkenTisku hands the window
 * registry functions that open or unload windows by name, gives FPrint its preview functions and
 * plugs in printDialog, which turns the answer of Qt's print dialog into a VolbaTisku. It has to
 * run before the first print command, because TiskDokumentu prints nothing without a dialog.
 */
#include "printing/PrintingWindowSetup.h"

#include "core/Language.h"
#include "core/WindowRegistry.h"
#include "printing/FEditorSestav.h"
#include "printing/FPolozky.h"
#include "printing/FPreview.h"
#include "printing/FPrint.h"
#include "printing/FShopping.h"
#include "printing/PrintRun.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace {
bool printDialog(QPrinter& printer, const DotazTisku& dotaz, VolbaTisku& volba)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(TextLokalizace(QStringLiteral("CN002")));
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange
                                                       | QAbstractPrintDialog::PrintToFile
                                                       | QAbstractPrintDialog::PrintShowPageSize;
    // Without this option the dialog does not offer the selection, so an answer of Vyber is not
    // expected when nothing is selected.
    if (dotaz.vyber)
        options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    dialog.setMinMax(1, dotaz.maxStrana);
    dialog.setFromTo(1, dotaz.maxStrana);
    // Cancelling leaves `volba` as the caller preset it.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    switch (dialog.printRange()) {
    case QAbstractPrintDialog::Selection:
        volba.rozsah = VolbaTisku::Vyber;
        break;
    // The page numbers are read only for this choice; TiskDokumentu ignores them for the others.
    case QAbstractPrintDialog::PageRange:
        volba.rozsah = VolbaTisku::Strany;
        volba.od = dialog.fromPage();
        volba.doStrany = dialog.toPage();
        break;
    // Besides all pages, this takes in the current-page choice, which the options above do not
    // offer.
    default:
        volba.rozsah = VolbaTisku::VsechnyStrany;
        break;
    }
    return true;
}
}

void RegistraceOkenTisku()
{
    NastaveniTiskovehoDialogu(printDialog);
    FPrint::setPreview(&FPreview::zobrazit, &FPreview::DocPrintProc);
    Okna::registrovat(QStringLiteral("FPrint"), [](const QString&) { FPrint::zobrazit(); });
    Okna::registrovatZavreni(QStringLiteral("FPreview"), [] { FPreview::unload(); });
    Okna::registrovatZavreni(QStringLiteral("FPrint"), [] { FPrint::unload(); });
    Okna::registrovat(QStringLiteral("FEditorSestav"), [](const QString&) { FEditorSestav::zobrazit(); });
    Okna::registrovatZavreni(QStringLiteral("FPolozky"), [] { FPolozky::unload(); });
    Okna::registrovatZavreni(QStringLiteral("FEditorSestav"), [] { FEditorSestav::unload(); });
    Okna::registrovat(QStringLiteral("FShopping"), [](const QString&) { FShopping::zobrazit(); });
    Okna::registrovatZavreni(QStringLiteral("FShopping"), [] { FShopping::unload(); });
}
