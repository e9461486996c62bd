/*
 * Measures start-up from inside the program with an event filter on the whole application. The
 * filter waits for the first paint of a table in a main window; two chained timers then print the
 * figures, wait, print them again and end the event loop with code 0. The filter is put in place
 * only when the environment variable reads as a number.
 */
#include "app/FirstPaintReport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {
// The colon in the key keeps a longer field name from matching; stol skips the blanks before the
// number and stops at the unit. Gives 0 when the field is absent.
long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return 0;
}

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

void report(const char* what)
{
    std::printf("%s cpu_ms=%.1f peak_kib=%ld rss_kib=%ld\n", what, cpuMs(), statusKiB("VmHWM"), statusKiB("VmRSS"));
    std::fflush(stdout);
}

class FirstPaint : public QObject {
public:
    explicit FirstPaint(int stayMs) : m_stayMs(stayMs) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            auto* view = qobject_cast<QTableView*>(widget->parentWidget());
            // Painting in a scroll area reaches its viewport, not the view itself. The test also
            // leaves out the table's headers and tables in other windows.
            if (view && view->viewport() == widget && qobject_cast<QMainWindow*>(widget->window())) {
                m_seen = true;
                // After this event the whole window is painted and goes to the screen.
                QTimer::singleShot(0, this, [this] {
                    report("painted");
                    QTimer::singleShot(m_stayMs, this, [] {
                        report("later");
                        QApplication::exit(0);
                    });
                });
            }
        }
        return false;
    }

private:
    int m_stayMs;
    bool m_seen = false;
};
}

void InstallFirstPaintReport()
{
    bool ok = false;
    const int stayMs = qEnvironmentVariableIntValue("MORVELINA_FIRST_PAINT_REPORT", &ok);
    if (!ok)
        return;
    qApp->installEventFilter(new FirstPaint(stayMs));
}
