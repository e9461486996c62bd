#pragma once
#include <QString>
#include <QVariant>

// Small stateless text, number and date helpers shared by every part of the program.

// Puts `pad` in front of `text` until it is at least `width` long; the caller's variable
// takes the result too. An empty pad leaves the text as it is.
QString DoplneniZleva(QString& text, const QString& pad, int width);
QString DoplneniZleva(const QString& text, const QString& pad, int width);

// The cleaning every free text gets before it is stored: blanks, CR and LF off both ends.
// Quotes stay as typed (texts stored by older versions may hold "´" and "´´" instead; they
// are read as they are).
QString UpravaTextu(const QString& text);

// Line ends of imported texts: a lone LF becomes CR LF; LFs opening the text are dropped.
QString UpravaKoncuRadku(const QString& text);

// The upper and lower 16 bits of a 32-bit value, read as signed 16-bit numbers.
qint16 HorniSlovo(qint32 value);
qint16 DolniSlovo(qint32 value);

// Replaces `sought` until the text holds none; every pass starts again at the beginning.
QString Nahrazeni(const QString& text, const QString& sought, const QString& replacement);

// Removes the Czech and Slovak diacritics (ě š č ř ž ý á í é ú ů ď ť ň ľ) keeping each letter's
// case; other characters stay. The length never changes.
QString OdstraneniDiakritiky(const QString& text);

// A date (QDate, QDateTime, or a text that reads as a date) gives its day number as text
// ("39118"); a number (or numeric text) gives the date of that day ("5.2.2007", with the time
// when it has a fraction); anything else gives its own text.
QString PrevodData(const QVariant& value);

// A whole number as number fields take it (digits only, fits 32 bits).
bool JeCeleCislo(const QString& text, qint64* value = nullptr);

// A Boolean as the bare number SQL carries.
inline int BoolNaCislo(bool value)
{
    return value ? 1 : 0;
}
// The opposite sense, for Neprepocitavat whose check box reads "recalculate".
inline int BoolNaCisloOpacne(bool value)
{
    return value ? 0 : 1;
}
