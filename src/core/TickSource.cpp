/*
 * Passes each timeout of a QTimer on to fire().
 */
#include "core/TickSource.h"

TimerTickSource::TimerTickSource(int intervalMs)
{
    m_timer.setInterval(intervalMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
}
