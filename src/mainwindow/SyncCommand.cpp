/*
 * Starts, watches and stops a single background synchronisation run, and repeats it on a timer.
 * SynchronizaceReceptu opens the target, passes hooks to a Sync::Background and returns while the
 * run goes on; the finished hook clears the shared pointer, reports the outcome and stores whether
 * it succeeded. SyncRunning, WaitForSync and StopSync go by that same pointer, where null means no
 * run. SyncSchedule calls the command quietly and then sets its timer from the settings.
 */
#include "mainwindow/SyncCommand.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/SqlConnection.h"
#include "core/Startup.h"
#include "sync/SyncBackground.h"
#include "sync/SyncSettings.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QWidget>

namespace {
constexpr int kStartDelayMs = 4000;
constexpr int kStatusPanel = 4;

// A QPointer goes null by itself when the run is destroyed elsewhere, so the callers that test it
// do not meet a dangling pointer.
QPointer<Sync::Background>& running()
{
    static QPointer<Sync::Background> run;
    return run;
}
bool& lastSucceeded()
{
    static bool ok = false;
    return ok;
}

void status(const QString& text)
{
    if (MainWindowServices* main = MainWindow())
        main->setStatusText(kStatusPanel, text);
}

// What came of a run, told once.
bool tell(const Sync::Report& report, const QString& where, QWidget* parent, bool quiet)
{
    const QString title = TextLokalizace(QStringLiteral("SY017"));
    // Only changes on this side need a new grid; a run that just sent recipes leaves it alone. The
    // refresh precedes the message boxes, so the list behind them is already current.
    if (MainWindowServices* main = MainWindow(); main && (report.received || report.deletedHere))
        main->RefresGridu();
    // Conflicts are shown even in a quiet run, and before the fault test, so a run that failed
    // midway still names them.
    if (!report.conflicts.isEmpty())
        Dialogs::message(TextLokalizace(QStringLiteral("SY018")) + QStringLiteral("\n\n")
                             + report.conflicts.join(QLatin1Char('\n')),
                         Msg::Information, title, parent);
    if (!report.ok()) {
        const QString why = Sync::FaultMessage(report.outcome, where);
        // A stopped run goes to the status line even when quiet is false.
        if (quiet || report.outcome.fault == Sync::Fault::Stopped)
            status(why);
        else
            Dialogs::message(why, Msg::Exclamation, title, parent);
        return false;
    }
    // The third number adds both sides: 2 deleted here and 3 there show as 5.
    status(TextLokalizace(QStringLiteral("SY020"))
               .arg(report.sent)
               .arg(report.received)
               .arg(report.deletedHere + report.deletedThere));
    return true;
}
}

bool SynchronizaceReceptu(QWidget* parent, bool quiet)
{
    // There is one shared pointer, so a second run would overwrite it and the first could no
    // longer be stopped or waited for.
    if (running()) {
        status(TextLokalizace(QStringLiteral("SY024")));
        return false;
    }
    const QString title = TextLokalizace(QStringLiteral("SY017"));
    const Sync::Settings settings = Sync::LoadSettings();
    if (!settings.on) {
        if (!quiet)
            Dialogs::message(TextLokalizace(QStringLiteral("SY021")), Msg::Information, title, parent);
        return false;
    }
    const QString where = settings.folderMode ? settings.folder : settings.address;
    Sync::Outcome refused;
    std::unique_ptr<Sync::Target> target = Sync::OpenTarget(settings, &refused);
    SqlConnection* db = Spojeni();
    if (!target || !db) {
        Sync::Report report;
        report.outcome = target ? Sync::Outcome{Sync::Fault::Other, 0, QStringLiteral("database")} : refused;
        lastSucceeded() = tell(report, where, parent, quiet);
        return false;
    }
    // The window may close while the run goes on; the hooks then find a null pointer instead of a
    // dangling one.
    QPointer<QWidget> window(parent);
    Sync::Background::Hooks hooks;
    hooks.progress = [](int done, int total) { status(TextLokalizace(QStringLiteral("SY022")).arg(done).arg(total)); };
    hooks.confirmDeletes = [window, title](int here, int there) {
        return Dialogs::message(TextLokalizace(QStringLiteral("SY019")).arg(here).arg(there), Msg::YesNo | Msg::Question,
                                title, window)
               == Msg::Yes;
    };
    hooks.finished = [window, where, quiet](const Sync::Report& report) {
        if (Sync::Background* run = running()) {
            // Cleared before tell(), whose message boxes let events through: by then SyncRunning()
            // must already be false. The deletion is deferred because the run itself calls this
            // hook.
            running() = nullptr;
            run->deleteLater();
        }
        lastSucceeded() = tell(report, where, window, quiet);
    };
    // Forgets the previous result, so an earlier success is not taken for this run's.
    lastSucceeded() = false;
    status(TextLokalizace(QStringLiteral("SY023")));
    // Closing the database (the program's end, a restore) stops the run first.
    SetWorkStop(StopSync);
    running() = new Sync::Background(std::move(target), settings.device, db->path(), hooks, qApp);
    return true;
}

bool SyncRunning()
{
    return !running().isNull();
}

bool WaitForSync()
{
    while (running()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Sleeps only while a run remains, so that an empty event queue does not make the loop
        // spin.
        if (running())
            QThread::msleep(5);
    }
    return lastSucceeded();
}

void StopSync()
{
    if (Sync::Background* run = running()) {
        // Cleared before the delete: should the finished hook be called meanwhile, it finds null
        // and schedules no second deletion. The result is set afterwards, so false is what stays.
        running() = nullptr;
        delete run;
        lastSucceeded() = false;
    }
}

SyncSchedule::SyncSchedule(QWidget* window) : QObject(window), m_window(window)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { due(); });
    if (Sync::LoadSettings().on)
        m_timer.start(kStartDelayMs);
}

void SyncSchedule::restart()
{
    const Sync::Settings s = Sync::LoadSettings();
    // An interval of 15 gives 900000 ms. With the sync on but an interval of 0 the timer is not
    // touched: a pending shot still comes, and none follows it.
    if (!s.on)
        m_timer.stop();
    else if (s.interval > 0)
        m_timer.start(s.interval * 60 * 1000);
}

void SyncSchedule::due()
{
    if (UkonceniProgramu())
        return;
    // Never under a modal window, nor beside a run still going: a little later.
    if (QApplication::activeModalWidget() || SyncRunning()) {
        m_timer.start(kStartDelayMs);
        return;
    }
    SynchronizaceReceptu(m_window, true);
    // The command returns while the run is going, so the interval counts from the run's start; if
    // it is still going at the next shot, due() puts that one off.
    restart();
}
