#pragma once
#include "toolkit/QuorixLayout.h"

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QVariantMap>

// The modifier state as the program's handlers count it: Shift 1, Ctrl 2, Alt 4 (Meta 8,
// so that it never passes for Alt alone).
int StavShift(Qt::KeyboardModifiers modifiers);
// Mouse buttons counted the same way: left 1, right 2, middle 4.
int StavTlacitek(Qt::MouseButtons buttons);

// The program's own push button: a picture and a word-wrapped caption, a flat look that
// shows a frame while the mouse is over it (or an edged look that always has one), and a
// click on a left-button release inside it, on Enter, on Space or on its access key.
//
// Click is QAbstractButton::clicked. The other events of the button are the signals below.
// Qt's own mnemonic shortcut is switched off: the window's Alt-key handler (HorkaKlavesa)
// owns the access keys, so one Alt+letter gives exactly one click.
class QuorixButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int PicturePosition READ PicturePosition WRITE setPicturePosition)
    Q_PROPERTY(QIcon Picture READ Picture WRITE setPicture)
    Q_PROPERTY(int PictureWidth READ PictureWidth WRITE setPictureWidth)
    Q_PROPERTY(int PictureHeight READ PictureHeight WRITE setPictureHeight)
    Q_PROPERTY(int PictureSize READ PictureSize WRITE setPictureSize)
    Q_PROPERTY(QIcon PictureHover READ PictureHover WRITE setPictureHover)
    Q_PROPERTY(bool Raised READ Raised WRITE setRaised)
    Q_PROPERTY(bool BorderEdged READ BorderEdged WRITE setBorderEdged)
    Q_PROPERTY(bool ShowBorderOnFocus READ ShowBorderOnFocus WRITE setShowBorderOnFocus)
    Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE setShowFocusRect)
    Q_PROPERTY(QString URL READ URL WRITE setURL)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QFont Font READ font WRITE setFontAttributes)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(bool Default READ isDefault WRITE setDefault)

public:
    enum Position { Above = 0, Left = 1, Right = 2, Below = 3 };
    enum Size { Small = 0, Large = 1, OwnSize = 2 };
    static constexpr int kCustomPointer = 99;

    explicit QuorixButton(QWidget* parent = nullptr);
    explicit QuorixButton(const QString& caption, QWidget* parent = nullptr);
    ~QuorixButton() override;

    // Repaints the whole control.
    void Refresh();
    // The control itself stands for its window handle.
    QWidget* hwnd() { return this; }

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    int PicturePosition() const { return m_picturePosition; }
    void setPicturePosition(int position);
    // The picture shown now: the hover picture while the mouse is over the control.
    QIcon Picture() const { return m_picture; }
    void setPicture(const QIcon& picture);
    int PictureWidth() const { return m_pictureWidth; }
    void setPictureWidth(int width);
    int PictureHeight() const { return m_pictureHeight; }
    void setPictureHeight(int height);
    int PictureSize() const { return m_pictureSize; }
    void setPictureSize(int size);
    QIcon PictureHover() const { return m_pictureHover; }
    void setPictureHover(const QIcon& picture);
    bool Raised() const { return m_raised; }
    void setRaised(bool raised);
    bool BorderEdged() const { return m_borderEdged; }
    void setBorderEdged(bool edged);
    bool ShowBorderOnFocus() const { return m_showBorderOnFocus; }
    void setShowBorderOnFocus(bool show);
    bool ShowFocusRect() const { return m_showFocusRect; }
    void setShowFocusRect(bool show);
    QString URL() const { return m_url; }
    void setURL(const QString& url);
    // An invalid colour means the desktop's own (the window's background, the button text).
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& colour);
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& colour);
    // Takes the family, size, weight, italic, underline and strike-out of `font`; the other
    // attributes stay the control's own.
    void setFontAttributes(const QFont& font);
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap& icon);
    // The window's default button is clicked by an Enter that no other control takes.
    bool isDefault() const { return m_default; }
    void setDefault(bool on);

    // Opens URL in the web browser when it is an http or https address; anything else is
    // never handed on.
    void GoToURL();

    // The named property set a window definition holds: absent names take their defaults.
    void ReadProperties(const QVariantMap& properties);
    QVariantMap WriteProperties() const;

    // The picture's own size in pixels; 32 x 32 for no picture or one without a single size.
    static QSize PictureOwnSize(const QIcon& picture);

    // Run-time state, for windows that recolour themselves and for tests.
    bool Hovering() const { return m_hovering; }
    bool Pressed() const { return m_pressed; }
    bool PressedLook() const { return m_pressed && !m_pressedAway; }
    bool Focused() const { return m_focused; }
    bool KeyLatch() const { return m_keyLatch; }
    // Where picture and caption go at the current size.
    QuorixLayout CurrentLayout() const;
    // The Enter keystroke given to the control by the window's access-key handler.
    void AccessKeyEnter();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A persisted property changed (its name as in the property set).
    void propertyChanged(const QString& name);
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void MouseIn(int shift);
    void MouseOut(int shift);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void init();
    void changed(const char* name);
    void startHover(int shift);
    void endHover();
    void press(int button, int shift, QPointF pos);
    void enterKey();
    void applySizeRule();
    void applyCursor();
    void watchWindow();
    QSize measureCaption(int innerWidth) const;

    int m_picturePosition = Left;
    QIcon m_picture;
    QIcon m_normalPicture;
    QIcon m_pictureHover;
    int m_pictureWidth = 32;
    int m_pictureHeight = 32;
    int m_pictureSize = Large;
    bool m_raised = false;
    bool m_borderEdged = false;
    bool m_showBorderOnFocus = true;
    bool m_showFocusRect = true;
    QString m_url;
    QColor m_backColor;
    QColor m_foreColor;
    int m_mousePointer = 0;
    QPixmap m_mouseIcon;
    bool m_default = false;

    bool m_focused = false;
    bool m_pressed = false;
    bool m_pressedAway = false; // pressed, but the mouse has gone: drawn unpressed until it returns
    bool m_hovering = false;
    bool m_keyLatch = false;
    int m_lastButton = 0;
    int m_lastShift = 0;
    QPointF m_lastPos;
    mutable QuorixRect m_lastPicture;
    QPointer<QWidget> m_watchedWindow;
};
