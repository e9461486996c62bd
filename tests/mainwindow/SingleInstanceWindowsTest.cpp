// The windows that exist once: each is built on the toolkit's single-instance helper, a second
// opening shows the same window with what it held, and the shutdown's unload ends a showing and
// takes the window away.
#include "MainWindowFixture.h"

#include "app/AllWindows.h"
#include "capture/FWeb.h"
#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "menuplanner/FMenu.h"
#include "online/FExportMail.h"
#include "online/FSendRecept.h"
#include "recipes/FRead.h"
#include "recipes/FSearch.h"
#include "recipes/FShowRecept.h"
#include "settings/FSetings.h"
#include "toolkit/JedinyDialog.h"
#include "toolkit/JednoOkno.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// Whether T stands on one of the toolkit's helpers (deduced through its base class).
template <class T, class Base>
constexpr bool helper(const JedinyDialog<T, Base>*)
{
    return true;
}
template <class T>
constexpr bool helper(const JednoOkno<T>*)
{
    return true;
}
template <class T>
constexpr bool helper(const void*)
{
    return false;
}

struct Window {
    const char* name;   // the registry's name to open it and the window's object name
    const char* opener; // the registry's entry that opens it ("" when a test cannot open it)
    bool modal;
    bool usesHelper;
    std::function<QWidget*()> instance;
    std::function<bool()> exists;
};

template <class T>
Window window(const char* name, const char* opener, bool modal)
{
    return {name,
            opener,
            modal,
            helper<T>(static_cast<const T*>(nullptr)),
            [] { return static_cast<QWidget*>(T::instance()); },
            [] { return T::exists(); }};
}

QWidget* shownWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name)
            return w;
    return nullptr;
}

int shownCount(const QString& name)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->isVisible() && w->objectName() == name ? 1 : 0;
    return n;
}

// Opens `opener` and runs `whileShown` on the window `name` once it shows (a modal window's
// loop ends when `whileShown` hides or unloads it). The window it found, nullptr for none.
QWidget* openAnd(const QString& opener, const QString& name, const std::function<void(QWidget*)>& whileShown)
{
    QWidget* found = nullptr;
    QTimer poll;
    poll.setInterval(10);
    QElapsedTimer started;
    started.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = shownWindow(name);
        if (!w) {
            if (started.elapsed() > 10000) {
                poll.stop();
                if (QWidget* other = QApplication::activeModalWidget()) // a message instead of the window
                    other->hide();
            }
            return;
        }
        poll.stop();
        found = w;
        whileShown(w);
    });
    poll.start();
    Okna::otevrit(opener);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !poll.isActive(); }, 12000));
    return found;
}

class SingleInstanceWindows : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Konfigurace(16) = QStringLiteral("127.0.0.1");
        Konfigurace(17) = QStringLiteral("jana@kucharka.example");
        RegisterAllWindows();
        VybraneID() = QStringLiteral("R01");
    }
    void TearDown() override
    {
        Okna::zavritVse({"FRead", "FSearch", "FShowRecept", "FMenu", "FSetings", "FWeb", "FExportMail", "FSendRecept"});
        MainWindowFixture::TearDown();
    }
};
}

TEST_F(SingleInstanceWindows, ASecondOpeningShowsTheOneWindowWithItsState)
{
    const Window windows[] = {
        window<FRead>("FRead", "FRead.view", true),
        window<FShowRecept>("FShowRecept", "FShowRecept", true),
        window<FSearch>("FSearch", "FSearch", true),
        window<FMenu>("FMenu", "FMenu", true),
        window<FSetings>("FSetings", "FSetings", true),
        window<FWeb>("FWeb", "FWeb", true),
        window<FSendRecept>("FSendRecept", "FSendRecept", false),
        // Each opening mails a package: only its instance is checked.
        window<FExportMail>("FExportMail", "", true),
    };
    for (const Window& c : windows) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const QString opener = QString::fromLatin1(c.opener);
        EXPECT_TRUE(c.usesHelper);
        QWidget* first = c.instance();
        ASSERT_TRUE(first);
        EXPECT_EQ(c.instance(), first);
        if (opener.isEmpty())
            continue;
        first->setProperty("probe", 7);
        if (c.modal) {
            // Its own buttons hide it; the next opening shows the same window with its state.
            EXPECT_EQ(openAnd(opener, name, [](QWidget* w) { w->hide(); }), first);
            ASSERT_TRUE(c.exists());
            EXPECT_EQ(openAnd(opener, name, [](QWidget* w) { w->hide(); }), first);
            ASSERT_TRUE(c.exists());
            EXPECT_EQ(c.instance()->property("probe").toInt(), 7);
        } else {
            Okna::otevrit(opener);
            ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindow(name) == first; }, 5000));
            Okna::otevrit(opener);
            QApplication::processEvents();
            EXPECT_EQ(shownWindow(name), first);
            EXPECT_EQ(shownCount(name), 1);
            EXPECT_EQ(first->property("probe").toInt(), 7);
        }
        // The shutdown unloads it while it shows: the showing ends and the next use builds anew.
        if (c.modal) {
            EXPECT_EQ(openAnd(opener, name, [&](QWidget*) { Okna::zavritVse({name}); }), first);
        } else {
            Okna::zavritVse({name});
            QApplication::processEvents();
        }
        EXPECT_FALSE(c.exists());
        EXPECT_FALSE(shownWindow(name));
    }
}
