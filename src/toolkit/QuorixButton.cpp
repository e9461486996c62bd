// QuorixButton: its properties and its input; its layout and drawing are in QuorixButtonPainting.cpp.
#include "toolkit/QuorixButton.h"
#include "core/Dialogs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QUrl>

namespace {
bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The key code the handlers see: Enter is 13 whichever Enter key it was, Space 32, letters
// their upper-case character code.
int keyCode(const QKeyEvent* e)
{
    if (isEnterKey(e->key()))
        return 13;
    return e->key();
}

// Pointer numbers without a case, such as 4, give the arrow. Pointer 0 and kCustomPointer do not
// get here: applyCursor deals with them first.
Qt::CursorShape cursorShape(int pointer)
{
    switch (pointer) {
    case 1:
        return Qt::ArrowCursor;
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}
}

// Packs the modifier keys into bits for the mouse and key signals: Shift with Alt gives 1 | 4 = 5.
int StavShift(Qt::KeyboardModifiers modifiers)
{
    int s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= 1;
    if (modifiers & Qt::ControlModifier)
        s |= 2;
    if (modifiers & Qt::AltModifier)
        s |= 4;
    if (modifiers & Qt::MetaModifier)
        s |= 8;
    return s;
}

// One bit per button, so several held together add up: left with middle gives 1 | 4 = 5. Buttons
// other than these three add nothing.
int StavTlacitek(Qt::MouseButtons buttons)
{
    int b = 0;
    if (buttons & Qt::LeftButton)
        b |= 1;
    if (buttons & Qt::RightButton)
        b |= 2;
    if (buttons & Qt::MiddleButton)
        b |= 4;
    return b;
}

QuorixButton::QuorixButton(QWidget* parent) : QAbstractButton(parent)
{
    init();
}

QuorixButton::QuorixButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    init();
    setCaption(caption);
}

// The window may outlive the button, so the filter that watchWindow put on it is taken off here.
QuorixButton::~QuorixButton()
{
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
}

// Shared by both constructors. Without mouse tracking, move events would come only while a mouse
// button is held, and mouseMoveEvent could not start the hover for a mouse that just passes over.
void QuorixButton::init()
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

// The names sent are the keys that ReadProperties and WriteProperties use. The setters that call
// this do so even when the new value equals the old one.
void QuorixButton::changed(const char* name)
{
    emit propertyChanged(QString::fromLatin1(name));
}

void QuorixButton::Refresh()
{
    update();
}

void QuorixButton::setCaption(const QString& caption)
{
    setText(caption);
    // The window's access-key handler clicks the button; Qt's own mnemonic would click it twice.
    setShortcut(QKeySequence());
    changed("Caption");
    updateGeometry();
    Refresh();
}

void QuorixButton::setPicturePosition(int position)
{
    m_picturePosition = position;
    changed("PicturePosition");
    updateGeometry();
    Refresh();
}

// An icon holding just a 48 x 48 image returns 48 x 48; one holding 16, 32 and 48 returns 32 x 32,
// and so does a null icon.
QSize QuorixButton::PictureOwnSize(const QIcon& picture)
{
    if (picture.isNull())
        return QSize(32, 32);
    const QList<QSize> sizes = picture.availableSizes();
    // A bitmap or a one-size icon has a size of its own; a theme icon comes in many sizes
    // (or scales freely) and counts as the standard 32 x 32.
    if (sizes.size() == 1)
        return sizes.first();
    return QSize(32, 32);
}

// Small, Large and OwnSize overwrite the stored width and height. With any other size value both
// stay as setPictureWidth and setPictureHeight left them.
void QuorixButton::applySizeRule()
{
    switch (m_pictureSize) {
    case Small:
        m_pictureWidth = 16;
        m_pictureHeight = 16;
        break;
    case Large:
        m_pictureWidth = 32;
        m_pictureHeight = 32;
        break;
    case OwnSize: {
        const QSize own = PictureOwnSize(m_picture);
        m_pictureWidth = own.width();
        m_pictureHeight = own.height();
        break;
    }
    default:
        break;
    }
}

// m_picture is the icon in use at the moment and m_normalPicture the one endHover goes back to. A
// picture set during a hover therefore replaces the hover picture until the next hover starts.
void QuorixButton::setPicture(const QIcon& picture)
{
    m_picture = picture;
    m_normalPicture = picture;
    changed("Picture");
    if (m_pictureSize == OwnSize)
        applySizeRule();
    updateGeometry();
    Refresh();
}

