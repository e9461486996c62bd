#pragma once
#include "core/TableCopy.h"

#include <QString>

// Brings the rows of a chosen backup file into the live data.dnk: recipes and downloaded packages
// are replaced by the backup's, the other tables merged by their first column (the backup's row
// wins), old category numbers renumbered. The chosen file is read from a private copy, checked
// (password, nine tables) before anything else; the new data.dnk is built beside the live one
// from the empty template in one transaction and takes its place only when complete, the
// previous file becoming ~data.dnk. On any failure the live file is exactly as before.
// The user chooses the file in a dialog that starts in `folder` (which gets a trailing "/" when it
// lacks one); then as ObnovaZeZalohy.
bool ObnovaDat(QString& folder, bool show);

// Restores from the backup `chosen`. The live file itself (under any name) is refused. Before
// anything changes the user is asked, with the backup's date and its number of recipes against
// the collection's; `why` goes before that question (say, why a restore is offered). Afterwards
// the main window lists the restored recipes and, with `show`, the user hears how many there are
// now. `show` also shows the progress window. True when the restore was done.
bool ObnovaZeZalohy(const QString& chosen, bool show, const QString& why = QString());

// "1 recept", "3 recepty", "1 250 receptů".
QString PocetReceptuText(qint64 count);
