/*
 * Switches the pre-answered dialogs off and leaves a timer polling for a modal file dialog, which
 * it then answers with key presses. The timer fires inside the dialog's own event loop, so the
 * object must exist before the code that opens the dialog. Results go into a shared State, and the
 * destructor restores the former mode.
 */
#include "support/TypedFileDialog.h"
#include "support/ActiveWindow.h"

#include "core/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

// The timer's callback holds this weakly, so it can outlive the object; the QPointers turn null
// when Qt deletes the dialog or timer.
struct TypedFileDialog::State {
    bool typed = false;
    bool closed = false;
    bool wasTestMode = true;
    QPointer<QFileDialog> dialog;
    QPointer<QTimer> timer;
};

TypedFileDialog::TypedFileDialog(const QString& path) : m_state(std::make_shared<State>())
{
    m_state->wasTestMode = Dialogs::testMode();
    Dialogs::setTestMode(false);
    auto* timer = new QTimer;
    m_state->timer = timer;
    timer->setInterval(10);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    std::weak_ptr<State> weak = m_state;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, started, weak, path] {
        const std::shared_ptr<State> state = weak.lock();
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!state || !dialog || !dialog->isVisible()) {
            // The clock runs from construction: after 10 s without a dialog the timer gives up and
            // typed() stays false.
            if (!state || started->elapsed() > 10000)
                timer->deleteLater();
            return;
        }
        // The offscreen platform has no window manager to activate the dialog.
        if (!dialog->isActiveWindow() && started->elapsed() < 5000) {
            MakeActiveWindow(dialog);
            return;
        }
        // Stopped before the first key, so no later tick types again; deleteLater because this
        // lambda belongs to the timer.
        timer->stop();
        timer->deleteLater();
        state->dialog = dialog;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
            return;
        name->setFocus(Qt::OtherFocusReason);
        QWindow* window = dialog->windowHandle();
        // Through the window system, as the keyboard's keys come: a completion list that opens
        // while typing gets them first.
        for (const QChar c : path)
            QTest::keyClick(window, c.toLatin1());
        state->typed = true;
        QTest::keyClick(window, Qt::Key_Return);
        // A completion list may take the first Enter; a user presses it again.
        if (state->dialog && state->dialog->isVisible())
            QTest::keyClick(state->dialog->windowHandle(), Qt::Key_Return);
        // Enter may have destroyed the dialog, so the QPointer is asked, not the local pointer; a
        // destroyed dialog counts as closed.
        state->closed = !state->dialog || !state->dialog->isVisible();
    });
    timer->start();
}

TypedFileDialog::~TypedFileDialog()
{
    if (m_state->timer)
        m_state->timer->deleteLater();
    if (m_state->dialog && m_state->dialog->isVisible())
        m_state->dialog->reject();
    Dialogs::setTestMode(m_state->wasTestMode);
}

bool TypedFileDialog::typed() const
{
    return m_state->typed;
}

bool TypedFileDialog::closedByEnter() const
{
    return m_state->closed;
}
