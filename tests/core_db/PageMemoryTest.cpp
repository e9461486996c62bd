// The engine's page buffers come from the reserved region: a real encrypted file written and read
// back through it keeps every byte, the buffers go back when the connection closes, and the
// region is reused rather than grown by a second connection on the same data.
#include "core/Database.h"
#include "core/PageMemory.h"
#include "core/SqlConnection.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kKey = QStringLiteral("zkusebni heslo");

QByteArray row(int i)
{
    // About a kilobyte that differs in every row and fills the pages unevenly.
    return QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha512).toHex().repeated(1 + i % 12);
}

QByteArray readAll(SqlConnection& db)
{
    QCryptographicHash all(QCryptographicHash::Sha256);
    SqlQuery q(db, QStringLiteral("SELECT Text FROM Radky ORDER BY ID"));
    int n = 0;
    while (q.next()) {
        all.addData(q.utf8(0));
        ++n;
    }
    EXPECT_FALSE(q.failed());
    all.addData(QByteArray::number(n));
    return all.result();
}
}

TEST(PageMemory, PagesGoThroughTheRegionAndBackWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.dnk"));
    // Buffers other connections of this test program hold (none are open now).
    const size_t before = PageMemory::BuffersInUse();
    QString error;
    auto db = SqlConnection::open(path, kKey, &error, true);
    ASSERT_TRUE(db) << error.toStdString();
    ASSERT_TRUE(PageMemory::Installed());
    ASSERT_GT(PageMemory::BufferCapacity(), 1000u);

    QCryptographicHash written(QCryptographicHash::Sha256);
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE Radky (ID INTEGER PRIMARY KEY, Text TEXT); BEGIN;")));
    for (int i = 0; i < 3000; ++i) {
        const QByteArray text = row(i);
        written.addData(text);
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Radky (ID, Text) VALUES (%1, ").arg(i)
                             + HodnotaSQL(QString::fromLatin1(text)) + QLatin1Char(')')));
    }
    written.addData(QByteArray::number(3000));
    ASSERT_TRUE(db->exec(QStringLiteral("COMMIT")));
    // Several megabytes of pages sit in the connection's cache, in the region.
    const size_t cached = PageMemory::BuffersInUse() - before;
    EXPECT_GT(cached, 500u);
    EXPECT_EQ(readAll(*db), written.result());

    db.reset();
    EXPECT_EQ(PageMemory::BuffersInUse(), before);

    // A new connection reads the file from the disk through the same buffers.
    auto again = SqlConnection::open(path, kKey, &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(readAll(*again), written.result());
    EXPECT_GT(PageMemory::BuffersInUse() - before, 500u);
    again.reset();
    EXPECT_EQ(PageMemory::BuffersInUse(), before);
}
