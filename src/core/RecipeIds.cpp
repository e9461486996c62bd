/*
 * Builds recipe IDs from a serial, a moment and a random number, and checks them against table
 * Recepty. The three sources go through small functions that prefer what NastaveniZdrojuID put in.
 * NoveID checks one ID at a time; NoveIDDavky draws a batch and looks it up with one query a
 * round. In both, the serial and the moment are read once, so repeated draws change only the
 * random number.
 */
#include "core/RecipeIds.h"
#include "core/Database.h"
#include "core/TextUtils.h"

#include <QFile>
#include <QSet>
#include <cmath>
#include <mutex>
#include <random>
#include <sys/statvfs.h>

namespace {

struct IdSources {
    ZdrojeID injected;
    std::mt19937_64 engine{std::random_device{}()};
};
IdSources& idSources()
{
    static IdSources s;
    return s;
}

double drawRandom()
{
    IdSources& s = idSources();
    if (s.injected.nahoda)
        return s.injected.nahoda();
    // The sync draws IDs in its own thread while the window may draw one too.
    static std::mutex lock;
    // Guards the shared engine, whose state changes with each draw. An injected source returns
    // before this and is not locked.
    std::lock_guard<std::mutex> guard(lock);
    return std::uniform_real_distribution<double>(0.0, 1.0)(s.engine);
}

std::optional<quint32> serial()
{
    IdSources& s = idSources();
    if (s.injected.serioveCislo)
        return s.injected.serioveCislo();
    // Read once for the whole run, a missing serial included; an injected one is asked each time
    // and leaves this value alone.
    static const std::optional<quint32> own = SerioveCisloSystemu();
    return own;
}

QDateTime now()
{
    IdSources& s = idSources();
    return s.injected.cas ? s.injected.cas() : QDateTime::currentDateTime();
}

bool idStored(SqlConnection* db, const QString& id)
{
    // Without a connection no ID counts as stored, so the first draw is taken.
    if (!db)
        return false;
    // Its own statement, so that a caller walking the shared result set keeps its rows.
    SqlQuery q(*db, QStringLiteral("SELECT 1 FROM Recepty WHERE ID=") + HodnotaSQL(id));
    return q.next();
}

QString serialText(quint32 value)
{
    auto half = [](qint16 word) {
        // A half such as 0xABCD is negative as qint16; the cast to quint16 brings it back to four
        // digits. The padding keeps zeros, so 0x12 gives 0012.
        return QString::number(static_cast<quint16>(word), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    };
    const auto v = static_cast<qint32>(value);
    return half(HorniSlovo(v)) + half(DolniSlovo(v));
}
}

std::optional<quint32> SerioveCisloSystemu(const QString& machineIdPath)
{
    QFile f(machineIdPath);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray head = f.read(8);
        // Fewer than eight characters, or any that are not hexadecimal, lead on to the file system
        // ID, as an unreadable file does.
        bool ok = head.size() == 8;
        const quint32 v = ok ? head.toUInt(&ok, 16) : 0;
        if (ok)
            return v;
    }
    struct statvfs info { };
    if (statvfs("/", &info) == 0)
        return static_cast<quint32>(info.f_fsid & 0xFFFFFFFFu);
    // Not an error for the callers: the ID then simply starts with the day.
    return std::nullopt;
}

QString CisloDisku()
{
    const std::optional<quint32> s = serial();
    return s ? serialText(*s) : QString(QLatin1String(""));
}

QString SlozeniID(std::optional<quint32> serial, const QDateTime& now, double random)
{
    const QDate d = now.date();
    const QTime t = now.time();
    // Maps a draw to 1-999999: 0.5 gives floor(499999.5 + 1) = 500000. On 5 March 2024 at 9:07:02,
    // without a serial, the ID is 532024972500000. The qBound below catches a draw of exactly 1.0,
    // which would give 1000000.
    const auto number = static_cast<qint64>(std::floor(random * 999999.0 + 1.0));
    return (serial ? serialText(*serial) : QString()) + QString::number(d.day()) + QString::number(d.month())
           + QString::number(d.year()) + QString::number(t.hour()) + QString::number(t.minute())
           + QString::number(t.second()) + QString::number(qBound(qint64(1), number, qint64(999999)));
}

QString NoveID()
{
    return NoveID(Spojeni());
}

QString NoveID(SqlConnection* connection)
{
    const std::optional<quint32> s = serial();
    const QDateTime when = now();
    QString id = SlozeniID(s, when, drawRandom());
    // Two IDs of the same second differ only in the random part: draw again while taken.
    for (int attempt = 0; attempt < 1000 && idStored(connection, id); ++attempt)
        id = SlozeniID(s, when, drawRandom());
    return id;
}

QStringList NoveIDDavky(int pocet)
{
    QStringList ids;
    if (pocet <= 0)
        return ids;
    const std::optional<quint32> s = serial();
    const QDateTime when = now();
    ids.reserve(pocet);
    // Every ID drawn in this call, the stored ones too, so none is tried twice.
    QSet<QString> dane;
    SqlConnection* db = Spojeni();
    // The drawn IDs are looked up together; the taken ones are drawn again, as NoveID does.
    QStringList kandidati;
    // Each round draws only what is still lacking: of three wanted with one already stored, two
    // are kept and the next round draws and looks up one.
    for (int attempt = 0; attempt < 1000 && ids.size() < pocet; ++attempt) {
        kandidati.clear();
        while (kandidati.size() + ids.size() < pocet) {
            QString id = SlozeniID(s, when, drawRandom());
            if (!dane.contains(id)) {
                dane.insert(id);
                kandidati.append(std::move(id));
            } else if (dane.size() >= 999999)
                break; // every number of this moment is given
        }
        QSet<QString> ulozene;
        if (db && !kandidati.isEmpty()) {
            QStringList hodnoty;
            hodnoty.reserve(kandidati.size());
            for (const QString& id : std::as_const(kandidati))
                hodnoty.append(HodnotaSQL(id));
            SqlQuery q(*db, QStringLiteral("SELECT ID FROM Recepty WHERE ID IN (") + hodnoty.join(QLatin1Char(','))
                                + QLatin1Char(')'));
            while (q.next())
                ulozene.insert(q.text(0));
        }
        // The free ones are moved out in the order drawn; the emptied strings left behind are
        // cleared at the next round.
        for (QString& id : kandidati)
            if (!ulozene.contains(id))
                ids.append(std::move(id));
        // No new candidate means the numbers of this moment are used up, and further rounds would
        // find none either.
        if (kandidati.isEmpty())
            break;
    }
    // As NoveID: after the attempts the last draw stands.
    while (ids.size() < pocet)
        ids.append(SlozeniID(s, when, drawRandom()));
    return ids;
}

void NastaveniZdrojuID(const ZdrojeID& zdroje)
{
    // Replaces all three sources together, so a default ZdrojeID brings back the program's own.
    // This is not locked; set it while no other thread draws IDs.
    idSources().injected = zdroje;
}
