#pragma once
#include <QString>
#include <QStringList>

// What every export shares: its format, its outcome, its title and the queue it writes.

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

// "Export CSV" and so on: the caption of the file dialog, the progress window and every message.
QString TitulekExportu(FormatExportu format);
// The picture of the progress window (a key of the main window's menu icons).
inline constexpr const char* kObrazekExportu = "Export";
// The IDs of a queue in order; "" gives none.
QStringList SeznamID(const QString& vybraneID);