// Leaves m_pictureSize alone, so the next applySizeRule under Small, Large or OwnSize replaces
// this width.
void QuorixButton::setPictureWidth(int width)
{
    m_pictureWidth = width;
    changed("PictureWidth");
    updateGeometry();
    Refresh();
}

void QuorixButton::setPictureHeight(int height)
{
    m_pictureHeight = height;
    changed("PictureHeight");
    updateGeometry();
    Refresh();
}

void QuorixButton::setPictureSize(int size)
{
    m_pictureSize = size;
    changed("PictureSize");
    applySizeRule();
    updateGeometry();
    Refresh();
}

// Takes effect at the next startHover; a hover already under way keeps the picture it has.
void QuorixButton::setPictureHover(const QIcon& picture)
{
    m_pictureHover = picture;
    changed("PictureHover");
}

void QuorixButton::setRaised(bool raised)
{
    m_raised = raised;
    changed("Raised");
    Refresh();
}

void QuorixButton::setBorderEdged(bool edged)
{
    m_borderEdged = edged;
    changed("BorderEdged");
    Refresh();
}

void QuorixButton::setShowBorderOnFocus(bool show)
{
    m_showBorderOnFocus = show;
    changed("ShowBorderOnFocus");
    Refresh();
}

void QuorixButton::setShowFocusRect(bool show)
{
    m_showFocusRect = show;
    changed("ShowFocusRect");
    Refresh();
}

void QuorixButton::setURL(const QString& url)
{
    m_url = url;
    changed("URL");
}

void QuorixButton::setBackColor(const QColor& colour)
{
    m_backColor = colour;
    changed("BackColor");
    Refresh();
}

void QuorixButton::setForeColor(const QColor& colour)
{
    m_foreColor = colour;
    changed("ForeColor");
    Refresh();
}

// Copies family, size, weight, italic, underline and strike-out on top of the button's present
// font, whose other attributes stay. A font sized in pixels reports a point size of -1, so
// whichever unit the source uses is carried over.
void QuorixButton::setFontAttributes(const QFont& source)
{
    QFont f = font();
    f.setFamilies(source.families().isEmpty() ? QStringList{source.family()} : source.families());
    if (source.pointSizeF() > 0)
        f.setPointSizeF(source.pointSizeF());
    else if (source.pixelSize() > 0)
        f.setPixelSize(source.pixelSize());
    f.setWeight(source.weight());
    f.setItalic(source.italic());
    f.setUnderline(source.underline());
    f.setStrikeOut(source.strikeOut());
    setFont(f);
    changed("Font");
}

// Run after a change of the pointer or of the icon, so the two can be set in either order. A
// custom pointer without an icon falls back, like pointer 0, to the cursor inherited from the
// parent.
void QuorixButton::applyCursor()
{
    if (m_mousePointer == 0)
        unsetCursor();
    else if (m_mousePointer == kCustomPointer)
        m_mouseIcon.isNull() ? unsetCursor() : setCursor(QCursor(m_mouseIcon));
    else
        setCursor(cursorShape(m_mousePointer));
}

void QuorixButton::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    applyCursor();
    changed("MousePointer");
}

void QuorixButton::setMouseIcon(const QPixmap& icon)
{
    m_mouseIcon = icon;
    applyCursor();
    changed("MouseIcon");
}

void QuorixButton::setDefault(bool on)
{
    if (m_default == on)
        return;
    m_default = on;
    // One default button per window, as in any dialog.
    if (on) {
        // The search goes through all levels of the window, so buttons nested in frames or tabs
        // lose the role too.
        const auto others = window()->findChildren<QuorixButton*>();
        for (QuorixButton* b : others) {
            if (b != this && b->m_default) {
                b->m_default = false;
                b->Refresh();
            }
        }
    }
    watchWindow();
    Refresh();
}

// The default button listens on its window for an Enter that the focused control let pass.
void QuorixButton::watchWindow()
{
    // A null target means no listening: the button is not the default, or it is itself the window.
    // setDefault calls this, and so does event() on Show and ParentChange, because window() can
    // give another window after the button, or a widget above it, has moved. The old filter comes
    // off before the new one goes on.
    QWidget* target = (m_default && !isWindow()) ? window() : nullptr;
    if (m_watchedWindow == target)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = target;
    if (target)
        target->installEventFilter(this);
}

