#pragma once
#include "formats/RecipeFileTypes.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Gourmet's XML files (.grmt), which Gourmand writes too: a root <gourmetDoc> with
// <recipe id="..."> elements holding <title>, <category>, <cuisine>, <source>, <link>,
// <yields> ("4 servings") or <servings>, <preptime>, <cooktime>, <image> (base64),
// <ingredient-list> (<ingredient> with <amount>, <unit>, <item>; <inggroup> with its
// <groupname>; <ingref refid amount unit> naming another recipe of the file, also one defined
// later), <instructions> and <modifications>. Element texts are padded with tabs and line
// breaks; the texts' own markup comes escaped once more.

bool PoznaGourmet(const QByteArray& zacatek, const QString& nazevSouboru);
StavCteni CteniGourmet(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                       const PrijemOdmitnuti& odmitnuty);
// The same from a device or from bytes (tests, fuzzers).
StavCteni CteniGourmet(QIODevice& vstup, const PrijemReceptu& recept, const PrijemOdmitnuti& odmitnuty);
StavCteni CteniGourmetZDat(const QByteArray& data, const PrijemReceptu& recept, const PrijemOdmitnuti& odmitnuty);
