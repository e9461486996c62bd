/*
 * Holds the program's one display pointer; the object stays its registrant's.
 */
#include "core/ProgressSink.h"

namespace {
ProgressSink*& display()
{
    static ProgressSink* sink = nullptr;
    return sink;
}
}

ProgressSink* ProgressDisplay()
{
    return display();
}
void SetProgressDisplay(ProgressSink* sink)
{
    display() = sink;
}
