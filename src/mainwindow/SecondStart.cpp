/*
 * Un-minimises and raises the main window, and ties that to each hand-over from a second start.
 */
#include "mainwindow/SecondStart.h"

#include "core/InstanceHandoff.h"
#include "core/MainWindowServices.h"

#include <QWidget>

void DopreduOkno(QWidget* window)
{
    if (!window)
        return;
    // showNormal() would also take back a maximised window.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

void DopreduPriPredani(PredaniSouboru::Prijemce& receiver)
{
    receiver.priKazdemPredani([] {
        // Looked up at each hand-over, so one that finds no main window does nothing.
        if (MainWindowServices* main = MainWindow())
            DopreduOkno(main->ownerWidget());
    });
}
