#include "mainwindow/RecipeFlags.h"

#include "core/Database.h"
#include "core/SqlConnection.h"

namespace {
QString where(const QString& id)
{
    return QStringLiteral(" WHERE ID=") + HodnotaSQL(id);
}

void set(const QString& id, const char* column, int value)
{
    ProvedeniSQL(QStringLiteral("UPDATE Recepty SET ") + QLatin1String(column) + QLatin1Char('=') + QString::number(value)
                 + where(id));
}

QString read(const QString& id, const char* column)
{
    return VariantText(
        ProvedeniSQL(QStringLiteral("SELECT ") + QLatin1String(column) + QStringLiteral(" FROM Recepty") + where(id)));
}
}

ZnackyReceptu NacteniZnacek(const QString& id)
{
    ZnackyReceptu z;
    z.vyzkouseno = read(id, "Vyzkouseno") == QLatin1String("True");
    z.hodnoceni = read(id, "Hodnoceni").toInt();
    z.narocnost = read(id, "Narocnost").toInt();
    z.oblibeny = read(id, "Oblibeny") == QLatin1String("True");
    return z;
}

void ZapisHodnoceni(const QString& id, int hodnoceni, bool alsoTried)
{
    set(id, "Hodnoceni", hodnoceni);
    if (alsoTried)
        set(id, "Vyzkouseno", 1);
}

void ZapisNarocnosti(const QString& id, int narocnost)
{
    set(id, "Narocnost", narocnost);
}

void ZapisVyzkouseni(const QString& id, bool vyzkouseno)
{
    set(id, "Vyzkouseno", vyzkouseno ? 1 : 0);
}

void ZapisOblibenosti(const QString& id, bool oblibeny)
{
    set(id, "Oblibeny", oblibeny ? 1 : 0);
}
