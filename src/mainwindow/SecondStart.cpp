#include "mainwindow/SecondStart.h"

#include "core/InstanceHandoff.h"
#include "core/MainWindowServices.h"

#include <QLocalServer>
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
    // The receiver hands on files only; a second start without one sends an empty hand-over,
    // which shows here as the connection alone.
    for (QLocalServer* server : receiver.findChildren<QLocalServer*>())
        QObject::connect(server, &QLocalServer::newConnection, &receiver, [] {
            if (MainWindowServices* main = HlavniOkno())
                DopreduOkno(main->ownerWidget());
        });
}
