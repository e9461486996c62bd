/*
 * Reads the three tables in a fixed row order and joins each row into one text, so two snapshots
 * can be compared as lists.
 */
#include "SettingsSnapshot.h"

#include "core/Database.h"

#include <gtest/gtest.h>

QStringList SettingsTablesSnapshot()
{
    QStringList rows;
    for (const char* sql :
         {"SELECT NameN, ValueN FROM Nastaveni ORDER BY NameN", "SELECT ID, Nazev, Odkaz FROM Web ORDER BY ID",
          "SELECT Nazev, Kategorie FROM Konverze ORDER BY rowid"}) {
        EXPECT_TRUE(OtevreniVysledku(QString::fromLatin1(sql)));
        const ResultSet& rs = VysledekDotazu();
        for (int i = 0; i < rs.rowCount(); ++i) {
            QStringList cells;
            // NULL gets its own mark, so a change between NULL and an empty text shows.
            for (const QVariant& v : rs.row(i))
                cells << (v.isNull() ? QStringLiteral("<NULL>") : VariantText(v));
            rows << cells.join('|');
        }
    }
    return rows;
}
