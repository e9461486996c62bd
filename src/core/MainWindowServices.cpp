#include "core/MainWindowServices.h"

#include <QCoreApplication>
#include <QEvent>
#include <QCursor>
#include <QGuiApplication>

namespace {
MainWindowServices*& registered()
{
    static MainWindowServices* main = nullptr;
    return main;
}
}

MainWindowServices* MainWindow()
{
    return registered();
}

void RegisterMainWindow(MainWindowServices* main)
{
    registered() = main;
}

void RunWithStatusText(const QString& text, const std::function<void()>& work)
{
    MainWindowServices* main = MainWindow();
    if (!main) {
        work();
        return;
    }
    const QString underneath = main->statusText(4);
    main->setStatusText(4, text);
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // The line is painted before the window stops answering; no timer runs meanwhile, so that no
    // other work of the window starts in between.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    work();
    QGuiApplication::restoreOverrideCursor();
    if (main->statusText(4) == text)
        main->setStatusText(4, underneath);
}
