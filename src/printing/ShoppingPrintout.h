#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

// What the printed shopping list says and how each part looks, without any widget: the bold
// heading with the date, one "---" line per item, and the E-number legend in small print.
// The window puts the runs into its rich-text box in order and prints that.

// Point size of the E-number legend.
inline constexpr int kVelikostLegendy = 7;

// A piece of the printout in one format. Line breaks are CR LF inside the texts.
struct UsekVytisku {
    QString text;
    bool tucne = false;
    bool legenda = false; // printed in kVelikostLegendy points; otherwise the document's size
};

struct VytiskNakupu {
    QVector<UsekVytisku> useky;
    // The whole printout as plain text.
    QString text() const;
};

// The printout of `lines` (the shopping list, in order) dated `today`. The legend follows when
// `legend` is true: the settings ask for it with slot 32 (TiskEcek) holding "True".
VytiskNakupu SestaveniVytiskuNakupu(const QStringList& lines, const QDate& today, bool legend);
// The same with the legend as the settings say.
VytiskNakupu SestaveniVytiskuNakupu(const QStringList& lines, const QDate& today);
