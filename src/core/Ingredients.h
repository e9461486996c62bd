#pragma once
#include <QString>

// Bringing typed, pasted or imported recipe texts into the form the rest of the program reads:
// one ingredient per line (CR LF between lines), amounts at the start with a decimal comma.

// Splits an ingredient list into lines and turns decimal points into commas.
QString UpravaSurovin(const QString& text);
// Every "." from the second character on that is followed by a digit becomes ",".
QString DesetinnaCarka(const QString& text);
// Fractions (1/2, 2 1/2, 3/4) become decimal numbers (0,5, 2,5, 0,75); one whose decimals do
// not end within two places (2/3, 1 1/3, 1/8) stays a fraction.
QString PrevodZlomku(const QString& text);
// A name typed in capitals in sentence case: SMAŽENÝ SÝR becomes Smažený sýr.
QString UpravaVelkychPismen(const QString& name);
