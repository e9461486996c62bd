#include "toolkit/ScreenFit.h"

#include "core/MainWindowServices.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QProxyStyle>
#include <QScreen>
#include <QSet>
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

// Where the fitter put the window last: a position the program set itself differs from it.
const char* const kPlacedAt = "morvelinaPlacedAt";

// A window that belongs over another: a dialog or message box, or any window with an owner.
bool hasOwner(const QWidget* w)
{
    return w->parentWidget() || qobject_cast<const QDialog*>(w) || w->windowType() == Qt::Dialog;
}

class WindowFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every object's events pass here, the web page's own items too, which are built without
        // type information: only our top-level widgets, found by address, are asked anything.
        switch (event->type()) {
        case QEvent::Show:
            // The show event comes before the window reaches the screen: placed here, it opens
            // right. The filter sees it before the window's own handler does.
            if (QWidget* w = topLevel(watched); w && isFitted(w)) {
                const bool placedByProgram = w->testAttribute(Qt::WA_Moved)
                                             && w->property(kPlacedAt).toPoint() != w->geometry().topLeft();
                const bool centre = hasOwner(w) && !placedByProgram;
                if (centre)
                    m_placing.insert(watched);
                else
                    m_placing.remove(watched);
                place(w, centre);
            }
            break;
        case QEvent::Resize:
            if (m_placing.contains(watched))
                place(static_cast<QWidget*>(watched), true);
            break;
        case QEvent::ShowToParent:
        case QEvent::Destroy:
            m_placing.remove(watched);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static QWidget* topLevel(const QObject* watched)
    {
        const QWidgetList okna = QApplication::topLevelWidgets();
        for (QWidget* w : okna)
            if (static_cast<QObject*>(w) == watched)
                return w;
        return nullptr;
    }

    // Windows being shown now: a size they take in their own show event keeps them centred.
    QSet<const QObject*> m_placing;

    static void place(QWidget* w, bool centre)
    {
        if (centre)
            UmisteniNadVlastnikem(w);
        else
            UmisteniOkna(w);
        w->setProperty(kPlacedAt, w->geometry().topLeft());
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

QWidget* VlastnikOkna(const QWidget* window)
{
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner) {
        owner = QApplication::activeWindow();
        if (owner == window)
            owner = nullptr;
    }
    if (!owner)
        if (MainWindowServices* main = MainWindow())
            owner = main->ownerWidget();
    if (owner == window || !owner || !owner->isVisible() || owner->isMinimized())
        return nullptr;
    return owner;
}

void UmisteniNadVlastnikem(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    const QRect area = DostupnaPlochaOkna(window);
    if (area.isEmpty())
        return;
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        UmisteniOkna(window);
        return;
    }
    QRect r = window->geometry();
    r.setSize(r.size().boundedTo(area.size()).expandedTo(window->minimumSize()));
    const QWidget* owner = VlastnikOkna(window);
    r.moveCenter(owner ? owner->geometry().center() : area.center());
    if (r != window->geometry())
        window->setGeometry(r);
    // Then within the screen, as every window.
    UmisteniOkna(window);
}

void HlidaniVelikostiOken()
{
    static WindowFitter* fitter = nullptr;
    if (fitter || !qApp)
        return;
    fitter = new WindowFitter(qApp);
    qApp->installEventFilter(fitter);
}

namespace {
// The box's own style as it was, except that its list is a plain one that keeps to the box's
// number of rows. (A style sheet would say the same, but drawing through it moves the box's
// text by a pixel on some Qt releases.)
class OmezenySeznamStyl : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
}

void OmezeniSeznamu(QComboBox* box, int items)
{
    box->setMaxVisibleItems(items);
    if (dynamic_cast<OmezenySeznamStyl*>(box->style()))
        return;
    auto* style = new OmezenySeznamStyl(QApplication::style()->name());
    style->setParent(box);
    box->setStyle(style);
}
