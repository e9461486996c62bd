#pragma once
#include "core/TickSource.h"

#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

// The three boxes the countdown reads and writes: hours, minutes, seconds.
class KitchenTimerBoxes {
public:
    virtual ~KitchenTimerBoxes() = default;
    virtual QString timerText(int box) const = 0;
    virtual void setTimerText(int box, const QString& text) = 0;
};

// A box's number: an empty box or one that holds no number counts as 0.
int HodnotaMinutek(const QString& text);
// A value as the boxes show it: at least two digits.
QString TextMinutek(int value);
// What the minutes and seconds boxes hold after they lose the focus: one character gets a "0"
// in front.
QString DoplneniMinutek(const QString& text);

// The kitchen countdown. Its whole state is the texts of its boxes and whether it ticks. The
// tick that finds 00:00:00 stops the countdown before it calls the alarm, so that one run gives
// exactly one alarm, however long the alarm's message stays open.
class KitchenTimer {
public:
    enum Box { Hodiny = 0, Minuty = 1, Sekundy = 2 };

    KitchenTimer(KitchenTimerBoxes& boxes, std::unique_ptr<TickSource> ticks, std::function<void()> alarm);
    ~KitchenTimer();

    // The start/stop button: starts when stopped, stops when running. A countdown never starts
    // at 00:00:00: there is nothing to count down, and it would only ring at once.
    void prepnout();
    // The boxes read 00:00:00 (an empty box or one without a number counts as 0).
    bool nula() const;
    void zastavit();
    bool bezi() const { return m_ticks->isActive(); }
    // One step of the countdown (what each tick runs).
    void krok();
    TickSource& ticks() { return *m_ticks; }

private:
    KitchenTimerBoxes& m_boxes;
    std::unique_ptr<TickSource> m_ticks;
    std::function<void()> m_alarm;
};
