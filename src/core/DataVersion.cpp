/*
 * Reads the data version of a database, over a given connection or over the main one, and builds
 * the per-value conversion that a table copy applies to the category column of recipes stored
 * under that version.
 */
#include "core/DataVersion.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/SqlConnection.h"

#include <climits>

int DatoveCislo(SqlConnection* connection)
{
    const QString sql = QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN='DatoveCislo'");
    QString text;
    if (connection) {
        SqlQuery q(*connection, sql);
        if (q.next())
            text = q.text(0);
    } else {
        const QVariant r = ProvedeniSQL(sql);
        // The refusal code is an integer itself, 40002, and must not be parsed as a version.
        if (JeSelhani(r) || JeOdmitnuto(r))
            return 0;
        text = VariantText(r);
    }
    bool ok = false;
    const int version = text.trimmed().toInt(&ok);
    return ok ? version : 0;
}

VolbyKopie PrevodKategoriiReceptu(int version)
{
    VolbyKopie volby;
    volby.upravovanySloupec = QStringLiteral("Kategorie");
    volby.uprava = [version](const QVariant& value) -> QVariant {
        if (value.isNull() || !value.isValid())
            return value;
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        // A larger number would be cut by the cast below: 4294967297 would arrive as 1.
        if (!ok || number < INT_MIN || number > INT_MAX)
            return value; // not a category number: the target decides whether it takes it
        return QVariant(PrevodKategorie(version, static_cast<int>(number)).toLongLong());
    };
    return volby;
}
