/*
 * Builds the data the internet exchange downloads and serves it from a local web server. Recipe
 * records become a Windows-1250 data file, which is packed with the pictures in the temporary zip
 * folder, marked, and handed back as bytes. Those bytes must exist before the list is made,
 * because each list line carries their size. The fixture points the configured web address at its
 * server before a test publishes the package and the list. The results of an import can then be
 * read back from the database as joined rows.
 */
#include "NetTestSupport.h"

#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/TextEncoding.h"
#include "formats/ExchangeDataFile.h"
#include "archives/Packages.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

QString T(const char* key)
{
    return TextLokalizace(QLatin1String(key));
}

QByteArray ObrazekJpeg(int n, char vypln)
{
    // The result is n + 6 bytes long, so n = 100 gives 106. The lengths are passed explicitly, and
    // the filling is one repeated byte, not encoded picture data.
    return QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(n, vypln) + QByteArray("\xFF\xD9", 2);
}

void VypnoutVolbyUlozeni()
{
    for (int slot = 7; slot <= 10; ++slot)
        Konfigurace(slot) = QStringLiteral("False");
}

QStringList ZaznamBalicku(const QString& id, const QString& nazev, const QString& kategorie)
{
    // The category stands before the name in the record, although the arguments come the other way
    // round.
    return {id,
            kategorie,
            nazev,
            QStringLiteral("1 l vody\r\n2 mrkve"),
            QStringLiteral("Uvaříme."),
            QStringLiteral("4"),
            QStringLiteral("30"),
            QStringLiteral("2"),
            QStringLiteral("1"),
            QStringLiteral("Jana"),
            QStringLiteral("1"),
            QString(),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("Poznámka"),
            QStringLiteral("0")};
}

QByteArray BalicekMVF(const QString& nazev, const QList<QStringList>& zaznamy, const QMap<QString, QByteArray>& obrazky,
                      int verze)
{
    // The temporary folder is shared by successive packages, so it is cleared first to keep files
    // of an earlier one out of this one.
    VycisteniTmpZip();
    QDir().mkpath(CestaTmpZip());
    QString text;
    for (qsizetype i = 0; i < zaznamy.size(); ++i) {
        QStringList z = zaznamy[i];
        // The mark is appended to the id of the first record: "R1" with version 1 becomes "R1;1".
        // Any negative version adds nothing, and `z` is a copy, so the caller's record stays as it
        // was.
        if (i == 0 && verze >= 0)
            z[0] += QLatin1Char(';') + QString::number(verze);
        text += ZaznamMVD(z);
    }
    QFile mvd(CestaTmpZip() + QLatin1Char('/') + nazev + QStringLiteral(".mvd"));
    if (!mvd.open(QIODevice::WriteOnly))
        return {};
    mvd.write(TextEncoding::encodeCp1250Exact(text));
    // Closing flushes the data file to disk before the packing step reads it. The picture files
    // below are closed by the end of each loop turn.
    mvd.close();
    for (auto it = obrazky.begin(); it != obrazky.end(); ++it) {
        QFile f(CestaTmpZip() + QLatin1Char('/') + it.key());
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(it.value());
    }
    // Any failure here gives an empty array, which publish() refuses with its first check.
    if (ZabaleniMVF(nazev) != 0)
        return {};
    const QString cesta = CestaTmpZip() + QLatin1Char('/') + nazev + QStringLiteral(".mvf");
    // The mark is written into the file itself, so the bytes are read only afterwards.
    OznaceniMVF(cesta);
    QFile f(cesta);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.close();
    VycisteniTmpZip();
    return bytes;
}

QByteArray RadekSeznamu(const QString& popisek, const QByteArray& bajty, const QString& soubor)
{
    // The size comes from the package's own bytes, so the list agrees with what is published:
    // "Polévky", 1234 bytes and "a.mvf" give "Polévky;1234;a.mvf".
    return TextEncoding::encodeCp1250Exact(popisek + QLatin1Char(';') + QString::number(bajty.size()) + QLatin1Char(';')
                                           + soubor + QStringLiteral("\r\n"));
}

QByteArray TextSeznamu(const QList<QByteArray>& radky)
{
    QByteArray s;
    for (const QByteArray& r : radky)
        s += r;
    return s + "[END]\r\n";
}

void NetFixture::SetUp()
{
    OnlineFixture::SetUp();
    ASSERT_TRUE(m_server.start());
    QSettings conf(AppConfig::configPath(), QSettings::IniFormat);
    conf.setValue(QStringLiteral("Web/BaseUrl"), m_server.baseUrl());
    // The address must be on disk before AppConfig is asked for it; the check below stops the test
    // if the program would look elsewhere.
    conf.sync();
    ASSERT_EQ(AppConfig::webBaseUrl(), m_server.baseUrl());
}

void NetFixture::publish(const QString& soubor, const QByteArray& bajty)
{
    ASSERT_FALSE(bajty.isEmpty());
    ASSERT_TRUE(m_server.put(QStringLiteral("aktrecepty/") + soubor, bajty));
}

void NetFixture::publishList(const QList<QByteArray>& radky)
{
    ASSERT_TRUE(m_server.put(QStringLiteral("aktrecepty/recepty.dat"), TextSeznamu(radky)));
}

QStringList NetFixture::rows(const QString& sql) const
{
    return RadkyDotazu(sql);
}

QStringList RadkyDotazu(const QString& sql)
{
    QStringList out;
    SqlQuery q(*Spojeni(), sql);
    while (q.next()) {
        QStringList cols;
        // NULL and an empty text stay distinguishable: the columns R1, NULL and '' give
        // "R1|NULL|".
        for (int i = 0; i < q.columnCount(); ++i)
            cols << (q.isNull(i) ? QStringLiteral("NULL") : q.text(i));
        out << cols.join(QLatin1Char('|'));
    }
    // A failed query also ends the loop, and without this check it would look like a result with
    // no rows.
    EXPECT_FALSE(q.failed()) << sql.toStdString() << ": " << q.failure().message.toStdString();
    return out;
}
