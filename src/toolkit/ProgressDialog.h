#pragma once
#include "core/ProgressWindow.h"

#include <QDialog>
#include <QElapsedTimer>

class QFrame;
class QIcon;
class QLabel;
class QProgressBar;

// The small fixed window that long operations fill and show while they run in one go on the
// window thread: an icon, one line of text and a bar in a frame. It has no behaviour of its own.
// Controls: FPict (icon), FInfo (text line), Frame1 (frame), FProgres (bar).
class ProgressDialog : public QDialog, public virtual ProgressWindow {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);
    // False where no window can be made (a program without a QApplication).
    static bool canShowWindows();

    void setCaption(const QString& caption) override;
    void setInfo(const QString& text) override;
    QString info() const override;
    void setPicture(const QIcon& icon);
    void setMaximum(int maximum) override;
    int maximum() const override;
    void setMinimumValue(int minimum) override;
    void setValue(int value) override;
    int value() const override;
    void showModeless(QWidget* owner = nullptr) override;
    void hideProgress() override;
    // Paints pending changes now, without handling input or timers.
    void refresh();

private:
    QLabel* m_pict;
    QLabel* m_info;
    QFrame* m_frame;
    QProgressBar* m_bar;
    QElapsedTimer m_lastPaint;
};
