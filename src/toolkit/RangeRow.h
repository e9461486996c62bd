#pragma once
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

// Makes a label of a search form: its design-time text, the language tag and the parent.
using TvorbaPopisku = std::function<QLabel*(const QString& design, const QString& tag, QWidget* parent)>;

// The width a line edit needs to show `text` whole, with its frame and margins in its style.
int SirkaPoleProText(const QLineEdit* pole, const QString& text);

// The "od [from] do [to] unit" row of the search forms, both fields `width` pixels wide; no
// unit label when `unitKey` is empty.
QWidget* RadekOdDo(QWidget* parent, QLineEdit* from, QLineEdit* to, int width, const QString& unitKey,
                   const TvorbaPopisku& popisek);
