/*
 * Fills a status bar with five labels and turns mouse releases on two of them into window
 * openings. The constructor creates the labels and installs this object as event filter on labels
 * 2 and 3. Text reaches labels 1, 4 and 5 through setText, while pictures go through setIndicator,
 * which also remembers the key.
 */
#include "mainwindow/StatusPanels.h"

#include "core/Language.h"
#include "core/WindowRegistry.h"
#include "toolkit/IconMap.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>

StatusPanels::StatusPanels(QStatusBar* bar) : QObject(bar), m_bar(bar)
{
    bar->setObjectName(QStringLiteral("StatusBar"));
    // The array has six slots so that panel numbers index it directly; slot 0 stays null, which is
    // why text() and setText() check the range first.
    for (int i = 1; i <= 5; ++i) {
        m_panels[i] = new QLabel;
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setContentsMargins(4, 0, 4, 0);
    }
    m_panels[1]->setFixedWidth(6);
    bar->addWidget(m_panels[1]);
    for (int p : {2, 3}) {
        m_panels[p]->setCursor(Qt::PointingHandCursor);
        m_panels[p]->installEventFilter(this);
        bar->addWidget(m_panels[p]);
    }
    m_panels[2]->setToolTip(TextLokalizace(QStringLiteral("ST000")));
    m_panels[3]->setToolTip(TextLokalizace(QStringLiteral("ST001")));
    // Panels 4 and 5 share the remaining width 13 to 7: of 400 pixels, about 260 go to panel 4.
    bar->addWidget(m_panels[4], 13);
    bar->addWidget(m_panels[5], 7);
    setIndicator(2, QStringLiteral("TiskN"));
    setIndicator(3, QStringLiteral("KosikN"));
}

QString StatusPanels::text(int panel) const
{
    return (panel >= 1 && panel <= 5) ? m_panels[panel]->text() : QString();
}

void StatusPanels::setText(int panel, const QString& text)
{
    if (panel >= 1 && panel <= 5 && panel != 2 && panel != 3)
        m_panels[panel]->setText(text);
}

bool StatusPanels::bold() const
{
    return m_bar->font().bold();
}

void StatusPanels::setBold(bool bold)
{
    QFont f = m_bar->font();
    f.setBold(bold);
    m_bar->setFont(f);
}

void StatusPanels::repaintNow()
{
    m_bar->repaint();
}

void StatusPanels::setIndicator(int panel, const QString& key)
{
    m_indicatorKeys.insert(panel, key);
    m_panels[panel]->setPixmap(Ikona(key).pixmap(16, 16));
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int p : {2, 3})
            if (watched == m_panels[p]) {
                Okna::otevrit(p == 2 ? QStringLiteral("FPrint") : QStringLiteral("FShopping"));
                // True ends the event here, so the label does not handle the release as well.
                return true;
            }
    }
    return QObject::eventFilter(watched, event);
}
