/*
 * Builds a fixed-size progress window and keeps it painted while the caller's loop holds the
 * window thread. The caller sets texts and range, calls showModeless, then setValue for each step,
 * and hideProgress at the end. Since the event loop does not run in between, setValue calls
 * refresh itself, at a limited rate that m_lastPaint measures. While the window is hidden, values
 * still reach the bar but nothing is painted.
 */
#include "toolkit/ProgressDialog.h"
#include "toolkit/ScreenFit.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Fixed outer size of the window, as its callers' texts are laid out for it.
constexpr int kWidth = 340;
constexpr int kIconSize = 24;
}

ProgressDialog::ProgressDialog(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("_"));
    setModal(false);

    m_pict = new QLabel(this);
    m_pict->setObjectName(QStringLiteral("FPict"));
    m_pict->setFixedSize(kIconSize, kIconSize);
    m_pict->setAlignment(Qt::AlignCenter);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("FInfo"));
    // The text's own width does not count, so a long line is cut off at the label's edge; setInfo
    // repeats it whole in the tooltip.
    m_info->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_info->setTextFormat(Qt::PlainText);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Sunken);

    m_bar = new QProgressBar(m_frame);
    m_bar->setObjectName(QStringLiteral("FProgres"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(16);

    auto* frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(4, 4, 4, 4);
    frameLayout->addWidget(m_bar);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(m_pict);
    top->addWidget(m_info, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(m_frame);

    // The height can be asked for once all rows are in the layout. It stays fixed whatever text or
    // picture comes later.
    setFixedSize(kWidth, sizeHint().height());
}

bool ProgressDialog::canShowWindows()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void ProgressDialog::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void ProgressDialog::setInfo(const QString& text)
{
    m_info->setText(text);
    m_info->setToolTip(text);
}

QString ProgressDialog::info() const
{
    return m_info->text();
}

void ProgressDialog::setPicture(const QIcon& icon)
{
    m_pict->setPixmap(icon.pixmap(kIconSize, kIconSize));
}

void ProgressDialog::setMaximum(int maximum)
{
    m_bar->setMaximum(maximum);
}

int ProgressDialog::maximum() const
{
    return m_bar->maximum();
}

void ProgressDialog::setMinimumValue(int minimum)
{
    // The minimum moves first: QProgressBar ignores a value outside its range.
    m_bar->setMinimum(minimum);
    m_bar->setValue(minimum);
}

// Steps arriving 10, 20 and 35 ms after the last paint move the bar three times but paint it once,
// at 35 ms. Reaching the maximum paints at once, so that the full bar is seen.
void ProgressDialog::setValue(int value)
{
    if (value == m_bar->value())
        return;
    m_bar->setValue(value);
    // Repainting every single step of a long loop costs more than it shows.
    if (isVisible() && (!m_lastPaint.isValid() || m_lastPaint.elapsed() >= 30 || value >= m_bar->maximum()))
        refresh();
}

int ProgressDialog::value() const
{
    return m_bar->value();
}

void ProgressDialog::showModeless(QWidget* owner)
{
    // The flags are passed again because setParent without them would make the dialog a plain
    // child inside `owner`. Changing the parent also hides it, so show() has to follow.
    if (owner != parentWidget())
        setParent(owner, windowFlags());
    UmisteniOkna(this, true);
    show();
    raise();
    refresh();
}

void ProgressDialog::hideProgress()
{
    hide();
}

void ProgressDialog::refresh()
{
    if (!isVisible())
        return;
    // Paint and expose events only: the operation showing the window runs in one go and must not
    // meet input or timers of other windows half-way.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                                    | QEventLoop::X11ExcludeTimers);
    // Draws at once instead of queueing a paint event that the busy thread would not get to.
    repaint();
    m_lastPaint.restart();
}
