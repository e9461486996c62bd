#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// What a window asks the window "FNaMobil" to show on a phone: the argument it passes to
// Okna::otevrit, a small JSON object the phone pages read (phone/PhonePages.h, ObsahZadani).

// One course of the meal menu.
struct ChodNaMobil {
    QString nazev;  // "Polévka"
    QString recept; // the recipe's name; empty when the course has none
    QString id;     // the recipe's ID
};

QString ZadaniReceptu(const QString& id);
// The shopping list's lines in order; "@" marks and lines ending with ":" as the list has them.
QString ZadaniNakupu(const QStringList& radky);
QString ZadaniMenu(const QVector<ChodNaMobil>& chody);
