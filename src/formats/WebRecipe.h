#pragma once
#include "formats/SchemaRecipe.h"

#include <QByteArray>
#include <QUrl>

// Reads the schema.org recipe a web page carries: every application/ld+json block (lists,
// "@graph", "@type" lists, the objects a recipe refers to by "@id"), else the page's microdata
// (an itemtype .../Recipe with its itemprops). With `podleZnacek` the parts still missing are
// looked for in the page's markup (containers whose class or id speaks of ingredients or the
// method, the first <h1> as the name), which also makes a recipe of a page without structured
// data that shows a heading and two ingredients or a method. The picture is the page's og:image, else the recipe's own.
// `bytes` are the page as it came, `typObsahu` the HTTP Content-Type when known (for the
// charset), `adresa` the page's address (relative addresses). nalezen() is false when the page
// has no recipe.
ReceptZeSchematu CteniReceptuStranky(const QByteArray& bytes, const QUrl& adresa = {}, const QByteArray& typObsahu = {},
                                     bool podleZnacek = true);

// The recipe a page's structured data declares, its missing parts (servings told only in the
// text, say) completed from the page's markup as CteniReceptuStranky does; nalezen() is false
// for a page that declares none. The import wizard and the capture window read a page through
// it, so that both give the same record.
ReceptZeSchematu ReceptStranky(const QByteArray& bytes, const QUrl& adresa, const QByteArray& typObsahu = {});
