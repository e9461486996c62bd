#include "support/ModalSteps.h"
#include "support/ActiveWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

std::shared_ptr<ModalOutcome> WhenModalShown(const QString& objectName, std::function<void(QWidget*)> steps)
{
    auto outcome = std::make_shared<ModalOutcome>();
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, objectName, steps, started, outcome] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != objectName || !modal->isVisible()) {
            if (started->elapsed() > 10000)
                timer->deleteLater();
            return;
        }
        // The offscreen platform has no window manager to activate a dialog shown again.
        if (!modal->isActiveWindow() && started->elapsed() < 3000) {
            MakeActiveWindow(modal);
            return;
        }
        timer->stop();
        timer->deleteLater();
        steps(modal);
        outcome->ran = true;
        if (modal->isVisible()) {
            outcome->leftOpen = true;
            modal->hide();
        }
    });
    timer->start();
    return outcome;
}

void TypeText(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            QTest::keyClick(target, Qt::Key_Return);
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}
