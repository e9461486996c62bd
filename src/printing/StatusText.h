#pragma once
#include <QString>

// The main window's status text (status bar panel 4), which the document builders overwrite
// with their progress and put back when they are done. The builders run without returning
// to the event loop, so setStatusText must paint the text at once.
class StatusText {
public:
    virtual ~StatusText() = default;
    virtual QString statusText() const = 0;
    virtual void setStatusText(const QString& text) = 0;
};
