/*
 * Drives a push button with simulated mouse, keyboard and focus input and checks its signals, its
 * pressed and hover state and the addresses it opens. Input tests start from a Window, which shows
 * and activates a real window, moves the mouse off the buttons and clears the list of opened
 * addresses. Property and picture-size tests work on a bare button that is not shown, setting
 * values through setters or ReadProperties and reading them back through getters or
 * WriteProperties. A signal spy counts only what is emitted after its creation, so each spy is
 * made before the input it has to count.
 */
#include "core/Dialogs.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
// A shown window with two buttons and a text box, ready for input.
struct Window {
    // Owns the whole window: the layout and the three controls are its children and go with it, so
    // the raw pointers below are valid only as long as this struct lives.
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();
    QuorixButton* button = nullptr;
    QuorixButton* other = nullptr;
    QLineEdit* edit = nullptr;

    Window()
    {
        auto* layout = new QHBoxLayout(widget.get());
        edit = new QLineEdit(widget.get());
        button = new QuorixButton(QStringLiteral("Uložit"), widget.get());
        button->setObjectName(QStringLiteral("FBSave"));
        other = new QuorixButton(QStringLiteral("Zavřít"), widget.get());
        other->setObjectName(QStringLiteral("FBClose"));
        layout->addWidget(edit);
        layout->addWidget(button);
        layout->addWidget(other);
        widget->resize(400, 60);
        widget->show();
        widget->activateWindow();
        // Keyboard focus works only in an active window. ASSERT macros return from the function
        // and cannot be used in a constructor, so a failure here is recorded and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(widget.get()));
        // Start with the mouse over the text box, away from the buttons.
        QTest::mouseMove(edit, edit->rect().center());
        // Opened addresses are kept in a list shared by all tests; emptying it lets a test count
        // from zero.
        Dialogs::clear();
    }
    // In the button's own coordinates, as the QTest mouse calls expect.
    QPoint inside() const { return button->rect().center(); }
};

// The icon holds one pixmap, so its own size is exactly w by h, which the picture size tests rely
// on.
QIcon plainIcon(int w, int h, QColor colour)
{
    QPixmap pm(w, h);
    pm.fill(colour);
    return QIcon(pm);
}
}

