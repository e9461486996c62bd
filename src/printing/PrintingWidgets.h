#pragma once
#include <QString>

class QuorixButton;
class QWidget;

// A push button of the printing windows: edged, a small picture, its text key in the tag and
// the design caption until the window is localised.
QuorixButton* TlacitkoTisku(QWidget* parent, const char* name, const char* tag, const QString& design, const char* picture);
// The "no printer" message; printing then goes on with the PDF printer.
void ZpravaBezTiskarny(QWidget* parent);
