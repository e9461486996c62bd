#pragma once
#include <QString>
#include <QStringList>

class ProgressSink;

// The five exports of picked recipes: each writes the recipes of a queue (IDs joined by ",",
// as VybraneID holds them) to one file, in queue order. An ID that no recipe bears any more is
// skipped. CSV and TXT, read by people's spreadsheets and editors, are UTF-8 with a byte-order
// mark; the tagged text, read by other installations, Windows-1250. Files are written whole or not at all: a failed export
// leaves an earlier file with the target's name as it was. The window around them (file dialog, status text, closing
// message) asks TitulekExportu, VzorExportu and ZpravaPoExportu what to show.

// JSON: schema.org recipes in the zip layout of the Nextcloud Cookbook (SchemaExport.h); MMF:
// the DOS recipe program's text (MealMasterExport.cpp).
enum class FormatExportu { CSV, MVF, TGX, RTF, TXT, JSON, MMF };

struct VysledekExportu {
    enum Stav {
        Zapsano,     // the target was written (for RTF also an empty document)
        NicKZapisu,  // no recipe to write: no file was written
        ChybaZapisu, // the target could not be written; `chyba` says why
        ChybaBaleni, // the package could not be packed
    };
    Stav stav = NicKZapisu;
    int zapsano = 0;   // recipes written
    int vynechano = 0; // IDs of no stored recipe
    QString cesta;     // the file written (a package: its base name and ".mvf")
    QString chyba;
};

// What the window shows when an export ends: nothing when `text` is empty, else a message box
// with `styl` (Msg::Style) and the export's title.
struct ZpravaExportu {
    QString text;
    int styl = 0;
};

// "Export CSV" and so on: the caption of the file dialog, the progress window and every message.
QString TitulekExportu(FormatExportu format);
// The file dialog's pattern ("*.csv").
QString VzorExportu(FormatExportu format);
// The file name the dialog offers: for TGX the remembered target (settings slot 19), else "".
QString VychoziNazevExportu(FormatExportu format);
// The picture of the progress window (a key of the main window's menu icons).
inline constexpr const char* kObrazekExportu = "Export";

// The done message: how many recipes were exported, the verb agreeing with the number.
QString ZpravaOPoctuExportovanych(int pocet);
// The closing message. `cilZadan` is true when the caller gave the target (the send-recipes
// window), which never shows the done message; failures are always told.
ZpravaExportu ZpravaPoExportu(FormatExportu format, const VysledekExportu& vysledek, bool cilZadan);

// The IDs of a queue in order; "" gives none.
QStringList SeznamID(const QString& vybraneID);

// The exports. `cesta` is the target chosen in the file dialog or given by the caller;
// `prubeh` shows the progress (nullptr: none). A package goes to `cesta`, with ".mvf" added
// when its name does not end so; its data file bears the same name with ".mvd".
VysledekExportu ExportCSV(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
VysledekExportu ExportMVF(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
VysledekExportu ExportTGX(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
VysledekExportu ExportRTF(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
VysledekExportu ExportTXT(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
// The DOS recipe program's text (MealMasterExport.cpp): every line within 80 columns, in the
// character set ZnakovaSadaExportuMM names.
VysledekExportu ExportMMF(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
// The character set of the next MealMaster export (a name ZnakovaSadaMM accepts), kept while
// the program runs; "UTF-8" at start.
QString& ZnakovaSadaExportuMM();
// How many of the recipes of `vybraneID` would lose characters written in `sada` (each would
// stand as "?").
int ReceptySeZtratouMM(const QString& vybraneID, const QString& sada);
// The export of `format`. Work files that a killed export left beside the target (the pattern
// of SafeFile::WorkFile) are removed first.
VysledekExportu Export(FormatExportu format, const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
