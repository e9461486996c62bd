#include "SafeDataSupport.h"

#include "core/AppConfig.h"
#include "core/DatabaseFiles.h"
#include "core/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <random>
#include <sqlite3.h>

namespace SafeData {

QStringList RecipeColumns()
{
    return {QStringLiteral("ID"),        QStringLiteral("Nazev"),
            QStringLiteral("Kategorie"), QStringLiteral("CasovaNarocnost"),
            QStringLiteral("Narocnost"), QStringLiteral("Autor"),
            QStringLiteral("Puvod"),     QStringLiteral("Hodnoceni"),
            QStringLiteral("PocetOsob"), QStringLiteral("Suroviny"),
            QStringLiteral("Postup"),    QStringLiteral("Poznamka"),
            QStringLiteral("Obrazek"),   QStringLiteral("Vyzkouseno"),
            QStringLiteral("Oblibeny"),  QStringLiteral("Neprepocitavat"),
            QStringLiteral("Datum"),     QStringLiteral("Odeslano"),
            QStringLiteral("AktualNet")};
}

Table TakeTable(SqlConnection& db, const QString& table)
{
    Table t;
    SqlQuery probe(db, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" LIMIT 0"));
    EXPECT_TRUE(probe.prepared()) << table.toStdString() << ": " << probe.failure().message.toStdString();
    QStringList order;
    for (int i = 0; i < probe.columnCount(); ++i) {
        t.columns << probe.columnName(i);
        order << QString::number(i + 1);
    }
    SqlQuery q(db, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(',')));
    while (q.next()) {
        Row r;
        for (int i = 0; i < t.columns.size(); ++i)
            r << q.value(i);
        t.rows << r;
    }
    EXPECT_FALSE(q.failed()) << q.failure().message.toStdString();
    return t;
}

Snapshot Take(SqlConnection& db)
{
    Snapshot s;
    for (const QString& table : DatabaseFiles::Tabulky())
        s.insert(table, TakeTable(db, table));
    return s;
}

bool SameValue(const QVariant& a, const QVariant& b)
{
    const bool nullA = !a.isValid() || a.isNull();
    const bool nullB = !b.isValid() || b.isNull();
    if (nullA || nullB)
        return nullA == nullB;
    return a.typeId() == b.typeId() && a == b;
}

static QString show(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    const QString t = v.toString();
    return QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName()),
                                       t.size() > 60 ? t.left(60) + QStringLiteral("…") : t);
}

QString Difference(const Table& expected, const Table& actual)
{
    if (expected.columns != actual.columns)
        return QStringLiteral("columns %1 / %2")
            .arg(expected.columns.join(QLatin1Char(',')), actual.columns.join(QLatin1Char(',')));
    if (expected.rows.size() != actual.rows.size())
        return QStringLiteral("%1 rows expected, %2 found").arg(expected.rows.size()).arg(actual.rows.size());
    for (int r = 0; r < expected.rows.size(); ++r)
        for (int c = 0; c < expected.columns.size(); ++c)
            if (!SameValue(expected.rows[r][c], actual.rows[r][c]))
                return QStringLiteral("row %1 column %2: %3 expected, %4 found")
                    .arg(r)
                    .arg(expected.columns[c], show(expected.rows[r][c]), show(actual.rows[r][c]));
    return QString();
}

namespace {
const QStringList kWords = {
    QStringLiteral("kuře"),     QStringLiteral("švestky"),   QStringLiteral("žloutek"), QStringLiteral("řízek"),
    QStringLiteral("čočka"),    QStringLiteral("ďáblova"),   QStringLiteral("ťukaná"),  QStringLiteral("ňoky"),
    QStringLiteral("úhoř"),     QStringLiteral("kůrka"),     QStringLiteral("pečeně"),  QStringLiteral("Ó'Brienův"),
    QStringLiteral("babiččin"), QStringLiteral("koláč"),     QStringLiteral("mák"),     QStringLiteral("dršťková"),
    QStringLiteral("Příliš"),   QStringLiteral("žluťoučký"), QStringLiteral("kůň"),     QStringLiteral("úpěl"),
    QStringLiteral("ďábelské"), QStringLiteral("ódy"),       QStringLiteral("it's"),    QStringLiteral("\"uvozovky\""),
};
// Texts that a careless copy would turn into something else.
const QStringList kTricky = {
    QStringLiteral("NULL"),
    QStringLiteral("True"),
    QStringLiteral("False"),
    QStringLiteral(""),
    QStringLiteral("'; DROP TABLE Recepty; --"),
    QStringLiteral("''"),
    QStringLiteral("00123"),
    QStringLiteral("řádek 1\r\nřádek 2\tsloupec"),
    QStringLiteral("🍰 dort ´´ ´"),
    QStringLiteral("\\N"),
};
const int kCategories[] = {1, 2, 4, 5, 6, 10, 16, 17, 18, 21, 23, 30, 44, 51, 55, 61, 71, 73, 81, 82};

QString words(std::mt19937& rng, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << kWords[rng() % kWords.size()];
    return out.join(QLatin1Char(' '));
}

QString longText(std::mt19937& rng, int minLength)
{
    QString text;
    text.reserve(minLength + 200);
    int line = 0;
    while (text.size() < minLength)
        text += QStringLiteral("%1. ").arg(++line) + words(rng, 12) + QStringLiteral("\r\n");
    return text;
}
}

