// The countdown on its own, ticked by hand.
#include "recipes/KitchenTimer.h"
#include "support/QtPrinters.h"
#include "support/HandTicks.h"

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Boxes : KitchenTimerBoxes {
    QString t[3] = {"00", "00", "00"};
    QString timerText(int box) const override { return t[box]; }
    void setTimerText(int box, const QString& text) override { t[box] = text; }
    QString shown() const { return t[0] + ":" + t[1] + ":" + t[2]; }
};

struct Rig {
    Boxes boxes;
    // Borrowed: the timer owns the tick source, so this pointer is good only as long as the timer
    // lives.
    HandTicks* ticks = nullptr;
    int alarms = 0;
    // Starts as true so that a later false proves the alarm ran and found the timer stopped.
    bool runningAtAlarm = true;
    // Declared after boxes, so it is destroyed first and does not outlive the boxes it writes to.
    std::unique_ptr<KitchenTimer> timer;
    Rig(const QString& h, const QString& m, const QString& s)
    {
        boxes.t[0] = h;
        boxes.t[1] = m;
        boxes.t[2] = s;
        auto source = std::make_unique<HandTicks>();
        // Must be read before the move below, which leaves source empty.
        ticks = source.get();
        // The callback keeps this, so a Rig has to stay at the address where it was built.
        timer = std::make_unique<KitchenTimer>(boxes, std::move(source), [this] {
            ++alarms;
            runningAtAlarm = timer->bezi();
            // Ticks that come while the alarm's message is open change nothing.
            ticks->tick();
            ticks->tick();
        });
    }
};
}

TEST(KitchenTimerTest, CountsDownAndAlarmsOnceOnTheTickAfterZero)
{
    Rig r("00", "00", "03");
    r.timer->prepnout();
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        r.ticks->tick();
        shown << r.boxes.shown();
    }
    EXPECT_EQ(shown, QStringList({"00:00:02", "00:00:01", "00:00:00"}));
    EXPECT_EQ(r.alarms, 0);
    // From 3 the first three ticks show 2, 1 and 0; this fourth one finds zero and rings. The
    // callback ticks twice more from inside the alarm, so a count of 1 also rules out a nested
    // alarm.
    r.ticks->tick();
    EXPECT_EQ(r.alarms, 1);
    EXPECT_FALSE(r.runningAtAlarm); // stopped before the alarm
    EXPECT_FALSE(r.timer->bezi());
    for (int i = 0; i < 5; ++i)
        r.ticks->tick();
    EXPECT_EQ(r.alarms, 1);
    EXPECT_EQ(r.boxes.shown(), "00:00:00");
}

TEST(KitchenTimerTest, OneStepFromEachStart)
{
    // The borrow runs from seconds through minutes to hours: 01:00:00 becomes 00:59:59. Minutes
    // above 59 stay as typed, so 90 goes to 89 with 59 seconds. Empty or non-numeric boxes count
    // as zero, and the step writes all three back with two digits.
    struct Case {
        const char *h, *m, *s, *after;
    } cases[] = {
        {"01", "00", "00", "00:59:59"}, {"00", "01", "00", "00:00:59"}, {"00", "90", "00", "00:89:59"},
        {"7", "5", "10", "07:05:09"},   {"", "", "5", "00:00:04"},      {"01", "x", "", "00:59:59"},
        {"10", "00", "00", "09:59:59"}, {"99", "99", "99", "99:99:98"},
    };
    for (const Case& c : cases) {
        Rig r(c.h, c.m, c.s);
        r.timer->prepnout();
        r.ticks->tick();
        EXPECT_EQ(r.boxes.shown(), c.after) << c.h << ":" << c.m << ":" << c.s;
        EXPECT_EQ(r.alarms, 0);
    }
}

TEST(KitchenTimerTest, NeverStartsAtZero)
{
    // Zero, empty or non-numeric boxes: there is nothing to count down, so no start and no alarm.
    for (const auto& start : {QStringList{"00", "00", "00"}, QStringList{"", "", ""}, QStringList{"x", "0", " "}}) {
        Rig r(start[0], start[1], start[2]);
        EXPECT_TRUE(r.timer->nula());
        r.timer->prepnout();
        EXPECT_FALSE(r.timer->bezi()) << start.join("|").toStdString();
        r.ticks->tick();
        EXPECT_EQ(r.alarms, 0) << start.join("|").toStdString();
    }
    // A time starts; the countdown that reaches zero rings once and cannot be restarted there.
    Rig r("", "", "1");
    EXPECT_FALSE(r.timer->nula());
    r.timer->prepnout();
    r.ticks->tick();
    r.ticks->tick();
    EXPECT_EQ(r.alarms, 1);
    // The boxes show zero again, so this press has nothing to start.
    r.timer->prepnout();
    EXPECT_FALSE(r.timer->bezi());
}

TEST(KitchenTimerTest, ButtonStopsAndResumesWithTheBoxesUnchanged)
{
    Rig r("00", "02", "00");
    r.timer->prepnout();
    r.ticks->tick();
    EXPECT_EQ(r.boxes.shown(), "00:01:59");
    // The same call that started the countdown stops it while it runs.
    r.timer->prepnout();
    EXPECT_FALSE(r.timer->bezi());
    r.ticks->tick();
    r.ticks->tick();
    EXPECT_EQ(r.boxes.shown(), "00:01:59");
    r.timer->prepnout();
    r.ticks->tick();
    EXPECT_EQ(r.boxes.shown(), "00:01:58");
}

TEST(KitchenTimerTest, BoxHelpers)
{
    EXPECT_EQ(HodnotaMinutek("07"), 7);
    EXPECT_EQ(HodnotaMinutek(""), 0);
    // The whole text has to be a number: the leading 1 is not kept.
    EXPECT_EQ(HodnotaMinutek("1a"), 0);
    EXPECT_EQ(HodnotaMinutek("-1"), 0);
    EXPECT_EQ(TextMinutek(5), "05");
    EXPECT_EQ(TextMinutek(59), "59");
    EXPECT_EQ(DoplneniMinutek("5"), "05");
    EXPECT_EQ(DoplneniMinutek("12"), "12");
    // An empty box stays empty here instead of becoming "00".
    EXPECT_EQ(DoplneniMinutek(""), "");
}

TEST(KitchenTimerTest, TimerSourceTicksOnTheEventLoopUntilStopped)
{
    TimerTickSource source(10);
    int ticks = 0;
    source.setHandler([&] { ++ticks; });
    source.start();
    // Waiting runs the event loop that delivers the ticks; it returns at the third tick and gives
    // up after five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
    source.stop();
    // Counted after stop(), so a tick delivered during the wait below would show as a difference.
    const int stoppedAt = ticks;
    QTest::qWait(50);
    EXPECT_EQ(ticks, stoppedAt);
    EXPECT_FALSE(source.isActive());
}
