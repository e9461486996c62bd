/*
 * Runs a countdown whose numbers live in the three text boxes: a tick parses them, takes off one
 * second and writes them back. The constructor ties the tick source to krok(), which itself stops
 * the ticking at zero. The destructor stops the source and cuts that tie, since the handler holds
 * this object's pointer.
 */
#include "recipes/KitchenTimer.h"

int HodnotaMinutek(const QString& text)
{
    const QString t = text.trimmed();
    // Nine digits still fit an int (999999999); a tenth could overflow.
    if (t.isEmpty() || t.size() > 9)
        return 0;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    return t.toInt();
}

QString TextMinutek(int value)
{
    QString t = QString::number(value);
    if (t.size() == 1)
        t.prepend(QLatin1Char('0'));
    return t;
}

QString DoplneniMinutek(const QString& text)
{
    return text.size() == 1 ? QLatin1Char('0') + text : text;
}

KitchenTimer::KitchenTimer(KitchenTimerBoxes& boxes, std::unique_ptr<TickSource> ticks, std::function<void()> alarm)
    : m_boxes(boxes), m_ticks(std::move(ticks)), m_alarm(std::move(alarm))
{
    m_ticks->setHandler([this] { krok(); });
}

KitchenTimer::~KitchenTimer()
{
    m_ticks->stop();
    m_ticks->setHandler({});
}

void KitchenTimer::prepnout()
{
    if (m_ticks->isActive())
        m_ticks->stop();
    else if (!nula())
        m_ticks->start();
}

bool KitchenTimer::nula() const
{
    return HodnotaMinutek(m_boxes.timerText(Hodiny)) == 0 && HodnotaMinutek(m_boxes.timerText(Minuty)) == 0
           && HodnotaMinutek(m_boxes.timerText(Sekundy)) == 0;
}

void KitchenTimer::zastavit()
{
    m_ticks->stop();
}

void KitchenTimer::krok()
{
    int h = HodnotaMinutek(m_boxes.timerText(Hodiny));
    int m = HodnotaMinutek(m_boxes.timerText(Minuty));
    int s = HodnotaMinutek(m_boxes.timerText(Sekundy));
    if (h == 0 && m == 0 && s == 0) {
        m_ticks->stop();
        // The alarm's message is modal: the window (and this timer) may be unloaded meanwhile.
        const std::function<void()> alarm = m_alarm;
        // The local copy keeps the function alive even if m_alarm is destroyed during the call.
        if (alarm)
            alarm();
        return;
    }
    // Borrowing runs from seconds to hours: 01:00:00 becomes 00:59:59. h stays at 0 or above,
    // because all zeros returned earlier.
    if (--s == -1) {
        s = 59;
        if (--m == -1) {
            m = 59;
            --h;
        }
    }
    m_boxes.setTimerText(Hodiny, TextMinutek(h));
    m_boxes.setTimerText(Minuty, TextMinutek(m));
    m_boxes.setTimerText(Sekundy, TextMinutek(s));
}
