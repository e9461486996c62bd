#include "support/DamagedDatabase.h"

#include "core/AppConfig.h"
#include "core/SqlConnection.h"

#include <QCryptographicHash>
#include <QFile>

int DamagePageOf(const QString& file, const QString& object, int nth)
{
    int page = 0;
    int pageSize = 0;
    {
        QString error;
        auto db = SqlConnection::open(file, AppConfig::databasePassword(), &error);
        if (!db)
            return 0;
        pageSize = db->pageSize();
        SqlQuery q(*db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(object));
        if (!q.next())
            return 0;
        page = int(q.integer(0)) + nth;
    }
    QFile f(file);
    if (page < 2 || !f.open(QIODevice::ReadWrite) || f.size() < qint64(page) * pageSize)
        return 0;
    const qint64 middle = qint64(page - 1) * pageSize + pageSize / 2;
    if (!f.seek(middle))
        return 0;
    QByteArray bytes = f.read(64);
    for (char& b : bytes)
        b = char(~b);
    if (!f.seek(middle) || f.write(bytes) != bytes.size())
        return 0;
    return page;
}

QByteArray FileDigest(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
