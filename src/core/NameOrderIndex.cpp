/*
 * Keeps one index for each listed text column of table Recepty, named after the collation version
 * so that a change of collation shows as a missing index. The names are compared with
 * sqlite_master; whatever lacks its current index gets old ones dropped and a new one created. For
 * the main connection this waits for the database check and runs under a status text.
 */
#include "core/NameOrderIndex.h"
#include "core/Database.h"
#include "core/DatabaseCheck.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/SqlConnection.h"
#include "core/SqlFunctions.h"
#include "core/TableCopy.h"

#include <QElapsedTimer>

namespace NameOrderIndex {

namespace {
// Raised when the indexes' columns change.
constexpr int kFormat = 1;

struct Ordered {
    const char* column;
    const char* prefix;
};
// Each index slows every insert: only the columns users sort long lists by have one.
const Ordered kOrdered[] = {{"Nazev", "ReceptyPodleNazvu"}, {"Autor", "ReceptyPodleAutora"}};

// The case of the column does not matter: "nazev" finds the entry "Nazev".
const Ordered* orderedOf(const QString& column)
{
    for (const Ordered& o : kOrdered)
        if (column.compare(QLatin1String(o.column), Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

// The format number and the collation version both go into the name, so "ReceptyPodleNazvu"
// becomes "ReceptyPodleNazvu1_" and the version. Raising kFormat or a new version makes the
// existing index count as outdated.
QString nameOf(const Ordered& o)
{
    return QLatin1String(o.prefix) + QString::number(kFormat) + QLatin1Char('_')
           + QString::fromStdString(CzechCollationVersion());
}

QStringList indexesOfAnyVersion(SqlConnection& connection, const Ordered& o)
{
    const QLatin1String prefix(o.prefix);
    QStringList names;
    // Compares exactly the prefix's length, 17 characters for "ReceptyPodleNazvu", so indexes with
    // any format number or version after it are found.
    SqlQuery q(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='Recepty' "
                                          "AND substr(name,1,%1)=%2")
                               .arg(prefix.size())
                               .arg(LiteralSQL(prefix)));
    while (q.next())
        names << q.text(0);
    return names;
}

bool missing(SqlConnection& connection)
{
    for (const Ordered& o : kOrdered)
        if (!Present(connection, QLatin1String(o.column)))
            return true;
    return false;
}

}

const QStringList& Columns()
{
    static const QStringList columns = [] {
        QStringList c;
        for (const Ordered& o : kOrdered)
            c << QLatin1String(o.column);
        return c;
    }();
    return columns;
}

QString Name()
{
    static const QString name = nameOf(kOrdered[0]);
    return name;
}

QString Name(const QString& column)
{
    const Ordered* o = orderedOf(column);
    return o ? nameOf(*o) : QString();
}

bool Present(SqlConnection& connection)
{
    return Present(connection, QStringLiteral("Nazev"));
}

bool Present(SqlConnection& connection, const QString& column)
{
    // A column without an order index has an empty name and is answered without a query.
    const QString name = Name(column);
    if (name.isEmpty())
        return false;
    SqlQuery q(connection, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name=") + LiteralSQL(name));
    return q.next();
}

bool Ensure(SqlConnection& connection, QString* error)
{
    QString sql;
    // The statements for all columns are gathered first and run in one call; a column whose
    // current index exists adds none.
    for (const Ordered& o : kOrdered) {
        const QString name = nameOf(o);
        const QStringList existing = indexesOfAnyVersion(connection, o);
        if (existing.contains(name))
            continue;
        for (const QString& old : existing)
            sql += QStringLiteral("DROP INDEX ") + IdentifikatorSQL(old) + QLatin1Char(';');
        sql += QStringLiteral("CREATE INDEX ") + IdentifikatorSQL(name) + QStringLiteral(" ON Recepty(")
               + QLatin1String(o.column) + QStringLiteral(" COLLATE CZECH,ID);");
    }
    // With nothing to make, the file is not written to, so a read-only file that has its indexes
    // still gives true.
    if (sql.isEmpty())
        return true;
    SqlFailure failure;
    if (connection.execAll(sql, &failure))
        return true;
    if (error)
        *error = failure.message;
    return false;
}

void EnsureForMainConnection()
{
    DatabaseCheck::WhenSound([] {
        // The connection is fetched inside the callback, since it may run later than this call and
        // there may be no connection by then.
        SqlConnection* db = Spojeni();
        // Checked first so that the status text and the wait cursor do not appear when there is
        // nothing to make.
        if (!db || !missing(*db))
            return;
        QElapsedTimer clock;
        clock.start();
        QString why;
        // Filled by the work below, which RunWithStatusText finishes before it returns, so
        // capturing these locals by reference holds.
        bool made = false;
        // One statement that holds the window for some seconds in a large collection.
        RunWithStatusText(TextLokalizace(QStringLiteral("HI003")), [&] { made = Ensure(*db, &why); });
        if (made)
            qInfo("list order indexes made in %lld ms", static_cast<long long>(clock.elapsed()));
        else
            qWarning("the list order indexes could not be made: %s", qUtf8Printable(why));
    });
}

}
