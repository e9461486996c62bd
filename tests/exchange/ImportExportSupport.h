#pragma once
#include "ExchangeSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Three recipes for the exports: Czech letters, empty fields, multi-line ingredients, a picture
// that is there (E1) and one that is missing (E2). Pictures/gulas.jpg holds "JPEG-gulas".
void SeedExportRecipes(const QString& pictures);
// A fixture file of tests/fixtures/exchange.
QByteArray Fixture(const QString& name);
QString FixturePath(const QString& name);
// One stored recipe as its columns (without Datum), "" for NULL; {} when there is none.
QStringList StoredRecipe(const QString& id);
// The columns of StoredRecipe.
enum {
    cID,
    cNazev,
    cKategorie,
    cCas,
    cNarocnost,
    cAutor,
    cPuvod,
    cHodnoceni,
    cPocetOsob,
    cSuroviny,
    cPostup,
    cPoznamka,
    cObrazek,
    cVyzkouseno,
    cOblibeny,
    cNeprepocitavat,
    cOdeslano,
    cAktualNet
};
// The number of stored recipes.
int RecipeCount();

// A progress display that remembers what it was shown.
#include "core/ProgressSink.h"
class RecordingProgress : public ProgressSink {
public:
    void begin(int maximum, const QString& caption, const QString& info, const QString& iconKey) override;
    void step(int value) override { steps << value; }
    void end() override { ++ended; }
    int begun = 0, ended = 0, maximum = 0;
    QString caption, info, iconKey;
    QList<int> steps;
};
