#include "core/Database.h"
#include "core/DatabaseCheck.h"
#include "core/DatabaseDamage.h"
#include "core/Dialogs.h"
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
    bool tell = false;  // the user asked for the index: he hears when it is ready or why not
};
CatchUpState& state()
{
    static CatchUpState s;
    return s;
}

// Damaged tables of the index of one connection's file, as the check found them.
struct Damage {
    QStringList tables;
    const SqlConnection* connection = nullptr;
    quint64 serial = 0;
};
Damage& damage()
{
    static Damage d;
    return d;
}

void tell(const QString& key, int style, const QString& why = QString())
{
    QString text = TextLokalizace(key);
    if (!why.isEmpty())
        text = text.arg(why);
    Dialogs::message(text, style, TextLokalizace(QStringLiteral("HI011")));
}

// An index left half made (a full disk at start, say) is told once for the file opened: the
// searches that meet it try again, and find all recipes meanwhile.
void tellNotReady(const QString& why)
{
    static quint64 toldFor = 0;
    qWarning("the search index could not be made whole: %s", qUtf8Printable(why));
    SqlConnection* db = Spojeni();
    if (!db || db->serial() == toldFor)
        return;
    toldFor = db->serial();
    tell(QStringLiteral("HI007"), Msg::Exclamation, why);
}

void showProgress()
{
    CatchUpState& s = state();
    MainWindowServices* main = MainWindow();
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
    if (MainWindowServices* main = MainWindow(); main && !s.shown.isEmpty() && main->statusText(4) == s.shown)
        main->setStatusText(4, s.underneath);
    s = CatchUpState();
}

// The catch-up failed: the user hears it once, or at once when he asked for the index.
void failed(const QString& why)
{
    const bool asked = state().tell;
    finish();
    if (asked)
        tell(QStringLiteral("HI006"), Msg::Exclamation, why);
    else
        tellNotReady(why);
}

// Every recipe is indexed.
void done()
{
    const bool asked = state().tell;
    finish();
    if (asked)
        tell(QStringLiteral("HI005"), Msg::Information);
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
        failed(why);
        return;
    }
    s.done += n;
    if (n == 0 && Waiting(*db) > 0) {
        QTimer::singleShot(500, slice); // a transaction of the program is open: later
        return;
    }
    if (n < kSlice) {
        done();
        return;
    }
    showProgress();
    QTimer::singleShot(0, slice);
}

// A file of an earlier build gets the indexes of the search's other tests between events, one at
// a time (each reads the table once), when the file may be written.
void ensureTestIndexesLater()
{
    // The work belongs to the file open now: a file opened later (a restore, another test's)
    // schedules its own.
    const quint64 scheduled = Spojeni() ? Spojeni()->serial() : 0;
    QTimer::singleShot(0, [scheduled] {
        DatabaseCheck::WhenSound([scheduled] {
            SqlConnection* db = Spojeni();
            if (!db || db->serial() != scheduled || !TestIndexesMissing(*db))
                return;
            QString why;
            bool done = false;
            bool made = false;
            // Each index reads the whole table: some seconds in a large collection.
            RunWithStatusText(TextLokalizace(QStringLiteral("HI001")), [&] { made = EnsureTestIndexes(*db, &why, &done); });
            if (!made)
                tellNotReady(why);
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
                tellNotReady(why);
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
    if (!db)
        return false;
    // Damage in the index alone is mended by making it afresh; damage elsewhere stays for a restore.
    const bool indexAlone = DatabaseCheck::OnlyIndexDamaged();
    bool later = false;
    if (!indexAlone && !DatabaseCheck::MayKeepUp(&later)) {
        tell(later ? QStringLiteral("HI008") : QStringLiteral("HI009"), Msg::Exclamation);
        return false;
    }
    if (state().running) {
        tell(QStringLiteral("HI010"), Msg::Information);
        return false;
    }
    QString why;
    // Dropping a damaged table would read its damaged pages: it leaves the schema unread first.
    const bool made = (Sound(*db) || Discard(*db, damage().tables, &why)) && Create(*db, &why);
    if (!made) {
        qWarning("the search index could not be made: %s", qUtf8Printable(why));
        tell(QStringLiteral("HI006"), Msg::Exclamation, why);
        return false;
    }
    damage() = Damage();
    if (indexAlone) {
        // The file is whole again: it is checked once more, and the index fills once it is found so.
        DatabaseDamage::Forget();
        DatabaseCheck::Start();
    }
    if (Waiting(*db) > 0) {
        ScheduleCatchUp();
        state().tell = true;
    } else {
        tell(QStringLiteral("HI005"), Msg::Information);
    }
    return true;
}

void NoteDamage(const QStringList& tables)
{
    SqlConnection* db = Spojeni();
    if (!db)
        return;
    damage() = Damage{tables, db, db->serial()};
}

bool Sound(SqlConnection& connection)
{
    const Damage& d = damage();
    return d.tables.isEmpty() || d.connection != &connection || d.serial != connection.serial();
}

void OfferRebuild()
{
    SqlConnection* db = Spojeni();
    if (!db || Sound(*db))
        return;
    const QString text = TextLokalizace(QStringLiteral("HI004")) + QStringLiteral("\n\n")
                         + TextLokalizace(QStringLiteral("HI012"));
    if (Dialogs::message(text, Msg::YesNo | Msg::Exclamation, TextLokalizace(QStringLiteral("HI011"))) == Msg::Yes)
        RebuildForMainConnection();
}

}
