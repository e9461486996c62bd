#include "core/Database.h"
#include "core/DatabaseCheck.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/SearchIndex.h"
#include "core/SqlConnection.h"

#include <QTimer>

namespace SearchIndex {
namespace {
// Recipes indexed per slice: some tens of milliseconds, so that the window stays responsive.
constexpr qint64 kSlice = 500;

struct CatchUpState {
    bool running = false;
    qint64 total = 0;
    qint64 done = 0;
    QString shown;      // the progress text last put into the status line
    QString underneath; // what the line told before (the count of the list), given back at the end
};
CatchUpState& state()
{
    static CatchUpState s;
    return s;
}

void showProgress()
{
    CatchUpState& s = state();
    MainWindowServices* main = HlavniOkno();
    if (!main || s.total < 5 * kSlice)
        return; // a few recipes are indexed before anyone could read it
    const QString text = TextLokalizace(QStringLiteral("HI001")) + QLatin1Char(' ')
                         + QString::number(std::min<qint64>(100, s.done * 100 / s.total)) + QStringLiteral(" %");
    if (main->statusText(4) != s.shown)
        s.underneath = main->statusText(4); // a new list told its count meanwhile
    main->setStatusText(4, text);
    s.shown = text;
}

void finish()
{
    CatchUpState& s = state();
    if (MainWindowServices* main = HlavniOkno(); main && !s.shown.isEmpty() && main->statusText(4) == s.shown)
        main->setStatusText(4, s.underneath);
    s = CatchUpState();
}

void slice()
{
    CatchUpState& s = state();
    bool later = false;
    if (!DatabaseCheck::MayKeepUp(&later)) {
        if (later)
            QTimer::singleShot(500, slice);
        else
            finish();
        return;
    }
    SqlConnection* db = Spojeni();
    if (!db || !Ready(*db)) {
        finish();
        return;
    }
    QString why;
    const qint64 n = CatchUp(*db, kSlice, &why);
    if (n < 0) {
        qWarning("the search index could not take new recipes: %s", qUtf8Printable(why));
        finish();
        return;
    }
    s.done += n;
    if (n == 0 && Waiting(*db) > 0) {
        QTimer::singleShot(500, slice); // a transaction of the program is open: later
        return;
    }
    if (n < kSlice) {
        finish();
        return;
    }
    showProgress();
    QTimer::singleShot(0, slice);
}

// A file of an earlier build gets the indexes of the search's other tests between events, one at
// a time (each reads the table once), when the file may be written.
void ensureTestIndexesLater()
{
    QTimer::singleShot(0, [] {
        DatabaseCheck::WhenSound([] {
            SqlConnection* db = Spojeni();
            if (!db || !TestIndexesMissing(*db))
                return;
            QString why;
            bool done = false;
            bool made = false;
            // Each index reads the whole table: some seconds in a large collection.
            PraceSeZpravou(TextLokalizace(QStringLiteral("HI001")), [&] { made = EnsureTestIndexes(*db, &why, &done); });
            if (!made)
                qWarning("the indexes of the search's other tests could not be made: %s", qUtf8Printable(why));
            else if (!done)
                ensureTestIndexesLater();
        });
    });
}
}

void ScheduleCatchUp()
{
    CatchUpState& s = state();
    if (s.running)
        return;
    SqlConnection* db = Spojeni();
    if (!db)
        return;
    s.running = true;
    s.total = std::max<qint64>(Waiting(*db), 1);
    s.done = 0;
    showProgress();
    QTimer::singleShot(0, slice);
}

void EnsureForMainConnection()
{
    DatabaseCheck::WhenSound([] {
        SqlConnection* db = Spojeni();
        if (!db)
            return;
        if (!Ready(*db)) {
            QString why;
            if (!Create(*db, &why)) {
                qWarning("the search index could not be made: %s", qUtf8Printable(why));
                return;
            }
        }
        if (Waiting(*db) > 0)
            ScheduleCatchUp();
        ensureTestIndexesLater();
    });
}

bool RebuildForMainConnection()
{
    SqlConnection* db = Spojeni();
    bool later = false;
    if (!db || !DatabaseCheck::MayKeepUp(&later) || state().running)
        return false;
    QString why;
    if (!Create(*db, &why)) {
        qWarning("the search index could not be made: %s", qUtf8Printable(why));
        return false;
    }
    if (Waiting(*db) > 0)
        ScheduleCatchUp();
    return true;
}

}
