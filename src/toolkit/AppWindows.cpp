/*
 * Holds the callbacks through which a main window is shown and shut down, with an empty window as
 * the fallback when none was registered before the start.
 */
#include "toolkit/AppWindows.h"
#include "core/Database.h"

#include <QMainWindow>
#include <memory>

namespace {
struct Registration {
    std::function<void()> show;
    std::function<void()> shutdown;
    std::unique_ptr<QMainWindow> plain;
};
Registration& reg()
{
    // Created on first use, so registering works even during static initialisation.
    static Registration r;
    return r;
}
}

void RegistraceHlavnihoOkna(std::function<void()> show, std::function<void()> shutdown)
{
    reg().show = std::move(show);
    reg().shutdown = std::move(shutdown);
}

void ZobrazeniHlavnihoOkna()
{
    if (reg().show) {
        reg().show();
        return;
    }
    // No main window registered: an empty window keeps the program running.
    reg().plain = std::make_unique<QMainWindow>();
    reg().plain->setWindowTitle(QStringLiteral("Morvelina"));
    reg().plain->resize(900, 600);
    reg().plain->show();
}

void UkonceniAplikace()
{
    if (reg().shutdown)
        reg().shutdown();
    // Windows go first, the database last.
    reg().plain.reset();
    UzavreniDatabaze();
}