bool QuorixButton::eventFilter(QObject* watched, QEvent* e)
{
    // A key press reaches the window when the focused control has ignored it. A focused
    // QuorixButton accepts Enter, so the default button does not click as well. m_default is
    // tested again because a button that lost the role to another one still has its filter
    // installed.
    if (watched == m_watchedWindow && e->type() == QEvent::KeyPress && m_default) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The Enter of the numeric keypad carries KeypadModifier, which must not count here.
        // Shift, Ctrl, Alt or Meta with Enter goes on to the window.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (isEnterKey(k->key()) && mods == Qt::NoModifier && isVisible() && isEnabled()) {
            enterKey();
            return true;
        }
    }
    return QAbstractButton::eventFilter(watched, e);
}

void QuorixButton::GoToURL()
{
    if (m_url.isEmpty())
        return;
    // Only web addresses leave the program: a mail, file or program link in a button's URL
    // never reaches the desktop's opener.
    const QUrl url(m_url, QUrl::StrictMode);
    // An address written without a scheme has an empty one here, so nothing is opened for it.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return;
    Dialogs::openUrl(url.toString(QUrl::FullyEncoded));
}

// Missing keys take the fallbacks given here, so a button read twice keeps nothing from the first
// map. Most values go through the setters and announce their change; m_pictureSize, m_pictureHover
// and m_normalPicture are stored directly.
void QuorixButton::ReadProperties(const QVariantMap& p)
{
    auto value = [&](const char* name, const QVariant& fallback) {
        const auto it = p.constFind(QString::fromLatin1(name));
        return it == p.constEnd() ? fallback : *it;
    };
    setBackColor(value("BackColor", QColor()).value<QColor>());
    setShowFocusRect(value("ShowFocusRect", true).toBool());
    setShowBorderOnFocus(value("ShowBorderOnFocus", true).toBool());
    setCaption(value("Caption", objectName()).toString());
    setPicturePosition(value("PicturePosition", 1).toInt());
    setPicture(value("Picture", QIcon()).value<QIcon>());
    // Width and height have to follow setPicture: if the button was set to OwnSize before, that
    // call replaces both with the picture's own size.
    setPictureWidth(value("PictureWidth", 32).toInt());
    setPictureHeight(value("PictureHeight", 32).toInt());
    // Only the stored value: the width and height read above stay.
    m_pictureSize = value("PictureSize", 1).toInt();
    // An empty QFont lets the button inherit its parent's font again. That matches
    // WriteProperties, which leaves the font out when it equals the surrounding one.
    const QVariant f = value("Font", QVariant());
    if (f.isValid())
        setFont(f.value<QFont>());
    else
        setFont(QFont());
    m_pictureHover = value("PictureHover", QIcon()).value<QIcon>();
    m_normalPicture = value("Picture", QIcon()).value<QIcon>();
    setMouseIcon(value("MouseIcon", QPixmap()).value<QPixmap>());
    // A definition written without "Enabled" belongs to a disabled button.
    setEnabled(value("Enabled", false).toBool());
    setMousePointer(value("MousePointer", 0).toInt());
    setForeColor(value("ForeColor", QColor()).value<QColor>());
    setRaised(value("Raised", false).toBool());
    setBorderEdged(value("BorderEdged", false).toBool());
    setURL(value("URL", QString()).toString());
    Refresh();
}

// Writes what differs from the fallbacks in ReadProperties, so a default has to be changed in both
// places. A PictureWidth of 32 is left out and read back as 32; one of 24 is written.
QVariantMap QuorixButton::WriteProperties() const
{
    QVariantMap p;
    if (Caption() != objectName())
        p.insert(QStringLiteral("Caption"), Caption());
    if (m_picturePosition != 1)
        p.insert(QStringLiteral("PicturePosition"), m_picturePosition);
    // The normal picture is saved, not m_picture, which holds the hover picture while the mouse is
    // over the button.
    if (!m_normalPicture.isNull())
        p.insert(QStringLiteral("Picture"), QVariant::fromValue(m_normalPicture));
    if (m_pictureWidth != 32)
        p.insert(QStringLiteral("PictureWidth"), m_pictureWidth);
    if (m_pictureHeight != 32)
        p.insert(QStringLiteral("PictureHeight"), m_pictureHeight);
    if (m_pictureSize != 1)
        p.insert(QStringLiteral("PictureSize"), m_pictureSize);
    if (!m_pictureHover.isNull())
        p.insert(QStringLiteral("PictureHover"), QVariant::fromValue(m_pictureHover));
    if (isEnabled())
        p.insert(QStringLiteral("Enabled"), true);
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    if (font() != ambient)
        p.insert(QStringLiteral("Font"), font());
    if (!m_mouseIcon.isNull())
        p.insert(QStringLiteral("MouseIcon"), m_mouseIcon);
    if (m_mousePointer != 0)
        p.insert(QStringLiteral("MousePointer"), m_mousePointer);
    if (!m_showBorderOnFocus)
        p.insert(QStringLiteral("ShowBorderOnFocus"), false);
    if (!m_showFocusRect)
        p.insert(QStringLiteral("ShowFocusRect"), false);
    if (m_raised)
        p.insert(QStringLiteral("Raised"), true);
    if (m_borderEdged)
        p.insert(QStringLiteral("BorderEdged"), true);
    if (!m_url.isEmpty())
        p.insert(QStringLiteral("URL"), m_url);
    if (m_backColor.isValid())
        p.insert(QStringLiteral("BackColor"), m_backColor);
    if (m_foreColor.isValid())
        p.insert(QStringLiteral("ForeColor"), m_foreColor);
    return p;
}

