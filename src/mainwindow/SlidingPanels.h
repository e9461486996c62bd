#pragma once
#include "core/TickSource.h"

#include <QFrame>
#include <QTimer>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QStackedWidget;
class QTextBrowser;
class QPushButton;
class QToolButton;

// Positions of the sliding panels are kept in twips, as the window's layout rules give them,
// and moved 10 twips per 10 ms tick.
inline constexpr double kPanelTwipsPerPixel = 15.0;

// The white notice that slides up from the bottom edge when the web site has news.
class NoticePanel : public QFrame {
    Q_OBJECT
public:
    explicit NoticePanel(QWidget* mainWindow);
    // Shows `text` (one or two parts) and starts sliding up.
    void start(const QString& text, int parts);
    void VyskaInfoAktualizace(int twips);
    void PosunInfoAktualizace();
    void place(); // keeps the left edge 5805 twips from the window's right edge
    QString text() const;
    int heightTwips() const { return m_heightTwips; }
    double topTwips() const { return m_topTwips; }
    bool up() const;
    TickSource* slideTimer() { return m_up.get(); }
    QTimer* stayTimer() { return &m_down; }
    // Where the slide's ticks come from; nullptr: a 10 ms timer.
    static void setTickSourceFactory(std::function<std::unique_ptr<TickSource>()> factory);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void slideOut();
    void applyGeometry();
    QLabel* m_text;
    QLabel* m_image;
    std::unique_ptr<TickSource> m_up;
    QTimer m_down;
    int m_heightTwips = 1200;
    double m_topTwips = 0;
};

// The assistant panel docked at the right edge: tasks, their help texts and run links.
class AssistantPanel : public QFrame {
    Q_OBJECT
public:
    explicit AssistantPanel(QWidget* mainWindow);
    // Start-up: ticks the box from the setting and slides in when it is on.
    void init();
    // Slides in when out of sight, out when shown.
    void SpusteniPomocnika();
    // Shows or hides the panel and ticks its box as the saved setting (ZobrazovatPruvodce) says,
    // as the next start would.
    void followSetting();
    void PosunPomocnika();
    void KlikPomocnik(QPushButton* option, const QString& rtfName, const QString& runTextKey, const QString& runKey);
    void place();
    bool shownPage2() const;
    // The slide's 10 ms steps.
    TickSource* timer() { return m_ticks.get(); }
    // Where the panels made from now on take their steps from; empty: a 10 ms timer.
    static void setTickSourceFactory(std::function<std::unique_ptr<TickSource>()> factory);
    QCheckBox* checkBox() const { return m_check; }
    QTextBrowser* help() const { return m_help; }
    QPushButton* runLink() const { return m_run; }
    QPushButton* backLink() const { return m_back; }
    QPushButton* option(const QString& name) const;
    QLabel* hint() const { return m_info; }
    QLabel* heading() const { return m_heading; }
    double leftTwips() const { return m_leftTwips; }
    // Where the panel stops from the window's right edge: its width and a gap.
    double odOkraje() const { return m_sirkaTwips + 120; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* link(const QString& name, const QString& textKey, const QString& hintKey);
    void runClicked();
    void back();
    void checkToggled(bool on);
    void applyGeometry();

    QLabel* m_heading;
    QLabel* m_info;
    QStackedWidget* m_pages;
    QTextBrowser* m_help;
    QPushButton* m_run;
    QPushButton* m_back;
    QCheckBox* m_check;
    std::unique_ptr<TickSource> m_ticks;
    double m_leftTwips = 0;
    double m_sirkaTwips = 3375;
    double m_vyskaTwips = 5500;
    bool m_settingUp = false;
};
