#pragma once
#include "exchange/SchemaRecipe.h"

#include <QByteArray>
#include <QUrl>

// Reads the schema.org recipe a web page carries: every application/ld+json block (lists,
// "@graph", "@type" lists, the objects a recipe refers to by "@id"), else the page's microdata
// (an itemtype .../Recipe with its itemprops). The picture falls back to the page's og:image.
// `bytes` are the page as it came, `typObsahu` the HTTP Content-Type when known (for the
// charset), `adresa` the page's address (relative addresses, the author's host).
// nalezen() is false when the page has no recipe.
ReceptZeSchematu CteniReceptuStranky(const QByteArray& bytes, const QUrl& adresa = {}, const QByteArray& typObsahu = {});