// ---- input ----

void QuorixButton::startHover(int shift)
{
    m_hovering = true;
    // A press still held from before the mouse left is drawn as pressed again.
    m_pressedAway = false;
    if (!m_pictureHover.isNull())
        m_picture = m_pictureHover;
    emit MouseIn(shift);
    Refresh();
}

// Leaving, hiding, disabling and a drag beyond the edge all end up here, sometimes one after
// another. The test of m_hovering lets each hover send a single MouseOut.
void QuorixButton::endHover()
{
    if (!m_hovering)
        return;
    m_hovering = false;
    m_picture = m_normalPicture;
    // Still pressed, but drawn unpressed while the mouse is away; the press comes back
    // into view when the mouse returns.
    if (m_pressed)
        m_pressedAway = true;
    // A leave or hide event brings no modifier keys, so the state remembered from the last press
    // is sent.
    emit MouseOut(m_lastShift);
    Refresh();
}

// `button` is a mask of all the buttons held. The right button alone gives 2 and does not press;
// the right one added to a held left one gives 3 and does. MouseDown is sent in both cases, after
// the state has been updated.
void QuorixButton::press(int button, int shift, QPointF pos)
{
    m_lastButton = button;
    m_lastShift = shift;
    m_lastPos = pos;
    if (button != 2) {
        m_pressed = true;
        m_pressedAway = false;
        Refresh();
    }
    emit MouseDown(button, shift, pos.x(), pos.y());
}

void QuorixButton::mousePressEvent(QMouseEvent* e)
{
    press(StavTlacitek(e->buttons() | e->button()), StavShift(e->modifiers()), e->position());
}

void QuorixButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click counts as a press of its own.
    press(StavTlacitek(e->buttons() | e->button()), StavShift(e->modifiers()), e->position());
}

void QuorixButton::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF pos = e->position();
    // The right and bottom edges are outside: at a width of 100, x counts from 0 up to but not
    // including 100.
    const bool inside = pos.x() >= 0 && pos.y() >= 0 && pos.x() < width() && pos.y() < height();
    const int shift = StavShift(e->modifiers());
    if (inside && !m_hovering)
        startHover(shift);
    else if (!inside && m_hovering)
        endHover(); // with a button held the mouse stays ours, so leaving shows here
    emit MouseMove(StavTlacitek(e->buttons()), shift, pos.x(), pos.y());
}

// Here `button` is the released button alone, not the mask of those held. A release inside the
// button clicks unless it was the right one; after a drag outside, MouseUp is sent without a
// click. The pressed state is cleared first, so the click's handlers find the button up.
void QuorixButton::mouseReleaseEvent(QMouseEvent* e)
{
    const int button = StavTlacitek(e->button());
    const int shift = StavShift(e->modifiers());
    const QPointF pos = e->position();
    m_pressed = false;
    m_pressedAway = false;
    // A handler of the click may delete the button; MouseUp is then left out.
    QPointer<QuorixButton> guard(this);
    if (button != 2) {
        Refresh();
        if (pos.x() >= 0 && pos.y() >= 0 && pos.x() < width() && pos.y() < height())
            click();
    }
    if (guard)
        emit MouseUp(button, shift, pos.x(), pos.y());
}

void QuorixButton::leaveEvent(QEvent* e)
{
    endHover();
    QAbstractButton::leaveEvent(e);
}

