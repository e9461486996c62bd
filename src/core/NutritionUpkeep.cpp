/*
 * Runs the catching up of the main connection's values on the event loop, one slice per timer
 * shot. UdrzovatHlavniSpojeni prepares the file once its check allows, then schedule() starts a
 * chain of slice() calls that ends when Dohnat has nothing left or fails; a three-second timer
 * starts it again. mainState() holds the loaded tables and the flag that keeps a second chain from
 * starting.
 */
#include "core/NutritionUpkeep.h"
#include "core/Database.h"
#include "core/DatabaseCheck.h"
#include "core/ProgramFolder.h"
#include "core/SqlConnection.h"

#include <QCoreApplication>
#include <QTimer>
#include <optional>

namespace Vyziva {

namespace {
// serial names the connection that tabulka was loaded from; running is true from the moment a
// slice is queued until the chain ends.
struct MainState {
    quint64 serial = 0;
    std::optional<Tabulka> tabulka;
    bool running = false;
    QTimer* poll = nullptr;
};
MainState& mainState()
{
    static MainState s;
    return s;
}

constexpr qint64 kSlice = 2000;

void slice()
{
    MainState& s = mainState();
    // A search the user started has the program to itself until its list is painted.
    if (DatabaseCheck::UserIsWaiting()) {
        QTimer::singleShot(100, slice);
        return;
    }
    bool later = false;
    SqlConnection* db = Spojeni();
    if (!db || !DatabaseCheck::MayKeepUp(&later)) {
        // Tries again only if the check says later and a connection exists; otherwise the chain
        // ends and the poll timer may start a new one.
        s.running = later && db;
        if (s.running)
            QTimer::singleShot(500, slice);
        return;
    }
    // A new serial means another connection, whose tables are ensured before
    // TabulkaHlavnihoSpojeni() below records that serial.
    if (s.serial != db->serial() && !ZajistitTabulky(*db)) {
        s.running = false;
        return;
    }
    const qint64 n = Dohnat(*db, TabulkaHlavnihoSpojeni(), kSlice);
    s.running = n > 0;
    if (s.running)
        QTimer::singleShot(0, slice);
}

void schedule()
{
    MainState& s = mainState();
    if (s.running)
        return;
    s.running = true;
    QTimer::singleShot(0, slice);
}
}

// Without a connection the result is an empty Tabulka. Do not hold the reference across
// ZapomenoutTabulku(), which destroys the object.
const Tabulka& TabulkaHlavnihoSpojeni()
{
    MainState& s = mainState();
    SqlConnection* db = Spojeni();
    const quint64 serial = db ? db->serial() : 0;
    if (!s.tabulka || s.serial != serial) {
        s.tabulka = db ? Tabulka::nacist(*db) : Tabulka();
        s.serial = serial;
    }
    return *s.tabulka;
}

void ZapomenoutTabulku()
{
    mainState().tabulka.reset();
}

bool UlozitVolbuHlavnihoSpojeni(const QString& zneni, const Volba& volba)
{
    SqlConnection* db = Spojeni();
    if (!db || !ZajistitTabulky(*db) || !UlozitVolbu(*db, zneni, volba))
        return false;
    MainState& s = mainState();
    s.tabulka.reset();
    schedule();
    return true;
}

void UdrzovatHlavniSpojeni()
{
    // ZajistitTabulky comes first because ObnovitPotraviny deletes from NutricniStav. Failures of
    // the later two steps are only logged, and the catching up still starts.
    DatabaseCheck::WhenSound([] {
        SqlConnection* db = Spojeni();
        if (!db || !ZajistitTabulky(*db))
            return;
        QString why;
        if (!DoplnitSestavu(*db, &why))
            qWarning("nutrition: the print layout could not take its items: %s", qUtf8Printable(why));
        // An older file, or foods of an earlier build: the program's own come over.
        if (!ObnovitPotraviny(*db, ResourcePath(QStringLiteral("bdf.ctf")), &why))
            qWarning("nutrition: the food tables could not be brought up to date: %s", qUtf8Printable(why));
        ZapomenoutTabulku();
        MainState& s = mainState();
        // Recipes written meanwhile are worked out within a few seconds; a look at the change
        // counter costs one read of the table's last row.
        if (!s.poll) {
            s.poll = new QTimer(QCoreApplication::instance());
            QObject::connect(s.poll, &QTimer::timeout, [] { schedule(); });
            s.poll->start(3000);
        }
        schedule();
    });
}

}
