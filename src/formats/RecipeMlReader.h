#pragma once
#include "formats/RecipeFileTypes.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// RecipeML files (.rml, .xml): a root <recipeml> with <recipe> elements (also inside <menu>),
// each with <head> (<title>, <categories><cat>, <yield> as text or <qty> and <unit>,
// <preptime> with <time><qty><timeunit>, <source><srcitem>), <description>, <ingredients>
// (<ing> with <amt><qty><unit></amt>, <item>, <prep>; <ing-div> with its <title>) and
// <directions> (text, <step>, <dir-div> with its <title>).

bool PoznaRecipeMl(const QByteArray& zacatek, const QString& nazevSouboru);
StavCteni CteniRecipeMl(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                        const PrijemOdmitnuti& odmitnuty);
// The same from a device or from bytes (tests, fuzzers).
StavCteni CteniRecipeMl(QIODevice& vstup, const PrijemReceptu& recept, const PrijemOdmitnuti& odmitnuty);
StavCteni CteniRecipeMlZDat(const QByteArray& data, const PrijemReceptu& recept, const PrijemOdmitnuti& odmitnuty);
