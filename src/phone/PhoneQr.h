#pragma once
#include <QImage>
#include <QString>

// `text` as a QR code (error correction M): black modules of `modul` pixels on white, with the
// four-module quiet zone readers need. A null image when the text does not fit a QR code.
QImage QrKod(const QString& text, int modul = 8);
