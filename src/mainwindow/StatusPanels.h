#pragma once
#include <QHash>
#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

// The main window's status bar: five panels. Panels 2 and 3 show pictures only: whether the
// print document and the shopping basket hold anything; a click on them opens the window that
// works on that document. Panel 4 tells what the grid lists, panel 5 echoes the type-ahead.
class StatusPanels : public QObject {
    Q_OBJECT
public:
    explicit StatusPanels(QStatusBar* bar);

    QString text(int panel) const;
    // Panels 2 and 3 keep their pictures: a text for them is ignored.
    void setText(int panel, const QString& text);
    // Panel texts are bold while rows are marked.
    bool bold() const;
    void setBold(bool bold);
    // Paints the bar now, before a long operation that does not return to the event loop.
    void repaintNow();

    // The picture key shown in panel 2 or 3.
    QString indicator(int panel) const { return m_indicatorKeys.value(panel); }
    void setIndicator(int panel, const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStatusBar* m_bar;
    QLabel* m_panels[6] = {};
    QHash<int, QString> m_indicatorKeys;
};
