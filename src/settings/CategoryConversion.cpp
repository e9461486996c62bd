/*
 * Assigns categories to the names in the Konverze table. Rows are loaded into m_radky, choices
 * change them there by position, and the table is updated only when they are saved, so loading
 * must come first. Categories are held as display names in between and turned back into numbers on
 * saving.
 */
#include "settings/CategoryConversion.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Language.h"

QStringList KonverzeKategorii::seznamKategorii()
{
    QStringList list;
    list << QStringLiteral("== ") + TextLokalizace(QStringLiteral("00002")).toUpper() + QStringLiteral(" ==");
    // Numbers that stand for a group are left out here; the groups follow below under headings of
    // their own.
    for (int n = 1; n <= 18; ++n)
        if (!JeSkupina(n))
            list << NazvyKategorii(n);
    struct Group {
        const char* key;
        int first, last;
    };
    // Both ends of a range are included, and the numbers between ranges, such as 45 to 50, are not
    // listed.
    static constexpr Group kGroups[] = {{"S1003", 21, 44}, {"S1007", 51, 61}, {"S1008", 71, 73}, {"S1009", 81, 82}};
    for (const Group& g : kGroups) {
        list << QStringLiteral("===") + TextLokalizace(QLatin1String(g.key)).toUpper() + QStringLiteral("===");
        for (int n = g.first; n <= g.last; ++n)
            list << NazvyKategorii(n);
    }
    return list;
}

QString KonverzeKategorii::nadpisNazvu()
{
    return TextLokalizace(QStringLiteral("IM021"));
}

QString KonverzeKategorii::nadpisKategorie()
{
    return TextLokalizace(QStringLiteral("91402"));
}

void KonverzeKategorii::nacteni()
{
    // Cleared before the query, so a failed one leaves an empty list rather than old rows.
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
        // A row without a category keeps an empty name, which saving passes over.
        if (number.isValid() && !number.isNull())
            r.kategorie = NazevKategorie(number).toString();
        m_radky.append(r);
    }
}

// True only when the row really changed: a heading, an empty entry, a position out of range or the
// category it already has gives false.
bool KonverzeKategorii::zvoleni(int i, const QString& polozka)
{
    if (i < 0 || i >= m_radky.size() || polozka.isEmpty() || jeNadpis(polozka))
        return false;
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
        // The same function that gave the name for a number gives the number for a name. A name it
        // can't resolve leaves the stored category alone.
        const QVariant number = NazevKategorie(r.kategorie);
        if (!number.isValid())
            continue;
        ProvedeniSQL(QStringLiteral("UPDATE Konverze SET Kategorie=") + QString::number(number.toInt())
                     + QStringLiteral(" WHERE Nazev=") + LiteralSQL(r.nazev));
    }
}