// If a leave event comes as well, whichever is second finds the hover already ended.
void QuorixButton::hideEvent(QHideEvent* e)
{
    endHover();
    QAbstractButton::hideEvent(e);
}

// The click's handlers run before the address is opened. They may delete the button, and GoToURL
// reads its members, hence the guard.
void QuorixButton::enterKey()
{
    QPointer<QuorixButton> guard(this);
    click();
    if (guard)
        GoToURL();
}

void QuorixButton::AccessKeyEnter()
{
    // click() does nothing on a disabled button, but enterKey would still go on to GoToURL, so the
    // test has to be made here.
    if (!isEnabled() || !isVisible())
        return;
    enterKey();
}

void QuorixButton::keyPressEvent(QKeyEvent* e)
{
    const int code = keyCode(e);
    const int shift = StavShift(e->modifiers());
    const bool own = code == 13 || e->key() == Qt::Key_Space;
    QPointer<QuorixButton> guard(this);
    // Holding Enter clicks once: the first press sets the latch, and the repeated ones just send
    // KeyDown and KeyPress until the release clears it.
    if (!m_keyLatch) {
        if (code == 13) {
            enterKey();
        } else if (e->key() == Qt::Key_Space) {
            // Space shows the button pressed until its release or a loss of focus; Enter clicks
            // without changing the look. The click comes before KeyDown for both keys.
            m_pressed = true;
            m_pressedAway = false;
            Refresh();
            enterKey();
        }
    }
    if (!guard)
        return;
    // Any key held down keeps Enter and Space from clicking until it is released.
    m_keyLatch = true;
    emit KeyDown(code, shift);
    if (guard && !e->text().isEmpty())
        emit KeyPress(e->text().at(0).unicode());
    // Enter and Space stop here and do not travel on to the window. Other keys go to QWidget's
    // handler, past QAbstractButton's, which would act on the arrow keys by itself.
    if (own)
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void QuorixButton::keyReleaseEvent(QKeyEvent* e)
{
    // Auto-repeat sends releases between the repeated presses: the key is still held.
    if (e->isAutoRepeat()) {
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Space) {
        m_pressed = false;
        m_pressedAway = false;
        Refresh();
    }
    // The release of any key clears the latch, not just that of the key which set it.
    m_keyLatch = false;
    emit KeyUp(keyCode(e), StavShift(e->modifiers()));
    if (e->key() == Qt::Key_Space || isEnterKey(e->key()))
        e->accept();
    else
        QWidget::keyReleaseEvent(e);
}

// A key latched during an earlier focus must not block the first Enter or Space now.
void QuorixButton::focusInEvent(QFocusEvent* e)
{
    m_focused = true;
    m_keyLatch = false;
    Refresh();
    QWidget::focusInEvent(e);
}

void QuorixButton::focusOutEvent(QFocusEvent* e)
{
    m_focused = false;
    // A release of Space after the focus has moved goes to another control, so the press has to
    // end here or the button would stay drawn as pressed.
    m_pressed = false;
    m_pressedAway = false;
    // Keys released elsewhere never reach us: do not keep a latch from before.
    m_keyLatch = false;
    Refresh();
    QWidget::focusOutEvent(e);
}

void QuorixButton::changeEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::EnabledChange:
        // A disabled button gets no more mouse events, so the hover and the press are ended now.
        // If the mouse was over it, MouseOut is sent before the change of Enabled is announced.
        if (!isEnabled()) {
            endHover();
            m_pressed = false;
            m_pressedAway = false;
        }
        changed("Enabled");
        Refresh();
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // The font and the style can change the size the button asks for; a new palette calls for
        // a repaint alone.
        updateGeometry();
        Refresh();
        break;
    case QEvent::PaletteChange:
        Refresh();
        break;
    default:
        break;
    }
    QAbstractButton::changeEvent(e);
}

// After watchWindow the event still goes to QAbstractButton, which needs it for its own work. A
// shortcut event is the exception: it counts as handled and causes no click.
bool QuorixButton::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ParentChange:
        watchWindow();
        break;
    case QEvent::Show:
        // Moving a parent widget to another window sends no ParentChange to the button itself, so
        // the window is checked again each time the button is shown.
        watchWindow();
        break;
    case QEvent::Shortcut:
        // Access keys come through the window's handler only.
        return true;
    default:
        break;
    }
    return QAbstractButton::event(e);
}
