#pragma once
#include <QString>

class QListWidget;
class QListWidgetItem;
class QuorixButton;
class QWidget;

// A push button of the printing windows: edged, a small picture, its text key in the tag and
// the design caption until the window is localised.
QuorixButton* TlacitkoTisku(QWidget* parent, const char* name, const char* tag, const QString& design, const char* picture);
// A row of the layout editor's lists for the entry `polozka` ("(key)" TAB caption): it shows the
// caption alone and keeps the whole entry for the editor. Added to `seznam` when one is given.
QListWidgetItem* RadekPolozky(const QString& polozka, QListWidget* seznam = nullptr);
// The entry a row of those lists stands for.
QString PolozkaRadku(const QListWidgetItem* radek);
