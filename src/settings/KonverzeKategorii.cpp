/*
 * Loads the name and category pairs of table Konverze into m_radky, lets a caller change a row's
 * category there, and writes the categories back with one UPDATE per row. Categories are names in
 * memory but numbers in the table, so nacteni and ulozeni both convert through NazevKategorie, in
 * opposite directions. A change made by zvoleni stays in memory until ulozeni runs.
 */
#include "settings/KonverzeKategorii.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "imports/ImportCategories.h"

// The list, the headings and the headings' test are the import wizard's category step's own.
QStringList KonverzeKategorii::seznamKategorii()
{
    return KonverzeImportu::seznamKategorii();
}

bool KonverzeKategorii::jeNadpis(const QString& polozka)
{
    return KonverzeImportu::jeNadpis(polozka);
}

QString KonverzeKategorii::nadpisNazvu()
{
    return KonverzeImportu::nadpisNazvu();
}

QString KonverzeKategorii::nadpisKategorie()
{
    return KonverzeImportu::nadpisKategorie();
}

void KonverzeKategorii::nacteni()
{
    m_radky.clear();
    if (!OtevreniVysledku(QStringLiteral("SELECT Nazev,Kategorie FROM Konverze")))
        return;
    // Copied first: naming a category may show an error box, and nothing else may query meanwhile.
    const ResultSet& rs = VysledekDotazu();
    QVector<QVector<QVariant>> rows;
    rows.reserve(rs.rowCount());
    for (int i = 0; i < rs.rowCount(); ++i)
        rows.append(rs.row(i));
    m_radky.reserve(rows.size());
    for (const QVector<QVariant>& row : std::as_const(rows)) {
        Radek r;
        r.nazev = VariantText(row.value(0));
        const QVariant number = row.value(1);
        // A NULL category leaves the name empty, which ulozeni takes as "no category" and skips.
        if (number.isValid() && !number.isNull())
            r.kategorie = NazevKategorie(number).toString();
        m_radky.append(r);
    }
}

bool KonverzeKategorii::zvoleni(int i, const QString& polozka)
{
    if (i < 0 || i >= m_radky.size() || polozka.isEmpty() || jeNadpis(polozka))
        return false;
    // Picking the category the row already has counts as no change.
    if (m_radky[i].kategorie == polozka)
        return false;
    m_radky[i].kategorie = polozka;
    return true;
}

void KonverzeKategorii::ulozeni() const
{
    for (const Radek& r : m_radky) {
        if (r.kategorie.isEmpty())
            continue;
        // Back from name to number; a name without a valid number leaves the stored row as it is.
        const QVariant number = NazevKategorie(r.kategorie);
        if (!number.isValid())
            continue;
        ProvedeniSQL(QStringLiteral("UPDATE Konverze SET Kategorie=") + QString::number(number.toInt())
                     + QStringLiteral(" WHERE Nazev=") + LiteralSQL(r.nazev));
    }
}
