#pragma once
#include "core/PhoneRequest.h"
#include "phone/PhoneServer.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

// The pages a phone shows: what the user chose (one recipe, the shopping list, the meal menu and
// its recipes), written as small Czech pages with their own script and style, nothing else.

// A recipe as the cooking view shows it.
struct ReceptNaMobil {
    QString id;
    QString nazev;
    QImage obrazek;
    int porce = 4;         // the servings shown first
    bool prepocet = false; // the amounts follow the servings
    QStringList suroviny;  // per serving when prepocet, else as shown
    QString postup;
};

// The largest number of servings the page offers.
inline constexpr int kNejvicePorciNaMobil = 60;

// Reads recipe `id` from the database the way the full-screen view shows it; nullopt-like empty
// name when there is no such recipe.
ReceptNaMobil NacteniReceptuNaMobil(const QString& id);

// The ingredient lines for `porce` servings, as the program scales them.
QStringList SurovinyNaPorce(const ReceptNaMobil& recept, int porce);

// A piece of a step: text, or a time the page turns into a countdown button.
struct UsekKroku {
    QString text;
    int sekundy = 0; // above 0: a time ("30 minut", "1 hodinu", "10–15 min": the shorter one)
};
QVector<UsekKroku> RozborKroku(const QString& krok);
// The procedure's steps: its non-empty lines, or its sentences when it is one line.
QStringList KrokyPostupu(const QString& postup);

// The picture made small for the phone: at most `sirka` pixels wide, JPEG under `nejvic` bytes.
QByteArray ObrazekNaMobil(const QImage& obrazek, int sirka = 720, int nejvic = 90 * 1024);

// The files of each kind of page: "" is the first page; "styl.css", "stranka.js" and "ikona.svg"
// go with them.
QHash<QString, SouborNaMobil> ObsahReceptu(const ReceptNaMobil& recept);
QHash<QString, SouborNaMobil> ObsahNakupu(const QStringList& radky);
// The menu page and the page of each course's recipe ("recept-1.html" ... by course).
QHash<QString, SouborNaMobil> ObsahMenu(const QVector<ChodNaMobil>& chody);

// The files for what a window asked to show (core/PhoneRequest.h); empty when the argument asks
// for nothing known.
QHash<QString, SouborNaMobil> ObsahZadani(const QString& zadani);

// The shared files.
QByteArray StylNaMobil();
QByteArray SkriptNaMobil();
QByteArray IkonaNaMobil();
