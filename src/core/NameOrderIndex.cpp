#include "core/NameOrderIndex.h"
#include "core/Database.h"
#include "core/DatabaseCheck.h"
#include "core/DatabaseDamage.h"
#include "core/SqlConnection.h"
#include "core/SqlFunctions.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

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

QString quotedName(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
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
    QString sql = QStringLiteral("BEGIN;");
    for (const QString& old : existing)
        sql += QStringLiteral("DROP INDEX ") + quotedName(old) + QLatin1Char(';');
    sql += QStringLiteral("CREATE INDEX ") + quotedName(Name())
           + QStringLiteral(" ON Recepty(Nazev COLLATE CZECH,ID);COMMIT;");
    if (connection.exec(sql, &failure))
        return true;
    if (connection.inTransaction())
        connection.exec(QStringLiteral("ROLLBACK"));
    if (error)
        *error = failure.message;
    return false;
}

void EnsureForMainConnection()
{
    SqlConnection* db = Spojeni();
    if (!db || DatabaseCheck::Result() == 2 || DatabaseDamage::Seen())
        return;
    if (DatabaseCheck::IsRunning()) {
        QTimer::singleShot(500, [] { EnsureForMainConnection(); });
        return;
    }
    if (Present(*db))
        return;
    QElapsedTimer clock;
    clock.start();
    QString why;
    if (Ensure(*db, &why))
        qInfo("name order index made in %lld ms", static_cast<long long>(clock.elapsed()));
    else
        qWarning("the name order index could not be made: %s", qUtf8Printable(why));
}

}