void InsertRecipes(SqlConnection& db, const RecipeOptions& o)
{
    std::mt19937 rng(o.seed);
    const QStringList cols = RecipeColumns();
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    const QByteArray sql = QStringLiteral("INSERT INTO Recepty (%1) VALUES (%2)")
                               .arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                               .toUtf8();
    Exec(db, QStringLiteral("BEGIN"));
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &st, nullptr), SQLITE_OK);
    auto text = [&](int col, const QString& v) {
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(st, col, u.constData(), u.size(), SQLITE_TRANSIENT);
    };
    auto maybeNull = [&](int col, int percent, auto bind) {
        if (int(rng() % 100) < percent)
            sqlite3_bind_null(st, col);
        else
            bind();
    };
    for (int n = 0; n < o.count; ++n) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        const QString id = o.idPrefix + QStringLiteral("%1-%2").arg(o.seed).arg(n, 6, 10, QLatin1Char('0'))
                           + (n % 97 == 0 ? QStringLiteral("'s") : QString());
        text(1, id);
        text(2, n % 50 == 0 ? kTricky[(n / 50) % kTricky.size()] : words(rng, 3));
        maybeNull(3, 3, [&] { sqlite3_bind_int(st, 3, kCategories[rng() % std::size(kCategories)]); });
        maybeNull(4, 10, [&] { sqlite3_bind_int(st, 4, int(rng() % 240)); });
        sqlite3_bind_int(st, 5, int(rng() % 4));
        maybeNull(6, 40, [&] { text(6, n % 31 == 0 ? kTricky[n % kTricky.size()] : words(rng, 2)); });
        sqlite3_bind_int(st, 7, int(rng() % 3));
        sqlite3_bind_int(st, 8, int(rng() % 4));
        sqlite3_bind_int(st, 9, 1 + int(rng() % 12));
        maybeNull(10, 5, [&] {
            QStringList lines;
            for (int l = 0, m = 3 + int(rng() % 10); l < m; ++l)
                lines << QStringLiteral("%1 g ").arg(rng() % 500) + words(rng, 2);
            text(10, lines.join(QStringLiteral("\r\n")));
        });
        if (o.longTextEvery > 0 && n % o.longTextEvery == 0)
            text(11, longText(rng, 100001 + int(rng() % 20000)));
        else
            maybeNull(11, 5, [&] { text(11, longText(rng, 200 + int(rng() % 1200))); });
        maybeNull(12, 70, [&] { text(12, n % 13 == 0 ? kTricky[n % kTricky.size()] : words(rng, 6)); });
        maybeNull(13, 60, [&] { text(13, id + QStringLiteral(".jpg")); });
        for (int col : {14, 15, 16, 18, 19})
            maybeNull(col, 2, [&] { sqlite3_bind_int(st, col, int(rng() % 2)); });
        sqlite3_bind_int(st, 17, o.undatedSome && n % 4 == 0 ? 0 : 36000 + int(rng() % 10000));
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db.handle()) << " at recipe " << n;
    }
    sqlite3_finalize(st);
    Exec(db, QStringLiteral("COMMIT"));
}

std::unique_ptr<SqlConnection> Open(const QString& path, const QString& key)
{
    QString error;
    auto db = SqlConnection::open(path, key.isEmpty() ? AppConfig::databasePassword() : key, &error);
    EXPECT_TRUE(db) << error.toStdString();
    return db;
}

void Exec(SqlConnection& db, const QString& sql)
{
    SqlFailure f;
    EXPECT_TRUE(db.exec(sql, &f)) << sql.left(200).toStdString() << ": " << f.message.toStdString();
}

QString Value(SqlConnection& db, const QString& sql)
{
    SqlQuery q(db, sql);
    return q.next() ? q.text(0) : QString();
}

std::unique_ptr<SqlConnection> Create(const QString& path, const QString& statements, const QString& key)
{
    QString error;
    auto db = SqlConnection::open(path, key.isEmpty() ? AppConfig::databasePassword() : key, &error, true);
    EXPECT_TRUE(db) << error.toStdString();
    if (db && !statements.isEmpty())
        Exec(*db, statements);
    return db;
}

QString Schema(bool withChecks)
{
    QFile f(QStringLiteral(MORVELINA_SOURCE_DIR "/data/schema.sql"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString s = QString::fromUtf8(f.readAll());
    if (!withChecks)
        s.remove(QRegularExpression(QStringLiteral("\\s*CHECK(\\((?:[^()]|(?1))*\\))"))); // balanced parentheses
    return s;
}

void Rekey(const QString& path, const QString& newKey)
{
    auto db = Open(path);
    ASSERT_TRUE(db);
    const QByteArray k = newKey.toUtf8();
    ASSERT_EQ(sqlite3_rekey(db->handle(), k.constData(), k.size()), SQLITE_OK);
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList HiddenFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
}

}
