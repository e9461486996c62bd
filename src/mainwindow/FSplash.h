#pragma once
#include <QDialog>

class QLabel;
class QTimer;

// The splash window at start-up and the About box: product name, version, copyright and the
// program's web address. Closes on its timer, on a key or on a click (not on the address).
class FSplash : public QDialog {
    Q_OBJECT
public:
    explicit FSplash(QWidget* owner = nullptr);

    // Shows it modeless over the main window, closing after 2500 ms.
    static FSplash* showSplash(QWidget* owner);
    // Shows it modally without the timer.
    static void showAbout(QWidget* owner);

    QTimer* timer() const { return m_timer; }
    QLabel* link() const { return m_link; }
    QString versionText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer* m_timer;
    QLabel* m_link;
};

// Texts of the program shown in the About box.
inline constexpr const char* kCopyright = "© 2026 Morvelina – rodinná kuchařka";
inline constexpr const char* kTrademark = "Morvelina je kuchařka pro celou domácnost.";
inline constexpr const char* kReleaseDate = "17.12.2026";
