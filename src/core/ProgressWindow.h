#pragma once
#include <QDialog>
#include <QElapsedTimer>

class QFrame;
class QLabel;
class QProgressBar;

// The small fixed window that long operations fill and show while they run in one go on the
// window thread: an icon, one line of text and a bar in a frame. It has no behaviour of its own.
// Controls: FPict (icon), FInfo (text line), Frame1 (frame), FProgres (bar).
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);
    // False where no window can be made (a program without a QApplication).
    static bool canShow();

    void setCaption(const QString& caption);
    void setInfo(const QString& text);
    QString info() const;
    void setPicture(const QIcon& icon);
    void setMaximum(int maximum);
    int maximum() const;
    void setMinimumValue(int minimum);
    // Moves the bar; the change shows at once, although the caller does not return to the event loop.
    void setValue(int value);
    int value() const;
    // Shows the window modeless, centred, over `owner` (or without one) and paints it.
    void showModeless(QWidget* owner = nullptr);
    void hideProgress();
    // Paints pending changes now, without handling input or timers.
    void refresh();

private:
    QLabel* m_pict;
    QLabel* m_info;
    QFrame* m_frame;
    QProgressBar* m_bar;
    QElapsedTimer m_lastPaint;
};
