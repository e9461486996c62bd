#pragma once
#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class RichDocument;
class StrankovaniDokumentu;

// Printing a document: the print dialog, the pages it asks for, the print job.

// What the print dialog offers: pages 1 to `maxStrana` (from 1 to the last preset), and the
// selection only when there is one.
struct DotazTisku {
    int maxStrana = 1;
    bool vyber = false;
};
// What the user chose.
struct VolbaTisku {
    enum Rozsah { VsechnyStrany, Strany, Vyber };
    Rozsah rozsah = VsechnyStrany;
    int od = 1;
    int doStrany = 1;
};
// The print dialog on `printer`, which it may set to another printer, paper or output file;
// false when cancelled. The window plugs in the platform's dialog; tests answer it themselves.
using TiskovyDialog = std::function<bool(QPrinter& printer, const DotazTisku& dotaz, VolbaTisku& volba)>;
void NastaveniTiskovehoDialogu(TiskovyDialog dialog);

// Where printing goes without a printer: the user's documents folder, else the home folder.
QString SlozkaPdf();
// The file name `nazev` in `slozka` when no file has it yet, otherwise the first free one of
// "name (2).pdf", "name (3).pdf", ...: a print never replaces an earlier one. The full path.
QString VolnyNazevPdf(const QString& slozka, const QString& nazev);
// Without a printer: the information box, titled "Tisk", that says printing goes to a PDF file
// in SlozkaPdf(); once in a run, whichever print command comes first. With a printer: nothing.
void ZpravaBezTiskarny(QWidget* parent);
// Whether that box was shown in this run (tests start afresh with false).
bool& ZpravaBezTiskarnyUkazana();

// A printer for the documents: the default printer at its resolution, measured from the
// sheet's corner; with no printer installed, the PDF printer writing `pdf` (its file-name part)
// into SlozkaPdf(), under a free name.
std::unique_ptr<QPrinter> NovaTiskarna(const QString& pdf);

// Prints pages `od` to `doStrany` of `strany` on `printer`, one sheet each. A range past the
// last page ends with the last page; a range that starts past it, or a document with nothing to
// print, opens no print job and gives 0. The number of pages printed, or -1 when the printer
// refused the job (after saying so).
int TiskStran(const StrankovaniDokumentu& strany, QPrinter& printer, int od, int doStrany);

// The print command on `dokument` (what the print queue window holds): lays it out on the
// printer's pages, asks the print dialog for all pages, a range or the selection, lays it out
// again on the printer the dialog left and prints. The selection prints as a document of its
// own with the same margins; the clipboard is left alone. Cancelling prints nothing. Printed
// into a PDF file, it says which file was written. Gives the number of pages printed (-1 when
// the printer refused the job).
int TiskDokumentu(const RichDocument& dokument, bool oknoMinimalizovane, const QString& pdf);
