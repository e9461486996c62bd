#include "core/NameOrderIndex.h"
#include "core/Database.h"
#include "core/DatabaseCheck.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/SqlConnection.h"
#include "core/SqlFunctions.h"
#include "core/TableCopy.h"

#include <QElapsedTimer>
#include <QStringList>

namespace NameOrderIndex {

namespace {
const QLatin1String kPrefix("ReceptyPodleNazvu");
// Raised when the index's columns change.
constexpr int kFormat = 1;

QStringList indexesOfAnyVersion(SqlConnection& connection)
{
    QStringList names;
    SqlQuery q(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='Recepty' "
                                          "AND substr(name,1,%1)=%2")
                               .arg(kPrefix.size())
                               .arg(LiteralSQL(kPrefix)));
    while (q.next())
        names << q.text(0);
    return names;
}

}

QString Name()
{
    static const QString name = kPrefix + QString::number(kFormat) + QLatin1Char('_')
                                + QString::fromStdString(CzechCollationVersion());
    return name;
}

bool Present(SqlConnection& connection)
{
    SqlQuery q(connection, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name=") + LiteralSQL(Name()));
    return q.next();
}

bool Ensure(SqlConnection& connection, QString* error)
{
    const QStringList existing = indexesOfAnyVersion(connection);
    if (existing.contains(Name()))
        return true;
    SqlFailure failure;
    QString sql;
    for (const QString& old : existing)
        sql += QStringLiteral("DROP INDEX ") + IdentifikatorSQL(old) + QLatin1Char(';');
    sql += QStringLiteral("CREATE INDEX ") + IdentifikatorSQL(Name())
           + QStringLiteral(" ON Recepty(Nazev COLLATE CZECH,ID);");
    if (connection.execAll(sql, &failure))
        return true;
    if (error)
        *error = failure.message;
    return false;
}

void EnsureForMainConnection()
{
    DatabaseCheck::WhenSound([] {
        SqlConnection* db = Spojeni();
        if (!db || Present(*db))
            return;
        QElapsedTimer clock;
        clock.start();
        QString why;
        bool made = false;
        // One statement that holds the window for some seconds in a large collection.
        RunWithStatusText(TextLokalizace(QStringLiteral("HI003")), [&] { made = Ensure(*db, &why); });
        if (made)
            qInfo("name order index made in %lld ms", static_cast<long long>(clock.elapsed()));
        else
            qWarning("the name order index could not be made: %s", qUtf8Printable(why));
    });
}

}
