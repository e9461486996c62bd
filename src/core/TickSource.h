#pragma once
#include <QTimer>
#include <functional>

// Where a window's regular ticks come from (a countdown, a sliding panel): a timer in the
// program; tests drive their own source tick by tick.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }

protected:
    void fire()
    {
        if (m_handler)
            m_handler();
    }

private:
    std::function<void()> m_handler;
};

// Ticks every `intervalMs` on the thread's event loop, also while a modal window is open.
class TimerTickSource : public TickSource {
public:
    explicit TimerTickSource(int intervalMs = 1000);
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }

private:
    QTimer m_timer;
};
