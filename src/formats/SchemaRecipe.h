#pragma once
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// A schema.org `Recipe` as the program reads it, from a web page's JSON-LD or microdata or from
// a JSON file of the same vocabulary. Texts have their entities decoded, tags dropped and
// blanks tidied; nothing of the program's own normalisation is applied yet.
struct ReceptZeSchematu {
    QString nazev;
    QStringList suroviny; // one ingredient per item
    QStringList postup;   // one step per item; a section's name is an item of its own
    int porce = 0;        // 0: not given
    int minuty = -1;      // total time; -1: not given
    QString autor;
    QString obrazek;          // the picture's absolute address, "" for none
    QStringList kategorie;    // recipeCategory
    QStringList klicovaSlova; // keywords
    // Whether the page's structured data (JSON-LD or microdata) declares the recipe, rather
    // than only its markup showing one.
    bool zeStrukturovanychDat = false;
    // Whether it carries a recipe at all: a recipe has its name at least.
    bool nalezen() const { return !nazev.isEmpty(); }
    // Whether it has its ingredients and its procedure, not only a name.
    bool uplny() const { return !nazev.isEmpty() && !suroviny.isEmpty() && !postup.isEmpty(); }
};

// Objects of a JSON-LD document by their "@id", to follow a reference such as
// "author": {"@id": "#person"} inside a "@graph".
using OdkazySchematu = QHash<QString, QJsonObject>;

// Maps one schema.org Recipe object onto the fields: name; `recipeIngredient` (or the older
// `ingredients`); `recipeInstructions` as text, HowToStep and HowToSection (and ItemList)
// lists; `recipeYield` as a whole number; `totalTime`, else `prepTime` + `cookTime`, in
// minutes; `author` as text, Person or list; `image` as text, ImageObject or list (relative
// addresses resolved against `adresa`); `recipeCategory` and `keywords`.
ReceptZeSchematu PrevodReceptuSchematu(const QJsonObject& recept, const QUrl& adresa = {},
                                       const OdkazySchematu& odkazy = {});

// The headings of groups a list of ingredients holds (lines without an amount that end in a
// colon or name what follows, "For the sauce", "Pour la pâte", and lines in capitals among
// lines mostly in small letters, "TO SERVE") as the program stores a heading among the
// ingredients, as other cookbooks' files give them: a line of its own ending in a colon. A
// heading with no item under it is dropped.
void NadpisySkupin(QStringList& suroviny);
// A heading in that form: "Na omáčku" and "Na omáčku:" give "Na omáčku:".
QString NadpisSkupinySurovin(const QString& text);
// Whether a line of the ingredients is such a heading: it ends in a colon and has no digit.
bool JeNadpisSkupinySurovin(const QString& radek);

// Vulgar fractions written as characters (½, 1⅔, 1⁄2) in the form the ingredient treatment
// reads: "1/2", "1 2/3".
QString ZlomkyZnaky(const QString& text);

// Collects every Recipe object of a JSON-LD value (lists, "@graph", objects nested in others) into
// `recepty`, and every object with an "@id" and more into `odkazy`. Lists and objects nested
// deeper than 32 levels are no recipe data and are left unread.
void HledaniReceptuSchematu(const QJsonValue& hodnota, QList<QJsonObject>& recepty, OdkazySchematu& odkazy);

// Whether an object's "@type" (a text or a list, with or without the vocabulary's prefix)
// names `typ` ("Recipe").
bool JeTypSchematu(const QJsonObject& objekt, const QString& typ);

// An ISO 8601 duration (PT1H30M, P0DT0H45M, PT2700S, P1D) in minutes, seconds rounded; plain
// numbers are minutes and texts such as "1 hour 20 minutes" or "1 hod 20 min" are read too.
// -1 for a text without any duration.
int MinutyZTrvani(const QString& text);

// The servings a yield gives: the first whole number of a text ("4 porce", "4-6"), a number,
// or the first item of a list that has one. 0 for none.
int PorceZVydatnosti(const QJsonValue& hodnota);

// Prepares the text of a JSON-LD block for QJsonDocument, which refuses what pages write
// regularly: raw line breaks and other control characters inside strings (escaped), invalid
// escapes such as \' (the backslash dropped), HTML comment or CDATA wrappers around the block.
QByteArray CisteniJsonLd(const QByteArray& json);
// The same with trailing commas before "}" or "]" dropped (tried when the first reading fails).
QByteArray BezKoncovychCarek(const QByteArray& json);
