#pragma once
#include "formats/SchemaRecipe.h"

#include <QHash>
#include <QMultiHash>

struct _xmlNode;

// A recipe as a page without structured data shows it to its reader: the page read as lines
// (a line per block element, list item and <br>), the ingredients as the lines after a label
// such as "Ingredients", "Suroviny" or "Zutaten" (list items, else short lines, group headings
// left out), the procedure as the list items or paragraphs after a label such as "Postup",
// "Method" or "Zubereitung". Without a label, a list whose items mostly begin with an amount
// is the ingredients. The name is the page's main heading: the <h1> that its title repeats,
// else its first <h1>. Only `nazev`, `suroviny` and `postup` are filled. `nadpisy` receives the
// short lines the page sets off as headings (bold, <h2>, a "title" class, no list item),
// lower-cased without the signs around them, each with the letters of the line after it (a
// group's heading stands before the group's first item). `nadpisPred` receives, under each key
// KliceRadkuPodNadpisem gives for a line, the heading right above it as written (without the
// signs around it), the labels of the ingredients and the method and the main heading left
// out.
ReceptZeSchematu ReceptZRadkuStranky(const _xmlNode* koren, QMultiHash<QString, QString>* nadpisy = nullptr,
                                     QHash<QString, QString>* nadpisPred = nullptr);

// The letters of a text lower-cased, without its numbers, signs and blanks.
QString PismenaTextu(const QString& text);

// The keys a line is looked up by: its text lower-cased, then its letters alone (the same item
// written without its amount).
QStringList KliceRadkuPodNadpisem(const QString& text);
