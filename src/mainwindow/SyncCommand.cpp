#include "mainwindow/SyncCommand.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/ProgressSink.h"
#include "core/Startup.h"
#include "sync/SyncRun.h"
#include "sync/SyncSettings.h"

#include <QApplication>
#include <QWidget>

namespace {
constexpr int kStartDelayMs = 4000;
constexpr int kStatusPanel = 4;

void status(const QString& text)
{
    if (MainWindowServices* main = MainWindow())
        main->setStatusText(kStatusPanel, text);
}
}

bool SynchronizaceReceptu(QWidget* parent, bool quiet)
{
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
    Sync::Report report;
    if (!target)
        report.outcome = refused;
    else {
        ProgressScope progress(ProgressDisplay(), 100, title, where, QStringLiteral("Nastaveni"));
        Sync::Options options;
        options.device = settings.device;
        options.progress = [&progress](int done, int total) {
            progress.step(total > 0 ? qBound(1, done * 100 / total, 100) : 1);
        };
        options.confirmDeletes = [&](int here, int there) {
            return Dialogs::message(TextLokalizace(QStringLiteral("SY019")).arg(here).arg(there), Msg::YesNo | Msg::Question,
                                    title, parent)
                   == Msg::Yes;
        };
        report = Sync::Synchronize(*target, options);
    }
    if (MainWindowServices* main = MainWindow(); main && (report.received || report.deletedHere))
        main->RefresGridu();
    if (!report.conflicts.isEmpty())
        Dialogs::message(TextLokalizace(QStringLiteral("SY018")) + QStringLiteral("\n\n")
                             + report.conflicts.join(QLatin1Char('\n')),
                         Msg::Information, title, parent);
    if (!report.ok()) {
        const QString why = Sync::FaultMessage(report.outcome, where);
        if (quiet)
            status(why);
        else
            Dialogs::message(why, Msg::Exclamation, title, parent);
        return false;
    }
    status(TextLokalizace(QStringLiteral("SY020"))
               .arg(report.sent)
               .arg(report.received)
               .arg(report.deletedHere + report.deletedThere));
    return true;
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
    if (!s.on)
        m_timer.stop();
    else if (s.interval > 0)
        m_timer.start(s.interval * 60 * 1000);
}

void SyncSchedule::due()
{
    if (UkonceniProgramu() || m_running)
        return;
    // Never under a modal window: a little later.
    if (QApplication::activeModalWidget()) {
        m_timer.start(kStartDelayMs);
        return;
    }
    m_running = true;
    SynchronizaceReceptu(m_window, true);
    m_running = false;
    restart();
}
