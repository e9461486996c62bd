/*
 * Gives menu tests a recipe table with known content and turns candidate lists into ID lists that
 * can be compared. SetUp starts the core on the test's program folder, empties Recepty and writes
 * kRecipes through SeedMenuRecipes, one INSERT per row. Seeding deletes nothing, so a test can
 * call it again to add recipes of its own.
 */
#include "MenuFixture.h"

#include "core/Database.h"

namespace {
// Keeps NULL and empty text apart, which gives the two "Bez ID" rows their different kinds of
// missing ID.
QString literalOrNull(const char* text)
{
    return text ? LiteralSQL(QString::fromUtf8(text)) : QStringLiteral("NULL");
}

// Starters 1, soups 2, main courses 21-44, desserts 51-61 and 71-73; 13 belongs to no course.
const QVector<MenuRecipe> kRecipes = {
    {"M01", "Tatarák", 1, 20, 1, 3, true, 45000, "hovězí maso\r\ncibule\r\nvejce", "rychlé"},
    {"M02", "Chlebíčky", 1, 30, 0, 2, false, 40000, "chléb\r\nšunka\r\nmáslo", "na oslavu"},
    {"M03", "Česnečka", 2, 25, 1, 3, true, 45000, "česnek\r\nbrambory\r\nsýr", nullptr},
    {"M04", "Bramboračka", 2, 60, 2, 1, false, 0, "brambory\r\nhouby\r\ncibule", nullptr},
    {"M20", "Cibulačka", 2, 30, 1, 2, true, 45100, "cibule\r\nvývar", nullptr},
    {"M21", "Chřestová", 2, 35, 1, 2, false, 45100, "chřest\r\nsmetana", nullptr},
    {"M22", "Hrachová", 2, 50, 1, 2, false, 45100, "hrách\r\nuzené", nullptr},
    {"M05", "Svíčková", 21, 180, 3, 3, true, 44000, "hovězí maso\r\nsmetana\r\nmrkev", "nedělní oběd"},
    {"M06", "řízek", 22, 40, 1, 2, true, 44500, "vepřové maso\r\nvejce\r\nmouka", nullptr},
    {"M07", "Kuře na paprice", 26, 60, 2, 0, false, 43000, "kuře\r\nsmetana\r\nmouka\r\ncibule", "O'Brienův tip"},
    {"M23", "Guláš", 21, 90, 2, 2, false, 0, nullptr, nullptr},
    {"", "Bez ID", 21, 30, 1, 2, true, 44000, "maso", nullptr},
    {nullptr, "Bez ID také", 22, 30, 1, 2, true, 44000, "maso", nullptr},
    {"M08", "Zeleninové rizoto", 13, 40, 1, 2, true, 44000, "rýže\r\nzelenina", nullptr},
    {"M09", "Jablečný závin", 51, 90, 2, 3, true, 44800, "jablka\r\nmouka\r\nskořice", nullptr},
    {"M10", "Limonáda", 71, 10, 0, 1, false, 45100, "citron\r\ncukr\r\nvoda", nullptr},
    {"M11", "Dort", 52, 120, 3, 2, true, 2, "mouka\r\nvejce\r\ncukr\r\nmáslo", nullptr},
};
}

// Each arg call fills the lowest markers left, so the calls must follow the column order. An ID or
// name must not contain a percent sign followed by a digit, or a later call would replace it.
void SeedMenuRecipes(const QVector<MenuRecipe>& recipes)
{
    for (const MenuRecipe& r : recipes)
        ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID, Nazev, Kategorie, CasovaNarocnost, Narocnost, Hodnoceni, "
                                  "Vyzkouseno, Datum, Suroviny, Poznamka, PocetOsob) "
                                  "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, 4)")
                       .arg(literalOrNull(r.id), literalOrNull(r.nazev))
                       .arg(r.kategorie)
                       .arg(r.cas)
                       .arg(r.narocnost)
                       .arg(r.hodnoceni)
                       .arg(r.vyzkouseno ? 1 : 0)
                       .arg(r.datum)
                       .arg(literalOrNull(r.suroviny), literalOrNull(r.poznamka)));
}

void MenuDataFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    startCore();
    // Removes whatever recipes the database came with, so expected lists depend on the seeded rows
    // alone.
    ExecOrFail(QStringLiteral("DELETE FROM Recepty"));
    SeedMenuRecipes(kRecipes);
}

// Keeps order and repeats, so comparing the result also checks sorting and duplicates.
QStringList ids(const SeznamKandidatu& list)
{
    QStringList out;
    for (const KandidatMenu& k : list)
        out << k.id;
    return out;
}
