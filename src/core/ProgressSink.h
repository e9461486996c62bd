#pragma once
#include <QString>

// Where a long operation shows its progress (the progress window plugs in here).
// begin() prepares and shows it, step() moves the bar to a 1-based step, end() hides it.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // `iconKey` names the picture of the operation in the main window's menu icons ("Vymazani").
    virtual void begin(int maximum, const QString& caption, const QString& info, const QString& iconKey) = 0;
    virtual void step(int value) = 0;
    virtual void end() = 0;
};

// The program's progress display, registered by the window that provides it; nullptr when none.
ProgressSink* ProgressDisplay();
void SetProgressDisplay(ProgressSink* sink);

// Ends the display when the operation leaves, also early.
class ProgressScope {
public:
    ProgressScope(ProgressSink* sink, int maximum, const QString& caption, const QString& info, const QString& iconKey)
        : m_sink(sink)
    {
        if (m_sink)
            m_sink->begin(maximum, caption, info, iconKey);
    }
    ~ProgressScope()
    {
        if (m_sink)
            m_sink->end();
    }
    void step(int value)
    {
        if (m_sink)
            m_sink->step(value);
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    ProgressSink* m_sink;
};
