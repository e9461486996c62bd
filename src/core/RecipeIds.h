#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class SqlConnection;

// Recipe IDs: drawn from the moment, this system's serial and a random number, never one that
// is stored. Below the recipe store, which gives a new recipe its ID.

// A new recipe ID: the volume serial as eight hex digits, day, month, year, hour, minute and
// second without leading zeros, and a random number 1-999999. An ID that is already stored
// is drawn again.
QString NoveID();
// The same, looked up on `connection` (a connection of work in another thread).
QString NoveID(SqlConnection* connection);
// `pocet` new IDs as NoveID draws them, of one moment, all different and none stored: one
// lookup for the lot (and one more for any drawn again) instead of one per ID.
QStringList NoveIDDavky(int pocet);
// The parts joined as NoveID joins them (no serial: the ID begins with the day).
QString SlozeniID(std::optional<quint32> serial, const QDateTime& now, double random);
// The serial part: eight upper-case hex digits, or "" when there is none.
QString CisloDisku();
// This system's stand-in for a volume serial: the first eight hex digits of the machine ID,
// else the file system ID of the root folder.
std::optional<quint32> SerioveCisloSystemu(const QString& machineIdPath = QStringLiteral("/etc/machine-id"));

// What NoveID draws from. Tests put in a fixed clock, serial and random numbers; an empty
// member keeps the program's own source.
struct ZdrojeID {
    std::function<QDateTime()> cas;
    std::function<std::optional<quint32>()> serioveCislo;
    std::function<double()> nahoda; // a draw in [0, 1)
};
void NastaveniZdrojuID(const ZdrojeID& zdroje);
