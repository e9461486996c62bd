#pragma once
#include "core/ProgressSink.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// One stored recipe as fifteen texts, in the order the exports read them field by field.
struct ZaznamReceptu {
    QString Kategorie;
    QString Nazev;
    QString Suroviny;
    QString Postup;
    QString CasovaNarocnost;
    QString Narocnost;
    QString Hodnoceni;
    QString Puvod;
    QString Autor;
    QString PocetOsob;
    QString Vyzkouseno;
    QString Obrazek;
    QString Odeslano;
    QString Poznamka;
    QString Neprepocitavat;

    static constexpr int kPocetPoli = 15;
    // Field `index` (0-14) in the order above.
    QString& pole(int index);
    const QString& pole(int index) const;
};

// How NacteniReceptu fills the record: stored values, or texts to show.
enum RezimNacteni : int { Zobrazeni = 0, Surovy = 1 };

// Loads recipe `id` into `zaznam`: in stored form (`rezim` not 0), or for display (category and
// origin names, "45 min", rating and difficulty texts). An ID that is not stored leaves the
// record as it was. Replaces the shared result set.
void NacteniReceptu(const QString& id, ZaznamReceptu& zaznam, int rezim);

// An origin number (0-2) gives its text (keys L1000-L1002; "" for another number);
// a text gives the number of the origin with that text, letter case ignored, or 0.
QVariant NazevPuvodu(const QVariant& value);

// A text with its quotes as older versions stored them: an apostrophe as "´", a double quote as
// "´´".
QString StaraPodobaUvozovek(const QString& text);
// True when another stored recipe has this name and this procedure (both compared without
// regard to letter case, quotes also in the form older versions stored). `vynechatID` names the
// recipe being edited ("" for none).
// Replaces the shared result set.
bool ExistujeRecept(const QString& nazev, const QString& postup, const QString& vynechatID);

// An E-number (digits) gives its category and description key joined by "|"; "|" alone
// when there is no such number.
QString PopisEcka(const QString& cislo);
// The E-numbers of a category as "E100,E101,..."; "" when there is none.
QString SeznamEcek(int kategorie);

// Asks, then deletes the recipes whose IDs are listed in `vybraneID` (joined by ","). Two or
// more show their progress on `progress`. True when the user confirmed and a recipe was
// deleted. Pictures stay; the caller refreshes the grid and the lists.
bool VymazaniReceptu(const QString& vybraneID, ProgressSink* progress = ProgressDisplay());

// True when the collection holds no recipe at all (as on the first start); false also when the
// question fails.
bool KucharkaPrazdna();
