#include "toolkit/ScreenFit.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {
// A title bar and thin borders, as the usual window managers draw them, for a window whose frame
// the platform does not know yet (X11 tells it only once the window is on the screen).
const QMargins kUsualFrame(4, 36, 4, 4);

bool isFitted(const QWidget* w)
{
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

class WindowFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes before the window reaches the screen: placed here, it opens right.
        // Every object's show passes here, the web page's own windows too, which are built
        // without type information: only our top-level widgets, found by address, are asked
        // anything.
        if (event->type() == QEvent::Show) {
            const QWidgetList okna = QApplication::topLevelWidgets();
            for (QWidget* w : okna) {
                if (static_cast<QObject*>(w) != watched)
                    continue;
                if (isFitted(w))
                    UmisteniOkna(w);
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
}

QMargins RamecekOkna(const QWidget* window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return QMargins();
    if (const QWindow* handle = window->windowHandle()) {
        const QMargins known = handle->frameMargins();
        if (!known.isNull())
            return known;
    }
    // Only an X11 window manager adds a frame the program learns of too late; elsewhere the
    // platform knows the frame (Wayland) or there is none (offscreen).
    return QGuiApplication::platformName() == QLatin1String("xcb") ? kUsualFrame : QMargins();
}

QRect DostupnaPlochaOkna(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect();
    return screen->availableGeometry().marginsRemoved(RamecekOkna(window));
}

void UmisteniOkna(QWidget* window, bool centre)
{
    if (!window || !window->isWindow())
        return;
    const QRect area = DostupnaPlochaOkna(window);
    if (area.isEmpty())
        return;
    // Nothing may hold a window larger than the screen, maximised or not.
    const QSize minimum = window->minimumSize();
    if (minimum.width() > area.width() || minimum.height() > area.height())
        window->setMinimumSize(std::min(minimum.width(), area.width()), std::min(minimum.height(), area.height()));
    QRect r = window->geometry();
    r.setSize(r.size().boundedTo(area.size()).expandedTo(window->minimumSize()));
    const Qt::WindowStates state = window->windowState();
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // Its normal size too: without a window manager to maximise it (or once it is restored)
        // the window shows at that size.
        if (r.size() != window->size()) {
            window->resize(r.size());
            window->setWindowState(state); // a resize ends the maximised state
        }
        return;
    }
    if (centre) {
        r.moveCenter(area.center());
    } else {
        r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width() + 1)));
        r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() + 1)));
    }
    // The window's own rectangle, without the frame: the window manager puts the frame around it.
    if (r != window->geometry())
        window->setGeometry(r);
}

void HlidaniVelikostiOken()
{
    static WindowFitter* fitter = nullptr;
    if (fitter || !qApp)
        return;
    fitter = new WindowFitter(qApp);
    qApp->installEventFilter(fitter);
}

void OmezeniSeznamu(QComboBox* box, int items)
{
    box->setMaxVisibleItems(items);
    // The style draws the box as before; only its list keeps to the limit.
    box->setStyleSheet(box->styleSheet() + QStringLiteral("QComboBox { combobox-popup: 0; }"));
}