TEST(QuorixButton, ClickNeedsANonRightButtonReleasedInside)
{
    struct Case {
        const char* name;
        Qt::MouseButton button;
        bool releaseInside;
        int clicks;
        bool pressedLook;
    };
    // A right press still reports MouseDown and MouseUp, but neither clicks nor looks pressed. A
    // left press released outside looks pressed at first and then ends without a click.
    const Case cases[] = {
        {"left inside", Qt::LeftButton, true, 1, true},
        {"left released outside", Qt::LeftButton, false, 0, true},
        {"middle inside", Qt::MiddleButton, true, 1, true},
        {"right inside", Qt::RightButton, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        QSignalSpy clicked(w.button, &QAbstractButton::clicked);
        QSignalSpy up(w.button, &QuorixButton::MouseUp);
        QSignalSpy down(w.button, &QuorixButton::MouseDown);
        QTest::mousePress(w.button, c.button, {}, w.inside());
        EXPECT_EQ(w.button->PressedLook(), c.pressedLook);
        // The outside point lies 30 pixels past the right edge at the same height; the event still
        // goes to the button that was pressed.
        const QPoint release = c.releaseInside ? w.inside() : QPoint(w.button->width() + 30, w.inside().y());
        QTest::mouseRelease(w.button, c.button, {}, release);
        EXPECT_EQ(clicked.count(), c.clicks);
        EXPECT_EQ(down.count(), 1);
        EXPECT_EQ(up.count(), 1);
        // The press ends with the release wherever the mouse is, even when no click came of it.
        EXPECT_FALSE(w.button->Pressed());
    }
}

TEST(QuorixButton, LeftAndRightTogetherCountAsNonRight)
{
    Window w;
    QSignalSpy down(w.button, &QuorixButton::MouseDown);
    QSignalSpy clicked(w.button, &QAbstractButton::clicked);
    // The event names the right button as the one just pressed, while the set of held buttons has
    // both. QTest sends a single button at a time, so the event is built by hand.
    QMouseEvent press(QEvent::MouseButtonPress, w.inside(), w.button->mapToGlobal(w.inside()), Qt::RightButton,
                      Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.button, &press);
    ASSERT_EQ(down.count(), 1);
    // The first argument carries the held buttons: left is 1 and right is 2, together 3. Only a
    // value of right alone is refused as a click.
    EXPECT_EQ(down.at(0).at(0).toInt(), 3);
    EXPECT_TRUE(w.button->PressedLook());
    // The left button goes up while the right one is still held, and that release already
    // completes the click.
    QMouseEvent release(QEvent::MouseButtonRelease, w.inside(), w.button->mapToGlobal(w.inside()), Qt::LeftButton,
                        Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.button, &release);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(QuorixButton, DoubleClickClicksTwice)
{
    Window w;
    QSignalSpy clicked(w.button, &QAbstractButton::clicked);
    QSignalSpy down(w.button, &QuorixButton::MouseDown);
    // What the window system delivers: press, release, double click (in place of the second
    // press), release.
    QTest::mouseClick(w.button, Qt::LeftButton, {}, w.inside());
    // This sends the double-click event without a release, so the button has to treat it as a
    // press of its own to look pressed on the next line.
    QTest::mouseDClick(w.button, Qt::LeftButton, {}, w.inside());
    EXPECT_TRUE(w.button->PressedLook());
    QTest::mouseRelease(w.button, Qt::LeftButton, {}, w.inside());
    // One click comes from the plain click and one from the double click's release, so a quick
    // user gets both.
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(down.count(), 2);
}

TEST(QuorixButton, EnterAndSpaceClick)
{
    const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};
    for (const Qt::Key key : keys) {
        SCOPED_TRACE(key);
        Window w;
        w.button->setFocus();
        QSignalSpy clicked(w.button, &QAbstractButton::clicked);
        QTest::keyPress(w.button, key);
        // The click comes with the key press, not with its release, so the count is 1 here and
        // must still be 1 after the release below.
        EXPECT_EQ(clicked.count(), 1);
        // Space shows the button pressed until it is released; Enter only clicks.
        EXPECT_EQ(w.button->PressedLook(), key == Qt::Key_Space);
        QTest::keyRelease(w.button, key);
        EXPECT_FALSE(w.button->PressedLook());
        EXPECT_EQ(clicked.count(), 1);
        // The latch has to be off once the key is up, so that the next key press starts afresh.
        EXPECT_FALSE(w.button->KeyLatch());
    }
}

TEST(QuorixButton, HeldSpaceClicksOnceAndStaysPressed)
{
    Window w;
    w.button->setFocus();
    QSignalSpy clicked(w.button, &QAbstractButton::clicked);
    QSignalSpy keyDown(w.button, &QuorixButton::KeyDown);
    QTest::keyPress(w.button, Qt::Key_Space);
    for (int i = 0; i < 3; ++i) {
        // What the keyboard sends while a key is held: a release and a press, both marked as repeats.
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        // A repeated release is not a real one: if the button took it as such, the pressed look
        // would drop and the next repeat would click again.
        QCoreApplication::sendEvent(w.button, &up);
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QCoreApplication::sendEvent(w.button, &again);
        EXPECT_TRUE(w.button->PressedLook());
    }
    EXPECT_EQ(clicked.count(), 1);
    // One real press and three repeats make four KeyDown signals, though only the first press
    // clicked.
    EXPECT_EQ(keyDown.count(), 4);
    // This release is not marked as a repeat, so it ends the press.
    QTest::keyRelease(w.button, Qt::Key_Space);
    EXPECT_FALSE(w.button->PressedLook());
    EXPECT_EQ(clicked.count(), 1);
}

TEST(QuorixButton, EnterWhileAnotherKeyIsHeldDoesNotClick)
{
    Window w;
    w.button->setFocus();
    QSignalSpy clicked(w.button, &QAbstractButton::clicked);
    QTest::keyPress(w.button, Qt::Key_Shift);
    QTest::keyClick(w.button, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(clicked.count(), 0);
    QTest::keyRelease(w.button, Qt::Key_Shift);
    // The same key clicks once Shift is up, which shows that the refusal lasted only while Shift
    // was held.
    QTest::keyClick(w.button, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(QuorixButton, DisabledButtonDoesNothing)
{
    Window w;
    // Disabled before any input, so no hover, press or focus can be left over from an enabled
    // state.
    w.button->setEnabled(false);
    QSignalSpy clicked(w.button, &QAbstractButton::clicked);
    QSignalSpy in(w.button, &QuorixButton::MouseIn);
    QTest::mouseMove(w.button, w.inside());
    QTest::mouseClick(w.button, Qt::LeftButton, {}, w.inside());
    QTest::keyClick(w.button, Qt::Key_Return);
    QTest::keyClick(w.button, Qt::Key_Space);
    // Qt gives no focus to a disabled widget, so the request has no effect.
    w.button->setFocus();
    EXPECT_FALSE(w.button->hasFocus());
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(in.count(), 0);
    EXPECT_FALSE(w.button->Hovering());
    EXPECT_FALSE(w.button->PressedLook());
}

TEST(QuorixButton, HoverSwapsPictureAndEndsWhenTheMouseLeaves)
{
    Window w;
    const QIcon normal = plainIcon(16, 16, Qt::red);
    const QIcon hover = plainIcon(16, 16, Qt::blue);
    w.button->setPicture(normal);
    // Setting the hover picture does not show it yet; Picture() returns whichever of the two is
    // current.
    w.button->setPictureHover(hover);
    QSignalSpy in(w.button, &QuorixButton::MouseIn);
    QSignalSpy out(w.button, &QuorixButton::MouseOut);
    QSignalSpy moves(w.button, &QuorixButton::MouseMove);

    QTest::mouseMove(w.button, w.inside());
    EXPECT_TRUE(w.button->Hovering());
    EXPECT_EQ(in.count(), 1);
    // Copies of a QIcon share their cache key, so equal keys mean the very same icon, not just one
    // of the same colour.
    EXPECT_EQ(w.button->Picture().cacheKey(), hover.cacheKey());
    QTest::mouseMove(w.button, w.inside() + QPoint(3, 1));
    // Moving about inside the button reports moves but no second MouseIn, which comes only on
    // entering.
    EXPECT_EQ(in.count(), 1);
    EXPECT_GE(moves.count(), 2);

    QTest::mouseMove(w.edit, w.edit->rect().center());
    EXPECT_FALSE(w.button->Hovering());
    EXPECT_EQ(out.count(), 1);
    EXPECT_EQ(w.button->Picture().cacheKey(), normal.cacheKey());
}

TEST(QuorixButton, WithoutHoverPictureThePictureStays)
{
    Window w;
    // Enabled has to be given, because a definition without it leaves the button disabled, and a
    // disabled button does not hover. PictureHover is absent, so there is nothing to swap to.
    w.button->ReadProperties(
        {{QStringLiteral("Picture"), QVariant::fromValue(plainIcon(16, 16, Qt::red))}, {QStringLiteral("Enabled"), true}});
    const qint64 key = w.button->Picture().cacheKey();
    QTest::mouseMove(w.button, w.inside());
    ASSERT_TRUE(w.button->Hovering());
    EXPECT_EQ(w.button->Picture().cacheKey(), key);
}

TEST(QuorixButton, PressedButtonLooksUnpressedWhileTheMouseIsAway)
{
    Window w;
    QSignalSpy clicked(w.button, &QAbstractButton::clicked);
    QTest::mouseMove(w.button, w.inside());
    QTest::mousePress(w.button, Qt::LeftButton, {}, w.inside());
    ASSERT_TRUE(w.button->PressedLook());
    QTest::mouseMove(w.button, QPoint(w.button->width() + 40, w.inside().y()));
    EXPECT_FALSE(w.button->Hovering());
    // Pressed() remembers the held mouse button while the mouse is away; PressedLook() turns off
    // until it comes back, with no new press needed.
    EXPECT_TRUE(w.button->Pressed());
    EXPECT_FALSE(w.button->PressedLook());
    QTest::mouseMove(w.button, w.inside());
    EXPECT_TRUE(w.button->Hovering());
    EXPECT_TRUE(w.button->PressedLook());
    QTest::mouseRelease(w.button, Qt::LeftButton, {}, w.inside());
    EXPECT_EQ(clicked.count(), 1);
}

TEST(QuorixButton, FocusFollowsAndLosingItReleasesThePress)
{
    Window w;
    w.button->setFocus();
    EXPECT_TRUE(w.button->Focused());
    QTest::keyPress(w.button, Qt::Key_Space);
    ASSERT_TRUE(w.button->Pressed());
    w.other->setFocus();
    EXPECT_FALSE(w.button->Focused());
    // Space was never released here: losing the focus alone drops the press, so the button does
    // not stay down when the key goes up in another control.
    EXPECT_FALSE(w.button->Pressed());
    EXPECT_TRUE(w.other->Focused());
}

TEST(QuorixButton, DefaultButtonTakesTheEnterNoOtherControlTakes)
{
    Window w;
    QSignalSpy saved(w.button, &QAbstractButton::clicked);
    QSignalSpy closed(w.other, &QAbstractButton::clicked);
    // The default button gets the Enter pressed in the text box without having the focus.
    w.button->setDefault(true);
    w.edit->setFocus();
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(saved.count(), 1);
    // With Ctrl held, Enter is not passed to the default button and the count stays at 1.
    QTest::keyClick(w.edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(saved.count(), 1);
    // A focused button takes Enter itself.
    w.other->setFocus();
    QTest::keyClick(w.other, Qt::Key_Return);
    EXPECT_EQ(closed.count(), 1);
    // The focused button used up the key, so the default button did not click as well.
    EXPECT_EQ(saved.count(), 1);
    // Only one default per window.
    w.other->setDefault(true);
    EXPECT_FALSE(w.button->isDefault());
    w.edit->setFocus();
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(closed.count(), 2);
    EXPECT_EQ(saved.count(), 1);
    // Not while disabled.
    w.other->setEnabled(false);
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(closed.count(), 2);
}

TEST(QuorixButton, GoToUrlOpensOnlyWebAddresses)
{
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"", false},
        {"https://morvelina.example/recepty", true},
        {"http://morvelina.example", true},
        {"HTTPS://morvelina.example/", true},
        {"mailto:recepty@morvelina.example", false},
        {"MAILTO:recepty@morvelina.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://morvelina.example/x", false},
        {"https://", false},
        {"/usr/bin/xterm", false},
        {"morvelina.example", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Window w;
        // The setter takes the text as it is; whether it may be opened is decided in GoToURL().
        w.button->setURL(QString::fromLatin1(c.url));
        w.button->GoToURL();
        // A new Window for each row has cleared the list, so its size is 0 or 1 for this row
        // alone.
        EXPECT_EQ(Dialogs::openedUrls().size(), c.opened ? 1 : 0);
    }
}

TEST(QuorixButton, EnterClicksAndThenOpensTheAddress)
{
    Window w;
    QStringList order;
    // The handler notes how many addresses were open when the click arrived: "click:0" proves that
    // the click is reported before the address opens.
    QObject::connect(w.button, &QAbstractButton::clicked,
                     [&] { order << QStringLiteral("click:%1").arg(Dialogs::openedUrls().size()); });
    w.button->setURL(QStringLiteral("https://morvelina.example/"));
    w.button->setFocus();
    QTest::keyClick(w.button, Qt::Key_Return);
    EXPECT_EQ(order, QStringList{QStringLiteral("click:0")});
    EXPECT_EQ(Dialogs::openedUrls(), QStringList{QStringLiteral("https://morvelina.example/")});
    // A mouse click does not open it.
    QTest::mouseClick(w.button, Qt::LeftButton, {}, w.inside());
    EXPECT_EQ(Dialogs::openedUrls().size(), 1);
}

TEST(QuorixButton, NewButtonStartsWithItsDefaults)
{
    QuorixButton b;
    EXPECT_TRUE(b.ShowBorderOnFocus());
    EXPECT_TRUE(b.ShowFocusRect());
    EXPECT_EQ(b.PicturePosition(), 1);
    EXPECT_EQ(b.PictureWidth(), 32);
    EXPECT_EQ(b.PictureHeight(), 32);
    EXPECT_EQ(b.PictureSize(), 1);
    EXPECT_FALSE(b.Raised());
    EXPECT_FALSE(b.BorderEdged());
    EXPECT_TRUE(b.URL().isEmpty());
    EXPECT_TRUE(b.Picture().isNull());
    EXPECT_TRUE(b.isEnabled());
    // Values at their default are left out, except Enabled: reading takes its absence as disabled,
    // so an enabled button has to write it.
    EXPECT_TRUE(b.WriteProperties().keys() == QStringList{QStringLiteral("Enabled")});
}

TEST(QuorixButton, ReadingADefinitionAppliesDefaultsForAbsentNames)
{
    QWidget parent;
    auto* b = new QuorixButton(&parent);
    b->setObjectName(QStringLiteral("FBOK"));
    // Raised and the address are set first so that the checks below show reading an empty
    // definition resets them, not that they were never set.
    b->setRaised(true);
    b->setURL(QStringLiteral("https://x.example"));
    b->ReadProperties({});
    EXPECT_FALSE(b->isEnabled()) << "a definition without Enabled belongs to a disabled button";
    // Without a Caption the button takes its object name, which therefore has to be set before
    // reading.
    EXPECT_EQ(b->Caption(), QStringLiteral("FBOK"));
    EXPECT_EQ(b->PicturePosition(), 1);
    EXPECT_EQ(b->PictureWidth(), 32);
    EXPECT_EQ(b->PictureSize(), 1);
    EXPECT_FALSE(b->Raised());
    EXPECT_TRUE(b->URL().isEmpty());
    EXPECT_TRUE(b->PictureHover().isNull());
    // An absent colour reads as an invalid QColor, meaning that none was set.
    EXPECT_FALSE(b->BackColor().isValid());
    EXPECT_FALSE(b->ForeColor().isValid());
}

TEST(QuorixButton, WrittenDefinitionReadsBackTheSame)
{
    QWidget parent;
    auto* a = new QuorixButton(&parent);
    a->setObjectName(QStringLiteral("FBTisk"));
    a->setCaption(QStringLiteral("&Tisk"));
    a->setPicturePosition(QuorixButton::Above);
    a->setPicture(plainIcon(24, 20, Qt::green));
    a->setPictureHover(plainIcon(24, 20, Qt::yellow));
    a->setPictureSize(QuorixButton::Small);
    // Small has just set both sides to 16, so this leaves 20 by 16. Reading has to apply the size
    // before the width too, or the width would come back as 16.
    a->setPictureWidth(20);
    a->setRaised(true);
    a->setBorderEdged(true);
    a->setShowFocusRect(false);
    a->setShowBorderOnFocus(false);
    a->setURL(QStringLiteral("https://morvelina.example"));
    a->setBackColor(QColor(0x80, 0x80, 0xff));
    a->setForeColor(QColor(0x20, 0x20, 0x20));
    a->setMousePointer(QuorixButton::kCustomPointer);
    QPixmap cursor(16, 16);
    cursor.fill(Qt::black);
    a->setMouseIcon(cursor);
    QFont f = a->font();
    // The font is made to differ from the one the button started with, so that Font appears in the
    // written definition.
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    a->setFont(f);

    const QVariantMap written = a->WriteProperties();
    auto* b = new QuorixButton(&parent);
    b->setObjectName(QStringLiteral("FBTisk"));
    b->ReadProperties(written);
    const QVariantMap again = b->WriteProperties();
    // A QVariantMap keeps its keys sorted, so this compares which names were written, not the
    // order of writing.
    ASSERT_EQ(again.keys(), written.keys());
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QVariant& v = again.value(it.key());
        // QIcon and QPixmap have no equality operator: icons are compared by cache key and pixmaps
        // by their pixels, the rest as plain variants.
        if (it->canConvert<QIcon>() && it->typeId() == QMetaType::QIcon)
            EXPECT_EQ(v.value<QIcon>().cacheKey(), it->value<QIcon>().cacheKey());
        else if (it->typeId() == QMetaType::QPixmap)
            EXPECT_EQ(v.value<QPixmap>().toImage(), it->value<QPixmap>().toImage());
        else
            EXPECT_EQ(v, *it);
    }
    EXPECT_EQ(b->Caption(), QStringLiteral("&Tisk"));
    EXPECT_EQ(b->PictureWidth(), 20);
    EXPECT_EQ(b->PictureHeight(), 16);
    EXPECT_EQ(b->PictureSize(), 0);
    EXPECT_TRUE(b->font().bold());
    EXPECT_TRUE(b->isEnabled());
    for (const char* name : {"Caption", "PicturePosition", "Picture", "PictureWidth", "PictureHeight", "PictureSize",
                             "PictureHover", "Enabled", "Font", "MouseIcon", "MousePointer", "ShowBorderOnFocus",
                             "ShowFocusRect", "Raised", "BorderEdged", "URL", "BackColor", "ForeColor"})
        EXPECT_TRUE(written.contains(QString::fromLatin1(name))) << name;
}

TEST(QuorixButton, SettersReportTheirPropertyAsChanged)
{
    QuorixButton b;
    QSignalSpy spy(&b, &QuorixButton::propertyChanged);
    b.setCaption(QStringLiteral("x"));
    b.setPicturePosition(2);
    b.setPicture(plainIcon(8, 8, Qt::red));
    b.setPictureWidth(10);
    b.setPictureHeight(10);
    // Small also changes the width and height, yet only PictureSize is reported, as the expected
    // list shows.
    b.setPictureSize(0);
    // There was no hover picture before, so nothing changes, and the setter still reports. The
    // same holds for the empty mouse icon below.
    b.setPictureHover(QIcon());
    b.setRaised(true);
    b.setBorderEdged(true);
    b.setShowBorderOnFocus(false);
    b.setShowFocusRect(false);
    b.setURL(QStringLiteral("u"));
    b.setBackColor(Qt::white);
    b.setForeColor(Qt::black);
    b.setMousePointer(2);
    b.setMouseIcon(QPixmap());
    b.setFontAttributes(QFont());
    b.setEnabled(false);
    QStringList names;
    for (const auto& args : spy)
        names << args.at(0).toString();
    // One name for each of the 18 calls, in the order of the calls; setFontAttributes() reports as
    // Font.
    const QStringList expected{QStringLiteral("Caption"),       QStringLiteral("PicturePosition"),
                               QStringLiteral("Picture"),       QStringLiteral("PictureWidth"),
                               QStringLiteral("PictureHeight"), QStringLiteral("PictureSize"),
                               QStringLiteral("PictureHover"),  QStringLiteral("Raised"),
                               QStringLiteral("BorderEdged"),   QStringLiteral("ShowBorderOnFocus"),
                               QStringLiteral("ShowFocusRect"), QStringLiteral("URL"),
                               QStringLiteral("BackColor"),     QStringLiteral("ForeColor"),
                               QStringLiteral("MousePointer"),  QStringLiteral("MouseIcon"),
                               QStringLiteral("Font"),          QStringLiteral("Enabled")};
    EXPECT_EQ(names, expected);
}

TEST(QuorixButton, PictureSizeRules)
{
    QuorixButton b;
    const QIcon own = plainIcon(20, 12, Qt::red);
    // With this size the width and height follow the picture, so they change again with each
    // setPicture() call.
    b.setPictureSize(QuorixButton::OwnSize);
    EXPECT_EQ(QSize(b.PictureWidth(), b.PictureHeight()), QSize(32, 32)) << "no picture yet";
    b.setPicture(own);
    EXPECT_EQ(QSize(b.PictureWidth(), b.PictureHeight()), QSize(20, 12));
    b.setPicture(QIcon());
    // Taking the picture away brings back 32 by 32 instead of keeping 20 by 12.
    EXPECT_EQ(QSize(b.PictureWidth(), b.PictureHeight()), QSize(32, 32));
    b.setPicture(own);
    b.setPictureSize(QuorixButton::Small);
    EXPECT_EQ(QSize(b.PictureWidth(), b.PictureHeight()), QSize(16, 16));
    b.setPicture(plainIcon(48, 48, Qt::blue));
    EXPECT_EQ(QSize(b.PictureWidth(), b.PictureHeight()), QSize(16, 16)) << "the size rule applies only to size 2";
    b.setPictureSize(QuorixButton::Large);
    // Large is a fixed 32 by 32 and ignores the 48 by 48 of the picture.
    EXPECT_EQ(QSize(b.PictureWidth(), b.PictureHeight()), QSize(32, 32));
    b.setPictureWidth(40);
    b.setPictureSize(7);
    EXPECT_EQ(QSize(b.PictureWidth(), b.PictureHeight()), QSize(40, 32)) << "an unknown size leaves them";
    // The unknown value is kept as given, although it has no effect on the width and height.
    EXPECT_EQ(b.PictureSize(), 7);
}

TEST(QuorixButton, FontSetCopiesOnlyNameSizeAndStyles)
{
    QuorixButton b;
    QFont mine = b.font();
    mine.setCapitalization(QFont::SmallCaps);
    mine.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    // setFont() takes over the whole font, including the small capitals and spacing that
    // setFontAttributes() has to leave alone below.
    b.setFont(mine);
    QFont other(QStringLiteral("DejaVu Serif"), 15);
    other.setBold(true);
    other.setItalic(true);
    other.setUnderline(true);
    other.setStrikeOut(true);
    // This must not reach the button: its small capitals are expected to stay.
    other.setCapitalization(QFont::AllUppercase);
    b.setFontAttributes(other);
    const QFont f = b.font();
    EXPECT_EQ(f.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(f.pointSize(), 15);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_TRUE(f.strikeOut());
    EXPECT_EQ(f.capitalization(), QFont::SmallCaps);
    EXPECT_DOUBLE_EQ(f.letterSpacing(), 1.5);
}

TEST(QuorixButton, TinyButtonKeepsTenPixels)
{
    QWidget w;
    auto* b = new QuorixButton(QStringLiteral("x"), &w);
    w.show();
    // Qt holds back the resize event of a hidden widget until it is shown, so the window is up
    // before the button is resized.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    b->resize(3, 4);
    EXPECT_EQ(b->size(), QSize(10, 10));
    b->resize(40, 2);
    // Each side is limited on its own: 40 is kept and 2 becomes 10.
    EXPECT_EQ(b->size(), QSize(40, 10));
}

TEST(QuorixButton, QtMnemonicDoesNotClickOnItsOwn)
{
    Window w;
    // The ampersand makes Alt+U the button's mnemonic in Qt, which would normally click it.
    w.button->setCaption(QStringLiteral("&Uložit"));
    QSignalSpy clicked(w.button, &QAbstractButton::clicked);
    w.edit->setFocus();
    QTest::keyClick(w.edit, Qt::Key_U, Qt::AltModifier);
    // Lets any click still waiting in the event queue arrive before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked.count(), 0) << "access keys belong to the window's handler";
}
