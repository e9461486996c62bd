/*
 * Accepts files dragged onto a window and opens the import window for each of them. The object is
 * a child of the window and filters its events: while a drag is over the window it is accepted
 * only if it holds at least one existing local file, and the drop applies the same test again.
 * Other drags are passed on untouched.
 */
#include "mainwindow/PrijemSouboru.h"

#include "core/WindowRegistry.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

PrijemSouboru::PrijemSouboru(QWidget* okno) : QObject(okno)
{
    okno->setAcceptDrops(true);
    okno->installEventFilter(this);
}

QStringList PrijemSouboru::souboryPretazeni(const QMimeData* data)
{
    QStringList soubory;
    if (!data || !data->hasUrls())
        return soubory;
    // Folders, web addresses and files that no longer exist are left out; a mixed drag yields just
    // its files.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            soubory << url.toLocalFile();
    return soubory;
}

bool PrijemSouboru::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The enter and move events both derive from QDropEvent in Qt, so one cast serves the two.
        auto* e = static_cast<QDropEvent*>(event);
        if (souboryPretazeni(e->mimeData()).isEmpty())
            return QObject::eventFilter(watched, event);
        // Copy is set explicitly: with a move, the program the files come from might remove them
        // after the drop.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const QStringList soubory = souboryPretazeni(e->mimeData());
        if (soubory.isEmpty())
            return QObject::eventFilter(watched, event);
        e->setDropAction(Qt::CopyAction);
        e->accept();
        // The wizard runs modally: after the drop has ended, so that the file manager is not held.
        QTimer::singleShot(0, this, [soubory] {
            for (const QString& s : soubory)
                Okna::otevrit(QStringLiteral("FImportSouboru"), s);
        });
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
