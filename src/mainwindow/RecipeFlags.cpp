/*
 * Reads and writes the marks of one recipe in table Recepty. Reading runs one small query per
 * mark, while writing goes through RecipeStore, so that the change is noted there.
 */
#include "mainwindow/RecipeFlags.h"

#include "core/Database.h"
#include "core/DatabaseDamage.h"
#include "core/RecipeStore.h"
#include "core/SqlConnection.h"

namespace {
QString where(const QString& id)
{
    return QStringLiteral(" WHERE ID=") + HodnotaSQL(id);
}

// Through the recipe store, which notes the change; a failure of the file is told in the common
// error box.
void set(const QString& id, RecipeStore::Flag column, int value)
{
    SqlFailure failure;
    if (RecipeStore::Set(id, column, value, &failure) == RecipeStore::Result::Failed)
        DatabaseDamage::ReportFailure(failure);
}

QString read(const QString& id, const char* column)
{
    // The column name goes into the statement as it is, so it must be a fixed name from this code;
    // only the ID is passed through HodnotaSQL.
    return VariantText(
        ProvedeniSQL(QStringLiteral("SELECT ") + QLatin1String(column) + QStringLiteral(" FROM Recepty") + where(id)));
}
}

ZnackyReceptu NacteniZnacek(const QString& id)
{
    ZnackyReceptu z;
    // Yes/No columns arrive as the text "True"; other text counts as not set. The two number marks
    // become 0 when their text is no whole number.
    z.vyzkouseno = read(id, "Vyzkouseno") == QLatin1String("True");
    z.hodnoceni = read(id, "Hodnoceni").toInt();
    z.narocnost = read(id, "Narocnost").toInt();
    z.oblibeny = read(id, "Oblibeny") == QLatin1String("True");
    return z;
}

// The marks are written one by one: if the rating fails, the tried mark is still attempted and
// each failure is reported. Without alsoTried the tried mark keeps its value.
void ZapisHodnoceni(const QString& id, int hodnoceni, bool alsoTried)
{
    set(id, RecipeStore::Flag::Hodnoceni, hodnoceni);
    if (alsoTried)
        set(id, RecipeStore::Flag::Vyzkouseno, 1);
}

void ZapisNarocnosti(const QString& id, int narocnost)
{
    set(id, RecipeStore::Flag::Narocnost, narocnost);
}

void ZapisVyzkouseni(const QString& id, bool vyzkouseno)
{
    set(id, RecipeStore::Flag::Vyzkouseno, vyzkouseno ? 1 : 0);
}

void ZapisOblibenosti(const QString& id, bool oblibeny)
{
    set(id, RecipeStore::Flag::Oblibeny, oblibeny ? 1 : 0);
}
