#pragma once
#include "formats/RecipeFileTypes.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// MasterCook's XML files (.mx2): a root <mx2> with one <RcpE name="..." author="..."> per
// recipe holding <Serv qty>, <Yield qty unit> (used when the servings are 0), <PrpT elapsed>
// and <TTim elapsed> ("h:mm"), <CatS><CatT>, <IngR name unit qty code> with <IPrp> (code "S"
// a subtitle, "T" a line of text), <DirS><DirT>, <Desc>, <Srce>, <AltS>, <CpyR>, <Natn>,
// <Note>. The program writes them with "standalone" before "encoding" and Windows-1252 text
// declared ISO-8859-1; both are read.

bool PoznaMasterCook(const QByteArray& zacatek, const QString& nazevSouboru);
StavCteni CteniMasterCook(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                          const PrijemOdmitnuti& odmitnuty);
// The same from a device or from bytes (tests, fuzzers).
StavCteni CteniMasterCook(QIODevice& vstup, const PrijemReceptu& recept, const PrijemOdmitnuti& odmitnuty);
StavCteni CteniMasterCookZDat(const QByteArray& data, const PrijemReceptu& recept, const PrijemOdmitnuti& odmitnuty);
