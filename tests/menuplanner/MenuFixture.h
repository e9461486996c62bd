#pragma once
#include "support/ProgramFolderFixture.h"

#include "menuplanner/MenuGeneration.h"

#include <QStringList>

// A program folder whose database holds a known set of recipes for every course, some that
// no course takes, and rows without an ID.
class MenuDataFixture : public ProgramFolderFixture {
protected:
    void SetUp() override;
};

// The IDs of a list, in order.
QStringList ids(const SeznamKandidatu& list);

struct MenuRecipe {
    const char* id; // nullptr: NULL
    const char* nazev;
    int kategorie;
    int cas;
    int narocnost;
    int hodnoceni;
    bool vyzkouseno;
    int datum;
    const char* suroviny; // nullptr: NULL
    const char* poznamka; // nullptr: NULL
};
void SeedMenuRecipes(const QVector<MenuRecipe>& recipes);
