#pragma once
#include "exports/ExportTypes.h"
#include "exports/MealMasterExport.h"
#include "exports/PackageExport.h"
#include "exports/RtfExport.h"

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
// the DOS recipe program's text (MealMasterExport.h).

// What the window shows when an export ends: nothing when `text` is empty, else a message box
// with `styl` (Msg::Style) and the export's title.
struct ZpravaExportu {
    QString text;
    int styl = 0;
};

// The file dialog's pattern ("*.csv").
QString VzorExportu(FormatExportu format);
// The file name the dialog offers: for TGX the remembered target (settings slot 19), else "".
QString VychoziNazevExportu(FormatExportu format);

// The done message: how many recipes were exported, the verb agreeing with the number.
QString ZpravaOPoctuExportovanych(int pocet);
// The closing message. `cilZadan` is true when the caller gave the target (the send-recipes
// window), which never shows the done message; failures are always told.
ZpravaExportu ZpravaPoExportu(FormatExportu format, const VysledekExportu& vysledek, bool cilZadan);

// The exports. `cesta` is the target chosen in the file dialog or given by the caller;
// `prubeh` shows the progress (nullptr: none). A package goes to `cesta`, with ".mvf" added
// when its name does not end so; its data file bears the same name with ".mvd".
VysledekExportu ExportCSV(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
VysledekExportu ExportTGX(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
VysledekExportu ExportTXT(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
// The export of `format`. Work files that a killed export left beside the target (the pattern
// of SafeFile::WorkFile) are removed first.
VysledekExportu Export(FormatExportu format, const QString& vybraneID, const QString& cesta, ProgressSink* prubeh);
