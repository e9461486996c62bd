#pragma once
#include "core/TickSource.h"

// A clock the test ticks by hand; a stopped one does not tick.
class HandTicks : public TickSource {
public:
    void start() override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void tick()
    {
        if (m_active)
            fire();
    }
    // Ticks until the source is stopped, at most `limit` times; gives the number of ticks.
    int tickUntilStopped(int limit)
    {
        int n = 0;
        while (m_active && n < limit) {
            fire();
            ++n;
        }
        return n;
    }

private:
    bool m_active = false;
};
