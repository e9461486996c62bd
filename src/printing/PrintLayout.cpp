/*
 * Reads the print layout table in two ways and translates between its rows, list entries and text
 * keys. NacteniSestavy fills the shared array with all columns for the editor and returns list
 * entries, which RadekPolozkySeznamu later traces back to rows by key. NacteniTiskoveSestavy
 * fetches just the shown items in print order and leaves that array alone. Both go through the
 * shared query result, so no other query may run while they copy from it.
 */
#include "printing/PrintLayout.h"

#include "core/Database.h"
#include "core/Language.h"

#include <QHash>

namespace {

// The order must match the enum Sloupec, because the loader stores result column c in place c of
// the row. The list also decides which names are accepted for sorting.
const QStringList& columnNames()
{
    static const QStringList names{QStringLiteral("Polozka"),    QStringLiteral("Lng"),        QStringLiteral("Zobrazovat"),
                                   QStringLiteral("Poradi"),     QStringLiteral("FBold"),      QStringLiteral("FItalic"),
                                   QStringLiteral("FUnderline"), QStringLiteral("FAlignment"), QStringLiteral("FColor"),
                                   QStringLiteral("FSize"),      QStringLiteral("FFont"),      QStringLiteral("NovyRadek")};
    return names;
}

}

QVector<RadekSestavy>& PoleSestavy()
{
    static QVector<RadekSestavy> rows(1);
    return rows;
}

QStringList NacteniSestavy(const QString& podminka, const QString& poradi)
{
    QString sql = QStringLiteral("SELECT ") + columnNames().join(QLatin1Char(',')) + QLatin1Char(' ');
    sql += podminka.isEmpty() ? QStringLiteral("FROM Sestava") : QStringLiteral(" FROM Sestava WHERE ") + podminka;
    // The order is one of the table's columns; anything else would be SQL of its own.
    if (!poradi.isEmpty() && columnNames().contains(poradi))
        sql += QStringLiteral(" ORDER BY ") + poradi + QStringLiteral(" ASC");
    sql += QLatin1Char(';');

    QVector<RadekSestavy>& rows = PoleSestavy();
    // Reset before the query, so that a failure leaves one empty row instead of the previous load.
    rows = QVector<RadekSestavy>(1);
    QStringList list;
    if (!OtevreniVysledku(sql))
        return list;
    ResultSet& rs = VysledekDotazu();
    // An empty result keeps the single blank row; resizing to 0 would remove it.
    if (rs.rowCount() > 0)
        rows.resize(rs.rowCount());
    int i = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++i)
        for (int c = 0; c < Sestava::PocetSloupcu; ++c)
            rows[i][c] = rs.text(c);
    // Hidden rows stay in the array but get no entry, so a position in the list is not a row
    // number; RadekPolozkySeznamu finds the row.
    for (const RadekSestavy& row : std::as_const(rows))
        if (row[Sestava::Zobrazovat] == QLatin1String("True"))
            list.append(PolozkaSeznamuSestavy(row));
    return list;
}

QString PolozkaSeznamuSestavy(const RadekSestavy& radek)
{
    const QString& key = radek[Sestava::Lng];
    return QLatin1Char('(') + key + QStringLiteral(")\t") + TextLokalizace(key);
}

QString KlicPolozkySeznamu(const QString& polozka)
{
    // "(91401)", a TAB and a caption give "91401". A key of another length would be cut wrongly or
    // take in the bracket, so keys must have five characters.
    return polozka.mid(1, 5);
}

QString NazevPolozkySeznamu(const QString& polozka)
{
    const int tab = polozka.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : polozka.mid(tab + 1);
}

int RadekPolozkySeznamu(const QString& polozka)
{
    const QString key = KlicPolozkySeznamu(polozka);
    const QVector<RadekSestavy>& rows = PoleSestavy();
    // If two rows share a key, the earlier one is found.
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i][Sestava::Lng] == key)
            return i;
    return -1;
}

QString KlicPopisku(const QString& polozka)
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("NameNazev"), QStringLiteral("91401")},
        {QStringLiteral("NameKategorie"), QStringLiteral("91402")},
        {QStringLiteral("NameCasovaNarocnost"), QStringLiteral("91403")},
        {QStringLiteral("NameNarocnost"), QStringLiteral("91405")},
        {QStringLiteral("NameSuroviny"), QStringLiteral("91406")},
        {QStringLiteral("NamePostup"), QStringLiteral("91407")},
        {QStringLiteral("NameAutor"), QStringLiteral("91408")},
        {QStringLiteral("NamePuvod"), QStringLiteral("91409")},
        {QStringLiteral("NameHodnoceni"), QStringLiteral("91410")},
        {QStringLiteral("NamePocetOsob"), QStringLiteral("91428")},
        {QStringLiteral("NameVyzkouseno"), QStringLiteral("91435")},
        {QStringLiteral("NameNutricniHodnoty"), QStringLiteral("NV001")},
    };
    // An item missing from the table gives "", for which TextPolozky prints nothing, not even the
    // colon.
    return keys.value(polozka);
}

const QStringList& PolePolozek()
{
    // TextPolozky uses the position in this list as the field number, so "Kategorie" must stay at
    // 0 and "Vyzkouseno" at 10.
    static const QStringList fields{QStringLiteral("Kategorie"),       QStringLiteral("Nazev"),
                                    QStringLiteral("Suroviny"),        QStringLiteral("Postup"),
                                    QStringLiteral("CasovaNarocnost"), QStringLiteral("Narocnost"),
                                    QStringLiteral("Hodnoceni"),       QStringLiteral("Puvod"),
                                    QStringLiteral("Autor"),           QStringLiteral("PocetOsob"),
                                    QStringLiteral("Vyzkouseno")};
    return fields;
}

bool NacteniTiskoveSestavy(QVector<PolozkaSestavy>& items)
{
    // Cleared first, so that a failing query leaves an empty list and not the caller's old items.
    items.clear();
    // The nine columns must stand in the order of PolozkaSestavy's members, which are filled by
    // position below.
    if (!OtevreniVysledku(QStringLiteral("SELECT Polozka,FBold,FItalic,FUnderline,FAlignment,FColor,FSize,FFont,"
                                         "NovyRadek FROM Sestava WHERE Zobrazovat=1 ORDER BY Poradi ASC;")))
        return false;
    ResultSet& rs = VysledekDotazu();
    items.reserve(rs.rowCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        items.append(
            {rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4), rs.text(5), rs.text(6), rs.text(7), rs.text(8)});
    return true;
}
